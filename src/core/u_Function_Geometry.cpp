/*
 * Implements the stateless geometry and editor-text helpers. Integer entry points mostly widen to
 * double and hand off to a floating-point twin (PointDistance to FloatPointDistance, RotatePoint
 * to RotatePointF, LineAngle to LineAngleF), then come back through RoundToInt32 or ClampToInt32.
 * The anonymous namespace holds the repeated work: Shifted adds offsets in 64 bits, ArrowWing
 * turns one arrow wing, OutsideCorner tests one rounded corner, and StripMark and MarkToAppend
 * serve the three name marks. No function keeps state between calls.
 */
#include "u_Function_Geometry.h"

#include "u_Const_Functions.h"
#include "u_Function_Convert.h"
#include "u_Function_Numbers.h" // TRectD, ParseFloatRect

#include <QLatin1String>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Multiplying radians by this gives degrees; dividing degrees by it, as ArrowHeadPoints does,
// gives radians.
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// The offsets are added in 64 bits before clamping, so a point near the int32 edge that moves
// further sticks at the edge instead of wrapping; OffsetSegment moves both ends through this.
QPoint Shifted(int32_t x, int32_t y, int64_t dx, int64_t dy)
{
    return QPoint(ClampToInt32(int64_t(x) + dx), ClampToInt32(int64_t(y) + dy));
}

// One wing: the unit direction from end back to start, turned by angle and scaled to length.
QPoint ArrowWing(QPoint end, double dx, double dy, double scale, double radians)
{
    // (dx, dy) is end minus start, so subtracting its turned, scaled copy from end steps back
    // towards start; e.g. start (0,0), end (10,0), length 4, angle 0 gives scale 0.4 and the wing
    // (6,0).
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return QPoint(
        RoundToInt32(end.x() - (dx * c - dy * s) * scale), RoundToInt32(end.y() - (dy * c + dx * s) * scale));
}

bool OutsideCorner(double p, double q, double radius)
{
    // Both distances must be negative, meaning the point lies beyond the circle centre towards
    // that corner on both axes; only then is the squared distance compared with the squared
    // radius.
    return p < 0 && q < 0 && p * p + q * q > radius * radius;
}

bool StripMark(QString& name, QLatin1String mark)
{
    // The contains check tells the caller whether anything was removed; QString::remove then drops
    // every occurrence, not only the first.
    if (!name.contains(mark))
        return false;
    name.remove(mark);
    return true;
}

QString MarkToAppend(QStringView name, bool flag, QLatin1String mark)
{
    // An empty result when the mark is already present keeps repeated appends from doubling it.
    return (!flag || name.contains(mark)) ? QString() : QString(mark);
}

// Shared by the Strip... and ...Mark wrappers, so removal and appending always use the same
// spelling.
const QLatin1String LockedMarkText("(locked)");
const QLatin1String SnapMarkText("(snap)");
const QLatin1String SizeMarkText("(size)");

} // namespace

QPoint MakePoint(int32_t x, int32_t y)
{
    return QPoint(x, y);
}

double PointDistance(QPoint a, QPoint b, bool euclidean)
{
    return FloatPointDistance(QPointF(a), QPointF(b), euclidean);
}

double FloatPointDistance(QPointF a, QPointF b, bool euclidean)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // std::hypot avoids overflowing the squares of large differences; e.g. (0,0) to (3,4) gives 5
    // Euclidean and 7 Manhattan.
    return euclidean ? std::hypot(dx, dy) : std::abs(dx) + std::abs(dy);
}

QPoint RotatePoint(QPoint p, double angle)
{
    const QPointF q = RotatePointF(QPointF(p), angle);
    // Rounding happens only after the turn in double, so the integer and float versions agree up
    // to that rounding.
    return QPoint(RoundToInt32(q.x()), RoundToInt32(q.y()));
}

QPointF RotatePointF(QPointF p, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // e.g. (1, 0) turned by pi/2 gives (0, -1).
    return QPointF(p.x() * c + p.y() * s, p.y() * c - p.x() * s);
}

double LineAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return LineAngleF(x1, y1, x2, y2);
}

double LineAngleF(double x1, double y1, double x2, double y2)
{
    // The vertical case is caught before atan2 so that equal points give 270 rather than the 0
    // that atan2(0, 0) returns.
    if (x1 == x2)
        return y1 < y2 ? 90.0 : 270.0;
    const double angle = std::atan2(y2 - y1, x2 - x1) * DegreesPerRadian;
    // atan2 returns -180..180; negatives are lifted by 360, e.g. from (0,0) to (1,-1) gives -45,
    // then 315.
    return angle < 0 ? angle + 360.0 : angle;
}

double AngleDistance(double a, double b)
{
    // e.g. a = 350, b = 10: |b - a| = 340, |340 - 180| = 160, result 20.
    return 180.0 - std::abs(std::abs(b - a) - 180.0);
}

double FloatMod(double x, double y)
{
    return std::fmod(x, y);
}

