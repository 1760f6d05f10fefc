#include "raster/u_TCanvas.h"

#include "raster/u_TCanvas_p.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using namespace canvasraster;

namespace {

constexpr double Pi = std::numbers::pi;

PixelRows RowsOf(QImage& bitmap)
{
    PixelRows rows;
    rows.Bits = bitmap.bits();
    rows.Stride = bitmap.bytesPerLine();
    rows.Width = bitmap.width();
    rows.Height = bitmap.height();
    return rows;
}

// The rows a canvas draws on: its bitmap, or the part of it inside the clip rectangle, whose own
// (0, 0) is then the clip's top left pixel (Origin, in bitmap pixels).
struct DrawArea {
    PixelRows Rows;
    QPoint Origin;
    bool IsEmpty() const { return Rows.Width <= 0 || Rows.Height <= 0; }
};

DrawArea AreaOf(TCanvas& canvas)
{
    DrawArea area { RowsOf(canvas.Bitmap()), {} };
    const std::optional<QRect> clip = canvas.ClipRect();
    if (!clip)
        return area;
    const QRect inside = clip->intersected(canvas.Bitmap().rect());
    if (inside.isEmpty()) {
        area.Rows.Width = area.Rows.Height = 0;
        return area;
    }
    area.Origin = inside.topLeft();
    area.Rows.Bits += inside.top() * area.Rows.Stride + qsizetype(inside.left()) * qsizetype(sizeof(QRgb));
    area.Rows.Width = inside.width();
    area.Rows.Height = inside.height();
    return area;
}

// The figure in the area's own positions.
Figure MovedFigure(const Figure& figure, QPoint origin)
{
    Figure moved = figure;
    const QPointF shift(origin);
    for (QPointF& p : moved.Points)
        p -= shift;
    if (moved.TieCentre)
        *moved.TieCentre -= shift;
    return moved;
}

// The pixel positions that the outline of a box shape runs through.
struct Box {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    QPointF Centre() const { return QPointF((Left + Right) / 2, (Top + Bottom) / 2); }
    double RadiusX() const { return (Right - Left) / 2; }
    double RadiusY() const { return (Bottom - Top) / 2; }
};

// The pen as it draws on this canvas. A stroke wider than twice the bitmap's width and height
// together covers the whole bitmap wherever its outline meets it, so wider pens draw at that
// width: their outlines would only cost time.
// Whether the pen's stroke from a to b can touch the bitmap: the box of the two points widened
// by the stroke's reach. A dash walk steps along lines far longer than the bitmap, and the steps
// that cannot show build no figure.
bool StrokeMayShow(const TCanvas& canvas, QPoint a, QPoint b)
{
    const double reach = StrokeReach(std::max(canvas.Pen.Width, 1));
    return std::max(a.x(), b.x()) + reach >= 0 && std::min(a.x(), b.x()) - reach < canvas.Width()
        && std::max(a.y(), b.y()) + reach >= 0 && std::min(a.y(), b.y()) - reach < canvas.Height();
}

PenShape CanvasPen(const TCanvas& canvas)
{
    PenShape pen = ResolvePen(canvas.Pen);
    pen.Width = std::min(pen.Width, 2 * (double(canvas.Width()) + canvas.Height()) + 2);
    return pen;
}

// The right and bottom edges are excluded, so the outline runs through the last column and row
// inside. An inside-frame pen moves it further in; one as wide as the box is drawn a pixel
// narrower, which leaves its outline a pixel long and lets the stroke fill the box. No box for a
// zero width or height.
std::optional<Box> OutlineBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, PenShape& pen)
{
    if (x1 == x2 || y1 == y2)
        return std::nullopt;
    const Box box { double(std::min(x1, x2)), double(std::min(y1, y2)), double(std::max(x1, x2)) - 1,
        double(std::max(y1, y2)) - 1 };
    if (pen.InsideFrame)
        pen.Width = std::max(1.0, std::min({ pen.Width, box.Right - box.Left, box.Bottom - box.Top }));
    const double inset = pen.FrameInset();
    return Box { box.Left + inset, box.Top + inset, box.Right - inset, box.Bottom - inset };
}

void PaintFigureInArea(TCanvas& canvas, const PixelRows& rows, QPoint brushOrigin, const Figure& figure,
    const PenShape& pen, bool filled)
{
    if (filled) {
        const QPolygonF polygon(QList<QPointF>(figure.Points.begin(), figure.Points.end()));
        FillPolygons(rows, { &polygon, 1 }, FillRule::Alternate, BrushSpans(canvas.Brush, brushOrigin));
    }
    if (!pen.Visible)
        return;
    if (pen.Cosmetic)
        DrawCosmeticFigure(rows, figure, pen);
    else if (!StrokeGeometricFigure(rows, figure, pen))
        ++canvas.CutStrokes;
}

