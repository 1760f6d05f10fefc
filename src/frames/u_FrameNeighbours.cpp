/*
 * Answers geometric questions about the frames of one tag through their centres: neighbours in
 * four directions, the nearest to a point, those in a rectangle, box or triangle, those within a
 * distance or hex distance, those along a line, a greedy path, and repeats of a pattern.
 * FrameNeighbourhood reads every frame's centre and size once when built. Then, for each tag on
 * first use, it builds a uniform grid of that tag's centres and keeps it. Grid queries read only
 * the cells their search square touches and then test exactly. The public functions turn names
 * into store indices, query the neighbourhood, and turn the found indices back into coordinate
 * texts through FirstTextOfName. Most lists drop repeated texts through DistinctTexts. FramePath
 * deletes frames only after its walk reaches the end or is skipped.
 */
#include "u_FrameNeighbours.h"

#include "core/u_Function_Convert.h" // TryStrToFloat
#include "core/u_Function_Geometry.h" // FloatPointDistance, OrientationSign, PointInRectText, PointInTriangle
#include "core/u_Function_Numbers.h" // ParseFloatRect
#include "core/u_Function_Search.h" // UpperAscii
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "frames/u_FrameFunctions.h" // FrameGenerationLimit

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double Sqrt3 = 1.7320508075688772935;
// No frame farther than this from a point is its nearest.
constexpr double NoDistance = 999999;

// A list of coordinate texts in which each text stands once.
class DistinctTexts {
public:
    void Add(const QString& text)
    {
        // Add never adds an empty text or one already seen.
        if (!text.isEmpty() && !m_seen.contains(text))
            AddAgain(text);
    }
    // Adds without checking, so a text already present can stand in the list twice while the set
    // is unchanged.
    void AddAgain(const QString& text)
    {
        m_seen.insert(text);
        m_list.append(text);
    }
    bool Contains(const QString& text) const { return m_seen.contains(text); }
    const QStringList& List() const { return m_list; }

private:
    QStringList m_list;
    QSet<QString> m_seen;
};

// A name that ResolveFrameRef would read as a pattern, a sequence, a rectangle or a percentage.
bool NeedsFullResolution(const QString& name)
{
    static const QString special = QStringLiteral("*?[|%,!~\"{< ");
    for (const QChar ch : name)
        if (special.contains(ch))
            return true;
    return false;
}

int64_t RoundToWhole(double value)
{
    // std::nearbyint follows the current rounding mode, which by default sends halves to even: 2.5
    // gives 2.
    return int64_t(std::nearbyint(value));
}

} // namespace

HexCube HexCubeRound(QPointF point, int32_t orientation, double size)
{
    // A size that is not positive and finite gives a default HexCube.
    if (!(size > 0) || !std::isfinite(size))
        return {};
    const double t = size * 3;
    // Example with orientation 0 and size 1: point 3,0 gives q = 6/3 = 2, r = (0 - 3)/3 = -1 and s
    // = -1.
    const double q = orientation == 0 ? 2 * point.x() / t : (Sqrt3 * point.x() - point.y()) / t;
    const double r = orientation == 0 ? (Sqrt3 * point.y() - point.x()) / t : 2 * point.y() / t;
    const double s = -q - r;
    // Values beyond 1e15 also give a default HexCube, which keeps the conversion to int64 well
    // within range.
    if (!std::isfinite(q) || !std::isfinite(r) || std::abs(q) > 1e15 || std::abs(r) > 1e15)
        return {};
    HexCube cube { RoundToWhole(q), RoundToWhole(s), RoundToWhole(r) };
    const double dq = std::abs(double(cube.Q) - q);
    const double ds = std::abs(double(cube.S) - s);
    const double dr = std::abs(double(cube.R) - r);
    // Rounding each coordinate on its own can break Q + S + R = 0, so the one that moved most is
    // rebuilt from the other two. Example: q 0.4, s 0.3, r -0.7 round to 0, 0, -1; q moved most,
    // so Q = -S - R = 1.
    if (dq > ds && dq > dr)
        cube.Q = -cube.S - cube.R;
    else if (ds > dr)
        cube.S = -cube.Q - cube.R;
    else
        cube.R = -cube.Q - cube.S;
    return cube;
}

