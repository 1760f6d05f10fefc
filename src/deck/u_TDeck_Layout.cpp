// The deck's page layout counts (cards across and down a printed page) and the memory that joins
// consecutive TRACK sections: stored line ends, the last link on each side and the lane rungs.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_TrackLinks.h"

#include <algorithm>
#include <optional>

namespace {

// One direction of the page: the page extent along it and the settings that share it.
struct PageAxis {
    double Page;
    double MarginStart; // as stored: -1 is the standard margin
    double MarginEnd;
    double Gap;
    double Card;
    bool Centred; // PAGE flag H or V
};

constexpr double kTolerance = 0.000000001;

double StandardMargin(double margin)
{
    return margin == -1 ? 1.0 : margin;
}

// Cards between the margins; no value when no room is left between them.
std::optional<int32_t> CountBetween(const PageAxis& axis, double start, double end)
{
    const double room = axis.Page - (start + end);
    if (!(room > 0))
        return std::nullopt;
    // With a left margin the cards are laid out one by one; without, the page is divided.
    return CountFittingItems(start != 0, end != 0, axis.Card, axis.Gap, room);
}

int32_t CardsAlong(const PageAxis& axis)
{
    const double start = axis.Centred ? 0 : StandardMargin(axis.MarginStart);
    double end = axis.Centred ? 0 : StandardMargin(axis.MarginEnd);
    if (axis.Gap > 0)
        end = std::max(0.0, end - axis.Gap);
    const std::optional<int32_t> count = CountBetween(axis, start, end);
    if (!count)
        return 1;
    const double left = axis.Page - *count * (axis.Card + axis.Gap) + axis.Gap + kTolerance;
    if (!(axis.MarginStart + axis.MarginEnd > left))
        return *count;
    // The margins asked for do not fit beside the cards: both take the larger one.
    const double margin = std::max(axis.MarginStart, axis.MarginEnd);
    return CountBetween(axis, margin, margin).value_or(1);
}

using Curve = std::array<QPoint, 4>;

// The link of a straight TRACK section as an edge: no control points.
Curve StraightEdge(QPoint start, QPoint end)
{
    return { start, QPoint(), QPoint(), end };
}

bool IsEmptyEdge(const Curve& edge)
{
    return edge[0].isNull() && edge[1].isNull();
}

// Names beginning with "L" use the left edge (A), all others the right edge (B).
Curve& SideEdge(TDeck& deck, const QString& name)
{
    return name.startsWith(u'L') ? deck.TrackEdgeA : deck.TrackEdgeB;
}

QPoint RoundedPoint(double x, double y)
{
    return { RoundToInt32(x), RoundToInt32(y) };
}

QPoint PointOnLine(QPoint from, QPoint to, double f)
{
    return RoundedPoint(from.x() + (to.x() - from.x()) * f, from.y() + (to.y() - from.y()) * f);
}

QPoint PointOnCurve(const Curve& c, double f)
{
    const double g = 1 - f;
    const double a = g * g * g;
    const double b = 3 * f * g * g;
    const double d = 3 * f * f * g;
    const double e = f * f * f;
    return RoundedPoint(a * c[0].x() + b * c[1].x() + d * c[2].x() + e * c[3].x(),
        a * c[0].y() + b * c[1].y() + d * c[2].y() + e * c[3].y());
}

// Which rungs a link draws: all of them, or every other one of twice as many.
struct RungChoice {
    int64_t Subdivisions;
    bool Even;
    bool Odd;
};

RungChoice ChooseRungs(int32_t parity, bool alternate, int32_t spaces)
{
    if (alternate)
        return { 2 * int64_t(spaces), parity == 1, parity == 0 };
    return { spaces, true, true };
}

// The lane rungs between the new link and the side's edge, then the link becomes the edge.
// The centre line only seeds both edges. pointAt gives the point at a share of a link.
template <typename PointAt>
std::vector<QLine> LaneRungs(
    TDeck& deck, const QString& name, const Curve& link, const RungChoice& choice, PointAt pointAt)
{
    std::vector<QLine> rungs;
    if (name == u"C") {
        deck.TrackEdgeA = link;
        deck.TrackEdgeB = link;
        return rungs;
    }
    Curve& edge = SideEdge(deck, name);
    const int64_t k = choice.Subdivisions;
    if (!IsEmptyEdge(edge) && k > 0 && k <= TrackSubdivisionLimit) {
        for (int64_t i = 0; i <= k; ++i) {
            const bool even = i % 2 == 0;
            if ((even && choice.Even) || (!even && choice.Odd))
                rungs.emplace_back(pointAt(link, double(i) / k), pointAt(edge, double(i) / k));
        }
    }
    edge = link;
    return rungs;
}

QPoint PointOnStraightEdge(const Curve& c, double f)
{
    return PointOnLine(c[0], c[3], f);
}

// A section continues a handful of lane lines, so the line ends are searched in place.
TTrack* FindTrack(std::vector<TTrack>& tracks, const QString& name)
{
    const auto found
        = std::find_if(tracks.begin(), tracks.end(), [&](const TTrack& t) { return t.Name == name; });
    return found == tracks.end() ? nullptr : &*found;
}

} // namespace

