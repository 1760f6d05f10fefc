// Pixels of the canvas: brush spans, polygon fills, one-pixel lines and flood-fill areas.
#include "raster/u_TCanvas_p.h"

#include <algorithm>
#include <cmath>

namespace canvasraster {

namespace {

// A pixel is filled when the point just right of and below its position lies inside: a position
// on a left or top edge then falls inside, one on a right or bottom edge outside, and the
// extremes of a curve count. The step goes right by sqrt(2) times as much as down, a direction
// that no edge between whole-number points takes, so no edge runs through the point itself, and
// rounding noise in computed outlines is far smaller than the step.
constexpr double SampleShiftY = 1.0 / (1 << 20);
constexpr double SampleShiftX = SampleShiftY * 1.4142135623730951;

int FloorMod(int64_t value, int64_t modulus)
{
    const int64_t r = value % modulus;
    return static_cast<int>(r < 0 ? r + modulus : r);
}

// The hatch lines of each style pass through the brush origin.
bool HatchCovers(TBrushStyle style, int hx, int hy)
{
    switch (style) {
    case TBrushStyle::Horizontal:
        return hy == 0;
    case TBrushStyle::Vertical:
        return hx == 0;
    case TBrushStyle::FDiagonal:
        return hx == hy;
    case TBrushStyle::BDiagonal:
        return ((hx + hy) & 7) == 0;
    case TBrushStyle::Cross:
        return hx == 0 || hy == 0;
    case TBrushStyle::DiagCross:
        return hx == hy || ((hx + hy) & 7) == 0;
    default:
        return true;
    }
}

// The first integer whose sample lies at or after value, clamped into [low, high].
int SampleCeil(double value, double shift, int low, int high)
{
    const double c = std::ceil(value - shift);
    if (!(c > low))
        return low;
    if (!(c < high))
        return high;
    return static_cast<int>(c);
}

struct Edge {
    double Top = 0;
    double Bottom = 0;
    double XAtTop = 0;
    double Slope = 0; // x change per row
    int Direction = 1;
};

struct Crossing {
    double X = 0;
    int Direction = 1;
};

void CollectEdges(std::span<const QPolygonF> polygons, std::vector<Edge>& edges)
{
    for (const QPolygonF& polygon : polygons) {
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % n];
            if (a.y() == b.y() || !std::isfinite(a.x() + a.y() + b.x() + b.y()))
                continue;
            const bool down = b.y() > a.y();
            const QPointF top = down ? a : b;
            const QPointF bottom = down ? b : a;
            const double slope = (bottom.x() - top.x()) / (bottom.y() - top.y());
            edges.push_back({ top.y(), bottom.y(), top.x(), slope, down ? 1 : -1 });
        }
    }
}

void PaintRowSpans(
    const PixelRows& rows, int y, std::vector<Crossing>& crossings, FillRule rule, const BrushSpans& brush)
{
    std::sort(
        crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.X < b.X; });
    int winding = 0;
    double start = 0;
    for (const Crossing& c : crossings) {
        const int before = winding;
        winding = rule == FillRule::Winding ? winding + c.Direction : winding ^ 1;
        if (before == 0 && winding != 0) {
            start = c.X;
        } else if (before != 0 && winding == 0) {
            const int x0 = SampleCeil(start, SampleShiftX, 0, rows.Width);
            const int x1 = SampleCeil(c.X, SampleShiftX, 0, rows.Width);
            if (x0 < x1)
                brush.Paint(rows, y, x0, x1);
        }
    }
}

// Pixel numbers along a one-pixel line: the dash mask repeats over the pen's pattern.
std::vector<uint8_t> CosmeticDashMask(const std::vector<double>& dashes)
{
    std::vector<uint8_t> mask;
    for (size_t i = 0; i < dashes.size(); ++i)
        mask.insert(mask.end(), static_cast<size_t>(dashes[i]), i % 2 == 0 ? 1 : 0);
    return mask;
}

int64_t FloorDiv(__int128 numerator, int64_t denominator)
{
    __int128 q = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --q;
    return static_cast<int64_t>(q);
}

