// Rectangle geometry of turned and scaled pictures and texts, and the bounds of a colour.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Numbers.h" // EdgeRect

#include <QPoint>
#include <QPointF>

class QImage;

// P turned about C by angle radians, in the sense of RotatePoint: (C.x + round(dx cos a + dy sin
// a), C.y + round(dy cos a - dx sin a)) with (dx, dy) = P - C, halves to even, held in int32.
QPoint RotatePointAround(QPoint p, QPoint c, double angle);

// (round(Left + width / 2), round(Top + height / 2)).
QPoint RectCenter(const EdgeRect& r);

// (x + w / 2, y + h / 2), unrounded.
QPointF RectCenterF(double x, double y, double w, double h);

// r moved by (dx, dy), held in int32.
EdgeRect OffsetRectBy(const EdgeRect& r, int32_t dx, int32_t dy);

// True when b is at least as wide and at least as high as a.
bool RectSizeFits(const EdgeRect& a, const EdgeRect& b);

// r scaled about its centre by percentX and percentY; 100 and 100 give r itself.
EdgeRect ScaleRectAroundCenter(const EdgeRect& r, double percentX, double percentY);

// The bounds of r turned by angle degrees about its centre: the corners turned, each edge cut
// toward zero (whole values kept whole). A non-finite angle counts as 0.
EdgeRect RotatedBoundsRect(const EdgeRect& r, double angle);

// The largest rectangle of source's proportions turned by angle degrees, centred in target; an
// odd pixel of excess goes to the right or bottom side. An empty rectangle (0, 0, 0, 0) when the
// turned source or the target has no width or height to take proportions from.
EdgeRect FitRotatedRect(const EdgeRect& target, const EdgeRect& source, double angle);

// Which sides FitRotatedRectAligned keeps against the target; left wins over right, top over
// bottom.
struct RectAlignment {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
};

// Source's turned bounds at the scale numerator / denominator (a picture's natural printed size
// when they are the deck's and the picture's resolutions), centred on target, fitted to the
// turned proportions, then moved against the target's sides that align names. Empty (0, 0, 0, 0)
// when the turned source has no width or height, or the denominator is 0.
EdgeRect FitRotatedRectAligned(const EdgeRect& target, const EdgeRect& source, double numerator, double denominator,
    double angle, RectAlignment align);

// The bounds (inclusive) of the pixels of the bitmap whose red, green and blue are those of
// colour: (width - 1, height - 1, 0, 0) when none is.
EdgeRect FindColorBounds(const QImage& bitmap, TColor color);