// ---- Page layout --------------------------------------------------------------------------

int32_t TDeck::CardsPerRow() const
{
    return CardsAlong(
        { Portrait ? PageWidth : PageHeight, MarginLeft, MarginRight, GapX, CardWidth, PageCenterH });
}

int32_t TDeck::CardsPerColumn() const
{
    return CardsAlong(
        { Portrait ? PageHeight : PageWidth, MarginTop, MarginBottom, GapY, CardHeight, PageCenterV });
}

// ---- TRACK line ends and links ------------------------------------------------------------

void TDeck::StoreTrackEnd(const QString& name, int32_t x, int32_t y, int32_t dx, int32_t dy)
{
    if (TTrack* known = FindTrack(Tracks, name))
        *known = TTrack(name, x, y, dx, dy);
    else
        Tracks.emplace_back(name, x, y, dx, dy);
}

void TDeck::ClearTracks() { Tracks.clear(); }

void TDeck::MarkTracks(uint8_t mark)
{
    for (TTrack& track : Tracks)
        track.Marked = mark;
}

void TDeck::DeleteMarkedTracks(uint8_t mark)
{
    std::erase_if(Tracks, [mark](const TTrack& t) { return t.Marked == mark; });
}

std::optional<TrackLinkShape> TDeck::LinkTrackLine(
    const QString& name, int32_t parity, bool alternate, bool outer, int32_t spaces, QPoint start)
{
    const TTrack* stored = FindTrack(Tracks, name);
    if (!stored)
        return std::nullopt;
    TrackLinkShape shape;
    shape.Points = StraightEdge(start, QPoint(stored->X, stored->Y));
    shape.Rungs
        = LaneRungs(*this, name, shape.Points, ChooseRungs(parity, alternate, spaces), PointOnStraightEdge);
    if (outer && name == u"R1")
        TrackEdgeA = shape.Points;
    return shape;
}

std::optional<TrackLinkShape> TDeck::LinkTrackCurve(const QString& name, int32_t parity, bool alternate,
    bool outer, double factor, int32_t spaces, QPoint start, QPoint secondControl)
{
    const TTrack* stored = FindTrack(Tracks, name);
    if (!stored)
        return std::nullopt;
    const QPoint end(stored->X, stored->Y);
    const QPoint firstControl
        = RoundedPoint(end.x() + factor * stored->DirectionX, end.y() + factor * stored->DirectionY);
    TrackLinkShape shape;
    shape.Curved = true;
    shape.Points = { end, firstControl, secondControl, start };
    shape.Rungs = LaneRungs(*this, name, shape.Points, ChooseRungs(parity, alternate, spaces), PointOnCurve);
    if (outer && name == u"R1")
        TrackEdgeA = shape.Points;
    return shape;
}
