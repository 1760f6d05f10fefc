// Lines of the shape directives drawn with the script's dash patterns, lanes, Bezier curves and
// the bevel of a button.
#include "u_Function_PatternLines.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

bool IsPatternLetter(QChar c)
{
    return c == u'O' || c == u'D' || c == u'S';
}

// Dots alone would merge into one line: each gets a gap after it.
QString SeparatedDots(const QString& pattern)
{
    QString letters;
    for (const QChar c : pattern) {
        if (IsPatternLetter(c))
            letters += c;
    }
    if (!letters.isEmpty() && std::all_of(letters.begin(), letters.end(), [](QChar c) { return c == u'O'; }))
        return letters.replace(QStringLiteral("O"), QStringLiteral("OS"));
    return letters;
}

// Where the walk stands: the element, how far into it, and whether the pen is down.
struct PatternWalk {
    const std::vector<double>& Dashes;
    size_t Element = 0;
    double Walked = 0;
    size_t Steps = 0;

    double Length() const { return std::abs(Dashes[Element]); }
    bool PenDown() const { return Dashes[Element] >= 0; }
    void Next()
    {
        Element = (Element + 1) % Dashes.size();
        Walked = 0;
        ++Steps;
    }
};

void StepTo(TCanvas& canvas, const PatternWalk& walk, QPoint to)
{
    if (walk.PenDown())
        canvas.LineTo(to.x(), to.y());
    else
        canvas.MoveTo(to.x(), to.y());
}

// The point at distance o from cur toward to, rounded; the slope form keeps the rounding of
// steep and shallow segments alike.
QPoint PointAlong(QPoint cur, QPoint to, double o)
{
    const double dx = to.x() - cur.x();
    const double dy = to.y() - cur.y();
    if (dx == 0)
        return { cur.x(), RoundToInt32(dy > 0 ? cur.y() + o : cur.y() - o) };
    const double v = dy / dx;
    const double u = std::sqrt(o * o / (v * v + 1));
    const double x = dx >= 0 ? cur.x() + u : cur.x() - u;
    return { RoundToInt32(x), RoundToInt32((x - cur.x()) * v + cur.y()) };
}

// Walks one segment from cur to its end; false when the walk reached its element limit.
bool WalkSegment(TCanvas& canvas, PatternWalk& walk, QPoint& cur, QPoint to)
{
    while (walk.Steps < TCanvas::DashLimit) {
        const double l = std::hypot(double(to.x()) - cur.x(), double(to.y()) - cur.y());
        walk.Walked += l;
        if (walk.Length() > walk.Walked) {
            StepTo(canvas, walk, to);
            cur = to;
            return true;
        }
        const QPoint end = PointAlong(cur, to, l - (walk.Walked - walk.Length()));
        StepTo(canvas, walk, end);
        cur = end;
        walk.Next();
    }
    return false;
}

} // namespace

std::vector<double> PatternDashes(const QString& pattern, int32_t scale)
{
    const int32_t s = std::max(1, scale);
    std::vector<double> dashes;
    for (const QChar c : SeparatedDots(pattern)) {
        if (c == u'O')
            dashes.push_back(s == 1 ? 1.0 : double(s / 100));
        else
            dashes.push_back((c == u'D' ? 1 : -1) * (s == 1 ? 2.0 : 1.5 * s));
    }
    return dashes;
}

void DrawPatternPolyline(TCanvas& canvas, std::span<const QPoint> points, int32_t scale, const QString& pattern)
{
    const std::vector<double> dashes = PatternDashes(pattern, scale);
    if (dashes.empty()) {
        canvas.Polyline(points);
        return;
    }
    if (points.empty())
        return;
    PatternWalk walk { dashes };
    QPoint cur = points.front();
    canvas.MoveTo(cur.x(), cur.y());
    for (size_t i = 1; i < points.size(); ++i) {
        if (!WalkSegment(canvas, walk, cur, points[i])) {
            ++canvas.CutStrokes;
            return;
        }
    }
}

