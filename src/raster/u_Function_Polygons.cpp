// Outline geometry of the polygon shape directives.
#include "u_Function_Polygons.h"

#include "core/u_Function_Convert.h"
#include "core/u_Random.h"
#include "deck/u_EdgeStyles.h"
#include "raster/u_TCanvas.h"

#include <QPointF>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Degrees times this give radians; every angle below is kept in degrees until it reaches cos or
// sin.
constexpr double Radians = std::numbers::pi / 180;

// A regular figure: n corners (2 x points for a star) on a circle of radius R about the centre,
// a star's odd corners on the inner circle at their own angle offset.
struct Figure {
    // Corners on the circle; for a star this already counts both tips and inner corners.
    int32_t N = 1;
    double R = 0;
    double InnerR = 0;
    // OddAngle and EvenAngle are offsets in radians, added after the corner's own share of the
    // turn is converted.
    double OddAngle = 0;
    double EvenAngle = 0;
    bool Star = false;
    QPoint Centre;
};

// Corner i lies at 360 / N x i degrees plus its offset. For N = 4 with an offset of 270 degrees, i
// = 1 gives 360 degrees, so (cx + R, cy). Since y grows downward, i = N (630 degrees) lands at
// (cx, cy - R), the top.
QPoint Vertex(const Figure& f, int64_t i)
{
    const bool inner = f.Star && i % 2 != 0;
    const double angle = 360.0 / f.N * double(i) * Radians + (inner ? f.OddAngle : f.EvenAngle);
    const double r = inner ? f.InnerR : f.R;
    return { RoundToInt32(std::cos(angle) * r + f.Centre.x()), RoundToInt32(std::sin(angle) * r + f.Centre.y()) };
}

// Corners low through high inclusive. An index past N goes round the circle again, because the
// angle only repeats.
std::vector<QPoint> Vertices(const Figure& f, int64_t low, int64_t high)
{
    std::vector<QPoint> points;
    points.reserve(size_t(high - low + 1));
    for (int64_t i = low; i <= high; ++i)
        points.push_back(Vertex(f, i));
    return points;
}

QPoint MidPoint(QPoint a, QPoint b)
{
    // The sums are made in double so two large coordinates cannot overflow int32 before halving.
    return { RoundToInt32((double(a.x()) + b.x()) / 2), RoundToInt32((double(a.y()) + b.y()) / 2) };
}

// b pushed on beyond itself by f times the step from a to b.
QPoint ExtendPoint(QPoint a, QPoint b, double f)
{
    // The result is b + f x (b - a): f = 0 gives b itself, and f = 1 gives 2b - a.
    return { RoundToInt32((double(b.x()) - a.x()) * f + b.x()), RoundToInt32(f * (double(b.y()) - a.y()) + b.y()) };
}

// From the middle of the first side round every corner and back onto the first side.
void DrawCurvedOutline(TCanvas& canvas, const std::vector<QPoint>& v, QPoint centre, const PolygonCurve& curve)
{
    // Each corner b is replaced by a cubic arc between the midpoints of its two sides. The control
    // points lie past b along each side by the factors, then are pushed outward from the centre by
    // the radii. Each corner adds three points after the single start point, which is the form a
    // chain of cubic segments takes.
    const size_t n = v.size();
    // Fewer than three corners draw nothing.
    if (n < 3)
        return;
    std::vector<QPoint> path { MidPoint(v[0], v[1]) };
    for (size_t k = 0; k <= n; ++k) {
        const QPoint a = v[k % n], b = v[(k + 1) % n], c = v[(k + 2) % n];
        path.push_back(ExtendPoint(centre, ExtendPoint(a, b, curve.FactorStart), curve.RadiusStart));
        path.push_back(ExtendPoint(centre, ExtendPoint(c, b, curve.FactorEnd), curve.RadiusEnd));
        path.push_back(MidPoint(b, c));
    }
    canvas.PolyBezier(path);
}

