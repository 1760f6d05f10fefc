// Selecting frames by their geometry: the frames on a line, within a distance, in a box or a
// triangle, the neighbour on one side, and the path from frame to neighbouring frame.
//
// The queries read frames whose four texts are plain numbers, as the FRAME functions write them;
// a frame with another text sits with its centre at 0, 0. A query considers only the frames
// whose tag equals the first frame's tag exactly. Found frames are reported by the coordinate
// text of the first frame of their name, each text once.
//
// A grid of that many frames is searched once per step of a walk, so the store is read into a
// FrameNeighbourhood once per call: the centres, and per tag a uniform grid of cells over them.
// The neighbourhood stays valid only while the store is unchanged.
#pragma once

#include "frames/u_FrameDefinitions.h" // TObjIntTri

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TDeck;
class TFrame;
class TListFrame;

// The distance HexDistance gives two hexes that do not lie on one hex line when only straight
// lines count.
inline constexpr int64_t NotOnHexLine = 2147483647;

// Whole hex coordinates with Q + S + R = 0.
struct HexCube {
    int64_t Q = 0;
    int64_t S = 0;
    int64_t R = 0;
};

// The hex of a grid of hexes with side size (flat-topped for orientation 0, pointy-topped
// otherwise) that holds the point; the coordinate with the largest rounding error is the one
// derived from the other two. A size that is not above 0 gives hex 0, 0, 0.
HexCube HexCubeRound(QPointF point, int32_t orientation, double size);

// Whether point has reached target on both axes, seen in the direction of the step.
bool PointBeyond(QPointF point, QPointF target, double stepY, double stepX);

// One frame's numbers: 0 for a text that is not a number, and the centre 0, 0 when any is not.
struct FrameGeometry {
    QPointF Centre;
    double Width = 0;
    double Height = 0;
};
FrameGeometry ReadFrameGeometry(const TFrame& frame);

class FrameNeighbourhood {
public:
    explicit FrameNeighbourhood(const TListFrame& frames);
    ~FrameNeighbourhood();
    FrameNeighbourhood(const FrameNeighbourhood&) = delete;
    FrameNeighbourhood& operator=(const FrameNeighbourhood&) = delete;

    const TListFrame& Frames() const { return m_frames; }
    const FrameGeometry& Geometry(qsizetype index) const { return m_geometry[size_t(index)]; }

    double CenterDistance(qsizetype i, qsizetype j) const;
    double CenterDistanceManhattan(qsizetype i, qsizetype j) const;
    // The largest absolute difference of the hex coordinates of the two centres; NotOnHexLine
    // with straightOnly when all three differ.
    int64_t HexDistance(qsizetype i, qsizetype j, int32_t orientation, bool straightOnly, double size) const;
    // Whether the centre of i lies strictly between those of j and k on that axis.
    bool BetweenX(qsizetype i, qsizetype j, qsizetype k) const;
    bool BetweenY(qsizetype i, qsizetype j, qsizetype k) const;

    // Direction 1 above, 2 right, 3 below, 4 left: the first frame of the tag in store order
    // whose centre is nearer to i's than 1.3 times i's height (above, below) or width (left,
    // right) and lies strictly on that side; -1 when none or for another direction.
    qsizetype Neighbour(qsizetype index, int32_t direction, const QString& tag) const;
    // The frame of the tag whose centre is nearest to the point, nearer than 999999; the first
    // in store order of equally near ones; -1 when none.
    qsizetype Nearest(QPointF point, const QString& tag) const;
    // The frames of the tag whose centres lie in the rectangle (edges included) in store order.
    std::vector<qsizetype> InRect(const QRectF& area, const QString& tag) const;
    // Every frame of the tag in store order.
    const std::vector<qsizetype>& OfTag(const QString& tag) const;

private:
    struct TagGrid;
    const TagGrid& GridOf(const QString& tag) const;

    const TListFrame& m_frames;
    std::vector<FrameGeometry> m_geometry;
    mutable QHash<QString, std::shared_ptr<TagGrid>> m_grids;
};

// The coordinate text of the first frame of the name; empty when no frame has it.
QString FirstTextOfName(TDeck& deck, const QString& name);

// The frames met on the way from the first frame of nameA to that of nameB: A first, then the
// frame nearest to each point of steps along the line, then B (also when met already). At least
// one step and at most FrameGenerationLimit are taken.
QStringList FramesAlongLine(
    TDeck& deck, const FrameNeighbourhood& near, const QString& nameA, const QString& nameB);
// The frames not farther from A than B: with hex, ring or straight by hex distance (ring: only
// at B's distance; straight: only on hex lines through A; orientation 1 for pointy hexes),
// otherwise up to 1.1 times the distance of B's centre.
QStringList FramesWithinDistance(TDeck& deck, const FrameNeighbourhood& near, const QString& nameA,
    const QString& nameB, bool hex, bool ring, bool straight, int32_t orientation);
// The frames whose centres lie in the box from A's centre to B's, widened by a tenth of A's size.
QStringList FramesInBox(
    TDeck& deck, const FrameNeighbourhood& near, const QString& nameA, const QString& nameB);
// The frames whose centres lie strictly inside the triangle of the three centres.
QStringList FramesInTriangle(TDeck& deck, const FrameNeighbourhood& near, const QString& nameA,
    const QString& nameB, const QString& nameC);

struct FramePathRequest {
    QString Start;
    QString End;
    // A frame reference: frames of the names it selects are never deleted.
    QString Exclusions;
    bool AddStart = true;
    bool AddEnd = true;
    bool DeletePath = false;
    bool DeleteStart = false;
    bool DeleteEnd = false;
    // Steps chosen by the Manhattan distance to the end, plus the current frame's size on each
    // axis where the step leads away from the end; otherwise by the straight distance.
    bool Weighted = true;
};
// A greedy walk from neighbour to neighbour of the start's tag towards the end, never entering
// a frame twice: the texts of the frames met; empty when the walk gets stuck. Deletes the
// frames the request asks for once the end is reached.
QStringList FramePath(TDeck& deck, const FramePathRequest& request);

// Where a pattern repeats over a set of frames: the set's frames that fall, once the pattern is
// moved by whole periods, on a base frame whose centre lies in a keep frame. The period on each
// axis is the base's span plus the set's first step; the pattern moves across the set's span.
struct PatternLayout {
    // The text of a set frame with its column, row and running number of the repeat.
    std::vector<std::pair<QString, TObjIntTri>> Placements;
    int32_t Columns = 0;
    int32_t Rows = 0;
    int32_t Count = 0;
};
// set, base and keep are frame references. An empty set or base places nothing; a period of 0
// or less repeats once on that axis; at most FrameGenerationLimit repeats are made.
PatternLayout PatternPlacements(TDeck& deck, const QString& set, const QString& base, const QString& keep);
