// Outlines of the canvas: pens as they draw, curve points, and the stroke of a geometric pen
// (clipped, dashed, capped and joined) as polygons to fill.
#include "raster/u_TCanvas_p.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace canvasraster {

namespace {

// Curves are flattened so that no chord strays further than this from the curve.
constexpr double CurveTolerance = 0.125;
// Segments of a Bezier curve or of a quarter of an ellipse; a curve larger than this allows is
// flattened coarser.
constexpr int CurveSegmentLimit = 1024;
// The platform's miter limit: the longest miter, from inner to outer corner, in pen widths.
constexpr double MiterLimit = 10;

std::vector<double> PatternLengths(std::span<const double> units, double scale)
{
    std::vector<double> lengths;
    for (const double u : units)
        lengths.push_back(u * scale);
    return lengths;
}

// Cosmetic lengths count pixels, geometric ones pen widths.
std::vector<double> StyleDashes(TPenStyle style, bool cosmetic, double width)
{
    static constexpr std::array<double, 2> CosmeticDash { 18, 6 }, CosmeticDot { 3, 3 };
    static constexpr std::array<double, 4> CosmeticDashDot { 9, 6, 3, 6 };
    static constexpr std::array<double, 6> CosmeticDashDotDot { 9, 3, 3, 3, 3, 3 };
    static constexpr std::array<double, 2> GeometricDash { 3, 1 }, GeometricDot { 1, 1 };
    static constexpr std::array<double, 4> GeometricDashDot { 3, 1, 1, 1 };
    static constexpr std::array<double, 6> GeometricDashDotDot { 3, 1, 1, 1, 1, 1 };
    switch (style) {
    case TPenStyle::Dash:
        return cosmetic ? PatternLengths(CosmeticDash, 1) : PatternLengths(GeometricDash, width);
    case TPenStyle::Dot:
        return cosmetic ? PatternLengths(CosmeticDot, 1) : PatternLengths(GeometricDot, width);
    case TPenStyle::DashDot:
        return cosmetic ? PatternLengths(CosmeticDashDot, 1) : PatternLengths(GeometricDashDot, width);
    case TPenStyle::DashDotDot:
        return cosmetic ? PatternLengths(CosmeticDashDotDot, 1) : PatternLengths(GeometricDashDotDot, width);
    default:
        return {};
    }
}

// An odd count alternates through the list twice; no positive length at all means solid.
std::vector<double> UserDashes(std::span<const uint32_t> dashes)
{
    std::vector<double> lengths(dashes.begin(), dashes.end());
    if (lengths.size() % 2 == 1)
        lengths.insert(lengths.end(), lengths.begin(), lengths.end());
    const bool anyLength = std::any_of(lengths.begin(), lengths.end(), [](double d) { return d > 0; });
    return anyLength ? lengths : std::vector<double> {};
}

int CurveSegments(double count)
{
    if (!(count >= 1))
        return 1;
    return static_cast<int>(std::min<double>(std::ceil(count), CurveSegmentLimit));
}

// Exact zeros keep the ends of quarter arcs on their pixel positions.
double CleanUnit(double value)
{
    return std::abs(value) < 1e-12 ? 0.0 : value;
}

bool SamePoint(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

std::vector<QPointF> WithoutRepeats(const std::vector<QPointF>& points, bool closed)
{
    std::vector<QPointF> kept;
    for (const QPointF& p : points)
        if (kept.empty() || !SamePoint(kept.back(), p))
            kept.push_back(p);
    if (closed)
        while (kept.size() > 1 && SamePoint(kept.back(), kept.front()))
            kept.pop_back();
    return kept;
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF Lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// A run of the outline to stroke on its own: Offset is how far along the whole figure it starts,
// so that dashes keep their phase across clipped-away parts.
struct Piece {
    std::vector<QPointF> Points;
    bool Closed = false;
    double Offset = 0;
};

// A dash of no length: only its caps show, turned along Direction.
struct Dot {
    QPointF At;
    QPointF Direction { 1, 0 };
};

// The part of segment a-b inside the box as parameters t0 <= t1 in [0, 1]; false when none.
bool ClipSegment(QPointF a, QPointF b, const QRectF& box, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const QPointF d = b - a;
    const std::array<double, 4> p { -d.x(), d.x(), -d.y(), d.y() };
    const std::array<double, 4> q { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
        box.bottom() - a.y() };
    for (size_t i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

// Pieces of the figure that can reach the bitmap. A figure wholly inside the box stays whole;
// otherwise it is cut where it leaves the box, which lies so far outside the bitmap that the
// caps and joins at the cuts cannot reach it, and coordinates stay bounded.
std::vector<Piece> ClipFigure(std::vector<QPointF> points, bool closed, const QRectF& box)
{
    const auto outside
        = std::find_if(points.begin(), points.end(), [&](QPointF p) { return !box.contains(p); });
    if (outside == points.end())
        return { Piece { std::move(points), closed, 0 } };
    double offset = 0;
    if (closed) {
        // Start the ring at a point outside the box, so that no piece wraps around its start.
        for (auto it = points.begin(); it != outside; ++it)
            offset += Distance(*it, *(it + 1));
        std::rotate(points.begin(), outside, points.end());
        points.push_back(points.front());
    }
    std::vector<Piece> pieces;
    bool continues = false;
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double length = Distance(a, b);
        double t0 = 0, t1 = 0;
        if (ClipSegment(a, b, box, t0, t1)) {
            if (!continues || t0 > 0)
                pieces.push_back(Piece { { Lerp(a, b, t0) }, false, offset + t0 * length });
            pieces.back().Points.push_back(Lerp(a, b, t1));
            continues = t1 >= 1;
        } else {
            continues = false;
        }
        offset += length;
    }
    return pieces;
}

// Walks a pattern of on and off lengths along polylines.
class DashWalk {
public:
    DashWalk(const std::vector<double>& dashes, std::vector<Piece>& onPieces, std::vector<Dot>& dots)
        : m_dashes(dashes)
        , m_on(onPieces)
        , m_dots(dots)
    {
    }

    void Walk(const std::vector<QPointF>& points, double offset)
    {
        Start(offset);
        if (IsOn())
            m_current = { points.front() };
        for (size_t i = 1; i < points.size() && !m_cut; ++i)
            WalkSegment(points[i - 1], points[i]);
        if (IsOn())
            Finish(points.size() > 1 ? points.back() - points[points.size() - 2] : QPointF(1, 0));
    }

    // Whether the walk stopped at TCanvas::DashLimit; a cut walk adds no more dashes.
    bool Cut() const { return m_cut; }

private:
    bool IsOn() const { return m_index % 2 == 0; }
    bool Full() const { return m_on.size() + m_dots.size() >= TCanvas::DashLimit; }

    void Start(double offset)
    {
        double period = 0;
        for (const double d : m_dashes)
            period += d;
        double phase = std::fmod(std::max(offset, 0.0), period);
        m_index = 0;
        // A zero phase stays on the first element even when it is empty: a dot at the start.
        while (phase > 0 && phase >= m_dashes[m_index]) {
            phase -= m_dashes[m_index];
            m_index = (m_index + 1) % m_dashes.size();
        }
        m_left = m_dashes[m_index] - phase;
    }

    void WalkSegment(QPointF a, QPointF b)
    {
        const double length = Distance(a, b);
        if (length == 0) // a cut that only touches the clip box
            return;
        double walked = 0;
        while (length - walked >= m_left) {
            walked += m_left;
            const QPointF end = Lerp(a, b, walked / length);
            if (IsOn()) {
                m_current.push_back(end);
                Finish(b - a);
            }
            m_index = (m_index + 1) % m_dashes.size();
            m_left = m_dashes[m_index];
            if (IsOn())
                m_current = { end };
            if (Full()) {
                m_cut = true;
                m_current.clear();
                return;
            }
        }
        m_left -= length - walked;
        if (IsOn())
            m_current.push_back(b);
    }

    void Finish(QPointF direction)
    {
        std::vector<QPointF> points = WithoutRepeats(m_current, false);
        m_current.clear();
        if (points.size() == 1)
            m_dots.push_back({ points.front(), direction });
        else if (points.size() > 1)
            m_on.push_back({ std::move(points), false, 0 });
    }

    const std::vector<double>& m_dashes;
    std::vector<Piece>& m_on;
    std::vector<Dot>& m_dots;
    std::vector<QPointF> m_current;
    size_t m_index = 0;
    double m_left = 0;
    bool m_cut = false;
};

// Counter-clockwise on the screen, like every other dot, so that overlapping dots add up.
QPolygonF CapPolygon(const Dot& dot, const PenShape& pen)
{
    const double half = pen.Width / 2;
    std::vector<QPointF> points;
    if (pen.EndCap == PenEndCap::Round) {
        AppendArc(points, dot.At, half, half, 0, 2 * std::numbers::pi);
        points.pop_back();
    } else {
        const double length = std::hypot(dot.Direction.x(), dot.Direction.y());
        const QPointF along = length > 0 ? dot.Direction * (half / length) : QPointF(half, 0);
        const QPointF across(along.y(), -along.x());
        points = { dot.At + along + across, dot.At - along + across, dot.At - along - across,
            dot.At + along - across };
    }
    return QPolygonF(QList<QPointF>(points.begin(), points.end()));
}

Qt::PenCapStyle QtCap(PenEndCap cap)
{
    switch (cap) {
    case PenEndCap::Square:
        return Qt::SquareCap;
    case PenEndCap::Flat:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

Qt::PenJoinStyle QtJoin(PenJoin join)
{
    switch (join) {
    case PenJoin::Bevel:
        return Qt::BevelJoin;
    case PenJoin::Miter:
        // Falls back to a bevel past the limit, as the platform's miter does.
        return Qt::SvgMiterJoin;
    default:
        return Qt::RoundJoin;
    }
}

void AddToPath(QPainterPath& path, const Piece& piece)
{
    path.moveTo(piece.Points.front());
    for (size_t i = 1; i < piece.Points.size(); ++i)
        path.lineTo(piece.Points[i]);
    if (piece.Closed)
        path.closeSubpath();
}

void FillStroke(const PixelRows& rows, const std::vector<Piece>& pieces, const PenShape& pen)
{
    QPainterPath path;
    for (const Piece& piece : pieces)
        AddToPath(path, piece);
    if (path.isEmpty())
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(pen.Width);
    stroker.setCapStyle(QtCap(pen.EndCap));
    stroker.setJoinStyle(QtJoin(pen.Join));
    // Qt measures from the join point in half widths: the same ratio as inner to outer corner
    // in whole widths.
    stroker.setMiterLimit(MiterLimit);
    const QList<QPolygonF> outline = stroker.createStroke(path).toSubpathPolygons();
    FillPolygons(rows, outline, FillRule::Winding, BrushSpans::Solid(pen.Color));
}

void FillDots(const PixelRows& rows, const std::vector<Dot>& dots, const PenShape& pen)
{
    if (pen.EndCap == PenEndCap::Flat || dots.empty())
        return;
    // A cap reaches at most half a width times the square root of two from its dot; dots of a
    // long dash walk mostly lie far outside, where building their caps would only cost time.
    const double reach = pen.Width;
    const QRectF area(-reach, -reach, rows.Width + 2 * reach, rows.Height + 2 * reach);
    std::vector<QPolygonF> caps;
    for (const Dot& dot : dots) {
        if (area.contains(dot.At))
            caps.push_back(CapPolygon(dot, pen));
    }
    FillPolygons(rows, caps, FillRule::Winding, BrushSpans::Solid(pen.Color));
}

} // namespace

PenShape ResolvePen(const TPen& pen)
{
    PenShape shape;
    if (pen.Style == TPenStyle::Clear)
        return shape;
    shape.Visible = true;
    shape.Color = ColorToQRgb(pen.Color);
    shape.InsideFrame = pen.Style == TPenStyle::InsideFrame;
    if (!pen.Geometric) {
        shape.Cosmetic = pen.Width <= 1;
        if (shape.Cosmetic)
            shape.Dashes = StyleDashes(pen.Style, true, 1);
        else
            shape.Width = pen.Width;
        return shape;
    }
    shape.Cosmetic = false;
    shape.Width = std::max(pen.Width, 1);
    shape.EndCap = pen.EndCap;
    shape.Join = pen.Join;
    shape.Dashes = pen.Style == TPenStyle::UserStyle ? UserDashes(pen.Dashes)
                                                     : StyleDashes(pen.Style, false, shape.Width);
    return shape;
}

void AppendArc(std::vector<QPointF>& points, QPointF centre, double rx, double ry, double start, double sweep)
{
    const double radius = std::max(std::abs(rx), std::abs(ry));
    const double step
        = radius > CurveTolerance ? 2 * std::acos(1 - CurveTolerance / radius) : std::numbers::pi / 2;
    // Every quarter of the ellipse gets the same segments, so that a full ellipse has points on
    // its four extremes and a quarter arc has the points of the ellipse's quarter.
    const double quarters = std::abs(sweep) / (std::numbers::pi / 2);
    const int n = std::max(
        1, static_cast<int>(std::ceil(quarters * CurveSegments(std::numbers::pi / 2 / step) - 1e-9)));
    for (int i = 0; i <= n; ++i) {
        const double angle = start + sweep * i / n;
        points.emplace_back(
            centre.x() + rx * CleanUnit(std::cos(angle)), centre.y() - ry * CleanUnit(std::sin(angle)));
    }
}

void AppendBezier(std::vector<QPointF>& points, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // The chord error of n segments is at most 3/4 of the largest second difference over n².
    const QPointF d1 = p0 - 2 * p1 + p2;
    const QPointF d2 = p1 - 2 * p2 + p3;
    const double bend = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const int n = CurveSegments(std::sqrt(0.75 * bend / CurveTolerance));
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double u = 1 - t;
        points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
}

bool StrokeGeometricFigure(const PixelRows& rows, const Figure& figure, const PenShape& pen)
{
    std::vector<QPointF> points = WithoutRepeats(figure.Points, figure.Closed);
    if (points.empty())
        return true;
    std::vector<Dot> dots;
    if (points.size() == 1) {
        // A closed figure of one point has neither length nor ends: nothing shows.
        if (!figure.Closed)
            dots.push_back({ points.front() });
        FillDots(rows, dots, pen);
        return true;
    }
    const double margin = StrokeReach(pen.Width);
    const QRectF box(-margin, -margin, rows.Width + 2 * margin, rows.Height + 2 * margin);
    std::vector<Piece> pieces = ClipFigure(std::move(points), figure.Closed, box);
    bool whole = true;
    if (!pen.Dashes.empty()) {
        std::vector<Piece> dashes;
        DashWalk walk(pen.Dashes, dashes, dots);
        for (Piece& piece : pieces) {
            if (walk.Cut())
                break;
            if (piece.Closed)
                piece.Points.push_back(piece.Points.front());
            walk.Walk(piece.Points, piece.Offset);
        }
        pieces = std::move(dashes);
        whole = !walk.Cut();
    }
    FillStroke(rows, pieces, pen);
    FillDots(rows, dots, pen);
    return whole;
}

} // namespace canvasraster
