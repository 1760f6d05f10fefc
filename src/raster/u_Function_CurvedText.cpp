// Text set glyph by glyph along a curve.
#include "u_Function_CurvedText.h"

#include "core/u_Function_Convert.h"
#include "raster/u_TCanvas.h"
#include "raster/u_TCanvas_p.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace canvasraster;

namespace {

constexpr double Pi = std::numbers::pi;
// Beyond this many pixels a spacing only sends the glyphs off the bitmap; the bound keeps every
// position exact in a double.
constexpr double kSpacingLimit = 1e7;

// Positions stay whole pixels, as on the platform's integer device coordinates; doubles keep
// the far-away ones of huge spacings from overflowing.
struct Spot {
    double X = 0;
    double Y = 0;
};

double RoundedD(double value)
{
    return double(RoundHalfEven(value));
}

double Distance(Spot a, Spot b)
{
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

// Anticlockwise on the screen, in [0, 2 pi); a vertical or empty segment points up or down.
double SegmentAngle(Spot a, Spot b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    if (dx == 0)
        return dy <= 0 ? Pi / 2 : 3 * Pi / 2;
    const double angle = std::atan2(-dy, dx);
    return angle < 0 ? angle + 2 * Pi : angle;
}

Spot Moved(Spot p, double direction, double distance)
{
    return { p.X + RoundedD(std::cos(direction) * distance), p.Y - RoundedD(std::sin(direction) * distance) };
}

// The point at fraction t from a to b (t may lie outside 0 .. 1); an equal coordinate is kept.
Spot Between(Spot a, Spot b, double t)
{
    const auto coordinate = [t](double from, double to) { return from == to ? from : from + RoundedD((to - from) * t); };
    return { coordinate(a.X, b.X), coordinate(a.Y, b.Y) };
}

double Frac(double value)
{
    return value - std::trunc(value);
}

// Whole pixels from the fractional spacing: over j glyphs about j x spacing in all.
int64_t SpacingStep(int64_t j, double spacing)
{
    return TruncToInt64(Frac(double(j) * spacing) + spacing);
}

// The flattened poly-Bezier, on whole pixels; empty for a point count that is not 3k + 1.
std::vector<Spot> Flattened(std::span<const QPoint> points)
{
    if (points.empty() || (points.size() - 1) % 3 != 0)
        return {};
    std::vector<QPointF> line { points.front() };
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        AppendBezier(line, points[i - 1], points[i], points[i + 1], points[i + 2]);
    std::vector<Spot> spots;
    spots.reserve(line.size());
    for (const QPointF& p : line)
        spots.push_back({ RoundedD(p.x()), RoundedD(p.y()) });
    return spots;
}

// The font at a whole pixel size for the bitmap's resolution, so that the painter, the metrics
// and the outlines agree on it.
QFont PixelFont(const QFont& font, const QImage& bitmap)
{
    if (font.pixelSize() > 0)
        return font;
    QFont pixelFont = font;
    pixelFont.setPixelSize(std::max(1, RoundToInt32(font.pointSizeF() * bitmap.logicalDpiY() / 72.0)));
    return pixelFont;
}

// One glyph's place: the polyline point under it and the direction there (radians).
struct Placement {
    Spot Point;
    double Angle = 0;
};

// Walks the polyline forward only: positions must not decrease between calls.
class PathWalker {
public:
    PathWalker(const std::vector<Spot>& points, std::vector<double> cumulative)
        : m_points(points), m_cumulative(std::move(cumulative))
    {
    }

    double Length() const { return m_cumulative.back(); }

    // Positions before the start or past the end continue along the first or last segment.
    Placement At(double pos)
    {
        const size_t last = m_points.size() - 1;
        while (m_segment < last && pos > m_cumulative[m_segment])
            ++m_segment;
        const Spot a = m_points[m_segment - 1];
        const Spot b = m_points[m_segment];
        const double angle = SegmentAngle(a, b);
        if (pos == m_cumulative[m_segment])
            return { b, angle };
        const double from = m_cumulative[m_segment - 1];
        const double length = m_cumulative[m_segment] - from;
        const double t = length == 0 ? pos - from : (pos - from) / length;
        return { Between(a, b, t), angle };
    }

private:
    const std::vector<Spot>& m_points;
    std::vector<double> m_cumulative;
    size_t m_segment = 1;
};

std::vector<double> CumulativeLengths(const std::vector<Spot>& points)
{
    std::vector<double> cumulative(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i)
        cumulative[i] = cumulative[i - 1] + Distance(points[i - 1], points[i]);
    return cumulative;
}

// Draws the glyphs: plain ones with a painter, outlined ones as pixel-exact paths with the
// canvas's brush and a pen in the text colour, as the canvas's own shapes are drawn.
class GlyphPainter {
public:
    GlyphPainter(TCanvas& canvas, const QFont& font, TColor color, double penWidth)
        : m_canvas(canvas)
        , m_font(PixelFont(font, canvas.Bitmap()))
        , m_metrics(m_font, &canvas.Bitmap())
        , m_outlined(penWidth != 0)
    {
        m_pen.Color = color;
        m_pen.Width = RoundToInt32(penWidth);
        m_margin = 2.0 * (m_metrics.height() + m_metrics.maxWidth()) + std::abs(double(m_pen.Width));
        if (!m_outlined) {
            m_painter.begin(&canvas.Bitmap());
            m_painter.setFont(m_font);
            m_painter.setPen(QColor::fromRgb(ColorToQRgb(color)));
        }
    }

    int32_t Width(char32_t code)
    {
        if (code < 32)
            code = U' ';
        auto found = m_widths.constFind(code);
        if (found == m_widths.cend())
            found = m_widths.insert(code, m_metrics.horizontalAdvance(QString::fromUcs4(&code, 1)));
        return *found;
    }

    // Two thirds of a line: the glyph cell's top sits this far above the path.
    int32_t Lift() const { return int32_t(std::trunc(m_metrics.height() * 2.0 / 3.0)); }

    // The glyph's cell has its top-left corner along pixels back and perp pixels across from
    // the point, and is turned to angle in whole degrees, never exactly upright (the platform's
    // rotated fonts need an escapement).
    void Draw(Spot point, double angle, char32_t code, int64_t along, int64_t perp)
    {
        int64_t degrees = RoundHalfEven(angle * 180 / Pi);
        if (degrees > 180)
            degrees -= 360;
        if (degrees == 0)
            degrees = 1;
        if (along < 0)
            point = Moved(point, angle + Pi, double(-along));
        else if (along > 0)
            point = Moved(point, angle, double(along));
        if (perp < 0)
            point = Moved(point, angle + Pi / 2, double(-perp));
        else if (perp > 0)
            point = Moved(point, angle - Pi / 2, double(perp));
        if (code < 32 || IsFarOff(point))
            return;
        QTransform place;
        place.translate(point.X, point.Y);
        place.rotate(-double(degrees));
        const QString glyph = QString::fromUcs4(&code, 1);
        if (m_outlined)
            DrawOutlined(place, glyph);
        else
            DrawPlain(place, glyph);
    }

private:
    bool IsFarOff(Spot p) const
    {
        const QImage& bitmap = m_canvas.Bitmap();
        return p.X < -m_margin || p.Y < -m_margin || p.X > bitmap.width() + m_margin
            || p.Y > bitmap.height() + m_margin;
    }

    void DrawPlain(const QTransform& place, const QString& glyph)
    {
        m_painter.setTransform(place);
        m_painter.drawText(QPointF(0, m_metrics.ascent()), glyph);
    }

    void DrawOutlined(const QTransform& place, const QString& glyph)
    {
        QPainterPath path;
        path.addText(QPointF(0, m_metrics.ascent()), m_font, glyph);
        const QList<QPolygonF> polygons = path.toSubpathPolygons(place);
        QImage& bitmap = m_canvas.Bitmap();
        if (polygons.isEmpty() || !m_canvas.ScanLine(0))
            return;
        const PixelRows rows { bitmap.bits(), bitmap.bytesPerLine(), bitmap.width(), bitmap.height() };
        FillPolygons(rows, polygons, FillRule::Alternate, BrushSpans(m_canvas.Brush, m_canvas.BrushOrigin));
        const PenShape pen = ResolvePen(m_pen);
        for (const QPolygonF& polygon : polygons) {
            const Figure figure { std::vector<QPointF>(polygon.begin(), polygon.end()), true, std::nullopt };
            if (pen.Cosmetic)
                DrawCosmeticFigure(rows, figure, pen);
            else
                StrokeGeometricFigure(rows, figure, pen);
        }
    }

    TCanvas& m_canvas;
    QFont m_font;
    QFontMetrics m_metrics;
    bool m_outlined;
    TPen m_pen;
    double m_margin = 0;
    QPainter m_painter;
    QHash<char32_t, int32_t> m_widths;
};

// The glyphs from the curve's start: whole-pixel positions.
void PlaceFromStart(PathWalker& walker, GlyphPainter& painter, const std::vector<char32_t>& codes, double spacing,
    double rotation)
{
    const int64_t perp = -painter.Lift();
    int64_t pos = 0;
    int64_t j = 0;
    for (char32_t code : codes) {
        ++j;
        const int64_t half = RoundHalfEven(painter.Width(code) / 2.0);
        pos += half;
        const Placement at = walker.At(double(pos));
        painter.Draw(at.Point, at.Angle + rotation, code, -half, perp);
        pos += SpacingStep(j, spacing) + half;
    }
}

// The glyphs centred on the curve's length: positions keep their fractions.
void PlaceCentred(PathWalker& walker, GlyphPainter& painter, const std::vector<char32_t>& codes, int64_t sum,
    double spacing, double rotation)
{
    const int64_t perp = -painter.Lift();
    double pos = (walker.Length() - (double(codes.size() - 1) * spacing + double(sum))) / 2;
    int64_t j = 0;
    for (char32_t code : codes) {
        ++j;
        const double half = painter.Width(code) / 2.0;
        pos += half;
        const Placement at = walker.At(pos);
        painter.Draw(at.Point, at.Angle + rotation, code, RoundHalfEven(-half), perp);
        pos += half + double(SpacingStep(j, spacing));
    }
}

double FiniteOr0(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

CurvedTextMode CurvedTextModeOf(int32_t code)
{
    switch (code) {
    case 1:
        return CurvedTextMode::Centred;
    case 2:
        return CurvedTextMode::Reversed;
    default:
        return CurvedTextMode::Start;
    }
}

double DrawTextOnPath(TCanvas& canvas, const QFont& font, TColor color, std::span<const QPoint> points,
    const QString& text, double rotation, bool divideByN, bool fit, double spacing, double penWidth,
    CurvedTextMode mode)
{
    std::vector<char32_t> codes;
    for (char32_t code : text.toUcs4())
        codes.push_back(code);
    std::vector<QPoint> curve(points.begin(), points.end());
    rotation = FiniteOr0(rotation);
    if (mode == CurvedTextMode::Reversed) {
        // Read backwards on the reversed curve and turned over, the text reads left to right on
        // the curve's other side.
        std::reverse(curve.begin(), curve.end());
        std::reverse(codes.begin(), codes.end());
        rotation += 180;
    }
    const std::vector<Spot> line = Flattened(curve);
    if (codes.empty() || line.size() < 2 || canvas.ScanLine(0) == nullptr)
        return 0;
    PathWalker walker(line, CumulativeLengths(line));
    GlyphPainter painter(canvas, font, color, FiniteOr0(penWidth));
    int64_t sum = 0;
    for (char32_t code : codes)
        sum += painter.Width(code);
    const double n = double(codes.size());
    if (fit)
        spacing = codes.size() == 1 ? 0.0 : (walker.Length() - double(sum)) / (divideByN ? n : n - 1);
    spacing = std::clamp(FiniteOr0(spacing), -kSpacingLimit, kSpacingLimit);
    const double radians = rotation * Pi / 180;
    if (mode == CurvedTextMode::Centred)
        PlaceCentred(walker, painter, codes, sum, spacing, radians);
    else
        PlaceFromStart(walker, painter, codes, spacing, radians);
    return spacing;
}

double DrawTextOnEllipse(TCanvas& canvas, const QFont& font, TColor color, const QString& text,
    const EdgeRect& rect, bool clockwise, bool fit, int32_t kind, int32_t offsetPercent, double penWidth,
    double rotation, double spacing, CurvedTextMode mode)
{
    const int64_t offset = std::clamp(offsetPercent, 0, 99);
    const int64_t dx = RoundHalfEven(double(int64_t(rect.Right) - rect.Left) * double(offset) / 200);
    const int64_t dy = RoundHalfEven(double(int64_t(rect.Bottom) - rect.Top) * double(offset) / 200);
    const int64_t l = rect.Left + dx;
    const int64_t t = rect.Top + dy;
    const int64_t r = rect.Right - dx;
    const int64_t b = rect.Bottom - dy;
    const double w = double(r - l);
    const double h = double(b - t);
    const int64_t cx = l + RoundHalfEven(w / 2);
    const int64_t cy = t + RoundHalfEven(h / 2);
    const int64_t kx = RoundHalfEven(2 * w * (std::numbers::sqrt2 - 1) / 3);
    const int64_t ky = RoundHalfEven(2 * h * (std::numbers::sqrt2 - 1) / 3);
    // Every value lies between the rectangle's edges, so it fits an int.
    const auto at = [](int64_t x, int64_t y) { return QPoint(int(x), int(y)); };
    std::vector<QPoint> points;
    if (clockwise) {
        points = { at(cx, t), at(cx + kx, t), at(r, cy - ky), at(r, cy), at(r, cy + ky), at(cx + kx, b), at(cx, b),
            at(cx - kx, b), at(l, cy + ky), at(l, cy), at(l, cy - ky), at(cx - kx, t), at(cx, t) };
    } else if (kind == 2) {
        points = { at(cx, b), at(cx + kx, b), at(r, cy + ky), at(r, cy), at(r, cy - ky), at(cx + kx, t), at(cx, t) };
    } else if (kind == 3) {
        points = { at(r, cy), at(r, cy - ky), at(cx + kx, t), at(cx, t) };
    } else {
        points = { at(cx, t), at(cx - kx, t), at(l, cy - ky), at(l, cy), at(l, cy + ky), at(cx - kx, b), at(cx, b),
            at(cx + kx, b), at(r, cy + ky), at(r, cy), at(r, cy - ky), at(cx + kx, t), at(cx, t) };
    }
    const size_t kept = kind == 1 ? 10 : kind == 2 ? 7 : kind == 3 ? 4 : 13;
    points.resize(std::min(points.size(), kept));
    const bool divideByN = kind != 2 && kind != 3;
    return DrawTextOnPath(canvas, font, color, points, text, rotation, divideByN, fit, spacing, penWidth, mode);
}

double DrawTextOnBezier(TCanvas& canvas, const QFont& font, TColor color, const QString& text,
    const std::array<QPoint, 4>& curve, bool fit, double penWidth, double rotation, double spacing,
    CurvedTextMode mode)
{
    return DrawTextOnPath(canvas, font, color, curve, text, rotation, false, fit, spacing, penWidth, mode);
}