bool PointBeyond(QPointF point, QPointF target, double stepY, double stepX)
{
    // The arguments come Y before X. On an axis with a step of zero or more, the point counts as
    // past once its coordinate reaches the target's.
    const bool xDone = stepX >= 0 ? point.x() >= target.x() : point.x() <= target.x();
    const bool yDone = stepY >= 0 ? point.y() >= target.y() : point.y() <= target.y();
    return xDone && yDone;
}

FrameGeometry ReadFrameGeometry(const TFrame& frame)
{
    const std::optional<double> x = TryStrToFloat(frame.PosX);
    const std::optional<double> y = TryStrToFloat(frame.PosY);
    const std::optional<double> w = TryStrToFloat(frame.Width);
    const std::optional<double> h = TryStrToFloat(frame.Height);
    // Width and height keep whatever parsed. The centre stays 0,0 unless all four numbers parse
    // and the centre is finite.
    FrameGeometry geometry { QPointF(0, 0), w.value_or(0), h.value_or(0) };
    if (x && y && w && h) {
        const QPointF centre(*x + *w / 2, *y + *h / 2);
        if (std::isfinite(centre.x()) && std::isfinite(centre.y()))
            geometry.Centre = centre;
    }
    return geometry;
}

// ---- The uniform grid of one tag's centres ---------------------------------------------------

// Cells of about the area each centre has to itself, so that a query near a point reads a few
// cells; the cell count stays within three times the frame count.
struct FrameNeighbourhood::TagGrid {
    std::vector<qsizetype> Members;
    double MinX = 0;
    double MinY = 0;
    double Cell = 1;
    int64_t Columns = 1;
    int64_t Rows = 1;
    // Members by cell, row by row; each cell's members in store order.
    std::vector<int64_t> CellStart;
    std::vector<qsizetype> CellMembers;

    // Clamps to the grid: below the origin or NaN gives 0, and beyond the last cell gives count -
    // 1.
    int64_t CellOf(double value, double origin, int64_t count) const
    {
        const double at = std::floor((value - origin) / Cell);
        if (!(at > 0))
            return 0;
        return at >= double(count - 1) ? count - 1 : int64_t(at);
    }

    void Build(const std::vector<FrameGeometry>& geometry)
    {
        // A tag with no frames still gets one empty cell, so CellStart keeps its two bounds.
        if (Members.empty()) {
            CellStart.assign(2, 0);
            return;
        }
        double maxX = geometry[size_t(Members.front())].Centre.x();
        double maxY = geometry[size_t(Members.front())].Centre.y();
        MinX = maxX;
        MinY = maxY;
        for (const qsizetype m : Members) {
            const QPointF c = geometry[size_t(m)].Centre;
            MinX = std::min(MinX, c.x());
            MinY = std::min(MinY, c.y());
            maxX = std::max(maxX, c.x());
            maxY = std::max(maxY, c.y());
        }
        const double n = double(Members.size());
        const double width = maxX - MinX;
        const double height = maxY - MinY;
        Cell = std::max(std::sqrt(width * height / n), std::max(width, height) / n);
        if (!(Cell > 0) || !std::isfinite(Cell) || !std::isfinite(width) || !std::isfinite(height)) {
            // All centres in one point, or spread beyond doubles: one cell holds them all.
            Cell = std::isfinite(width) && std::isfinite(height) ? 1 : HUGE_VAL;
            Columns = Rows = 1;
        } else {
            Columns = int64_t(width / Cell) + 1;
            Rows = int64_t(height / Cell) + 1;
        }
        std::vector<int64_t> cellOfMember(Members.size());
        // Counting sort: each member counts in the slot after its cell. The running sum then makes
        // CellStart[c] the first slot of cell c and CellStart[c + 1] its end.
        CellStart.assign(size_t(Columns * Rows + 1), 0);
        for (size_t i = 0; i < Members.size(); ++i) {
            const QPointF c = geometry[size_t(Members[i])].Centre;
            cellOfMember[i] = CellOf(c.y(), MinY, Rows) * Columns + CellOf(c.x(), MinX, Columns);
            ++CellStart[size_t(cellOfMember[i] + 1)];
        }
        for (size_t cell = 1; cell < CellStart.size(); ++cell)
            CellStart[cell] += CellStart[cell - 1];
        CellMembers.resize(Members.size());
        // fill tracks the next free slot of each cell. Placing members in Members order, which
        // GridOf fills by rising index, keeps each cell in store order.
        std::vector<int64_t> fill(CellStart.begin(), CellStart.end() - 1);
        for (size_t i = 0; i < Members.size(); ++i)
            CellMembers[size_t(fill[size_t(cellOfMember[i])]++)] = Members[i];
    }