// The pixels from p0 towards p1, p1 itself excluded. Only the steps whose major coordinate lies
// in the bitmap are walked, so the work is bounded by the bitmap's size whatever the line's
// length. The minor coordinate of step k is p0's plus k·d/n rounded.
void CosmeticLine(const PixelRows& rows, QPoint p0, QPoint p1, QRgb color,
    const std::vector<uint8_t>& dashMask, std::optional<QPointF> tieCentre, int64_t& step)
{
    const int64_t dx = int64_t(p1.x()) - p0.x();
    const int64_t dy = int64_t(p1.y()) - p0.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
    if (n == 0)
        return;
    const int64_t major0 = xMajor ? p0.x() : p0.y();
    const int64_t minor0 = xMajor ? p0.y() : p0.x();
    const int64_t sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t dMinor = xMajor ? dy : dx;
    const int64_t majorLimit = xMajor ? rows.Width : rows.Height;
    const int64_t minorLimit = xMajor ? rows.Height : rows.Width;
    std::optional<double> centreMinor;
    if (tieCentre)
        centreMinor = xMajor ? tieCentre->y() : tieCentre->x();
    const int64_t kFirst = std::max<int64_t>(0, sign > 0 ? -major0 : major0 - (majorLimit - 1));
    const int64_t kLast = std::min<int64_t>(n - 1, sign > 0 ? majorLimit - 1 - major0 : major0);
    if (kFirst <= kLast) {
        // minor = minor0 + floor((2·k·dMinor + n) / 2n), kept as quotient and remainder.
        const int64_t twoN = 2 * n;
        const __int128 numerator = __int128(2) * kFirst * dMinor + n;
        int64_t quotient = FloorDiv(numerator, twoN);
        int64_t remainder = static_cast<int64_t>(numerator - __int128(quotient) * twoN);
        const int64_t period = static_cast<int64_t>(dashMask.size());
        for (int64_t k = kFirst; k <= kLast; ++k) {
            // A zero remainder is a half: the upper pixel unless the lower lies nearer the centre.
            int64_t minor = minor0 + quotient;
            if (remainder == 0 && centreMinor && minor - 0.5 > *centreMinor)
                --minor;
            const bool on = period == 0 || dashMask[static_cast<size_t>((step + k) % period)];
            if (on && minor >= 0 && minor < minorLimit) {
                const int64_t major = major0 + sign * k;
                const int x = static_cast<int>(xMajor ? major : minor);
                const int y = static_cast<int>(xMajor ? minor : major);
                rows.Row(y)[x] = color;
            }
            remainder += 2 * dMinor;
            if (remainder >= twoN) {
                remainder -= twoN;
                ++quotient;
            } else if (remainder < 0) {
                remainder += twoN;
                --quotient;
            }
        }
    }
    step += n;
}

// Figures come from 32-bit coordinates and stay within their hull, so the range is safe.
int RoundCoordinate(double value, std::optional<double> centre)
{
    const double below = std::floor(value);
    const bool half = std::abs(value - below - 0.5) < 1e-9;
    if (half && centre && below + 0.5 > *centre)
        return static_cast<int>(below);
    return static_cast<int>(half ? below + 1 : std::floor(value + 0.5));
}

QPoint RoundToPixel(QPointF p, std::optional<QPointF> centre)
{
    return QPoint(RoundCoordinate(p.x(), centre ? std::optional(centre->x()) : std::nullopt),
        RoundCoordinate(p.y(), centre ? std::optional(centre->y()) : std::nullopt));
}

} // namespace

BrushSpans BrushSpans::Solid(QRgb color)
{
    BrushSpans spans;
    spans.m_kind = Kind::Solid;
    spans.m_color = color | 0xFF000000u;
    return spans;
}

BrushSpans::BrushSpans(const TBrush& brush, QPoint origin)
    : m_color(ColorToQRgb(brush.Color))
    , m_hatch(brush.Style)
    , m_origin(origin)
{
    if (brush.Style == TBrushStyle::Clear)
        return;
    if (!brush.Bitmap.isNull())
        m_tile = brush.Bitmap.convertToFormat(QImage::Format_RGB32);
    if (!m_tile.isNull())
        m_kind = Kind::Tile;
    else
        m_kind = brush.Style == TBrushStyle::Solid ? Kind::Solid : Kind::Hatch;
}

void BrushSpans::Paint(const PixelRows& rows, int y, int x0, int x1) const
{
    QRgb* row = rows.Row(y);
    switch (m_kind) {
    case Kind::None:
        return;
    case Kind::Solid:
        std::fill(row + x0, row + x1, m_color);
        return;
    case Kind::Hatch: {
        const int hy = FloorMod(int64_t(y) - m_origin.y(), 8);
        for (int x = x0; x < x1; ++x)
            if (HatchCovers(m_hatch, FloorMod(int64_t(x) - m_origin.x(), 8), hy))
                row[x] = m_color;
        return;
    }
    case Kind::Tile: {
        const QRgb* tileRow = reinterpret_cast<const QRgb*>(
            m_tile.constScanLine(FloorMod(int64_t(y) - m_origin.y(), m_tile.height())));
        int tx = FloorMod(int64_t(x0) - m_origin.x(), m_tile.width());
        for (int x = x0; x < x1; ++x) {
            row[x] = tileRow[tx] | 0xFF000000u;
            if (++tx == m_tile.width())
                tx = 0;
        }
        return;
    }
    }
}

