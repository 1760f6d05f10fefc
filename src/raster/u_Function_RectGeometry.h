// Rectangle geometry of turned and scaled pictures and texts, and the bounds of a colour.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Numbers.h" // EdgeRect

#include <QPoint>

class QImage;

// P turned about C by angle radians, in the sense of RotatePoint: (C.x + round(dx cos a + dy sin
// a), C.y + round(dy cos a - dx sin a)) with (dx, dy) = P - C, halves to even, held in int32.
QPoint RotatePointAround(QPoint p, QPoint c, double angle);

// (round(Left + width / 2), round(Top + height / 2)).
QPoint RectCenter(const EdgeRect& r);

// True when b is at least as wide and at least as high as a.
bool RectSizeFits(const EdgeRect& a, const EdgeRect& b);

// r scaled about its centre by percentX and percentY; 100 and 100 give r itself.
EdgeRect ScaleRectAroundCenter(const EdgeRect& r, double percentX, double percentY);

// The bounds of r turned by angle degrees about its centre: the corners turned, each edge cut
// toward zero (whole values kept whole). A non-finite angle counts as 0.
EdgeRect RotatedBoundsRect(const EdgeRect& r, double angle);

// The bounds (inclusive) of the pixels of the bitmap whose red, green and blue are those of
// colour: (width - 1, height - 1, 0, 0) when none is.
EdgeRect FindColorBounds(const QImage& bitmap, TColor color);
