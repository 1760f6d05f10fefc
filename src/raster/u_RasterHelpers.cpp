/*
 * Standalone helpers over a QImage: clipping a rectangle, a half turn, measuring a colour run,
 * tiling a texture inside a path, merging rectangle lists, tinting a rectangle, finding content
 * against a background and picking a chroma-key colour. Direct scan-line reads assume 32-bit
 * pixels: two functions take a 32-bit copy first, and the tint skips other depths.
 */
#include "u_RasterHelpers.h"

#include "core/u_Function_Colors.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr QRgb kColorMask = 0x00FFFFFF;

// Direction 1 steps up, 3 down, 4 left; 2 and every other value step right.
QPoint StepOf(int32_t direction)
{
    switch (direction) {
    case 1:
        return { 0, -1 };
    case 3:
        return { 0, 1 };
    case 4:
        return { -1, 0 };
    default:
        return { 1, 0 };
    }
}

QRgb ColorAt(const QImage& image, QPoint p)
{
    // Reads four bytes per pixel, so the image must be 32-bit; the mask drops alpha so pixels
    // compare by colour alone.
    return reinterpret_cast<const QRgb*>(image.constScanLine(p.y()))[p.x()] & kColorMask;
}

// The first tile start, counted from origin in steps of size, whose tile reaches 0 or beyond.
int64_t FirstTileStart(int64_t origin, int64_t size)
{
    if (origin + size > 0)
        return origin;
    // For origin -10 and size 4: (10 - 1) / 4 * 4 = 8 gives -2, whose tile covers -2 .. 1 and
    // reaches 0; the two earlier tiles would lie wholly before it.
    return origin + (-origin - 1) / size * size;
}

} // namespace

PixelSpan ClipToBitmap(const QImage& bitmap, const EdgeRect& rect)
{
    return { std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, bitmap.width()),
        std::min(rect.Bottom, bitmap.height()) };
}

void Rotate180(QImage& bitmap)
{
    bitmap = bitmap.mirrored(true, true);
}

int32_t ColorRunLength(const QImage& bitmap, int32_t x, int32_t y, int32_t direction)
{
    if (bitmap.isNull())
        return 0;
    // A copy is converted only for other depths, since ColorAt reads scan lines as QRgb.
    const QImage image = bitmap.depth() == 32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    // A start outside the bitmap moves to its nearest pixel, and the run is measured from there.
    const QPoint start(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
    const QPoint step = StepOf(direction);
    const QRgb color = ColorAt(image, start);
    QPoint p = start;
    for (;;) {
        p += step;
        if (!image.rect().contains(p)) {
            if (step.x() < 0 || step.y() < 0)
                p -= step;
            break;
        }
        if (ColorAt(image, p) != color) {
            p += step;
            break;
        }
    }
    // Going right from x 5 with pixels 6 and 7 alike and 8 different: p stops at 8, steps on to 9,
    // and the result is 4.
    const QPoint run = p - start;
    return run.x() * step.x() + run.y() * step.y();
}

void FillPathWithTile(QImage& bitmap, const QImage& tile, const EdgeRect& rect, const QPainterPath& path)
{
    if (tile.isNull() || bitmap.isNull())
        return;
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipPath(path);
    // Tiles wholly outside the bitmap change nothing: start at the first one that reaches it
    // and stop at its far edge, so a huge rectangle costs no more than the bitmap.
    const int64_t bottom = std::min<int64_t>(rect.Bottom, bitmap.height());
    const int64_t right = std::min<int64_t>(rect.Right, bitmap.width());
    for (int64_t top = FirstTileStart(rect.Top, tile.height()); top < bottom; top += tile.height())
        for (int64_t left = FirstTileStart(rect.Left, tile.width()); left < right; left += tile.width())
            painter.drawImage(QPoint(int32_t(left), int32_t(top)), tile);
}

void AddRectToList(std::vector<TRectData>& list, const EdgeRect& rect)
{
    TRectData data(0);
    data.SetLeft(rect.Left);
    data.SetTop(rect.Top);
    data.SetWidth(rect.Right);
    data.SetHeight(rect.Bottom);
    list.push_back(data);
}

// rect's own edges join the union, and an empty list leaves rect unchanged.
void UnionRectList(std::vector<TRectData>& list, EdgeRect& rect)
{
    for (const TRectData& data : list) {
        rect.Left = std::min(rect.Left, data.Left);
        rect.Top = std::min(rect.Top, data.Top);
        rect.Right = std::max(rect.Right, data.Width);
        rect.Bottom = std::max(rect.Bottom, data.Height);
    }
    list.clear();
}

void BlendRectWithColor(QImage& bitmap, const EdgeRect& rect, QRgb color, int32_t proportion)
{
    if (bitmap.depth() != 32)
        return;
    // With proportion 30, an old red of 200 and a colour red of 100: (200 * 30 + 100 * 70) / 100 =
    // 130.
    const int32_t keep = std::clamp(proportion, 0, 100);
    const int32_t add = 100 - keep;
    const int32_t left = std::max(0, rect.Left);
    const int32_t top = std::max(0, rect.Top);
    const int32_t right = std::min(bitmap.width(), rect.Right);
    const int32_t bottom = std::min(bitmap.height(), rect.Bottom);
    // The colour's share is computed once, outside the loops; alpha passes through unchanged.
    const int32_t red = qRed(color) * add, green = qGreen(color) * add, blue = qBlue(color) * add;
    for (int32_t y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int32_t x = left; x < right; ++x) {
            const QRgb p = row[x];
            row[x] = qRgba((qRed(p) * keep + red) / 100, (qGreen(p) * keep + green) / 100,
                (qBlue(p) * keep + blue) / 100, qAlpha(p));
        }
    }
}

