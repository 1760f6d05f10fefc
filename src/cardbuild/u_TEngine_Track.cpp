// TRACK and TRACKRECT: one straight section of a racetrack, its lanes bounded by pattern lines and
// cut into spaces by cross lines, joined to the previous section on the same card by straight or
// curved links that carry cross lines of their own.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Numbers.h"
#include "deck/u_TDeck.h"
#include "deck/u_TrackLinks.h"
#include "frames/u_FrameDefinitions.h"
#include "raster/u_Function_PatternLines.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A section as its parameters describe it, in pixels.
struct TrackSection {
    QPoint From;
    QPoint To;
    double Width = 0;
    int32_t Lanes = 1;
    int32_t Spaces = 1;
    QString Flags;
    int32_t Thickness = 1;
    double LeftFactor = 1;
    double RightFactor = 1;
    QString Pattern;
    QStringList LinkSpaces;
};

// A count from an expression: below 1 (or unreadable) is 1.
int32_t CountParam(HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return 1;
    return std::max(1, RoundToInt32(EvalExpression(call.Item(i), call.Deck.Counters)));
}

double FactorParam(HandlerCall& call, qsizetype i)
{
    return call.Has(i) ? EvalExpression(call.Item(i), call.Deck.Counters) : 1.0;
}

// The section's two points: TRACK gives them directly, TRACKRECT as a corner and a size (either
// may be negative). Braced positions are expanded first, so that the track is drawn where the
// reported rectangle says it is.
void ReadPoints(HandlerCall& call, bool rect, TrackSection& section)
{
    section.From = PointParam(call, 1);
    if (!rect) {
        section.To = PointParam(call, 3);
        return;
    }
    call.ExpandItemBraces(3);
    call.ExpandItemBraces(4);
    section.To = QPoint(ClampToInt32(int64_t(section.From.x()) + call.Deck.LengthTextToPixelsX(call.Element(3), call.Canvas)),
        ClampToInt32(int64_t(section.From.y()) + call.Deck.LengthTextToPixelsY(call.Element(4), call.Canvas)));
}

TrackSection ReadSection(HandlerCall& call, bool rect, const QString& directive)
{
    TrackSection section;
    ReadPoints(call, rect, section);
    // TRACKRECT reads its width as a position: the ORIGIN offset counts in it.
    section.Width = rect ? call.Deck.CoordTextToPixelsX(call.Element(5), call.Canvas)
                         : call.Deck.LengthTextToPixelsX(call.Element(5), call.Canvas);
    section.Lanes = CountParam(call, 7);
    section.Spaces = CountParam(call, 8);
    section.Flags = call.Has(9) ? call.FlagsParam(9, directive) : QString();
    section.Thickness = ShapeThickness(call, 10);
    section.LeftFactor = FactorParam(call, 11);
    section.RightFactor = FactorParam(call, 12);
    section.Pattern = UpperBracedParam(call, 13);
    QString spaces = UpperBracedParam(call, 14);
    section.LinkSpaces = (spaces.isEmpty() ? QStringLiteral("1") : spaces).split(u'-');
    return section;
}

// How one boundary takes part: its name, its handle factor, whether it is linked, its lane
// index for the link's spaces, and whether its link seeds the other side's edge too.
struct Boundary {
    QString Name;
    PointPair Segment;
    double Factor;
    bool Linked;
    int32_t Lane;
    bool Seeding;
};

class TrackDrawer {
public:
    TrackDrawer(TDeck& deck, TCanvas& canvas, const TrackSection& section)
        : m_deck(deck)
        , m_canvas(canvas)
        , m_section(section)
        , m_half(section.Flags.contains(u'H'))
        , m_curved(section.Flags.contains(u'C'))
        , m_linked(m_curved || section.Flags.contains(u'L'))
    {
    }

    void Draw();
    // Everything drawn, for the gradient's area.
    EdgeRect Bounds() const { return BoundsOf(m_drawn); }

private:
    void DrawCentre();
    void DrawBoundaries(int32_t count, double laneWidth, bool odd);
    // Draws the boundary (scaled to laneWidth for its direction), links it and stores its end.
    void DrawBoundary(const Boundary& b, double laneWidth);
    void Link(const Boundary& b, QPointF direction);
    void DrawLine(QPoint a, QPoint b);
    void DrawCrossLines();
    PointPair Shifted(double distance, bool right) const
    {
        const TrackSection& s = m_section;
        return OffsetSegment(s.From.x(), s.From.y(), s.To.x(), s.To.y(), distance, right);
    }

