// The split placement of IMAGE's location parameters: a picture cut in two along each axis and
// its parts laid at the target's edges (or around a point), the gap between them filled by
// repeating a strip beside the cut, so that frames and borders stretch without distortion.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <optional>

// Where one axis of the picture is cut and laid. Location above 0 cuts at that percentage of the
// picture and lays the parts at the target's two ends; 0 or below cuts in the middle and lays
// the cut at its absolute value in percent of the target. Copy is the percentage of the picture
// repeated to fill the gap (0 or below: 10).
struct SplitAxis {
    double Location = 0;
    double Copy = -1;
};

// The picture composed at target's size (Format_ARGB32, transparent where nothing is laid):
// first cropped to crop (percent of its size: left, top, right, bottom) when given, and
// stretched to intermediate with the IMAGEFILTER kernel when both sides are above 0, then
// split and laid by the two axes. A null image when target or the picture is empty.
QImage ComposeSplitImage(const QImage& picture, QSize target, const std::optional<QRectF>& crop, uint8_t filter,
    QSize intermediate, SplitAxis horizontal, SplitAxis vertical);
