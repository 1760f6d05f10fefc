// The HTMLIMAGE entries of a deck: an image given to a key word, and the list that owns them.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

// One HTMLIMAGE entry. Fill it in one go with designated initialisers,
// THImage{ .Key = ..., .FileName = ..., ... } (fields in the order below), and change a value by
// assigning its field; fields left out keep the directive's defaults (every field has an
// initialiser, so a partial list compiles without warnings).
struct THImage {
    QString Key {}; // upper-cased unless CaseSensitive
    QString FileName {}; // the image file, full path
    int32_t Width = 0; // pixels, before the scale of the moment
    int32_t Height = 0;
    uint8_t Align = 0; // 0 none, 1 T (top), 2 M (middle), 3 B (bottom), 4 L, 5 R (float), 6 E, 7 I (clear)
    int32_t Angle = 0; // rotation in degrees
    QString MarginTop = QStringLiteral("0"); // numbers as text
    QString MarginBottom = QStringLiteral("0");
    QString MarginLeft = QStringLiteral("0");
    QString MarginRight = QStringLiteral("0");
    bool TextInKey = false; // flag G: the key carries a variable text shown with the image
    QString FontTag {}; // HTMLFONT tag of the variable text, empty for none
    double PosX = 50; // position of the variable text, percent of the image
    double PosY = 50;
    bool TextUnder = false; // flag U: the variable text lies behind the image
    int32_t Alpha = 100; // 0..100
    QString Css {}; // extra CSS
    bool CaseSensitive = false; // C
    bool NoResize = false; // D: always at scale 1
    bool OverText = false; // H: positioned over the text
    bool AdjustMargins = false; // A: margins follow the scale
    bool Pixelated = false; // X
};

// A list that owns its entries: deleting or clearing frees them.
class TListHImage {
public:
    // Appends the entry and returns its index; a null entry is not stored and gives -1.
    int32_t Add(std::unique_ptr<THImage> item);
    // The entry at index, or null for an index outside the list. The list keeps owning it.
    THImage* GetItem(int32_t index) const;
    // Frees and removes the entry at index; an index outside the list does nothing.
    void Delete(int32_t index);
    void Clear() { m_items.clear(); }
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Index of the first entry whose Key equals name exactly (callers pass it upper-cased unless
    // the entry is case-sensitive); -1 when there is none.
    int32_t IndexOfName(QStringView name) const;

private:
    std::vector<std::unique_ptr<THImage>> m_items;
};
