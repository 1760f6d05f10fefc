// Frames selected by geometry: neighbours, hex distances, lines, distances, boxes, triangles, and
// the grid index checked against a plain scan of the store.
#include "frames/u_FrameNeighbours.h"

#include "core/u_Function_Geometry.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

namespace {

class FrameNeighbours : public ::testing::Test {
protected:
    // The numbers are written as text for AddFrame. Each frame is a unit square tagged G unless
    // the caller says otherwise.
    void Add(const QString& name, double x, double y, double w = 1, double h = 1, const QString& tag = "G")
    {
        deck.AddFrame(
            name, QString::number(x), QString::number(y), QString::number(w), QString::number(h), true, tag);
    }

    TDeck deck;
};

TEST_F(FrameNeighbours, NeighbourBelowWithinOnePointThreeHeights)
{
    Add("A", 0, 0);
    Add("B", 0, 1);
    Add("C", 5, 0);
    Add("D", 5, 1.3);
    Add("E", 1, 0, 1, 1, "other");
    // The neighbourhood is built after all frames are added. Its indices are positions in the
    // store, so 0 is A and 4 is E.
    const FrameNeighbourhood near(*deck.Frames);
    // The directions are 1 up (smaller y), 2 right, 3 down and 4 left, as the plain scan in the
    // index test spells out. B lies 1 below A, within 1.3 × its height of 1.
    EXPECT_EQ(near.Neighbour(0, 3, "G"), 1);
    EXPECT_EQ(near.Neighbour(1, 1, "G"), 0);
    // D lies exactly 1.3 below C. The limit is a strict less-than, so it is not found.
    EXPECT_EQ(near.Neighbour(2, 3, "G"), -1);
    // Right of A lies only a frame of another tag.
    EXPECT_EQ(near.Neighbour(0, 2, "G"), -1);
    EXPECT_EQ(near.Neighbour(0, 2, "other"), 4);
    // A direction outside 1..4 finds nothing.
    EXPECT_EQ(near.Neighbour(0, 5, "G"), -1);
}

TEST_F(FrameNeighbours, HexDistanceOffTheHexLines)
{
    // Pointy hexes of side 1: the hex one step down-right and one step down-left of that.
    Add("A", -1, -1, 2, 2);
    Add("B", 1.598076211353316, 0.5, 2, 2);
    Add("C", -1 + 1.7320508075688772, -1, 2, 2);
    const FrameNeighbourhood near(*deck.Frames);
    // B is two hex steps from A. With the fourth argument true it gives NotOnHexLine, since B lies
    // off the straight hex lines through A, while C, √3 to the right of A's centre, gives 1.
    EXPECT_EQ(near.HexDistance(0, 1, 1, false, 1), 2);
    EXPECT_EQ(near.HexDistance(0, 1, 1, true, 1), NotOnHexLine);
    EXPECT_EQ(near.HexDistance(0, 2, 1, true, 1), 1);
    EXPECT_EQ(near.HexDistance(0, 0, 1, true, 1), 0);
}

TEST_F(FrameNeighbours, HexCubeRoundKeepsTheSumZero)
{
    for (const QPointF p : { QPointF(0.4, 0.3), QPointF(-2.2, 5.1), QPointF(7.7, -3.3) }) {
        for (const int32_t orientation : { 0, 1 }) {
            const HexCube cube = HexCubeRound(p, orientation, 0.7);
            // For both orientations the rounded cube coordinates sum to zero.
            EXPECT_EQ(cube.Q + cube.S + cube.R, 0);
        }
    }
    const HexCube none = HexCubeRound(QPointF(3, 3), 0, 0);
    // A size of 0 gives the origin cube.
    EXPECT_EQ(std::abs(none.Q) + std::abs(none.S) + std::abs(none.R), 0);
}

TEST_F(FrameNeighbours, AlongALineFromAToB)
{
    Add("A", 0, 0);
    Add("M", 1, 0);
    Add("B", 2, 0);
    Add("Q", 1, 1);
    const FrameNeighbourhood near(*deck.Frames);
    // Three steps of 2/3 add up to just short of B's centre, so B is met before it is appended.
    EXPECT_EQ(
        FramesAlongLine(deck, near, "a", "b"), QStringList({ "0,0,1,1", "1,0,1,1", "2,0,1,1", "2,0,1,1" }));
    // An unknown end gives an empty list.
    EXPECT_TRUE(FramesAlongLine(deck, near, "a", "nothing").isEmpty());
}

TEST_F(FrameNeighbours, AlongALineBetweenCloseFramesTakesOneStep)
{
    Add("A", 0, 0);
    Add("B", 0.5, 0);
    Add("Z", 0, 0, 0, 0);
    const FrameNeighbourhood near(*deck.Frames);
    // B's centre is half a unit from A's, so one step reaches it.
    EXPECT_EQ(FramesAlongLine(deck, near, "A", "B"), QStringList({ "0,0,1,1", "0.5,0,1,1" }));
    // A frame without size gives no step length either.
    EXPECT_EQ(FramesAlongLine(deck, near, "Z", "B").last(), "0.5,0,1,1");
}

TEST_F(FrameNeighbours, WithinDistanceReachesATenthFurther)
{
    Add("A", 0, 0);
    Add("B", 10, 0);
    Add("C", 0, 11);
    Add("D", 11.5, 0);
    Add("E", -5, 0, 1, 1, "other");
    const FrameNeighbourhood near(*deck.Frames);
    // The reach is the A-to-B centre distance, 10, times 1.1, which is 11. C at exactly 11 is
    // included, D at 11.5 is left out, and E is left out by its tag even though it lies 5 away.
    EXPECT_EQ(FramesWithinDistance(deck, near, "A", "B", false, false, false, 0),
        QStringList({ "0,0,1,1", "10,0,1,1", "0,11,1,1" }));
}

TEST_F(FrameNeighbours, WithinHexDistanceAndItsRing)
{
    // A row of flat hexes of side 1 along x: centres 1.5 apart, each row shifted by √3 / 2.
    for (int32_t c = 0; c < 6; ++c)
        Add(QString("H%1").arg(c), 1.5 * c - 1, (c % 2) * 0.8660254037844386 - 1, 2, 2);
    const FrameNeighbourhood near(*deck.Frames);
    // H0's centre is at 0,0 and H2's at 3,0, two hex steps apart. Hex distance mode keeps H0, H1
    // and H2, while ring mode keeps only H2.
    EXPECT_EQ(FramesWithinDistance(deck, near, "H0", "H2", true, false, false, 0).size(), 3);
    const QStringList ring = FramesWithinDistance(deck, near, "H0", "H2", false, true, false, 0);
    EXPECT_EQ(ring, QStringList({ deck.FrameRefList("H2").first() }));
}

TEST_F(FrameNeighbours, BoxFromAToB)
{
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            Add(QString("G%1%2").arg(c).arg(r), c, r);
    const FrameNeighbourhood near(*deck.Frames);
    // The box from G11 to G22 comes back in row order.
    EXPECT_EQ(
        FramesInBox(deck, near, "G11", "G22"), QStringList({ "1,1,1,1", "2,1,1,1", "1,2,1,1", "2,2,1,1" }));
    // With the corners given the other way round, nothing is selected.
    EXPECT_TRUE(FramesInBox(deck, near, "G22", "G11").isEmpty());
}

TEST_F(FrameNeighbours, TriangleLeavesOutItsCorners)
{
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 5; ++c)
            Add(QString("G%1%2").arg(c).arg(r), c, r);
    const FrameNeighbourhood near(*deck.Frames);
    const QStringList inside = FramesInTriangle(deck, near, "G00", "G40", "G04");
    // The corner centres are 0.5,0.5, 4.5,0.5 and 0.5,4.5, so the long side is x + y = 5. Centres
    // on a side, such as 2.5,2.5 or 3.5,1.5, are left out, which leaves only the three centres
    // strictly inside.
    EXPECT_EQ(inside, QStringList({ "1,1,1,1", "2,1,1,1", "1,2,1,1" }));
}