    // Every member in the cells that the rectangle touches (a superset of those inside it).
    template <typename Visit> void ForEachNear(const QRectF& area, Visit visit) const
    {
        if (Members.empty())
            return;
        // The corners' cells are clamped, so a rectangle partly or wholly outside the grid reads
        // the border cells nearest it.
        const int64_t c0 = CellOf(area.left(), MinX, Columns);
        const int64_t c1 = CellOf(area.right(), MinX, Columns);
        const int64_t r0 = CellOf(area.top(), MinY, Rows);
        const int64_t r1 = CellOf(area.bottom(), MinY, Rows);
        for (int64_t r = r0; r <= r1; ++r) {
            for (int64_t c = c0; c <= c1; ++c) {
                const size_t cell = size_t(r * Columns + c);
                for (int64_t k = CellStart[cell]; k < CellStart[cell + 1]; ++k)
                    visit(CellMembers[size_t(k)]);
            }
        }
    }
};

FrameNeighbourhood::FrameNeighbourhood(const TListFrame& frames)
    : m_frames(frames)
{
    // Geometry is read once here and indexed like the store.
    m_geometry.reserve(size_t(frames.Count()));
    for (qsizetype i = 0; i < frames.Count(); ++i)
        m_geometry.push_back(ReadFrameGeometry(*frames.GetFrame(i)));
}

FrameNeighbourhood::~FrameNeighbourhood() = default;

const FrameNeighbourhood::TagGrid& FrameNeighbourhood::GridOf(const QString& tag) const
{
    // Grids are held through shared_ptr, so the reference returned keeps pointing at the same
    // TagGrid when later inserts rehash m_grids.
    if (const auto found = m_grids.constFind(tag); found != m_grids.constEnd())
        return **found;
    auto grid = std::make_shared<TagGrid>();
    for (qsizetype i = 0; i < m_frames.Count(); ++i)
        if (m_frames.GetFrame(i)->Tag == tag)
            grid->Members.push_back(i);
    grid->Build(m_geometry);
    m_grids.insert(tag, grid);
    return *grid;
}

const std::vector<qsizetype>& FrameNeighbourhood::OfTag(const QString& tag) const
{
    return GridOf(tag).Members;
}

double FrameNeighbourhood::CenterDistance(qsizetype i, qsizetype j) const
{
    return FloatPointDistance(Geometry(i).Centre, Geometry(j).Centre, true);
}

double FrameNeighbourhood::CenterDistanceManhattan(qsizetype i, qsizetype j) const
{
    return FloatPointDistance(Geometry(i).Centre, Geometry(j).Centre, false);
}

int64_t FrameNeighbourhood::HexDistance(
    qsizetype i, qsizetype j, int32_t orientation, bool straightOnly, double size) const
{
    const HexCube a = HexCubeRound(Geometry(i).Centre, orientation, size);
    const HexCube b = HexCubeRound(Geometry(j).Centre, orientation, size);
    const int64_t dq = std::abs(a.Q - b.Q);
    const int64_t ds = std::abs(a.S - b.S);
    const int64_t dr = std::abs(a.R - b.R);
    // Example: cubes 2,-1,-1 and 0,0,0 differ by 2, 1 and 1, so the distance is 2. All three
    // differences are non-zero, so with straightOnly the pair is not on one hex line.
    if (straightOnly && dq != 0 && ds != 0 && dr != 0)
        return NotOnHexLine;
    return std::max({ dq, ds, dr });
}

