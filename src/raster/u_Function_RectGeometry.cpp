// Rectangle geometry of turned and scaled pictures and texts, and the bounds of a colour.
#include "u_Function_RectGeometry.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Clamping in double before the cast saturates huge values at the int32 limits instead of
// overflowing the conversion.
int32_t TruncToInt32(double value)
{
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

// Taken in double so that the span between extreme int32 sides cannot overflow.
double Width(const EdgeRect& r)
{
    return double(r.Right) - r.Left;
}

double Height(const EdgeRect& r)
{
    return double(r.Bottom) - r.Top;
}

// The excess split in two, the odd pixel to the far side: what the near and far sides move in.
std::pair<int32_t, int32_t> SplitExcess(double excess)
{
    // The tiny bias keeps halves computed just below x.5 from losing a pixel. For an excess of 5,
    // half is 2.5, so the near side moves 2 and the far side trunc(5 - 2) = 3. An excess of 4
    // splits 2 and 2.
    const double half = excess * 0.5 + 1e-9;
    return { TruncToInt32(half), TruncToInt32(2 * half - std::trunc(half)) };
}

// r moved along one axis so that its near side lies at start; the size stays.
void MoveSideTo(int32_t& nearSide, int32_t& farSide, int64_t start)
{
    // The size is taken in int64 so that sides at opposite int32 extremes do not overflow. Both
    // results saturate independently.
    const int64_t size = int64_t(farSide) - nearSide;
    nearSide = int32_t(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX));
    farSide = int32_t(std::clamp<int64_t>(start + size, INT32_MIN, INT32_MAX));
}

// As MoveSideTo, the far side landing at end.
void MoveFarSideTo(int32_t& nearSide, int32_t& farSide, int64_t end)
{
    // Moving the near side to end minus the size puts the far side exactly on end.
    MoveSideTo(nearSide, farSide, end - (int64_t(farSide) - nearSide));
}

} // namespace

QPoint RotatePointAround(QPoint p, QPoint c, double angle)
{
    const double dx = double(p.x()) - c.x();
    const double dy = double(p.y()) - c.y();
    // Each offset is rounded half-to-even before the centre is added back. With p = (10, 0), c =
    // (0, 0) and angle π/2, the x offset rounds from about 6e-16 to 0 and the y offset is -10,
    // giving (0, -10).
    return { RoundToInt32(c.x() + double(RoundHalfEven(dx * std::cos(angle) + dy * std::sin(angle)))),
        RoundToInt32(c.y() + double(RoundHalfEven(dy * std::cos(angle) - dx * std::sin(angle)))) };
}

QPoint RectCenter(const EdgeRect& r)
{
    return { RoundToInt32(r.Left + (double(r.Right) - r.Left) / 2), RoundToInt32(r.Top + (double(r.Bottom) - r.Top) / 2) };
}

QPointF RectCenterF(double x, double y, double w, double h)
{
    return { x + w / 2, y + h / 2 };
}

EdgeRect OffsetRectBy(const EdgeRect& r, int32_t dx, int32_t dy)
{
    // Each coordinate saturates on its own, so a rectangle pushed past the int32 limit can shrink.
    const auto moved = [](int32_t v, int32_t d) { return int32_t(std::clamp<int64_t>(int64_t(v) + d, INT32_MIN, INT32_MAX)); };
    return { moved(r.Left, dx), moved(r.Top, dy), moved(r.Right, dx), moved(r.Bottom, dy) };
}

bool RectSizeFits(const EdgeRect& a, const EdgeRect& b)
{
    // The widths and heights are compared as int64 differences so that extreme sides cannot
    // overflow.
    return int64_t(b.Right) - b.Left >= int64_t(a.Right) - a.Left && int64_t(b.Bottom) - b.Top >= int64_t(a.Bottom) - a.Top;
}

EdgeRect ScaleRectAroundCenter(const EdgeRect& r, double percentX, double percentY)
{
    const QPoint c = RectCenter(r);
    // The scaled half-extents are laid about the rounded centre, so the result stays centred even
    // when r's size is odd.
    const double hx = (double(r.Right) - r.Left) / 2 * percentX / 100;
    const double hy = (double(r.Bottom) - r.Top) / 2 * percentY / 100;
    return { RoundToInt32(c.x() - hx), RoundToInt32(c.y() - hy), RoundToInt32(c.x() + hx), RoundToInt32(c.y() + hy) };
}

EdgeRect RotatedBoundsRect(const EdgeRect& r, double angle)
{
    const double w = double(r.Right) - r.Left;
    const double h = double(r.Bottom) - r.Top;
    // A non-finite angle is treated as 0, so NaN or infinity yields the unturned bounds.
    const double radians = std::isfinite(angle) ? angle * std::numbers::pi / 180 : 0.0;
    // The corners are taken relative to the centre. Starting the minima and maxima at 0 is
    // harmless because the turned corners always straddle the centre.
    const std::array<QPointF, 4> corners { QPointF(w / 2, h / 2), QPointF(w / 2, -h / 2), QPointF(-w / 2, -h / 2),
        QPointF(-w / 2, h / 2) };
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const QPointF& corner : corners) {
        const QPointF q = RotatePointF(corner, radians);
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
    }
    // The centre offset is added back, and the 1e-9 keeps values like 14.9999999 from truncating
    // to 14. For example, (0, 0, 10, 20) at 90 degrees spans ±10 by ±5 about (5, 10), which gives
    // (-5, 5, 15, 15).
    return { TruncToInt32(r.Left + minX + w / 2 + 1e-9), TruncToInt32(r.Top + minY + h / 2 + 1e-9),
        TruncToInt32(r.Left + maxX + w / 2 + 1e-9), TruncToInt32(r.Top + maxY + h / 2 + 1e-9) };
}

