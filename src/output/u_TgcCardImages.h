// The card images the print-on-demand service takes: the card stretched inside a border of its
// card type's size, the border plain or, as bleed, continuing the card's edge pixels outwards.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <cstdint>

// How one card image is framed.
struct TgcImageFrame {
    QSize Size; // the card type's image size in pixels, bleed included
    int32_t Border = 0; // pixels between the image's edge and the card, on every side
    TColor Fill = 0xFFFFFF; // the border's colour when there is no bleed
    bool Bleed = false; // the border repeats the card's edge pixels instead
};

// The border width text in inches at 300 pixels per inch, halves rounded to even (0.125 gives
// 38). "." is the decimal separator; a text that is no number gives 0.
int32_t TgcBorderPixels(QStringView inches);

// The trimmed prefix, the card type's code, the card number padded with zeros to 8 digits and
// ".jpg": prefix "Card", code "pkr" and card 1 give "Cardpkr00000001.jpg".
QString TgcCardFileName(QStringView prefix, QStringView code, int32_t card);

// A Format_RGB32 image of frame.Size filled with frame.Fill, the card stretched into the
// rectangle from (Border, Border) to (width - Border, height - Border) and, with Bleed, the
// bands around it filled by FillBleedBands. A border that leaves no room for the card gives the
// filled image alone; a negative one lets the card overflow the image (cut at its edges).
QImage TgcCardImage(const QImage& card, const TgcImageFrame& frame);

// Fills the bands of a Format_RGB32 image outside inner from inner's edge pixels: the left and
// right bands of each of inner's rows take its first and last pixel, then the rows above and
// below inner take its first and last row over the whole width, so the corners take its corner
// pixels. Nothing happens when inner lies not wholly within the image or is empty, or for
// another format.
void FillBleedBands(QImage& image, const QRect& inner);