namespace {

int32_t Sign(double value)
{
    return (value > 0) - (value < 0);
}

// True when i lies strictly between j and k, in either order. For 5, 3, 8, Sign(2) × Sign(-3) =
// -1; an equal value gives 0.
bool StrictlyBetween(double i, double j, double k)
{
    return Sign(i - j) * Sign(i - k) == -1;
}

} // namespace

bool FrameNeighbourhood::BetweenX(qsizetype i, qsizetype j, qsizetype k) const
{
    return StrictlyBetween(Geometry(i).Centre.x(), Geometry(j).Centre.x(), Geometry(k).Centre.x());
}

bool FrameNeighbourhood::BetweenY(qsizetype i, qsizetype j, qsizetype k) const
{
    return StrictlyBetween(Geometry(i).Centre.y(), Geometry(j).Centre.y(), Geometry(k).Centre.y());
}

qsizetype FrameNeighbourhood::Neighbour(qsizetype index, int32_t direction, const QString& tag) const
{
    // Directions run 1 toward smaller Y, 2 larger X, 3 larger Y and 4 smaller X.
    if (direction < 1 || direction > 4 || index < 0 || index >= m_frames.Count())
        return -1;
    const FrameGeometry& from = Geometry(index);
    // Directions 1 and 3 use 1.3 times the height and 2 and 4 use the width, so a height of 10
    // reaches 13. A frame of zero or unreadable size finds nothing.
    const double limit = 1.3 * (direction % 2 == 1 ? from.Height : from.Width);
    if (!(limit > 0))
        return -1;
    const QPointF c = from.Centre;
    qsizetype best = -1;
    GridOf(tag).ForEachNear(QRectF(c.x() - limit, c.y() - limit, 2 * limit, 2 * limit), [&](qsizetype j) {
        // Only a smaller index can replace the current best. The result is therefore the
        // lowest-index member on that side within reach, not the closest, whatever order the cells
        // give.
        if (best >= 0 && j > best)
            return;
        const QPointF d = Geometry(j).Centre;
        const bool onSide = (direction == 1 && d.y() < c.y()) || (direction == 2 && d.x() > c.x())
            || (direction == 3 && d.y() > c.y()) || (direction == 4 && d.x() < c.x());
        if (onSide && CenterDistance(index, j) < limit)
            best = j;
    });
    return best;
}

qsizetype FrameNeighbourhood::Nearest(QPointF point, const QString& tag) const
{
    const TagGrid& grid = GridOf(tag);
    qsizetype best = -1;
    // Members farther than NoDistance are never taken, so Nearest can return -1.
    double bestDistance = NoDistance;
    const auto consider = [&](qsizetype j) {
        const double distance = FloatPointDistance(Geometry(j).Centre, point, true);
        if (distance < bestDistance || (distance == bestDistance && best >= 0 && j < best)) {
            bestDistance = distance;
            best = j;
        }
    };
    // Squares of growing reach around the point until the nearest found so far lies within the
    // reach, or the reach holds the whole grid.
    const double extent = grid.Cell * double(std::max(grid.Columns, grid.Rows));
    for (double reach = grid.Cell;; reach *= 2) {
        // Each wider square is scanned again from scratch.
        best = -1;
        bestDistance = NoDistance;
        grid.ForEachNear(QRectF(point.x() - reach, point.y() - reach, 2 * reach, 2 * reach), consider);
        const bool coversAll = !std::isfinite(reach)
            || (point.x() - reach <= grid.MinX && point.y() - reach <= grid.MinY
                && point.x() + reach >= grid.MinX + extent && point.y() + reach >= grid.MinY + extent);
        // Stopping once the best lies within reach is sound, because any closer member would lie
        // inside the square just scanned. Example: with cell 10, a best 15 away is not enough at
        // reach 10, so reach 20 scans again and returns.
        if ((best >= 0 && bestDistance <= reach) || coversAll)
            return best;
    }
}

