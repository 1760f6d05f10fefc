// A frame of a VISUAL block: its rectangle in percent of the card.
#pragma once

#include <QString>
#include <QStringList>

class TDeck;

class TFrameCoo {
public:
    // Reads X, Y, Width and Height from the first four items. An item ending in "%" is a
    // percentage; braced expressions in it are first expanded with the deck's counters and
    // labels. Any other item is a length in centimetres, turned into percent of the card's width
    // (X, Width) or height (Y, Height). An item that is not a number, a missing item and a length
    // on a card of no size give 0.
    void ParseItems(const QStringList& items, TDeck& deck, double cardHeightCm, double cardWidthCm);

    // "X%,Y%,Width%,Height%", each number in its general text with "." whatever the locale:
    // 10%,5%,80%,12.5%.
    QString AsText() const;

    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};
