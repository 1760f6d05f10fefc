// The cards in which the script differs from another script: both are built by child instances
// into image files of their own, and the files are compared card by card.
#pragma once

#include "core/u_TextFile.h"

#include <QString>

// The integer between the last "_" and ".png" of a file name ("deck_12.png" gives 12); 0 when
// either is missing or the text between is not an integer.
int32_t CardNumberFromPngName(const QString& fileName);

struct ChangedCards {
    bool Ok = false;
    QString Range; // compacted card numbers; empty when no card differs
    QString Error; // why the cards could not be compared; empty when Ok
};

// The script's text (unsaved changes included) is built from a copy beside the script, so that
// its relative file names still resolve, and the compared script as it is. A card counts as
// changed when the compared script has no image of its number or an image of other bytes; cards
// only the compared script has are not counted. A child that fails makes the comparison fail,
// since its missing images would otherwise read as "no difference" or "everything changed".
ChangedCards FindChangedCards(
    const QString& comparedScript, const QString& scriptFile, const QString& scriptText, TextEncoding encoding);