std::vector<qsizetype> FrameNeighbourhood::InRect(const QRectF& area, const QString& tag) const
{
    std::vector<qsizetype> found;
    GridOf(tag).ForEachNear(area, [&](qsizetype j) {
        const QPointF c = Geometry(j).Centre;
        // Edges count as inside, and the result is sorted by store index.
        if (c.x() >= area.left() && c.x() <= area.right() && c.y() >= area.top() && c.y() <= area.bottom())
            found.push_back(j);
    });
    std::sort(found.begin(), found.end());
    return found;
}

QString FirstTextOfName(TDeck& deck, const QString& name)
{
    // Special names go through FrameRefList and give its first text; plain names are looked up
    // directly in the store.
    if (NeedsFullResolution(name))
        return deck.FrameRefList(name).value(0);
    const TFrame* frame = deck.Frames->GetFrame(deck.Frames->IndexOfName(name));
    return frame ? frame->CoordText() : QString();
}

namespace {

// The texts of the found frames, in the order given.
QStringList TextsOf(TDeck& deck, const FrameNeighbourhood& near, const std::vector<qsizetype>& found)
{
    DistinctTexts texts;
    for (const qsizetype j : found)
        texts.Add(FirstTextOfName(deck, near.Frames().GetFrame(j)->Name()));
    return texts.List();
}

// A centred square around the point that holds every point up to radius from it.
QRectF Around(QPointF centre, double radius)
{
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

} // namespace

QStringList FramesAlongLine(
    TDeck& deck, const FrameNeighbourhood& near, const QString& nameA, const QString& nameB)
{
    const qsizetype a = deck.Frames->IndexOfName(nameA);
    const qsizetype b = deck.Frames->IndexOfName(nameB);
    if (a < 0 || b < 0)
        return {};
    const FrameGeometry& first = near.Geometry(a);
    const QPointF target = near.Geometry(b).Centre;
    const QString tag = deck.Frames->GetFrame(a)->Tag;
    // Frames close together would give no step at all, and a frame without size endless ones.
    const double steps = std::floor(near.CenterDistance(a, b) * 1.6 / std::min(first.Height, first.Width));
    // Example: centres 10 apart with A of 5 by 5 give floor(10 × 1.6 / 5) = 3 steps, each a third
    // of the way.
    const int64_t count
        = std::isfinite(steps) ? int64_t(std::clamp(steps, 1.0, double(FrameGenerationLimit))) : 1;
    const QPointF step = (target - first.Centre) / double(count);
    DistinctTexts texts;
    texts.Add(FirstTextOfName(deck, nameA));
    QPointF point = first.Centre;
    // Up to count + 1 samples run from A's centre, stopping once a sample has passed B's centre on
    // both axes. Each sample adds the nearest frame of A's tag.
    for (int64_t i = 0; i <= count && !PointBeyond(point, target, step.y(), step.x()); ++i) {
        const qsizetype nearest = near.Nearest(point, tag);
        if (nearest >= 0)
            texts.Add(FirstTextOfName(deck, deck.Frames->GetFrame(nearest)->Name()));
        point += step;
    }
    // B's text closes the list even when a sample already added it, so it can then stand twice.
    texts.AddAgain(FirstTextOfName(deck, nameB));
    return texts.List();
}

QStringList FramesWithinDistance(TDeck& deck, const FrameNeighbourhood& near, const QString& nameA,
    const QString& nameB, bool hex, bool ring, bool straight, int32_t orientation)
{
    const qsizetype a = deck.Frames->IndexOfName(nameA);
    const qsizetype b = deck.Frames->IndexOfName(nameB);
    if (a < 0 || b < 0)
        return {};
    const QString tag = deck.Frames->GetFrame(a)->Tag;
    const FrameGeometry& from = near.Geometry(a);
    // size is half of A's larger side and serves as the hex size for every frame tested.
    const double size = std::max(from.Width, from.Height) / 2;
    const bool byHex = hex || ring || straight;
    double limit = 0;
    double reach = 0;
    if (byHex) {
        limit = double(near.HexDistance(a, b, orientation, false, size));
        // Hex centres at that distance lie within limit * √3 * size; each centre lies within
        // size of its hex's centre.
        reach = (limit * Sqrt3 + 2) * size * 1.01;
    } else {
        // The limit is 1.1 times the distance from A to B, so frames a little beyond B are
        // included.
        limit = 1.1 * near.CenterDistance(a, b);
        reach = limit;
    }
    std::vector<qsizetype> found;
    const auto& members = near.OfTag(tag);
    const std::vector<qsizetype> candidates
        = std::isfinite(reach) ? near.InRect(Around(from.Centre, reach * 1.000001 + 1e-9), tag) : members;
    for (const qsizetype j : candidates) {
        const double distance
            = byHex ? double(near.HexDistance(a, j, orientation, straight, size)) : near.CenterDistance(a, j);
        // A itself passes at distance 0 unless ring is set, since ring keeps only frames at
        // exactly the limit.
        if (distance <= limit && (!ring || distance >= limit))
            found.push_back(j);
    }
    return TextsOf(deck, near, found);
}

QStringList FramesInBox(
    TDeck& deck, const FrameNeighbourhood& near, const QString& nameA, const QString& nameB)
{
    const qsizetype a = deck.Frames->IndexOfName(nameA);
    const qsizetype b = deck.Frames->IndexOfName(nameB);
    if (a < 0 || b < 0)
        return {};
    const FrameGeometry& from = near.Geometry(a);
    const QPointF to = near.Geometry(b).Centre;
    // Both margins are a tenth of A's size. Example: A centred at 5,5 and 10 by 10, with B centred
    // at 25,15, gives 4,4 to 26,16.
    const double left = from.Centre.x() - 0.1 * from.Width;
    const double top = from.Centre.y() - 0.1 * from.Height;
    const double right = to.x() + 0.1 * from.Width;
    const double bottom = to.y() + 0.1 * from.Height;
    // B must lie right of and below A, counting the margins; otherwise nothing is returned.
    if (!(left <= right && top <= bottom))
        return {};
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    return TextsOf(deck, near, near.InRect(box, deck.Frames->GetFrame(a)->Tag));
}

QStringList FramesInTriangle(TDeck& deck, const FrameNeighbourhood& near, const QString& nameA,
    const QString& nameB, const QString& nameC)
{
    const qsizetype ia = deck.Frames->IndexOfName(nameA);
    const qsizetype ib = deck.Frames->IndexOfName(nameB);
    const qsizetype ic = deck.Frames->IndexOfName(nameC);
    if (ia < 0 || ib < 0 || ic < 0)
        return {};
    const QPointF a = near.Geometry(ia).Centre;
    const QPointF b = near.Geometry(ib).Centre;
    const QPointF c = near.Geometry(ic).Centre;
    const QString tag = deck.Frames->GetFrame(ia)->Tag;
    // A flat triangle holds every point of its line, also beyond its corners.
    const bool flat = OrientationSign(a, b, c) == 0;
    const QRectF bounds(QPointF(std::min({ a.x(), b.x(), c.x() }), std::min({ a.y(), b.y(), c.y() })),
        QPointF(std::max({ a.x(), b.x(), c.x() }), std::max({ a.y(), b.y(), c.y() })));
    std::vector<qsizetype> found;
    // Only centres within the corners' bounding rectangle can be inside, so the grid narrows the
    // candidates before the exact test.
    for (const qsizetype j : flat ? near.OfTag(tag) : near.InRect(bounds, tag))
        if (PointInTriangle(near.Geometry(j).Centre, a, b, c))
            found.push_back(j);
    return TextsOf(deck, near, found);
}

// ---- FramePath -------------------------------------------------------------------------------

namespace {

// The coordinate texts of every frame of the names the exclusions select.
QSet<QString> ProtectedTexts(TDeck& deck, const QString& exclusions)
{
    QSet<QString> texts;
    if (exclusions.isEmpty())
        return texts;
    QSet<QString> names;
    // MatchFrames gives store indices as text. Names are gathered once each, then every frame text
    // of each name is protected.
    for (const QString& index : deck.Frames->MatchFrames(exclusions, deck.Counters, &deck.Labels))
        names.insert(deck.Frames->GetFrame(index.toLongLong())->Name());
    for (const QString& name : names)
        for (const QString& text : deck.FrameRefList(name))
            texts.insert(text);
    return texts;
}

void DeleteUnlessProtected(TDeck& deck, const QString& name, const QSet<QString>& kept)
{
    const QStringList texts = deck.FrameRefList(name);
    // A name is deleted when any of its texts is unprotected, so it survives only if all are
    // protected. A name with no texts is left alone.
    if (std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return !kept.contains(text); }))
        deck.DeleteFrames(name);
}

