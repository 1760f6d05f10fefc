/*
 * Draws the deck's contour segments into a bitmap as nested dashed outlines, one per colour.
 * DrawContour has the deck build the segments for the style's offset. Then, for each
 * seven-character colour in style.Colors, from the last and widest to the first and thinnest, it
 * clips every segment to the area with ClipContourSegment. Each clipped segment may be jittered
 * and is drawn as a pattern line. Thinner outlines are drawn later and so lie on top of wider
 * ones.
 */
#include "cardbuild/u_TDeck_DrawContour.h"

#include "core/u_Function_Convert.h"
#include "core/u_Random.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_PatternLines.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <algorithm>

namespace {

constexpr qsizetype ColorTextLength = 7;

// The span [from, to] cut to [near, far]; nothing when it lies before near or past far.
// A span starting exactly on far is kept only when keepOnFar (vertical segments).
std::optional<std::pair<int32_t, int32_t>> ClipSpan(int32_t from, int32_t to, int32_t nearEdge, int32_t farEdge,
    bool keepOnFar)
{
    // Worked: the span 5..20 with edges 10 and 15 becomes 10..15. The span 16..20 gives nothing.
    if (from < nearEdge && nearEdge < to)
        from = nearEdge;
    else if (from < nearEdge && to < nearEdge)
        return std::nullopt;
    if (from < farEdge && farEdge < to)
        to = farEdge;
    else if (keepOnFar ? (farEdge < from && farEdge < to) : (farEdge <= from && farEdge < to))
        return std::nullopt;
    return std::pair { from, to };
}

QLine Jittered(const QLine& s, int32_t random)
{
    // A random of 0 leaves the segment unchanged. Otherwise each coordinate is shifted by
    // Next(random) less half of random.
    if (random == 0)
        return s;
    ScriptRandom& generator = ScriptRandom::Process();
    const auto shift = [&] { return generator.Next(random) - random / 2; };
    const int32_t x1 = s.x1() + shift();
    const int32_t y1 = s.y1() + shift();
    const int32_t x2 = s.x2() + shift();
    const int32_t y2 = s.y2() + shift();
    return QLine(x1, y1, x2, y2);
}

// The dash step of the outline r of n (n the outermost, drawn first) with band width p.
int32_t DashStep(const ContourStyle& style, int32_t r, int32_t n, int32_t p)
{
    if (!style.WidenSpacing)
        return style.Distance != 0 ? style.Distance : p;
    // Worked: with n 3, p 4 and Distance 0, outline 3 steps 3 and outline 1 steps 11.
    const int32_t bands = n - r + 1;
    return (style.Distance != 0 ? style.Distance : p) * bands - 1;
}

} // namespace

std::optional<QLine> ClipContourSegment(const QLine& s, const QRect& area)
{
    const int32_t left = area.x();
    const int32_t top = area.y();
    const int32_t right = left + area.width();
    const int32_t bottom = top + area.height();
    // Equal y values are treated as horizontal; otherwise the segment is vertical at x1. The right
    // and bottom edges count as inside.
    if (s.y1() == s.y2()) {
        if (s.y1() < top || s.y1() > bottom)
            return std::nullopt;
        const auto span = ClipSpan(s.x1(), s.x2(), left, right, false);
        return span ? std::optional(QLine(span->first, s.y1(), span->second, s.y1())) : std::nullopt;
    }
    if (s.x1() < left || s.x1() > right)
        return std::nullopt;
    const auto span = ClipSpan(s.y1(), s.y2(), top, bottom, true);
    return span ? std::optional(QLine(s.x1(), span->first, s.x1(), span->second)) : std::nullopt;
}

void DrawContour(TDeck& deck, QImage& bitmap, const QRect& area, const ContourStyle& style)
{
    deck.BuildContourSegments(style.Offset);
    if (deck.ContourSegments.empty())
        return;
    // Rounds up: 15 characters give 3 outlines.
    const int32_t n = int32_t((style.Colors.size() + ColorTextLength - 1) / ColorTextLength);
    // Worked: thickness 10 with 3 outlines gives bands of 3. A thickness of 0 gives bands of 2.
    const int32_t p = style.Thickness == 0 ? 2 : RoundToInt32(double(style.Thickness) / std::max(n, 1));
    TCanvas canvas(bitmap);
    for (int32_t r = n; r >= 1; --r) {
        const TColor color = deck.ParseColor(QStringView(style.Colors).mid((r - 1) * ColorTextLength, ColorTextLength));
        canvas.Pen = TPen {};
        canvas.Pen.Color = color;
        // Outline r is p·r−1 pixels wide, and never less than 1. With p 3, outline 3 is 8 pixels
        // wide and outline 1 is 2.
        canvas.Pen.Width = std::max(1, p * r - 1);
        const int32_t step = DashStep(style, r, n, p);
        for (const QLine& segment : deck.ContourSegments) {
            const std::optional<QLine> clipped = ClipContourSegment(segment, area);
            if (!clipped)
                continue;
            const QLine s = Jittered(*clipped, style.Random);
            DrawPatternLine(canvas, s.x1(), s.y1(), s.x2(), s.y2(), step, style.Pattern);
        }
    }
}