// ---- Styled pieces of a schema --------------------------------------------------------------

// Points of a styled piece and the colour step of the line that starts at each.
struct StyledPoints {
    std::vector<QPointF> Points;
    // Steps[i] belongs to the line from Points[i] to Points[i + 1], so both vectors grow together
    // through Add.
    std::vector<uint32_t> Steps;
    void Add(QPointF p, uint32_t step)
    {
        Points.push_back(p);
        Steps.push_back(step);
    }
};

// A normally distributed number (mean 0, deviation 1) from the script's shared generator.
double GaussianRandom()
{
    // This is the polar method: u and v are drawn in the square, and pairs outside the unit disc
    // or at its centre are rejected. Each try takes two draws from the shared generator, so the
    // number of draws depends on the values.
    ScriptRandom& random = ScriptRandom::Process();
    for (;;) {
        const double u = 2 * random.NextDouble() - 1;
        const double v = 2 * random.NextDouble() - 1;
        const double s = u * u + v * v;
        if (s > 0 && s < 1)
            return u * std::sqrt(-2 * std::log(s) / s);
    }
}

// The left-hand normal of the step from a to b, as long as the step.
QPointF Normal(QPointF a, QPointF b)
{
    // The result is the step turned a quarter turn. Scaling it by k moves a point k times the
    // step's length.
    return { -(b.y() - a.y()), b.x() - a.x() };
}

// Midpoint displacement: each level splits a segment in two and moves the midpoint sideways by g x
// f x length, with f halving per level. The recursion stops at style.Depth, so a piece starting at
// depth 0 yields 2^Depth lines. Only start points are added; the caller adds the final end.
void DisplaceSegment(StyledPoints& out, int32_t depth, const TEdgeStyle& style, double f, QPointF a, QPointF b)
{
    if (depth >= style.Depth) {
        out.Add(a, style.ColorStep);
        return;
    }
    // The draw comes before the zero-length test, so a degenerate segment still uses the same
    // draws as any other.
    const double g = GaussianRandom();
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    QPointF mid = (a + b) / 2;
    if (length != 0)
        mid += Normal(a, b) * (g * f);
    DisplaceSegment(out, depth + 1, style, f / 2, a, mid);
    DisplaceSegment(out, depth + 1, style, f / 2, mid, b);
}

// Each level cuts a segment into four, moving its quarter points sideways by sin(Factor degrees) /
// 2 of half its length. Bend 1 flips the second bulge, 2 the first, and 3 both. Recursion stops at
// style.Depth or below one pixel, so there are at most 4^Depth lines.
void FoldSegment(StyledPoints& out, int32_t depth, const TEdgeStyle& style, QPointF a, QPointF b)
{
    if (depth >= style.Depth || std::hypot(b.x() - a.x(), b.y() - a.y()) < 1) {
        out.Add(a, style.ColorStep);
        return;
    }
    const double s = std::sin(style.Factor * Radians) / 2;
    const double s1 = style.Bend == 2 || style.Bend == 3 ? -1 : 1;
    const double s3 = style.Bend == 1 || style.Bend == 3 ? -1 : 1;
    const QPointF m = (a + b) / 2;
    const QPointF q1 = (a + m) / 2 + Normal(a, m) * (s1 * s);
    const QPointF q3 = (m + b) / 2 + Normal(m, b) * (s3 * s);
    FoldSegment(out, depth + 1, style, a, q1);
    FoldSegment(out, depth + 1, style, q1, m);
    FoldSegment(out, depth + 1, style, m, q3);
    FoldSegment(out, depth + 1, style, q3, b);
}

// A to Z map to entries 0 to 25 and a to z to entries 26 to 51. Any other character, or a letter
// past the list, gives no style.
const TEdgeStyle* StyleOfLetter(QChar c, std::span<const TEdgeStyle> styles)
{
    const char16_t u = c.unicode();
    size_t entry = styles.size();
    if (u >= u'A' && u <= u'Z')
        entry = size_t(u - u'A');
    else if (u >= u'a' && u <= u'z')
        entry = size_t(26 + u - u'a');
    return entry < styles.size() ? &styles[entry] : nullptr;
}