struct PathWalk {
    QStringList Texts;
    // Names of the frames walked through, gathered only with DeletePath; the end frame is not
    // among them.
    QStringList Passed;
    bool Found = false;
};

double StepCost(
    const FrameNeighbourhood& near, qsizetype current, qsizetype end, qsizetype next, bool weighted)
{
    // NoDistance never beats the starting best, so a missing neighbour is never chosen.
    if (next < 0)
        return NoDistance;
    if (!weighted)
        return near.CenterDistance(end, next);
    const FrameGeometry& here = near.Geometry(current);
    // Manhattan distance from the next frame to the end, plus the current frame's width when
    // current lies strictly between end and next on X, and its height likewise on Y. This adds
    // cost to steps that move away from the end.
    return near.CenterDistanceManhattan(end, next) + (near.BetweenX(current, end, next) ? here.Width : 0)
        + (near.BetweenY(current, end, next) ? here.Height : 0);
}

PathWalk WalkPath(TDeck& deck, const FramePathRequest& request, qsizetype start, qsizetype end)
{
    // Built from the store as it stands at the call, once per walk.
    const FrameNeighbourhood near(*deck.Frames);
    const QString startName = UpperAscii(request.Start);
    const QString tag = deck.Frames->GetFrame(start)->Tag;
    PathWalk walk;
    DistinctTexts texts;
    if (request.AddStart)
        texts.AddAgain(FirstTextOfName(deck, request.Start));
    // Every step adds a text not met before, so the walk ends within the store's size.
    qsizetype current = start;
    for (qsizetype steps = 0; steps <= deck.Frames->Count(); ++steps) {
        qsizetype chosen = -1;
        QString chosenText;
        double best = NoDistance;
        // Greedy: each step takes the cheapest of the four neighbours, the lower direction winning
        // ties. It skips the start frame's name and any text already used.
        for (int32_t direction = 1; direction <= 4; ++direction) {
            const qsizetype next = near.Neighbour(current, direction, tag);
            const double cost = StepCost(near, current, end, next, request.Weighted);
            // The cost test comes first, so a missing neighbour fails it before GetFrame is asked
            // for index -1.
            if (!(cost < best) || deck.Frames->GetFrame(next)->Name() == startName)
                continue;
            const QString text = FirstTextOfName(deck, deck.Frames->GetFrame(next)->Name());
            if (text.isEmpty() || texts.Contains(text))
                continue;
            chosen = next;
            chosenText = text;
            best = cost;
        }
        // A dead end gives an empty walk with Found false, so FramePath deletes nothing.
        if (chosen < 0)
            return {};
        // The end frame's own text enters only through AddEnd.
        if (chosen == end) {
            if (request.AddEnd)
                texts.AddAgain(FirstTextOfName(deck, request.End));
            walk.Texts = texts.List();
            walk.Found = true;
            return walk;
        }
        texts.AddAgain(chosenText);
        if (request.DeletePath)
            walk.Passed.append(deck.Frames->GetFrame(chosen)->Name());
        current = chosen;
    }
    return {};
}

} // namespace