void PaintFigure(TCanvas& canvas, const Figure& figure, const PenShape& pen, bool filled)
{
    const DrawArea area = AreaOf(canvas);
    if (area.IsEmpty())
        return;
    if (area.Origin.isNull()) {
        PaintFigureInArea(canvas, area.Rows, canvas.BrushOrigin, figure, pen, filled);
        return;
    }
    PaintFigureInArea(
        canvas, area.Rows, canvas.BrushOrigin - area.Origin, MovedFigure(figure, area.Origin), pen, filled);
}

Figure PointFigure(std::span<const QPoint> points, bool closed)
{
    Figure figure;
    figure.Closed = closed;
    figure.Points.assign(points.begin(), points.end());
    return figure;
}

// Parametric angle, counter-clockwise on the screen, of the ellipse point on the ray from the
// centre towards p.
double RayAngle(const Box& box, QPoint p)
{
    const QPointF d = QPointF(p) - box.Centre();
    return std::atan2(-d.y() * box.RadiusX(), d.x() * box.RadiusY());
}

// Columns x1 .. x2 - 1 of rows y1 .. y2 - 1, as far as they lie in the bitmap.
void PaintRect(const PixelRows& rows, const BrushSpans& brush, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    const int left = static_cast<int>(std::max<int64_t>(x1, 0));
    const int right = static_cast<int>(std::min<int64_t>(x2, rows.Width));
    const int top = static_cast<int>(std::max<int64_t>(y1, 0));
    const int bottom = static_cast<int>(std::min<int64_t>(y2, rows.Height));
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y)
        brush.Paint(rows, y, left, right);
}

} // namespace

TPen GeometricPen(TColor color, int32_t width, TPenStyle style, PenEndCap endCap, PenJoin join,
    std::span<const uint32_t> dashes)
{
    TPen pen;
    pen.Color = color;
    pen.Width = std::max(width, 1);
    pen.Style = style;
    pen.Geometric = true;
    pen.EndCap = endCap;
    pen.Join = join;
    pen.Dashes.assign(dashes.begin(), dashes.end());
    return pen;
}

TCanvas::TCanvas(QImage& bitmap)
    : m_bitmap(bitmap)
{
}

int32_t TCanvas::Width() const
{
    return m_bitmap.width();
}

int32_t TCanvas::Height() const
{
    return m_bitmap.height();
}

bool TCanvas::IsDrawable() const
{
    switch (m_bitmap.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return !m_bitmap.isNull();
    default:
        return false;
    }
}

QRgb* TCanvas::ScanLine(int32_t y)
{
    if (!IsDrawable() || y < 0 || y >= m_bitmap.height())
        return nullptr;
    return reinterpret_cast<QRgb*>(m_bitmap.scanLine(y));
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    m_penPos = QPoint(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    const QPoint from = m_penPos;
    m_penPos = QPoint(x, y);
    if (IsDrawable() && StrokeMayShow(*this, from, m_penPos))
        PaintFigure(*this, Figure { { from, m_penPos }, false, std::nullopt }, CanvasPen(*this), false);
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PenShape pen = CanvasPen(*this);
    const std::optional<Box> box = OutlineBox(x1, y1, x2, y2, pen);
    if (!box || !IsDrawable())
        return;
    const Figure figure { { { box->Left, box->Top }, { box->Right, box->Top }, { box->Right, box->Bottom },
                              { box->Left, box->Bottom } },
        true, std::nullopt };
    PaintFigure(*this, figure, pen, true);
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PenShape pen = CanvasPen(*this);
    const std::optional<Box> box = OutlineBox(x1, y1, x2, y2, pen);
    if (!box || !IsDrawable())
        return;
    Figure figure { {}, true, box->Centre() };
    AppendArc(figure.Points, box->Centre(), box->RadiusX(), box->RadiusY(), 0, 2 * Pi);
    figure.Points.pop_back(); // the closing point repeats the first
    PaintFigure(*this, figure, pen, true);
}

void TCanvas::RoundRect(
    int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth, int32_t cornerHeight)
{
    PenShape pen = CanvasPen(*this);
    const std::optional<Box> box = OutlineBox(x1, y1, x2, y2, pen);
    if (!box || !IsDrawable())
        return;
    // A corner as wide as the box makes its outline the box's ellipse; the inset of an
    // inside-frame pen shrinks the corners along with the box.
    const auto cornerRadius = [&](int32_t corner, int32_t a, int32_t b, double boxRadius) {
        const double size = std::min<double>(std::max(corner, 0), std::abs(double(b) - a));
        const double radius = (size - 1) / 2 - pen.FrameInset();
        return std::clamp(radius, 0.0, boxRadius);
    };
    const double rx = cornerRadius(cornerWidth, x1, x2, box->RadiusX());
    const double ry = cornerRadius(cornerHeight, y1, y2, box->RadiusY());
    Figure figure { {}, true, box->Centre() };
    AppendArc(figure.Points, { box->Right - rx, box->Top + ry }, rx, ry, Pi / 2, -Pi / 2);
    AppendArc(figure.Points, { box->Right - rx, box->Bottom - ry }, rx, ry, 0, -Pi / 2);
    AppendArc(figure.Points, { box->Left + rx, box->Bottom - ry }, rx, ry, -Pi / 2, -Pi / 2);
    AppendArc(figure.Points, { box->Left + rx, box->Top + ry }, rx, ry, Pi, -Pi / 2);
    PaintFigure(*this, figure, pen, true);
}

void TCanvas::Pie(
    int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    PenShape pen = CanvasPen(*this);
    const std::optional<Box> box = OutlineBox(x1, y1, x2, y2, pen);
    if (!box || !IsDrawable())
        return;
    const double start = RayAngle(*box, QPoint(x3, y3));
    double sweep = std::fmod(RayAngle(*box, QPoint(x4, y4)) - start, 2 * Pi);
    if (sweep <= 1e-12)
        sweep += 2 * Pi;
    Figure figure { {}, true, box->Centre() };
    AppendArc(figure.Points, box->Centre(), box->RadiusX(), box->RadiusY(), start, sweep);
    figure.Points.push_back(box->Centre());
    PaintFigure(*this, figure, pen, true);
}

void TCanvas::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 2 || !IsDrawable())
        return;
    PaintFigure(*this, PointFigure(points, true), CanvasPen(*this), true);
}