EdgeRect FitRotatedRect(const EdgeRect& target, const EdgeRect& source, double angle)
{
    const EdgeRect bounds = RotatedBoundsRect(source, angle);
    const double bw = Width(bounds), bh = Height(bounds), tw = Width(target), th = Height(target);
    // A zero target height would divide by zero. A zero target width makes tw / th zero, so the
    // else branch is taken.
    if (bw <= 0 || bh <= 0 || th == 0)
        return {};
    EdgeRect r = target;
    // When the target is relatively wider, it keeps its full height and loses width. A target (0,
    // 0, 100, 50) with 10 x 10 bounds has an excess of 100 - 50 = 50 and becomes (25, 0, 75, 50).
    if (tw / th > bw / bh) {
        const auto [nearSide, farSide] = SplitExcess(tw - bw * th / bh);
        r = { int32_t(r.Left + int64_t(nearSide)), r.Top, int32_t(r.Right - int64_t(farSide)), r.Bottom };
    } else {
        const auto [nearSide, farSide] = SplitExcess(th - bh * tw / bw);
        r = { r.Left, int32_t(r.Top + int64_t(nearSide)), r.Right, int32_t(r.Bottom - int64_t(farSide)) };
    }
    return r;
}

EdgeRect FitRotatedRectAligned(const EdgeRect& target, const EdgeRect& source, double numerator, double denominator,
    double angle, RectAlignment align)
{
    const EdgeRect bounds = RotatedBoundsRect(source, angle);
    const double bw = Width(bounds), bh = Height(bounds);
    if (bw <= 0 || bh <= 0 || denominator == 0)
        return {};
    // c and d are how much the target must grow to reach the bounds at the given scale, split half
    // to each side. A 10 x 10 target with 10 x 10 bounds at 2 / 1 grows by 10 and becomes (-5, -5,
    // 15, 15).
    const double c = numerator * bw / denominator - Width(target);
    const double d = numerator * bh / denominator - Height(target);
    EdgeRect r { RoundToInt32(target.Left - c / 2), RoundToInt32(target.Top - d / 2), RoundToInt32(target.Right + c / 2),
        RoundToInt32(target.Bottom + d / 2) };
    const double w = Width(r), h = Height(r);
    // The same rounded half comes off both sides. An excess of 5 rounds 2.5 to 2 on each side, so
    // the rectangle shrinks by 4.
    if (w / h > bw / bh) {
        const double k = h * bw / bh;
        r.Left = RoundToInt32(r.Left + double(RoundHalfEven((w - k) * 0.5)));
        r.Right = RoundToInt32(r.Right - double(RoundHalfEven((w - k) / 2)));
    } else {
        const double k = w * bh / bw;
        r.Top = RoundToInt32(r.Top + double(RoundHalfEven((h - k) * 0.5)));
        r.Bottom = RoundToInt32(r.Bottom - double(RoundHalfEven((h - k) / 2)));
    }
    // Alignment comes last and only moves the fitted rectangle, never resizes it. Left is checked
    // before right and top before bottom.
    if (align.Left)
        MoveSideTo(r.Left, r.Right, target.Left);
    else if (align.Right)
        MoveFarSideTo(r.Left, r.Right, target.Right);
    if (align.Top)
        MoveSideTo(r.Top, r.Bottom, target.Top);
    else if (align.Bottom)
        MoveFarSideTo(r.Top, r.Bottom, target.Bottom);
    return r;
}

EdgeRect FindColorBounds(const QImage& bitmap, TColor color)
{
    // The bounds start inverted so that the first match sets all four sides. With no match, Left
    // stays greater than Right. A null image gives (-1, -1, 0, 0).
    EdgeRect bounds { bitmap.width() - 1, bitmap.height() - 1, 0, 0 };
    if (bitmap.isNull())
        return bounds;
    // Any other format is converted so that each pixel can be read as one 32-bit QRgb.
    const QImage pixels = bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_RGB32);
    // Alpha is masked off both the wanted colour and each pixel, so ARGB32 pixels match whatever
    // their transparency.
    const QRgb wanted = ColorToQRgb(color) & 0xFFFFFF;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != wanted)
                continue;
            bounds.Left = std::min(bounds.Left, x);
            bounds.Top = std::min(bounds.Top, y);
            bounds.Right = std::max(bounds.Right, x);
            bounds.Bottom = std::max(bounds.Bottom, y);
        }
    }
    return bounds;
}