// The grid index must find what a plain scan of the store finds.
TEST_F(FrameNeighbours, IndexAgreesWithAPlainScan)
{
    // Fixed seeds make the 400 frames and the query points the same on each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-40, 40);
    std::uniform_real_distribution<double> size(0.5, 4);
    // Every third frame is tagged B, so both searches must skip it.
    for (int32_t i = 0; i < 400; ++i)
        Add(QString("F%1").arg(i), place(random), place(random), size(random), size(random),
            i % 3 == 0 ? "B" : "G");
    const FrameNeighbourhood near(*deck.Frames);
    // Brute force over the whole store: the nearest G centre. The strict less-than keeps the first
    // of equal distances, so the index must break ties the same way.
    const auto plainNearest = [&](QPointF p) {
        qsizetype best = -1;
        double bestDistance = 999999;
        for (qsizetype j = 0; j < deck.Frames->Count(); ++j) {
            const double d = FloatPointDistance(near.Geometry(j).Centre, p, true);
            if (deck.Frames->GetFrame(j)->Tag == "G" && d < bestDistance) {
                best = j;
                bestDistance = d;
            }
        }
        return best;
    };
    // The plain scan returns the first G frame in store order that lies on the given side within
    // 1.3 times the height (up or down) or the width (left or right), not the nearest one. The
    // index must match that. A frame never lies strictly beside itself, so it is never its own
    // neighbour.
    const auto plainNeighbour = [&](qsizetype i, int32_t direction) {
        const FrameGeometry& g = near.Geometry(i);
        const double limit = 1.3 * (direction % 2 ? g.Height : g.Width);
        for (qsizetype j = 0; j < deck.Frames->Count(); ++j) {
            const QPointF c = near.Geometry(j).Centre;
            const bool side = (direction == 1 && c.y() < g.Centre.y())
                || (direction == 2 && c.x() > g.Centre.x()) || (direction == 3 && c.y() > g.Centre.y())
                || (direction == 4 && c.x() < g.Centre.x());
            if (deck.Frames->GetFrame(j)->Tag == "G" && side && near.CenterDistance(i, j) < limit)
                return j;
        }
        return qsizetype(-1);
    };
    for (int32_t i = 0; i < 200; ++i) {
        // The query points spread 1.5 times wider than the frames, so some fall outside their
        // area.
        const QPointF p(place(random) * 1.5, place(random) * 1.5);
        ASSERT_EQ(near.Nearest(p, "G"), plainNearest(p)) << i;
    }
    for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
        for (int32_t direction = 1; direction <= 4; ++direction)
            ASSERT_EQ(near.Neighbour(i, direction, "G"), plainNeighbour(i, direction))
                << i << " " << direction;
}

