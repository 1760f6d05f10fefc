/*
 * Lays a picture into a target size as four parts, cut once along each axis, so that frames and
 * borders stretch without distortion. Prepared gives a premultiplied copy, which is cropped and
 * resampled only when the intermediate size has both sides above 0. PlaceAxis turns each SplitAxis
 * into a cut and two target offsets, and ComposeSplitImage draws the four parts onto a transparent
 * canvas. FillGap then fills the horizontal gap before the vertical one, so the row fill copies
 * rows that already hold the filled columns.
 */
#include "u_Function_SplitImage.h"

#include "core/u_Function_Convert.h" // RoundToInt32
#include "raster/u_Resampler.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double DefaultCopyPercent = 10;

// One axis's cut: the picture's parts 0..Cut and Cut..Size start at LeftAt and RightAt of the
// target; Fill says whether the gap between them is filled.
struct AxisPlacement {
    int32_t Cut = 0;
    int32_t LeftAt = 0;
    int32_t RightAt = 0;
    bool Fill = false;
    int32_t Strip = 1;
};

// With Location above 0 the right part ends flush with the target's end: size 100, target 300 and
// Location 30 give Cut 30, LeftAt 0, RightAt 230, a 200-pixel gap and a strip of 10. Otherwise the
// cut is the middle and lands on the point: size 101, target 300 and Location -50 give at 150, Cut
// 50, LeftAt 100 and RightAt 150, with no fill.
AxisPlacement PlaceAxis(const SplitAxis& axis, int32_t size, int32_t targetSize)
{
    AxisPlacement place;
    if (axis.Location > 0) {
        place.Cut = std::clamp(RoundToInt32(axis.Location * size / 100), 0, size);
        place.LeftAt = 0;
        // When the target is smaller than the picture, RightAt falls below Cut and the right part,
        // drawn later, covers the end of the left one.
        place.RightAt = targetSize - size + place.Cut;
        place.Fill = axis.Location < 100 && targetSize > size;
        const double copy = axis.Copy > 0 ? axis.Copy : DefaultCopyPercent;
        place.Strip = std::max(1, RoundToInt32(size * copy / 100));
        return place;
    }
    const int32_t at = RoundToInt32(-axis.Location * targetSize / 100);
    place.Cut = size / 2;
    place.LeftAt = at - place.Cut;
    place.RightAt = at;
    return place;
}

QImage Prepared(const QImage& picture, const std::optional<QRectF>& crop, uint8_t filter, QSize intermediate)
{
    QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (intermediate.width() <= 0 || intermediate.height() <= 0)
        return source;
    if (crop) {
        // A QRect built from two points includes both corners, hence the - 1: width 200 and a crop
        // from 10 to 60 give columns 20..119, which is 100 pixels.
        const QRect part(QPoint(RoundToInt32(crop->left() * source.width() / 100),
                             RoundToInt32(crop->top() * source.height() / 100)),
            QPoint(RoundToInt32(crop->right() * source.width() / 100) - 1,
                RoundToInt32(crop->bottom() * source.height() / 100) - 1));
        source = source.copy(part.intersected(source.rect()));
    }
    return ResamplePremultiplied(source, source.size(), intermediate, ImageFilterOf(filter));
}

// Fills the gap of one axis (columns when horizontal, else rows): from the left part's edge
// onwards by repeating the strip just before the edge, and from the right part's edge backwards
// by repeating the strip just after it, each side half of the gap.
void FillGap(QImage& target, const AxisPlacement& place, int32_t size, bool horizontal)
{
    const int32_t length = horizontal ? target.width() : target.height();
    const int32_t gap = length - size;
    // The band is copied out before drawing because it is read from the same image the painter
    // writes to.
    const auto copyBand = [&](int32_t from, int32_t to, int32_t width) {
        const QRect source = horizontal ? QRect(from, 0, width, target.height()) : QRect(0, from, target.width(), width);
        const QImage band = target.copy(source);
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(horizontal ? QPoint(to, 0) : QPoint(0, to), band);
    };
    const int32_t strip = std::min(place.Strip, std::max(1, place.Cut));
    // Each step copies the strip that ends at the edge onto the columns after it, so the first
    // copy takes the picture's own strip and later copies repeat it. With a gap of 201 the left
    // side gets 100 columns and the right side 101, and the two meet at Cut + 100 because RightAt
    // is Cut + gap.
    for (int32_t edge = place.Cut, end = place.Cut + gap / 2; edge < end;) {
        const int32_t width = std::min(strip, end - edge);
        copyBand(std::max(0, edge - strip), edge, width);
        edge += width;
    }
    const int32_t rightStrip = std::min(place.Strip, std::max(1, size - place.Cut));
    for (int32_t edge = place.RightAt, end = place.RightAt - (gap - gap / 2); edge > end;) {
        const int32_t width = std::min(rightStrip, edge - end);
        copyBand(edge, edge - width, width);
        edge -= width;
    }
}

} // namespace

QImage ComposeSplitImage(const QImage& picture, QSize target, const std::optional<QRectF>& crop, uint8_t filter,
    QSize intermediate, SplitAxis horizontal, SplitAxis vertical)
{
    if (picture.isNull() || target.isEmpty())
        return {};
    const QImage source = Prepared(picture, crop, filter, intermediate);
    if (source.isNull())
        return {};
    const int32_t w = source.width();
    const int32_t h = source.height();
    const AxisPlacement across = PlaceAxis(horizontal, w, target.width());
    const AxisPlacement down = PlaceAxis(vertical, h, target.height());
    QImage composed(target, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter painter(&composed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const int32_t columns[2][2] = { { 0, across.LeftAt }, { across.Cut, across.RightAt } };
        const int32_t rows[2][2] = { { 0, down.LeftAt }, { down.Cut, down.RightAt } };
        const int32_t widths[2] = { across.Cut, w - across.Cut };
        const int32_t heights[2] = { down.Cut, h - down.Cut };
        // The right column and the lower row are drawn after the others, so they win wherever
        // parts overlap.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                painter.drawImage(QPoint(columns[i][1], rows[j][1]), source,
                    QRect(columns[i][0], rows[j][0], widths[i], heights[j]));
    }
    if (across.Fill)
        FillGap(composed, across, w, true);
    if (down.Fill)
        FillGap(composed, down, h, false);
    return composed.convertToFormat(QImage::Format_ARGB32);
}