PointPair ArrowHeadPoints(QPoint start, QPoint end, int32_t length, int32_t angle)
{
    const double dx = double(end.x()) - start.x();
    const double dy = double(end.y()) - start.y();
    const double d = std::hypot(dx, dy);
    if (d == 0)
        return { end, end };
    // scale turns the unnormalised (dx, dy) into a vector of length pixels; the angle is converted
    // from degrees to radians for cos and sin.
    const double scale = length / d;
    const double radians = angle / DegreesPerRadian;
    return { ArrowWing(end, dx, dy, scale, radians), ArrowWing(end, dx, dy, scale, -radians) };
}

double SlopeAngle(int32_t dx, int32_t dy, bool direct)
{
    // Negating dy flips the slope for the other reading; the +360 below then lifts the -90..90
    // result of atan into 270..450.
    const double numerator = direct ? double(dy) : -double(dy);
    double ratio = 0;
    // For dx = 0 the ratio becomes an infinity with the numerator's sign so atan gives plus or
    // minus 90; dx = dy = 0 keeps the ratio 0.
    if (dx != 0)
        ratio = numerator / dx;
    else if (dy != 0)
        ratio = std::copysign(std::numeric_limits<double>::infinity(), numerator);
    const double degrees = std::atan(ratio) * DegreesPerRadian;
    return direct ? degrees : degrees + 360;
}

PointPair OffsetSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double distance, bool side)
{
    // A vertical segment has no slope: it moves along x only, with the sign chosen by side and by
    // whether it runs upwards (y2 < y1).
    if (x1 == x2) {
        // Held in 64 bits so that negating a rounded distance at the int32 minimum, and adding it
        // in Shifted, cannot overflow.
        const int64_t d = RoundToInt32(distance);
        const int64_t shift = (side != (y2 < y1)) ? -d : d;
        return { Shifted(x1, y1, shift, 0), Shifted(x2, y2, shift, 0) };
    }
    // Both differences are taken in double so int32 extremes cannot overflow; x1 differs from x2
    // here, so the division is finite.
    const double slope = (double(y1) - y2) / (double(x1) - x2);
    const double h = slope > 0 ? -1 : 1;
    // e.g. slope 0 gives m = 90 degrees and an offset of (0, round(distance)); slope 1 with
    // distance 10 gives h = -1, m = 45 degrees and (-7, 7).
    const double m = std::numbers::pi / 2 - std::abs(std::atan(slope));
    int64_t ox = int64_t(h) * RoundToInt32(std::cos(m) * distance);
    int64_t oy = RoundToInt32(std::sin(m) * distance);
    // Running the other way along x (x2 < x1) swaps which side side names, so the two are combined
    // by equality.
    if (side == (x2 < x1)) {
        ox = -ox;
        oy = -oy;
    }
    return { Shifted(x1, y1, ox, oy), Shifted(x2, y2, ox, oy) };
}

int32_t OrientationSign(QPointF a, QPointF b, QPointF p)
{
    // The 2-D cross product of (b - a) and (p - a); e.g. a (0,0), b (1,0), p (0,1) gives 1.
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (p.x() - a.x()) * (b.y() - a.y());
    return (cross > 0) - (cross < 0);
}

bool PointInTriangle(QPointF p, QPointF a, QPointF b, QPointF c)
{
    // Each sign is compared with s1 rather than with a fixed sign, so either winding of the
    // corners is accepted.
    const int32_t s1 = OrientationSign(a, b, p);
    return s1 == OrientationSign(b, c, p) && s1 == OrientationSign(c, a, p);
}

TRectD ScaleRectCentred(const TRectD& rect, double percentWidth, double percentHeight)
{
    // The origin shifts by half the size lost so the centre stays put; e.g. width 100 at 50
    // percent gives width 50 and X moved by 25.
    const double width = rect.Width * percentWidth / 100;
    const double height = rect.Height * percentHeight / 100;
    return { rect.X + (rect.Width - width) / 2, rect.Y + (rect.Height - height) / 2, width, height };
}

bool IsOutsideRoundCorner(
    int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius)
{
    // Doubles: the differences and their squares can exceed the int32 (and int64) range.
    const double r = radius;
    const double fromLeft = double(x) - left - r;
    const double fromTop = double(y) - top - r;
    const double fromRight = double(right) - r - x;
    const double fromBottom = double(bottom) - r - y;
    // Corners are tested top-left, bottom-left, bottom-right, top-right; || stops at the first
    // corner the point is outside of.
    return OutsideCorner(fromLeft, fromTop, r) || OutsideCorner(fromLeft, fromBottom, r)
        || OutsideCorner(fromRight, fromBottom, r) || OutsideCorner(fromRight, fromTop, r);
}

bool RectsOverlap(const QRect& a, const QRect& b)
{
    // QRect's right() and bottom() are the last pixel inside, so a (0,0,10,10) with right() 9
    // overlaps a rectangle starting at x 9 but not one starting at 10.
    return !(a.right() < b.left() || b.right() < a.left() || a.bottom() < b.top() || b.bottom() < a.top());
}