void FillPolygons(
    const PixelRows& rows, std::span<const QPolygonF> polygons, FillRule rule, const BrushSpans& brush)
{
    if (!brush.Paints())
        return;
    std::vector<Edge> edges;
    CollectEdges(polygons, edges);
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Top < b.Top; });
    double lowest = edges.front().Top;
    for (const Edge& e : edges)
        lowest = std::max(lowest, e.Bottom);
    const int yFirst = SampleCeil(edges.front().Top, SampleShiftY, 0, rows.Height);
    const int yEnd = SampleCeil(lowest, SampleShiftY, 0, rows.Height);

    std::vector<Edge> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    for (int y = yFirst; y < yEnd; ++y) {
        const double sampleY = y + SampleShiftY;
        while (next < edges.size() && edges[next].Top <= sampleY)
            active.push_back(edges[next++]);
        std::erase_if(active, [sampleY](const Edge& e) { return e.Bottom <= sampleY; });
        crossings.clear();
        for (const Edge& e : active)
            crossings.push_back({ e.XAtTop + (sampleY - e.Top) * e.Slope, e.Direction });
        PaintRowSpans(rows, y, crossings, rule, brush);
    }
}

void DrawCosmeticFigure(const PixelRows& rows, const Figure& figure, const PenShape& pen)
{
    std::vector<QPoint> points;
    points.reserve(figure.Points.size() + 1);
    for (const QPointF& p : figure.Points)
        points.push_back(RoundToPixel(p, figure.TieCentre));
    if (points.empty())
        return;
    const bool onePixel = std::all_of(points.begin(), points.end(), [&](QPoint p) { return p == points[0]; });
    if (figure.Closed && onePixel) {
        const QPoint p = points[0];
        if (p.x() >= 0 && p.x() < rows.Width && p.y() >= 0 && p.y() < rows.Height)
            rows.Row(p.y())[p.x()] = pen.Color;
        return;
    }
    if (figure.Closed)
        points.push_back(points[0]);
    const std::vector<uint8_t> dashMask = CosmeticDashMask(pen.Dashes);
    int64_t step = 0;
    for (size_t i = 1; i < points.size(); ++i)
        CosmeticLine(rows, points[i - 1], points[i], pen.Color, dashMask, figure.TieCentre, step);
}

std::vector<uint8_t> FloodArea(const PixelRows& rows, int x, int y, QRgb color, TFillStyle style)
{
    const QRgb key = color & RGB_MASK;
    const auto belongs
        = [&](QRgb pixel) { return ((pixel & RGB_MASK) == key) == (style == TFillStyle::Surface); };
    if (x < 0 || y < 0 || x >= rows.Width || y >= rows.Height || !belongs(rows.Row(y)[x]))
        return {};
    const auto width = static_cast<size_t>(rows.Width);
    std::vector<uint8_t> area(width * static_cast<size_t>(rows.Height), 0);
    const auto open = [&](int px, int py) { return !area[py * width + px] && belongs(rows.Row(py)[px]); };

    // Span seeds: each popped seed grows into its whole row span, then seeds the runs of the
    // rows above and below. Every pixel is marked once, so the work is bounded by the bitmap.
    std::vector<QPoint> seeds { QPoint(x, y) };
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.x(), seed.y()))
            continue;
        int left = seed.x();
        int right = seed.x();
        while (left > 0 && open(left - 1, seed.y()))
            --left;
        while (right + 1 < rows.Width && open(right + 1, seed.y()))
            ++right;
        std::fill_n(area.begin() + static_cast<qsizetype>(seed.y() * width + left), right - left + 1, 1);
        for (const int ny : { seed.y() - 1, seed.y() + 1 }) {
            if (ny < 0 || ny >= rows.Height)
                continue;
            for (int px = left; px <= right; ++px) {
                if (!open(px, ny))
                    continue;
                seeds.emplace_back(px, ny);
                while (px + 1 <= right && open(px + 1, ny))
                    ++px;
            }
        }
    }
    return area;
}

} // namespace canvasraster