    TDeck& m_deck;
    TCanvas& m_canvas;
    const TrackSection& m_section;
    const bool m_half;
    const bool m_curved;
    const bool m_linked;
    QPoint m_rightStart;
    QPoint m_leftStart;
    std::vector<QPoint> m_drawn;
};

void TrackDrawer::Draw()
{
    m_deck.MarkTracks(0);
    const int32_t t = m_section.Lanes;
    const double laneWidth = m_section.Width / t;
    if (t % 2 == 0) {
        DrawCentre();
        DrawBoundaries(t / 2, laneWidth, false);
    } else {
        DrawBoundaries((t + 1) / 2, laneWidth, true);
    }
    m_deck.DeleteMarkedTracks(0);
    m_deck.ClearTrackEdgeA();
    m_deck.ClearTrackEdgeB();
    DrawCrossLines();
}

void TrackDrawer::DrawCentre()
{
    const double average = (m_section.LeftFactor + m_section.RightFactor) / 2;
    // The centre line's handle is as long as the average factor in lanes.
    DrawBoundary({ QStringLiteral("C"), { m_section.From, m_section.To }, average / m_section.Lanes, m_linked, 0,
                     false },
        m_section.Width);
}

// The boundaries of an odd lane count sit half a lane off the lane grid, and the middle lane
// (between R1 and L1) takes its link's cross lines from R1's link.
void TrackDrawer::DrawBoundaries(int32_t count, double laneWidth, bool odd)
{
    const double average = (m_section.LeftFactor + m_section.RightFactor) / 2;
    const double shift = odd ? 0.5 : 0;
    const double span = count - shift;
    const bool keepRight = !m_section.Flags.contains(u'R');
    const bool keepLeft = !m_section.Flags.contains(u'F');
    for (int32_t n = 1; n <= count; ++n) {
        const double place = (n - shift) / span;
        const double distance = double(RoundHalfEven(n * laneWidth - shift * laneWidth));
        const Boundary right { QStringLiteral("R%1").arg(n), Shifted(distance, true),
            average + (m_section.RightFactor - average) * place, m_linked && (keepRight || n < count), count - n + 1,
            odd };
        DrawBoundary(right, laneWidth);
        m_rightStart = right.Segment.First;
        const Boundary left { QStringLiteral("L%1").arg(n), Shifted(distance, false),
            average + (m_section.LeftFactor - average) * place, m_linked && (keepLeft || n < count),
            n + count - (odd ? 1 : 0), false };
        DrawBoundary(left, laneWidth);
        m_leftStart = left.Segment.First;
    }
}

void TrackDrawer::DrawBoundary(const Boundary& b, double laneWidth)
{
    const QPoint start = b.Segment.First;
    const QPoint end = b.Segment.Second;
    DrawLine(start, end);
    const double bx = end.x() - start.x();
    const double by = end.y() - start.y();
    const double length = std::hypot(bx, by);
    const QPointF direction = length > 0 ? QPointF(bx * laneWidth / length, by * laneWidth / length) : QPointF();
    if (b.Linked)
        Link(b, direction);
    m_deck.StoreTrackEnd(b.Name, end.x(), end.y(), RoundToInt32(direction.x()), RoundToInt32(direction.y()));
}

