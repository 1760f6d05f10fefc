// Small stateless helpers of the line, track, page and editor code: distances, arrow heads, slopes
// and offset segments, rectangle tests, snapping to steps and counting what fits, and the text
// chores of the visual editor (object-name marks, kind look-ups, check-list sort keys).
//
// Rounding is half to even wherever a result is "rounded"; nothing here reports errors, and
// degenerate input (zero steps, zero-length segments, nothing that fits) gives the result stated
// at each function.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

struct TRectD;

// Two points that belong together: the wings of an arrow head, the ends of a segment.
struct PointPair {
    QPoint First;
    QPoint Second;
    friend bool operator==(const PointPair&, const PointPair&) = default;
};

// Distances and directions

QPoint MakePoint(int32_t x, int32_t y);

// Euclidean: the straight-line distance; otherwise the sum of the absolute differences of x and
// of y (the Manhattan distance).
double PointDistance(QPoint a, QPoint b, bool euclidean);
double FloatPointDistance(QPointF a, QPointF b, bool euclidean);

// The wing ends of an arrow head at end: end moved back towards start by length along the
// segment, turned by +angle (First) and -angle (Second) degrees about end, each coordinate
// rounded (y grows downwards). A segment of length 0 has no direction: both wings are end.
PointPair ArrowHeadPoints(QPoint start, QPoint end, int32_t length, int32_t angle);

// Direct: the degrees of arctan(dy / dx); otherwise the degrees of arctan(-dy / dx) + 360.
// dx = 0 reads the quotient as infinite with the sign of its numerator: direct gives 90 for
// dy > 0 and -90 for dy < 0, not direct 270 and 450; dy = 0 as well gives 0 (not direct 360).
double SlopeAngle(int32_t dx, int32_t dy, bool direct);

// The segment (x1, y1)-(x2, y2) moved sideways by distance, to the side that side selects
// together with the segment's direction. With d = distance rounded, a vertical segment moves to
// x - d when side differs from (y2 < y1), else to x + d. Any other segment moves by
// (h * round(cos m * distance), round(sin m * distance)) with slope s = (y1 - y2) / (x1 - x2),
// m = 90 degrees - |arctan s| and h = -1 for s > 0, else 1: added to both ends when side differs
// from (x2 < x1), else subtracted. Results are clamped to the int32 range.
PointPair OffsetSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double distance, bool side);

// Angles and rotation (degrees grow clockwise on the screen, since y grows downwards)

// The point turned by angle radians: (x cos a + y sin a, y cos a - x sin a), each rounded half to
// even and clamped to the int32 range. RotatePointF does not round.
QPoint RotatePoint(QPoint p, double angle);
QPointF RotatePointF(QPointF p, double angle);

// The direction from (x1, y1) to (x2, y2) in degrees, 0 <= result < 360: 90 points down. When
// x1 = x2 the result is 90 for y1 < y2 and 270 otherwise (equal points too).
double LineAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double LineAngleF(double x1, double y1, double x2, double y2);

// 180 - | |b - a| - 180 |: the smaller angle between two directions given in 0..360.
double AngleDistance(double a, double b);

// x - y * trunc(x / y), exact; the sign follows x. A y of 0 or an infinite x gives NaN.
double FloatMod(double x, double y);

// Side of the directed segment a -> b that p lies on: the sign (1, 0 or -1) of
// (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y).
int32_t OrientationSign(QPointF a, QPointF b, QPointF p);

// Whether p lies strictly inside the triangle a, b, c, whichever way round its corners run: the
// three orientation signs of p against the sides are equal. A point on a side or at a corner is
// outside, except in a triangle whose corners lie on one line, where every point of that line
// is inside.
bool PointInTriangle(QPointF p, QPointF a, QPointF b, QPointF c);

// Rectangles

// The rectangle scaled to percentWidth and percentHeight of its size about its centre.
TRectD ScaleRectCentred(const TRectD& rect, double percentWidth, double percentHeight);

// Whether (x, y) lies in one of the four corners of the rectangle but outside the quarter
// circle of the given radius that rounds that corner: for a corner, with p and q the distances
// of the point inside the corner's circle centre along x and y (negative towards the corner),
// p < 0, q < 0 and p^2 + q^2 > radius^2.
bool IsOutsideRoundCorner(
    int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius);

// Whether two rectangles share a point, their right() and bottom() edges included (as QRect
// reads them): rectangles that only touch overlap.
bool RectsOverlap(const QRect& a, const QRect& b);

// Whether the point lies in the rectangle text x, y, width, height (read as ParseFloatRect does,
// so a text that is not four numbers is the empty rectangle at 0, 0), edges included.
bool PointInRectText(QPointF point, QStringView rectText);

// Steps and counts

// step * trunc(value / step): value moved towards 0 to a multiple of step. A step of 0 leaves
// the value unchanged.
int32_t TruncToMultiple(int32_t value, int32_t step);

// The multiple of step nearest to value (halves to the even multiple); with minOneStep a result
// of 0 becomes step. A step of 0 (or a result that is not finite) leaves the value unchanged.
double SnapToStep(bool minOneStep, double step, double value);

// The smallest whole number not below value, clamped to the int32 range; NaN gives 0.
int32_t CeilingInt(double value);

// value * max / range rounded, but never above max; clamped to the int32 range. A range of 0
// gives 0 (or max when that is below 0).
int32_t ScaleToMax(int32_t value, int32_t range, int32_t max);

// How many items of size with gap between them fit in length, with e = 1e-9 when addEpsilon
// (else 0). Exact: the largest n >= 0 with e + n * size + (n - 1) * gap <= length. Not exact:
// trunc(e + length / (size + gap)). When an item and its gap take no room (size + gap <= 0) any
// number would fit: the result is 0, as for a value that is not finite. Counts are clamped to the
// int32 range (not exact, a negative length counts below 0).
int32_t CountFittingItems(bool exact, bool addEpsilon, double size, double gap, double length);

// Visual-editor texts

// "0" + text when checked, "1" + text otherwise: ordering by it lists checked items first.
QString CheckSortKey(bool checked, QStringView text);

// Empties all twelve texts.
void ClearTextArray12(std::array<QString, 12>& texts);

// The 0-based row of the first visual-editor kind whose directive equals name exactly and whose
// geometry is a box (1) or a line rectangle (3); 0 when there is none or name is empty.
int32_t FindBoxVisualKind(QStringView name);

// The 46 frame anchor names in table order ("TL,TC,TR,...,EG").
QString FrameAnchorNames();

// The marks "(locked)", "(snap)" and "(size)" of visual-editor object names. Strip...: when the
// name holds the mark, every occurrence is removed and the result is true; otherwise false and
// the name is unchanged. ...Mark: the mark to append for flag, empty when flag is off or the name
// already holds it.
bool StripLockedMark(QString& name);
bool StripSnapMark(QString& name);
bool StripSizeMark(QString& name);
QString LockedMark(QStringView name, bool flag);
QString SnapMark(QStringView name, bool flag);
QString SizeMark(QStringView name, bool flag);
