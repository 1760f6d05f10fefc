// Rectangle geometry of turned and scaled pictures and texts, and the bounds of a colour.
#include "u_Function_RectGeometry.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

int32_t TruncToInt32(double value)
{
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

QPoint RotatePointAround(QPoint p, QPoint c, double angle)
{
    const double dx = double(p.x()) - c.x();
    const double dy = double(p.y()) - c.y();
    return { RoundToInt32(c.x() + double(RoundHalfEven(dx * std::cos(angle) + dy * std::sin(angle)))),
        RoundToInt32(c.y() + double(RoundHalfEven(dy * std::cos(angle) - dx * std::sin(angle)))) };
}

QPoint RectCenter(const EdgeRect& r)
{
    return { RoundToInt32(r.Left + (double(r.Right) - r.Left) / 2), RoundToInt32(r.Top + (double(r.Bottom) - r.Top) / 2) };
}

bool RectSizeFits(const EdgeRect& a, const EdgeRect& b)
{
    return int64_t(b.Right) - b.Left >= int64_t(a.Right) - a.Left && int64_t(b.Bottom) - b.Top >= int64_t(a.Bottom) - a.Top;
}

EdgeRect ScaleRectAroundCenter(const EdgeRect& r, double percentX, double percentY)
{
    const QPoint c = RectCenter(r);
    const double hx = (double(r.Right) - r.Left) / 2 * percentX / 100;
    const double hy = (double(r.Bottom) - r.Top) / 2 * percentY / 100;
    return { RoundToInt32(c.x() - hx), RoundToInt32(c.y() - hy), RoundToInt32(c.x() + hx), RoundToInt32(c.y() + hy) };
}

EdgeRect RotatedBoundsRect(const EdgeRect& r, double angle)
{
    const double w = double(r.Right) - r.Left;
    const double h = double(r.Bottom) - r.Top;
    const double radians = std::isfinite(angle) ? angle * std::numbers::pi / 180 : 0.0;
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
    return { TruncToInt32(r.Left + minX + w / 2 + 1e-9), TruncToInt32(r.Top + minY + h / 2 + 1e-9),
        TruncToInt32(r.Left + maxX + w / 2 + 1e-9), TruncToInt32(r.Top + maxY + h / 2 + 1e-9) };
}

EdgeRect FindColorBounds(const QImage& bitmap, TColor color)
{
    EdgeRect bounds { bitmap.width() - 1, bitmap.height() - 1, 0, 0 };
    if (bitmap.isNull())
        return bounds;
    const QImage pixels = bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_RGB32);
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