void TrackDrawer::Link(const Boundary& b, QPointF direction)
{
    const int32_t spaces = CyclicIntItem(m_section.LinkSpaces, b.Lane);
    // With half spaces, neighbouring lanes draw alternate cross lines.
    const int32_t parity = b.Lane % 2;
    const QPoint start = b.Segment.First;
    std::optional<TrackLinkShape> link;
    if (m_curved) {
        const QPoint handle(ClampToInt32(start.x() - RoundHalfEven(direction.x() * b.Factor)),
            ClampToInt32(start.y() - RoundHalfEven(direction.y() * b.Factor)));
        link = m_deck.LinkTrackCurve(b.Name, parity, m_half, b.Seeding, b.Factor, spaces, start, handle);
    } else {
        link = m_deck.LinkTrackLine(b.Name, parity, m_half, b.Seeding, spaces, start);
    }
    if (!link)
        return;
    const auto& p = link->Points;
    if (link->Curved) {
        DrawBezier(m_canvas, p[0].x(), p[0].y(), p[1].x(), p[1].y(), p[2].x(), p[2].y(), p[3].x(), p[3].y());
        m_drawn.insert(m_drawn.end(), p.begin(), p.end());
    } else {
        DrawLine(p[0], p[3]);
    }
    for (const QLine& rung : link->Rungs)
        DrawLine(rung.p1(), rung.p2());
}

void TrackDrawer::DrawLine(QPoint a, QPoint b)
{
    DrawPatternLine(m_canvas, a.x(), a.y(), b.x(), b.y(), m_section.Thickness, m_section.Pattern);
    m_drawn.push_back(a);
    m_drawn.push_back(b);
}

// The cross lines run from the right outer boundary to the left one, one part per lane; with
// half spaces the parts of neighbouring lanes alternate.
void TrackDrawer::DrawCrossLines()
{
    const TrackSection& s = m_section;
    const int64_t spaces = m_half ? 2 * int64_t(s.Spaces) : s.Spaces;
    if (spaces > TrackSubdivisionLimit)
        return;
    const int64_t first = s.Flags.contains(u'S') ? 0 : 1;
    const int64_t last = s.Flags.contains(u'E') ? spaces : spaces - 1;
    const double dx = double(s.To.x()) - s.From.x();
    const double dy = double(s.To.y()) - s.From.y();
    for (int64_t j = first; j <= last; ++j) {
        const QPoint step(
            ClampToInt32(RoundHalfEven(dx * j / spaces)), ClampToInt32(RoundHalfEven(dy * j / spaces)));
        const QPoint a = m_rightStart + step;
        const QPoint b = m_leftStart + step;
        const bool even = j % 2 == 0;
        DrawSegmentedLine(m_canvas, a.x(), a.y(), b.x(), b.y(), s.Thickness, s.Pattern, s.Lanes, !m_half || !even,
            !m_half || even);
        m_drawn.push_back(a);
        m_drawn.push_back(b);
    }
}

bool DrawTrackSection(TEngine& engine, QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force,
    int32_t line, bool rect)
{
    std::optional<HandlerCall> call = OpenHandler(deck, engine.Log(), params, card, force, line, true);
    if (!call)
        return false;
    const TrackSection section = ReadSection(*call, rect, rect ? QStringLiteral("TRACKRECT") : QStringLiteral("TRACK"));
    const QString color = call->Has(6) ? call->TextParam(6) : QString();
    const ShapePaint paint = BorderPaint(deck, color.isEmpty() ? QStringLiteral("#000000") : color);
    TCanvas canvas(bitmap);
    canvas.Pen = ShapePen(engine, deck, paint.PenColor, section.Thickness);

    TrackDrawer drawer(deck, canvas, section);
    drawer.Draw();
    ReportCutDashes(*call, canvas);
    // The gradient covers every line drawn, the lanes beside the centre line included.
    const EdgeRect drawn = drawer.Bounds();
    const int64_t t = section.Thickness;
    PaintFillGradients(*call, bitmap, paint.Fills, ClampToInt32(drawn.Left - t / 2), ClampToInt32(drawn.Top - t / 2),
        ClampToInt32(int64_t(drawn.Right) - drawn.Left + t), ClampToInt32(int64_t(drawn.Bottom) - drawn.Top + t));
    // The visual editor's preview frames the whole band; otherwise the section's two points.
    if (force)
        deck.SetLastDrawnRect(drawn.Left, drawn.Top, drawn.Right, drawn.Bottom);
    else
        deck.SetLastDrawnRect(section.From.x(), section.From.y(), section.To.x(), section.To.y());
    return true;
}

} // namespace

bool TEngine::DoTrack(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawTrackSection(*this, bitmap, deck, params, card, force, line, false);
}

bool TEngine::DoTrackRect(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawTrackSection(*this, bitmap, deck, params, card, force, line, true);
}
