/*
 * Builds the card images sent to the print service. TgcCardImage fills a canvas of the frame's
 * size and paints the card stretched into the rectangle inset by Border. With bleed, it passes
 * that rectangle to FillBleedBands, which spreads the card's edge pixels over the border.
 * TgcBorderPixels gives that pixel count from inch text, and TgcCardFileName names the file.
 */
#include "u_TgcCardImages.h"

#include "core/u_Function_Bitmaps.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cstring>

namespace {

// The service's images are made at this resolution whatever the deck's.
constexpr double TgcPixelsPerInch = 300;

} // namespace

int32_t TgcBorderPixels(QStringView inches)
{
    // 0.125 inches gives 37.5 pixels, which rounds to 38.
    return RoundToInt32(StrToFloatDef(inches, 0) * TgcPixelsPerInch);
}

QString TgcCardFileName(QStringView prefix, QStringView code, int32_t card)
{
    return prefix.trimmed().toString() + code + PadLeft(QString::number(card), 8, u'0') + u".jpg";
}

QImage TgcCardImage(const QImage& card, const TgcImageFrame& frame)
{
    QImage image = CreateFilledBitmap(frame.Fill, frame.Size.width(), frame.Size.height());
    if (image.isNull())
        return image;
    const double border = frame.Border;
    const double innerWidth = frame.Size.width() - 2 * border;
    const double innerHeight = frame.Size.height() - 2 * border;
    // A border of half the width or height or more leaves no inner area, so the image stays plain
    // fill.
    if (innerWidth <= 0 || innerHeight <= 0 || card.isNull())
        return image;
    {
        // In floating point, since a negative border may reach beyond what QRect holds.
        QPainter painter(&image);
        painter.drawImage(QRectF(border, border, innerWidth, innerHeight), card);
    }
    if (frame.Bleed && frame.Border > 0)
        FillBleedBands(image, QRect(frame.Border, frame.Border, int(innerWidth), int(innerHeight)));
    return image;
}

void FillBleedBands(QImage& image, const QRect& inner)
{
    if (image.format() != QImage::Format_RGB32 || inner.isEmpty() || !image.rect().contains(inner))
        return;
    const int left = inner.left();
    const int right = inner.right();
    const int width = image.width();
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row, row + left, row[left]);
        std::fill(row + right + 1, row + width, row[right]);
    }
    // The rows must be copied after the side bands are filled; if they were copied first, the
    // corners would keep the plain fill.
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    const uchar* top = image.constScanLine(inner.top());
    for (int y = 0; y < inner.top(); ++y)
        std::memcpy(image.scanLine(y), top, rowBytes);
    const uchar* bottom = image.constScanLine(inner.bottom());
    for (int y = inner.bottom() + 1; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), bottom, rowBytes);
}