void TCanvas::Polyline(std::span<const QPoint> points)
{
    if (points.size() < 2 || !IsDrawable())
        return;
    PaintFigure(*this, PointFigure(points, false), CanvasPen(*this), false);
}

void TCanvas::PolyBezier(std::span<const QPoint> points)
{
    if (points.size() < 4 || (points.size() - 1) % 3 != 0 || !IsDrawable())
        return;
    Figure figure { { points.front() }, false, std::nullopt };
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        AppendBezier(figure.Points, points[i - 1], points[i], points[i + 1], points[i + 2]);
    PaintFigure(*this, figure, CanvasPen(*this), false);
}

void TCanvas::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x2 <= x1 || y2 <= y1 || !IsDrawable())
        return;
    const DrawArea area = AreaOf(*this);
    const int64_t ox = area.Origin.x(), oy = area.Origin.y();
    PaintRect(area.Rows, BrushSpans(Brush, BrushOrigin - area.Origin), x1 - ox, y1 - oy, x2 - ox, y2 - oy);
}

void TCanvas::FrameRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x2 <= x1 || y2 <= y1 || !IsDrawable())
        return;
    const DrawArea area = AreaOf(*this);
    const PixelRows& rows = area.Rows;
    const BrushSpans brush(Brush, BrushOrigin - area.Origin);
    const int64_t left = int64_t(x1) - area.Origin.x(), top = int64_t(y1) - area.Origin.y();
    const int64_t right = int64_t(x2) - area.Origin.x(), bottom = int64_t(y2) - area.Origin.y();
    PaintRect(rows, brush, left, top, right, top + 1);
    PaintRect(rows, brush, left, bottom - 1, right, bottom);
    PaintRect(rows, brush, left, top + 1, left + 1, bottom - 1);
    PaintRect(rows, brush, right - 1, top + 1, right, bottom - 1);
}

bool TCanvas::FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style)
{
    if (!IsDrawable())
        return false;
    const DrawArea drawn = AreaOf(*this);
    const PixelRows& rows = drawn.Rows;
    const std::vector<uint8_t> area
        = FloodArea(rows, x - drawn.Origin.x(), y - drawn.Origin.y(), ColorToQRgb(color), style);
    if (area.empty())
        return false;
    const BrushSpans brush(Brush, BrushOrigin - drawn.Origin);
    for (int row = 0; row < rows.Height; ++row) {
        const uint8_t* marks = area.data() + static_cast<size_t>(row) * static_cast<size_t>(rows.Width);
        for (int x0 = 0; x0 < rows.Width;) {
            if (!marks[x0]) {
                ++x0;
                continue;
            }
            int x1 = x0;
            while (x1 < rows.Width && marks[x1])
                ++x1;
            brush.Paint(rows, row, x0, x1);
            x0 = x1;
        }
    }
    return true;
}
