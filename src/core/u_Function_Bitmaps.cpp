/*
 * Builds and inspects card bitmaps held as Format_RGB32. The filled-bitmap and PNG loaders produce
 * that format. The recolouring and dominant-colour scans work on it alone, leaving any other
 * format untouched or giving white. Colours cross between TColor and QRgb through ColorToQRgb and
 * QRgbToColor.
 */
#include "u_Function_Bitmaps.h"

#include "u_Function_Convert.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

std::optional<uint8_t> DepthCodeOfBits(int32_t bits)
{
    // Codes 0 to 2 follow the order of the bit counts; 24 bits gives Depth24Bit.
    switch (bits) {
    case 4:
        return 0;
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return Depth24Bit;
    default:
        return std::nullopt;
    }
}

QImage CreateFilledBitmap(TColor color, int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return QImage();
    QImage bitmap(width, height, QImage::Format_RGB32);
    // A failed allocation yields a null image, which is returned unfilled.
    if (!bitmap.isNull())
        bitmap.fill(ColorToQRgb(color));
    return bitmap;
}

void RecolorExceptKey(
    QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor key, TColor newColor)
{
    if (bitmap.format() != QImage::Format_RGB32)
        return;
    // The window is clipped to the bitmap; for example x1 = -5 and x2 = 10 on a width of 8 covers
    // columns 0 to 7, and a window lying wholly outside runs no loop.
    const int left = std::max(x1, 0);
    const int right = std::min(x2, bitmap.width());
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, bitmap.height());
    // Card pixels are always opaque: only the colour bits take part in the comparison.
    const QRgb keyRgb = ColorToQRgb(key) & RGB_MASK;
    // qRgb gives an opaque alpha, so replaced pixels stay opaque like the rest.
    const QRgb newRgb = ColorToQRgb(newColor);
    for (int y = top; y < bottom; ++y) {
        // The non-const scanLine detaches shared image data, so copies of the bitmap keep their
        // pixels.
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = left; x < right; ++x)
            if ((row[x] & RGB_MASK) != keyRgb)
                row[x] = newRgb;
    }
}

bool LoadPngToBitmap(QImage& bitmap, const QString& fileName)
{
    // Only regular files: opening a pipe or a device could block.
    if (!QFileInfo(fileName).isFile())
        return false;
    QImage png;
    if (!png.load(fileName, "PNG"))
        return false;
    // Non-premultiplied, so that dropping the alpha leaves each colour as the file stores it.
    QImage pixels = png.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return false;
    // Forcing the alpha byte to 0xFF gives the opaque top byte that Format_RGB32 expects, without
    // touching the colour bits.
    for (int y = 0; y < pixels.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            row[x] |= ~RGB_MASK;
    }
    // Both formats use 32 bits per pixel, so the format changes without converting any pixel.
    pixels.reinterpretAsFormat(QImage::Format_RGB32);
    // bitmap is assigned only after every step has succeeded, which leaves it unchanged on each
    // earlier return.
    bitmap = std::move(pixels);
    return true;
}

Qt::TransformationMode TableStretchFilter()
{
    return Qt::SmoothTransformation;
}

Qt::TransformationMode VisualStretchFilter()
{
    return Qt::SmoothTransformation;
}

TColor DominantColor(
    const QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t minBrightness, int32_t maxBrightness)
{
    if (bitmap.format() != QImage::Format_RGB32)
        return 0xFFFFFF;
    const int32_t left = std::max(x1, 0);
    const int32_t top = std::max(y1, 0);
    const int32_t right = std::min(x2, bitmap.width());
    const int32_t bottom = std::min(y2, bitmap.height());
    // Brightness depends on the largest channel alone: one table lookup per pixel.
    std::array<bool, 256> counted {};
    // The table is rebuilt on every call; for example m = 128 gives 128 * 100 / 255 = 50.2, which
    // rounds to 50.
    for (int32_t m = 0; m < 256; ++m) {
        const int32_t brightness = RoundToInt32(m * 100.0 / 255);
        counted[size_t(m)] = brightness >= minBrightness && brightness <= maxBrightness;
    }
    QHash<QRgb, int64_t> counts;
    QRgb best = 0;
    int64_t bestCount = 0;
    for (int32_t y = top; y < bottom; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        for (int32_t x = left; x < right; ++x) {
            // Masking off the top byte makes pixels that differ only there count as one colour.
            const QRgb pixel = row[x] & 0x00FFFFFF;
            if (!counted[size_t(std::max({ qRed(pixel), qGreen(pixel), qBlue(pixel) }))])
                continue;
            const int64_t count = ++counts[pixel];
            // Strict > keeps the colour that reached a count first: if A reaches 2 and then B
            // reaches 2, A stays best.
            if (count > bestCount) {
                bestCount = count;
                best = pixel;
            }
        }
    }
    return bestCount == 0 ? TColor(0xFFFFFF) : QRgbToColor(best);
}
