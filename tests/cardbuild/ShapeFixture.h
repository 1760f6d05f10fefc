// A validated deck with a white card bitmap of its pixel size, for calling shape handlers
// directly and reading the pixels they draw.
#pragma once

#include "TestImages.h"
#include "script/ValidateFixture.h"

#include "raster/u_TCanvas.h"

#include <QImage>
#include <QRect>

class ShapeTest : public ValidateTest {
protected:
    // Validates the lines, then makes the card cm x cm at dpi with lastCard cards.
    void Prepare(const QStringList& lines, double cm = 6.0, int32_t dpi = 300, int32_t lastCard = 3)
    {
        PrepareSized(lines, cm, cm, dpi, lastCard);
    }

    // The same with a card width x height cm.
    void PrepareSized(const QStringList& lines, double width, double height, int32_t dpi = 300, int32_t lastCard = 3)
    {
        Validate(lines);
        deck.CardWidth = width;
        deck.CardHeight = height;
        deck.Dpi = dpi;
        deck.UpdatePixelSizes();
        deck.LastCard = lastCard;
        deck.Cards = lastCard;
        card = QImage(deck.CardPixelWidth, deck.CardPixelHeight, QImage::Format_RGB32);
        card.fill(Qt::white);
    }

    // The parameter text of working line i (everything after its first "=").
    QString Params(int32_t i) const { return deck.WorkLines[i].section(u'=', 1); }

    QRgb At(int32_t x, int32_t y) const { return card.pixel(x, y) & 0xFFFFFF; }

    // Whether a line of the log holds the text.
    bool LogHas(const QString& text) const
    {
        for (const QString& line : log.History())
            if (line.contains(text))
                return true;
        return false;
    }

    // The bounds of the pixels that are not white; an empty rectangle when none.
    QRect InkBounds() const { return ::InkBounds(card); }

    QImage card;
};
