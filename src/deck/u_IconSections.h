// COOICON's view of the icons drawn on the card: the space of the icons with a key, or a part
// of it (a sub-rectangle at one of nine anchors, a band, a point, a triangle or a line), as
// coordinates in script units.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class TDeck;

// True when the type with every "O" removed is empty or one of the section names.
bool IsIconSectionType(QStringView type);

// The section of the space of the recorded icons whose key is a piece of key (cut at steps of
// each recorded key's length), all of them with index 0, else the one with that occurrence
// index. "O" in the type selects the unscaled spaces ICONS records with its P and C flags. The
// percentages are whole numbers (100 otherwise). Nothing matching gives off-card placeholders.
QString IconSectionCoords(const TDeck& deck, const QString& key, const QString& type, const QString& widthPercent,
    const QString& heightPercent, int32_t index);
