// Cards across and down a page, and the TRACK line ends, edges and lane rungs.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_TrackLinks.h"

#include <gtest/gtest.h>

namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

// One row of the table feeds both CardsPerRow and CardsPerColumn. The texts call a margin of -1
// standard. Worked cases: 14 - 3 - 1 = 10 fits 2 cards of 4. 21 / 7 = 3. 19 - 1 = 18 fits exactly
// 3 cards of 6, while 20 with margins 1 and 1 gives only 2.
struct PageCase {
    const char* what;
    double page;
    double marginStart;
    double marginEnd;
    double gap;
    double card;
    bool centred;
    int32_t cards;
};

const PageCase kPageCases[] = {
    { "A4, standard margins, 6 cm cards", 21, -1, -1, 0, 6, false, 3 },
    { "A4 height, 9 cm cards", 29.7, -1, -1, 0, 9, false, 3 },
    { "centred: no margins, 21 / 6", 21, -1, -1, 0, 6, true, 3 },
    { "gap taken from the end margin", 21, -1, -1, 0.5, 6.3, false, 2 },
    { "gap larger than the end margin", 21, -1, -1, 2, 5, false, 3 },
    { "margins 3 and 1 fit beside 2 cards", 14, 3, 1, 0, 4, false, 2 },
    { "an exact fill misses the end margin's tolerance", 20, 1, 1, 0, 6, false, 2 },
    { "an exact fill without end margin", 19, 1, 0, 0, 6, false, 3 },
    { "no start margin: division", 21, 0, 0, 0, 7, false, 3 },
    { "centred margins that do not fit: recount", 21, 1, 1, 0, 6.5, true, 2 },
    { "card wider than the room", 21, -1, -1, 0, 25, false, 0 },
    { "margins wider than the page", 21, 15, 15, 0, 6, false, 1 },
    { "zero page", 0, 0, 0, 0, 6, false, 1 },
    { "zero card", 21, -1, -1, 0, 0, false, 0 },
    { "negative card", 21, -1, -1, 0, -6, false, 0 },
    { "negative gap eats the card", 21, 0, 0, -6, 6, false, 0 },
    { "zero card, no margins", 21, 0, 0, 0, 0, false, 0 },
};

TEST_F(LayoutTest, CardsPerRow)
{
    // A zero page still yields 1 card, while a zero, negative or gap-eaten card yields 0.
    for (const PageCase& c : kPageCases) {
        deck.PageWidth = c.page;
        deck.MarginLeft = c.marginStart;
        deck.MarginRight = c.marginEnd;
        deck.GapX = c.gap;
        deck.CardWidth = c.card;
        deck.PageCenterH = c.centred;
        EXPECT_EQ(deck.CardsPerRow(), c.cards) << c.what;
    }
}

TEST_F(LayoutTest, CardsPerColumn)
{
    for (const PageCase& c : kPageCases) {
        deck.PageHeight = c.page;
        deck.MarginTop = c.marginStart;
        deck.MarginBottom = c.marginEnd;
        deck.GapY = c.gap;
        deck.CardHeight = c.card;
        deck.PageCenterV = c.centred;
        EXPECT_EQ(deck.CardsPerColumn(), c.cards) << c.what;
    }
}

TEST_F(LayoutTest, StandardDeckOnA4AndLandscape)
{
    // The default deck fits 3 x 3 cards in portrait.
    EXPECT_EQ(deck.CardsPerRow(), 3);
    EXPECT_EQ(deck.CardsPerColumn(), 3);
    deck.Portrait = false; // rows run along the page's height, columns along its width
    EXPECT_EQ(deck.CardsPerRow(), 4); // 27.7 / 6
    deck.CardHeight = 6;
    EXPECT_EQ(deck.CardsPerColumn(), 3); // 19 / 6
}