QStringList FramePath(TDeck& deck, const FramePathRequest& request)
{
    const qsizetype start = deck.Frames->IndexOfName(request.Start);
    const qsizetype end = deck.Frames->IndexOfName(request.End);
    PathWalk walk;
    // An unknown start or end skips the walk but counts as found, so the requested deletions still
    // run and the result is empty.
    if (start >= 0 && end >= 0)
        walk = WalkPath(deck, request, start, end);
    else
        walk.Found = true;
    if (!walk.Found)
        return {};
    // Exclusions are read before any deletion, so protection reflects the store as it was.
    const QSet<QString> kept = ProtectedTexts(deck, request.Exclusions);
    // Start and end are checked by their first text only, while each path frame has every text
    // checked.
    const auto deleteEnd = [&](const QString& name) {
        const QString text = FirstTextOfName(deck, name);
        if (!text.isEmpty() && !kept.contains(text))
            deck.DeleteFrames(name);
    };
    if (request.DeleteStart)
        deleteEnd(request.Start);
    for (const QString& name : walk.Passed)
        DeleteUnlessProtected(deck, name, kept);
    if (request.DeleteEnd)
        deleteEnd(request.End);
    return walk.Texts;
}

// ---- PatternPlacements -----------------------------------------------------------------------

namespace {

std::vector<QPointF> CentresOf(const QStringList& texts)
{
    std::vector<QPointF> centres;
    centres.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        const TRectD r = ParseFloatRect(text);
        centres.emplace_back(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    return centres;
}

// The first non-zero distance from the first centre on the axis, and the largest.
std::pair<double, double> StepAndSpan(const std::vector<QPointF>& centres, bool vertical)
{
    // The step is the first non-zero distance on the axis from the first centre, and the span is
    // the largest. A single centre gives 0 and 0.
    double step = 0;
    double span = 0;
    for (size_t i = 1; i < centres.size(); ++i) {
        const QPointF d = centres[i] - centres[0];
        const double distance = std::abs(vertical ? d.y() : d.x());
        if (step == 0)
            step = distance;
        span = std::max(span, distance);
    }
    return { step, span };
}

} // namespace

PatternLayout PatternPlacements(TDeck& deck, const QString& set, const QString& base, const QString& keep)
{
    PatternLayout layout;
    const QStringList sets = deck.FrameRefList(set);
    const QStringList bases = deck.FrameRefList(base);
    const QStringList keeps = deck.FrameRefList(keep);
    if (sets.isEmpty() || bases.isEmpty())
        return layout;
    const std::vector<QPointF> setCentres = CentresOf(sets);
    const std::vector<QPointF> baseCentres = CentresOf(bases);
    // Whether each base frame's centre lies in a keep frame does not change from repeat to repeat.
    std::vector<bool> kept(baseCentres.size());
    for (size_t b = 0; b < baseCentres.size(); ++b)
        kept[b] = std::any_of(
            keeps.begin(), keeps.end(), [&](const QString& k) { return PointInRectText(baseCentres[b], k); });
    const auto [stepX, spanX] = StepAndSpan(setCentres, false);
    const auto [stepY, spanY] = StepAndSpan(setCentres, true);
    // One repeat moves by the span of the base centres plus the set's step. Example: base centres
    // at X 0, 10 and 20 with a set step of 5 give a period of 25.
    const double periodX = StepAndSpan(baseCentres, false).second + stepX;
    const double periodY = StepAndSpan(baseCentres, true).second + stepY;

    int32_t i = 1;
    int32_t j = 1;
    double dx = 0;
    double dy = 0;
    // At most FrameGenerationLimit repeats are tried, and Count records the last repeat that
    // placed anything.
    for (int32_t k = 1; k <= FrameGenerationLimit; ++k) {
        for (size_t s = 0; s < setCentres.size(); ++s) {
            // The set is shifted back by the offset, and every set frame whose shifted centre lies
            // in a kept base frame is placed, once per such base. Each placement is labelled
            // column i, row j, repeat k.
            const QPointF c = setCentres[s] - QPointF(dx, dy);
            for (size_t b = 0; b < baseCentres.size(); ++b) {
                if (kept[b] && PointInRectText(c, bases[qsizetype(b)])) {
                    layout.Placements.emplace_back(sets[qsizetype(s)], TObjIntTri(i, j, k));
                    layout.Count = std::max(layout.Count, k);
                }
            }
        }
        dx += periodX;
        ++i;
        // A period that does not advance repeats once on its axis.
        if (dx > spanX || !(periodX > 0)) {
            layout.Columns = std::max(layout.Columns, i - 1);
            dx = 0;
            i = 1;
            dy += periodY;
            ++j;
            if (dy > spanY || !(periodY > 0)) {
                layout.Rows = std::max(layout.Rows, j - 1);
                break;
            }
        }
    }
    return layout;
}