bool PointInRectText(QPointF point, QStringView rectText)
{
    const TRectD r = ParseFloatRect(rectText);
    // With <= on both sides a negative width or height leaves no point inside.
    return r.X <= point.x() && point.x() <= r.X + r.Width && r.Y <= point.y() && point.y() <= r.Y + r.Height;
}

// e.g. -7 with step 3: -7 / 3 truncates to -2, times 3 gives -6.
int32_t TruncToMultiple(int32_t value, int32_t step)
{
    if (step == 0)
        return value;
    // 64 bits: INT32_MIN / -1 does not fit in 32.
    return ClampToInt32(int64_t(value) / step * step);
}

double SnapToStep(bool minOneStep, double step, double value)
{
    if (step == 0)
        return value;
    // nearbyint uses the current rounding mode, by default to nearest even, so step 1 and value
    // 2.5 give 2.
    const double steps = std::nearbyint(value / step);
    // A huge value over a tiny step can overflow to infinity, and a NaN value stays NaN; the input
    // is then returned as it came.
    if (!std::isfinite(steps))
        return value;
    return (minOneStep && steps == 0) ? step : step * steps;
}

int32_t CeilingInt(double value)
{
    // The ceiling goes through 64 bits first so values beyond int32 clamp instead of wrapping.
    return ClampToInt32(TruncToInt64(std::ceil(value)));
}

int32_t ScaleToMax(int32_t value, int32_t range, int32_t max)
{
    // std::min(0, max) gives 0, or max when max is negative.
    if (range == 0)
        return std::min(0, max);
    // Multiplied in double so value * max cannot overflow; e.g. value 5, range 10, max 255 gives
    // 127.5, rounded half to even to 128.
    const int32_t scaled = ClampToInt32(RoundHalfEven(double(value) * max / range));
    return std::min(scaled, max);
}

int32_t CountFittingItems(bool exact, bool addEpsilon, double size, double gap, double length)
{
    const bool finite = std::isfinite(size) && std::isfinite(gap) && std::isfinite(length);
    // Zero or negative room per item would make the count unbounded, so 0 is returned.
    if (!finite || !(size + gap > 0))
        return 0;
    const double epsilon = addEpsilon ? 1e-9 : 0;
    // e.g. length 10, size 3, gap 1: 10 / 4 = 2.5, truncated to 2.
    if (!exact)
        return ClampToInt32(TruncToInt64(epsilon + length / (size + gap)));

    // n items take n sizes and n - 1 gaps.
    const auto fits = [&](double n) { return epsilon + n * size + (n - 1) * gap <= length; };
    if (!fits(1))
        return 0;
    // The closed form replaces trying n = 1, 2, ... one by one; the direct test then corrects the
    // last bit of rounding of the division, so the answer agrees with the step-by-step one.
    constexpr double maxCount = std::numeric_limits<int32_t>::max();
    // e.g. length 10, size 3, gap 1: (10 + 1) / 4 = 2.75, floor 2; fits(3) needs 9 + 2 = 11 > 10,
    // so 2 stays.
    double n = std::clamp(std::floor((length - epsilon + gap) / (size + gap)), 1.0, maxCount);
    // Each correcting loop runs at most four times, and the upward one stops at the int32 maximum.
    for (int i = 0; i < 4 && n < maxCount && fits(n + 1); ++i)
        ++n;
    for (int i = 0; i < 4 && n > 1 && !fits(n); ++i)
        --n;
    return int32_t(n);
}

QString CheckSortKey(bool checked, QStringView text)
{
    return (checked ? u'0' : u'1') + text.toString();
}

void ClearTextArray12(std::array<QString, 12>& texts)
{
    for (QString& text : texts)
        text.clear();
}

int32_t FindBoxVisualKind(QStringView name)
{
    if (name.isEmpty())
        return 0;
    for (int32_t row = 0; row < VisualKindCount; ++row) {
        const TVisualTools& kind = VisualKinds[row];
        // Only geometry 1 and 3 are box kinds; any other kind is skipped even when its directive
        // matches.
        const bool isBox = kind.Geometry == 1 || kind.Geometry == 3;
        if (isBox && name == QLatin1String(kind.Directive))
            return row;
    }
    return 0;
}

QString FrameAnchorNames()
{
    QString names;
    for (const TFrameInfo& info : FrameAnchorTable) {
        // A comma goes before every name but the first, so there is none at either end.
        if (!names.isEmpty())
            names += u',';
        names += QLatin1String(info.Anchor);
    }
    return names;
}

bool StripLockedMark(QString& name)
{
    return StripMark(name, LockedMarkText);
}

bool StripSnapMark(QString& name)
{
    return StripMark(name, SnapMarkText);
}

bool StripSizeMark(QString& name)
{
    return StripMark(name, SizeMarkText);
}

QString LockedMark(QStringView name, bool flag)
{
    return MarkToAppend(name, flag, LockedMarkText);
}

QString SnapMark(QStringView name, bool flag)
{
    return MarkToAppend(name, flag, SnapMarkText);
}

QString SizeMark(QStringView name, bool flag)
{
    return MarkToAppend(name, flag, SizeMarkText);
}