void DrawStyledSegment(TCanvas& canvas, QPoint start, QPoint end, QChar c, std::span<const TEdgeStyle> styles)
{
    // "1" is a plain line with no style and no randomness.
    if (c == u'1') {
        canvas.MoveTo(start.x(), start.y());
        canvas.LineTo(end.x(), end.y());
        return;
    }
    const TEdgeStyle* style = StyleOfLetter(c, styles);
    if (style == nullptr)
        return;
    StyledPoints piece;
    if (style->Kind == 0)
        DisplaceSegment(piece, 0, *style, style->Factor, start, end);
    else if (style->Kind == 1)
        FoldSegment(piece, 0, *style, start, end);
    // The end closes the last line; its step is never read, because no line starts there. A style
    // whose Kind is neither 0 nor 1 leaves only this point and draws nothing.
    piece.Add(end, 0);
    const TColor color = canvas.Pen.Color;
    for (size_t i = 0; i + 1 < piece.Points.size(); ++i) {
        canvas.Pen.Color = color + piece.Steps[i];
        const QPointF a = piece.Points[i], b = piece.Points[i + 1];
        canvas.MoveTo(RoundToInt32(a.x()), RoundToInt32(a.y()));
        canvas.LineTo(RoundToInt32(b.x()), RoundToInt32(b.y()));
    }
    // The pen colour changed per line for the steps, so it is restored for the caller.
    canvas.Pen.Color = color;
}

// The point at share c / l of the way from a to b, rounded.
QPoint PointOfSide(QPoint a, QPoint b, qsizetype c, qsizetype l)
{
    // c runs from 1 to l in the only caller, so l is never 0 here.
    const double t = double(c) / double(l);
    return { RoundToInt32(a.x() + t * (double(b.x()) - a.x())), RoundToInt32(a.y() + t * (double(b.y()) - a.y())) };
}

void DrawSchemaOutline(TCanvas& canvas, const std::vector<QPoint>& v, const QString& schema,
    std::span<const TEdgeStyle> styles)
{
    // Side e takes item e modulo the item count, so a schema without "-" styles every side alike.
    // Each character of an item rules an equal part of its side, and "0" leaves that part blank.
    // "10" draws only the first half plainly. An empty item draws nothing on its side.
    const QStringList items = schema.split(u'-');
    for (size_t e = 0; e < v.size(); ++e) {
        const QString& pattern = items[qsizetype(e % size_t(items.size()))];
        const QPoint a = v[e], b = v[(e + 1) % v.size()];
        const qsizetype l = pattern.size();
        for (qsizetype c = 1; c <= l; ++c) {
            if (pattern[c - 1] != u'0')
                DrawStyledSegment(canvas, PointOfSide(a, b, c - 1, l), PointOfSide(a, b, c, l), pattern[c - 1], styles);
        }
    }
}

void DrawFigure(TCanvas& canvas, const Figure& f, const PolygonOutline& outline, std::span<const TEdgeStyle> styles)
{
    // An end side of 0 means side N. A star always draws whole.
    const int32_t endSide = outline.EndSide == 0 ? f.N : outline.EndSide;
    int64_t low = std::min(outline.StartSide, endSide);
    int64_t high = std::max(outline.StartSide, endSide);
    if (f.Star) {
        low = 1;
        high = f.N;
    }
    if (low != 1 || high != f.N) {
        // Sides beyond one round only draw the same lines again.
        high = std::min(high, low + f.N - 1);
        // Corners low to high + 1 give sides low to high. With N = 6, sides 2 to 4 give corners 2
        // to 5. Sides 1 to 10 are capped to 1 to 6, which closes the figure through corner 7, the
        // same point as corner 1.
        canvas.Polyline(Vertices(f, low, high + 1));
        return;
    }
    const std::vector<QPoint> v = Vertices(f, 1, f.N);
    if (outline.Curved)
        DrawCurvedOutline(canvas, v, f.Centre, outline.Curve);
    else if (!outline.Schema.isEmpty())
        DrawSchemaOutline(canvas, v, outline.Schema, styles);
    else
        canvas.Polygon(v);
}