TEST_F(FrameNeighbours, PathWithAMissingEndStillDeletesTheStart)
{
    Add("A", 0, 0);
    Add("B", 1, 0);
    FramePathRequest request;
    request.Start = "a";
    request.End = "nothing";
    request.DeleteStart = true;
    // With an end that matches nothing, no path is found, yet the start A (matched by "a") is
    // still deleted and only B is left.
    EXPECT_TRUE(FramePath(deck, request).isEmpty());
    EXPECT_EQ(deck.FrameNameList(), QStringList({ "<B>" }));
}

TEST_F(FrameNeighbours, PatternRepeatsOverTheSet)
{
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c)
            Add(QString("S%1%2").arg(c).arg(r), c, r);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c)
            Add(QString("B%1%2").arg(c).arg(r), c, r);
    // The base spans 2 by 2 cells, so the 4 by 4 set takes 2 columns and 2 rows of repeats.
    const PatternLayout layout = PatternPlacements(deck, "s*", "b*", "b00");
    ASSERT_EQ(layout.Placements.size(), 4u);
    // Each placement pairs the corner text with its column, row and running count, in row order.
    const std::pair<const char*, std::array<int32_t, 3>> expected[] = { { "0,0,1,1", { 1, 1, 1 } },
        { "2,0,1,1", { 2, 1, 2 } }, { "0,2,1,1", { 1, 2, 3 } }, { "2,2,1,1", { 2, 2, 4 } } };
    for (size_t i = 0; i < 4; ++i) {
        const auto& [text, place] = layout.Placements[i];
        EXPECT_EQ(text, expected[i].first);
        EXPECT_EQ((std::array<int32_t, 3> { place.V1, place.V2, place.V3 }), expected[i].second);
    }
    EXPECT_EQ(layout.Columns, 2);
    EXPECT_EQ(layout.Rows, 2);
    EXPECT_EQ(layout.Count, 4);
}

TEST_F(FrameNeighbours, PatternWithoutSetOrPeriod)
{
    Add("S", 0, 0);
    Add("B", 0, 0);
    // A missing set or a missing base gives no placements.
    EXPECT_TRUE(PatternPlacements(deck, "nothing", "b", "b").Placements.empty());
    EXPECT_TRUE(PatternPlacements(deck, "s", "nothing", "b").Placements.empty());
    // One frame and one base frame: nothing to step by, so one repeat each way.
    const PatternLayout once = PatternPlacements(deck, "s", "b", "b");
    EXPECT_EQ(once.Placements.size(), 1u);
    EXPECT_EQ(once.Columns, 1);
    EXPECT_EQ(once.Rows, 1);
}

TEST_F(FrameNeighbours, FramesWithTextsThatAreNotNumbersSitAtTheOrigin)
{
    deck.AddFrame("X", "{a}", "4", "2", "2", true, "G");
    const FrameGeometry g = ReadFrameGeometry(*deck.Frames->GetFrame(0));
    // A text that is not a number puts the whole centre at the origin, though y, w and h read as
    // numbers, while the width is still read as 2.
    EXPECT_EQ(g.Centre, QPointF(0, 0));
    EXPECT_EQ(g.Width, 2);
    EXPECT_TRUE(PointBeyond(QPointF(1, 1), QPointF(1, 0), 1, 0));
    EXPECT_FALSE(PointBeyond(QPointF(1, 1), QPointF(1, 2), 1, 0));
    EXPECT_TRUE(PointBeyond(QPointF(1, 1), QPointF(2, 2), -1, -1));
}

} // namespace