EdgeRect FindContentBounds(const QImage& bitmap, const EdgeRect& area, QRgb background, int32_t threshold)
{
    // Starting inverted lets the first content pixel set all four edges at once, since every
    // clipped x and y lies inside area.
    EdgeRect bounds { area.Right, area.Bottom, area.Left, area.Top };
    // ARGB32 is read as it is; its alpha byte is masked off below, so transparency does not count
    // as content.
    const QImage pixels = bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_RGB32);
    const LabColor backLab = RgbToLab(qRed(background), qGreen(background), qBlue(background));
    const QRgb backRgb = background & kColorMask;
    // Cards are mostly runs of few colours: the distance of the last colour met is kept.
    QRgb lastRgb = backRgb;
    // lastDiffers starts as the verdict for the background colour, keeping it paired with lastRgb
    // before the first pixel.
    bool lastDiffers = LabDistance(backLab, backLab) > threshold;
    const int32_t left = std::max(0, area.Left), right = std::min(pixels.width(), area.Right);
    const int32_t top = std::max(0, area.Top), bottom = std::min(pixels.height(), area.Bottom);
    for (int32_t y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int32_t x = left; x < right; ++x) {
            const QRgb rgb = row[x] & kColorMask;
            // The Lab conversion runs only when a pixel's colour differs from the one before,
            // across row ends too.
            if (rgb != lastRgb) {
                lastRgb = rgb;
                lastDiffers = LabDistance(backLab, RgbToLab(qRed(rgb), qGreen(rgb), qBlue(rgb))) > threshold;
            }
            if (!lastDiffers)
                continue;
            bounds.Left = std::min(bounds.Left, x);
            bounds.Right = std::max(bounds.Right, x);
            bounds.Top = std::min(bounds.Top, y);
            bounds.Bottom = std::max(bounds.Bottom, y);
        }
    }
    return bounds;
}

TColor ChromaKeyColor(const QImage& bitmap, int32_t type, std::span<const TColor> colors)
{
    if (type < 1 || type > 5 || bitmap.isNull())
        return colors.empty() ? TColor(0xFFFFFF) : colors.front();
    const int32_t right = bitmap.width() - 1;
    const int32_t bottom = bitmap.height() - 1;
    const std::array<QPoint, 5> places { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom),
        QPoint(bitmap.width() / 2, bitmap.height() / 2) };
    // pixel() reads any format, so no 32-bit copy is needed; type 1 .. 5 indexes places in that
    // order.
    const QRgb rgb = bitmap.pixel(places[size_t(type - 1)]);
    return RgbToColor({ uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)) });
}