TEST_F(LayoutTest, TrackEndsAreStoredMarkedAndForgotten)
{
    // Storing an end under a name that already exists overwrites that entry in place. C keeps
    // index 0, and its EndX/EndY equal the new start.
    deck.StoreTrackEnd("C", 1, 2, 3, 4);
    deck.StoreTrackEnd("L1", 5, 6, 7, 8);
    // After MarkTracks(0), the re-stored C carries mark 1 while L1 keeps 0. DeleteMarkedTracks(0)
    // then removes L1 only.
    deck.MarkTracks(0);
    deck.StoreTrackEnd("C", 10, 20, 30, 40);
    ASSERT_EQ(deck.Tracks.size(), 2u);
    const TTrack& c = deck.Tracks[0];
    EXPECT_EQ(QList<int32_t>({ c.X, c.Y, c.EndX, c.EndY, c.DirectionX, c.DirectionY, c.Marked }),
        QList<int32_t>({ 10, 20, 10, 20, 30, 40, 1 }));
    EXPECT_EQ(deck.Tracks[1].Marked, 0);

    deck.DeleteMarkedTracks(0);
    ASSERT_EQ(deck.Tracks.size(), 1u);
    EXPECT_EQ(deck.Tracks[0].Name, "C");
    deck.ClearTracks();
    EXPECT_TRUE(deck.Tracks.empty());
}

TEST_F(LayoutTest, ALineWithoutAStoredEndLinksNothing)
{
    // A link needs a stored end under its own name, in any case. Without one, both calls return
    // empty and edge A stays all zero.
    deck.StoreTrackEnd("C", 0, 0, 0, 0);
    EXPECT_FALSE(deck.LinkTrackLine("L1", 1, false, false, 2, QPoint(5, 5)));
    EXPECT_FALSE(deck.LinkTrackCurve("l1", 1, false, false, 1.0, 2, QPoint(5, 5), QPoint(0, 0)));
    EXPECT_EQ(deck.TrackEdgeA, (std::array<QPoint, 4> {}));
}

TEST_F(LayoutTest, TheCentreLineOnlySeedsBothEdges)
{
    deck.StoreTrackEnd("C", 100, 0, 0, 10);
    // A straight centre link runs from the given point to the stored start, with zero control
    // points. It has no rungs and becomes both edge A and edge B.
    const auto link = deck.LinkTrackLine("C", 1, false, false, 4, QPoint(100, 50));
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->Curved);
    EXPECT_TRUE(link->Rungs.empty());
    const std::array<QPoint, 4> straight { QPoint(100, 50), QPoint(), QPoint(), QPoint(100, 0) };
    EXPECT_EQ(link->Points, straight);
    EXPECT_EQ(deck.TrackEdgeA, straight);
    EXPECT_EQ(deck.TrackEdgeB, straight);
}

TEST_F(LayoutTest, LaneRungsJoinALinkToItsSidesEdge)
{
    deck.StoreTrackEnd("C", 100, 0, 0, 10);
    deck.StoreTrackEnd("R1", 120, 0, 0, 10);
    deck.StoreTrackEnd("L1", 80, 0, 0, 10);
    // The centre link sets edge B, which the R1 link then joins.
    deck.LinkTrackLine("C", 1, false, false, 2, QPoint(100, 50));

    // Every rung of two subdivisions, from the R1 link to the centre link.
    const auto right = deck.LinkTrackLine("R1", 1, false, false, 2, QPoint(120, 50));
    ASSERT_TRUE(right);
    // Two subdivisions give three rungs, at 0, 1/2 and 1 along both lines. Afterwards R1 is the
    // new edge B.
    const std::vector<QLine> all { QLine(120, 50, 100, 50), QLine(120, 25, 100, 25), QLine(120, 0, 100, 0) };
    EXPECT_EQ(right->Rungs, all);
    EXPECT_EQ(deck.TrackEdgeB[0], QPoint(120, 50));

    // Alternating: twice the subdivisions, parity 0 keeps the odd ones.
    const auto left = deck.LinkTrackLine("L1", 0, true, false, 2, QPoint(80, 40));
    ASSERT_TRUE(left);
    // Four subdivisions over 40 and 50 px. Parity 0 keeps 1/4 and 3/4: y 30 and 10 on L1, and 37.5
    // and 12.5 on the centre. These round to the even neighbours 38 and 12.
    const std::vector<QLine> odd { QLine(80, 30, 100, 38), QLine(80, 10, 100, 12) };
    EXPECT_EQ(left->Rungs, odd);
    EXPECT_EQ(deck.TrackEdgeA[0], QPoint(80, 40));

    // Parity 1 keeps the even ones.
    const auto again = deck.LinkTrackLine("L1", 1, true, false, 1, QPoint(80, 40));
    ASSERT_TRUE(again);
    // Edge A is now the previous L1 link itself, so each rung starts and ends on the same point.
    const std::vector<QLine> even { QLine(80, 40, 80, 40), QLine(80, 0, 80, 0) };
    EXPECT_EQ(again->Rungs, even);
}