// The figure of n corners fitted to the shorter side of the box and centred in it.
Figure BoxFigure(int32_t x, int32_t y, int32_t width, int32_t height, int32_t n)
{
    Figure f;
    f.N = std::max(1, n);
    f.R = std::min(width, height) / 2.0;
    // width / 2 and height / 2 are integer halves, taken before the sum is rounded.
    f.Centre = QPoint(RoundToInt32(x + double(width / 2)), RoundToInt32(y + double(height / 2)));
    return f;
}

} // namespace

// right and bottom are exclusive, so the corners sit at the middles of the pixel box's edges.
void DrawRhombus(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Halves of 64-bit sums: no overflow at the ends of the int32 range.
    const int32_t mx = RoundToInt32((int64_t(left) + right - 1) / 2.0);
    const int32_t my = RoundToInt32((int64_t(top) + bottom - 1) / 2.0);
    const std::array<QPoint, 4> points { QPoint(mx, top), QPoint(right - 1, my), QPoint(mx, bottom - 1),
        QPoint(left, my) };
    canvas.Polygon(points);
}

void DrawRegularPolygon(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sides,
    double angle, const PolygonOutline& outline, std::span<const TEdgeStyle> styles)
{
    Figure f = BoxFigure(x, y, width, height, sides);
    // With angle 0 the offset of 270 degrees puts corner N at the top.
    f.OddAngle = f.EvenAngle = (angle + 270) * Radians;
    DrawFigure(canvas, f, outline, styles);
}

void DrawStar(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, int32_t points, double angle,
    double innerAngle, double factor, const QString& schema, std::span<const TEdgeStyle> styles)
{
    // The point count is clamped so that doubling it stays inside int32. Even corners are the
    // tips, and odd ones the inner corners.
    Figure f = BoxFigure(x, y, width, height, 2 * std::clamp(points, 1, INT32_MAX / 2));
    f.Star = true;
    // The inner radius is factor percent of the outer one: a factor of 50 halves it.
    f.InnerR = factor * 0.01 * f.R;
    f.OddAngle = (innerAngle + 270) * Radians;
    f.EvenAngle = (angle + 270) * Radians;
    PolygonOutline outline;
    outline.Schema = schema;
    DrawFigure(canvas, f, outline, styles);
}

void DrawPieSlice(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, double startAngle,
    double endAngle)
{
    const int64_t cx = x + int64_t(width / 2);
    // For height 5 the centre row is y + 3, since integer halving takes the half toward zero.
    const int64_t cy = y + int64_t(height) - height / 2;
    const int32_t h = height / 2;
    // Angles run clockwise from the top: 0 degrees gives (cx, cy - h) and 90 degrees gives (cx +
    // h, cy). Both axes use the half-height h.
    const auto radial = [&](double degrees) {
        const double a = degrees * Radians;
        return QPoint(int32_t(std::clamp<int64_t>(cx + RoundHalfEven(h * std::sin(a)), INT32_MIN, INT32_MAX)),
            int32_t(std::clamp<int64_t>(cy - RoundHalfEven(h * std::cos(a)), INT32_MIN, INT32_MAX)));
    };
    // The end angle's point goes to the canvas first and the start angle's second.
    const QPoint from = radial(endAngle);
    const QPoint to = radial(startAngle);
    canvas.Pie(x, y, int32_t(std::clamp<int64_t>(int64_t(x) + width, INT32_MIN, INT32_MAX)),
        int32_t(std::clamp<int64_t>(int64_t(y) + height, INT32_MIN, INT32_MAX)), from.x(), from.y(), to.x(), to.y());
}