void DrawPatternLine(
    TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale, const QString& pattern)
{
    const std::array<QPoint, 2> points { QPoint(x1, y1), QPoint(x2, y2) };
    DrawPatternPolyline(canvas, points, scale, pattern);
}

void DrawSegmentedLine(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale,
    const QString& pattern, int32_t segments, bool drawOdd, bool drawEven)
{
    if (drawOdd && drawEven) {
        DrawPatternLine(canvas, x1, y1, x2, y2, scale, pattern);
        return;
    }
    if (!drawOdd && !drawEven)
        return;
    // More parts than pixels along the line would only repeat points.
    const int64_t longest = std::max(std::llabs(int64_t(x2) - x1), std::llabs(int64_t(y2) - y1));
    const int32_t parts = int32_t(std::min<int64_t>(segments, 2 * longest + 2));
    const double rx = (double(x2) - x1) / segments;
    const double ry = (double(y2) - y1) / segments;
    const auto at = [&](int32_t m) { return QPoint(RoundToInt32(x1 + rx * m), RoundToInt32(y1 + ry * m)); };
    for (int32_t m = (drawEven ? 0 : 1); m < parts; m += 2) {
        const QPoint a = at(m);
        const QPoint b = at(m + 1);
        DrawPatternLine(canvas, a.x(), a.y(), b.x(), b.y(), scale, pattern);
    }
}

void DrawBezier(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
    int32_t x4, int32_t y4)
{
    const std::array<QPoint, 4> points { QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3), QPoint(x4, y4) };
    canvas.PolyBezier(points);
}

namespace {

// The four bands of a bevel in the order they tint a pixel, with their raised amounts.
enum BevelBand : uint8_t { LeftBand, RightBand, TopBand, BottomBand };
constexpr std::array<int32_t, 4> RaisedAmounts { 50, -50, 30, -30 };

// A pixel's distance to each edge of the button and which half it lies in.
struct BevelPlace {
    int32_t I, J, F, L;
    bool LowerHalf, RightHalf;

    // The distance to the band's own edge when the pixel lies in it (mitred at the corners).
    std::optional<int32_t> InBand(BevelBand band, int32_t depth) const
    {
        switch (band) {
        case LeftBand:
            return (LowerHalf ? J <= F : J <= I) && J <= depth ? std::optional(J) : std::nullopt;
        case RightBand:
            return (LowerHalf ? L <= F : L <= I) && L <= depth ? std::optional(L) : std::nullopt;
        case TopBand:
            return (RightHalf ? I <= L : I <= J) && I <= depth ? std::optional(I) : std::nullopt;
        case BottomBand:
            return (RightHalf ? F <= L : F <= J) && F <= depth ? std::optional(F) : std::nullopt;
        }
        return std::nullopt;
    }
};

} // namespace

void DrawBevelButton(
    QImage& bitmap, int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, bool pressed, bool fade)
{
    if (bitmap.depth() != 32 || (fade && depth < 1))
        return;
    const int32_t sign = pressed ? -1 : 1;
    const int64_t rowStart = std::max<int64_t>(0, -int64_t(y));
    const int64_t rowEnd = std::min<int64_t>(height, int64_t(bitmap.height()) - y);
    const int64_t colStart = std::max<int64_t>(0, -int64_t(x));
    const int64_t colEnd = std::min<int64_t>(width, int64_t(bitmap.width()) - x);
    for (int64_t i = rowStart; i < rowEnd; ++i) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(int(y + i)));
        for (int64_t j = colStart; j < colEnd; ++j) {
            const BevelPlace place { int32_t(i), int32_t(j), int32_t(height - 1 - i), int32_t(width - 1 - j),
                i > height / 2, j > width / 2 };
            for (const BevelBand band : { LeftBand, RightBand, TopBand, BottomBand }) {
                const std::optional<int32_t> distance = place.InBand(band, depth);
                if (!distance)
                    continue;
                const int32_t amount = sign * RaisedAmounts[band];
                QRgb& pixel = row[x + j];
                pixel = ShadeColor(fade ? RoundToInt32(amount * (1 - double(*distance) / depth)) : amount, pixel);
            }
        }
    }
}