TEST_F(LayoutTest, RungsNeedAnEdgeAndSubdivisions)
{
    deck.StoreTrackEnd("R2", 10, 0, 0, 0);
    struct Case {
        const char* what;
        int32_t spaces;
        bool alternate;
    };
    // Zero, negative or excessive subdivisions give no rungs, but the link still replaces edge B.
    for (const Case& c : { Case { "no spaces", 0, false }, Case { "negative spaces", -3, false },
             Case { "too many spaces", 2000000000, true } }) {
        deck.TrackEdgeB = { QPoint(1, 1), QPoint(), QPoint(), QPoint(1, 9) };
        const auto link = deck.LinkTrackLine("R2", 1, c.alternate, false, c.spaces, QPoint(10, 10));
        ASSERT_TRUE(link) << c.what;
        EXPECT_TRUE(link->Rungs.empty()) << c.what;
        EXPECT_EQ(deck.TrackEdgeB[0], QPoint(10, 10)) << c.what; // the link is the new edge
    }
    // An edge whose start and first control point are 0 is empty.
    deck.ClearTrackEdgeB();
    EXPECT_TRUE(deck.LinkTrackLine("R2", 1, false, false, 4, QPoint(10, 10))->Rungs.empty());
}

TEST_F(LayoutTest, TheOuterRightLaneAlsoBecomesTheLeftEdge)
{
    // The fourth argument marks the outer right lane, which sets edge A as well as edge B. Without
    // it, a right lane leaves a cleared edge A at zero.
    deck.StoreTrackEnd("R1", 50, 0, 0, 0);
    deck.LinkTrackLine("R1", 1, false, true, 2, QPoint(50, 20));
    const std::array<QPoint, 4> link { QPoint(50, 20), QPoint(), QPoint(), QPoint(50, 0) };
    EXPECT_EQ(deck.TrackEdgeA, link);
    EXPECT_EQ(deck.TrackEdgeB, link);
    deck.ClearTrackEdgeA();
    deck.LinkTrackLine("R1", 1, false, false, 2, QPoint(50, 20));
    EXPECT_EQ(deck.TrackEdgeA, (std::array<QPoint, 4> {}));
}

TEST_F(LayoutTest, CurvedLinksStartAlongTheStoredDirection)
{
    // A curve starts at the stored point. Its first control point is the start plus the stored
    // direction scaled by the factor: (10, 0) x 2.5 = (25, 0). It is followed by the given control
    // point and the end.
    deck.StoreTrackEnd("C", 0, 0, 10, 0);
    deck.StoreTrackEnd("R1", 0, 20, 10, 0);
    const auto centre = deck.LinkTrackCurve("C", 1, false, false, 2.5, 2, QPoint(100, 100), QPoint(100, 60));
    ASSERT_TRUE(centre);
    EXPECT_TRUE(centre->Curved);
    const std::array<QPoint, 4> curve { QPoint(0, 0), QPoint(25, 0), QPoint(100, 60), QPoint(100, 100) };
    EXPECT_EQ(centre->Points, curve);
    EXPECT_EQ(deck.TrackEdgeB, curve);

    // R1 joins edge B, the centre curve. Being the outer right lane, it also becomes edge A.
    const auto right = deck.LinkTrackCurve("R1", 1, false, true, 0.5, 2, QPoint(80, 100), QPoint(80, 60));
    ASSERT_TRUE(right);
    ASSERT_EQ(right->Rungs.size(), 3u);
    // The rungs join the points at 0, 1/2 and 1 of both curves.
    EXPECT_EQ(right->Rungs[0], QLine(0, 20, 0, 0));
    EXPECT_EQ(right->Rungs[1], QLine(42, 45, 59, 35));
    EXPECT_EQ(right->Rungs[2], QLine(80, 100, 100, 100));
    EXPECT_EQ(deck.TrackEdgeA, right->Points);
}

} // namespace
