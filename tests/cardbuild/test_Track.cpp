// TRACK and TRACKRECT drawn by their handlers on a validated deck's card: lane boundaries, cross
// lines, links to the previous section and the line ends kept for the next one.
#include "ShapeFixture.h"

#include "deck/u_DeckRecords.h"

#include <algorithm>
#include <vector>

namespace {

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;

// 100 x 100 pixel cards: 1 cm at 254 DPI, so 0.1 is 10 pixels.
class TrackTest : public ShapeTest {
protected:
    void PrepareCard(const QStringList& lines) { Prepare(lines, 1.0, 254); }

    bool Run(int32_t line, int32_t cardNumber = 1)
    {
        const bool rect = deck.WorkLines[line].startsWith(u"TRACKRECT");
        return rect ? engine.DoTrackRect(card, deck, Params(line), cardNumber, false, line)
                    : engine.DoTrack(card, deck, Params(line), cardNumber, false, line);
    }

    QStringList StoredNames() const
    {
        QStringList names;
        for (const TTrack& t : deck.Tracks)
            names << t.Name;
        names.sort();
        return names;
    }

    const TTrack* Stored(const QString& name) const
    {
        const auto found = std::find_if(
            deck.Tracks.begin(), deck.Tracks.end(), [&](const TTrack& t) { return t.Name == name; });
        return found == deck.Tracks.end() ? nullptr : &*found;
    }
};

TEST_F(TrackTest, OneLaneHasItsBoundariesHalfTheWidthAwayAndNoCentreLine)
{
    PrepareCard({ "TRACK=1,0.1,0.5,0.9,0.5,0.2,#000000" });
    ASSERT_TRUE(Run(0));
    // Travelling right, the right side is below.
    EXPECT_EQ(At(50, 60), Black);
    EXPECT_EQ(At(50, 40), Black);
    EXPECT_EQ(At(50, 50), White);
    EXPECT_EQ(InkBounds(), QRect(QPoint(10, 40), QPoint(89, 60)));
    EXPECT_EQ(StoredNames(), (QStringList { "L1", "R1" }));
    ASSERT_NE(Stored("R1"), nullptr);
    EXPECT_EQ(QPoint(Stored("R1")->X, Stored("R1")->Y), QPoint(90, 60));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 50, 90, 50 }));
}

TEST_F(TrackTest, CrossLinesAtTheInnerSpacesAndAtTheEndsWithSAndE)
{
    struct Case {
        const char* flags;
        int firstX;
        int lastX;
    };
    for (const Case c : { Case { "", 30, 70 }, Case { "S", 10, 70 }, Case { "E", 30, 90 }, Case { "SE", 10, 90 } }) {
        PrepareCard({ QStringLiteral("TRACK=1,0.1,0.5,0.9,0.5,0.2,#000000,1,4,%1").arg(c.flags) });
        ASSERT_TRUE(Run(0));
        for (int x = 10; x <= 90; x += 20) {
            const bool drawn = x >= c.firstX && x <= c.lastX;
            EXPECT_EQ(At(x, 50), drawn ? Black : White) << c.flags << " x " << x;
        }
    }
}

// Half pixels go to the even neighbour: a lane of 5 pixels puts a boundary 2.5 pixels off the
// centre line, at 2; three lanes of 5 put them at 2.5 and 7.5, at 2 and 8.
TEST_F(TrackTest, BoundaryOffsetsRoundHalfPixelsToEven)
{
    struct Case {
        const char* Line;
        QStringList Names;
        std::vector<int> Ys;
    };
    for (const Case& c : { Case { "TRACK=1,0.1,0.5,0.9,0.5,0.05,#000000", { "L1", "R1" }, { 48, 52 } },
             Case { "TRACK=1,0.1,0.5,0.9,0.5,0.15,#000000,3", { "L1", "L2", "R1", "R2" },
                 { 48, 42, 52, 58 } } }) {
        PrepareCard({ QString::fromLatin1(c.Line) });
        ASSERT_TRUE(Run(0));
        ASSERT_EQ(StoredNames(), c.Names) << c.Line;
        for (qsizetype i = 0; i < c.Names.size(); ++i)
            EXPECT_EQ(Stored(c.Names[i])->Y, c.Ys[size_t(i)]) << c.Line << " " << c.Names[i].toStdString();
    }
}

// Two spaces over 73 pixels put the cross line 36.5 pixels from the start, at 36 either way.
TEST_F(TrackTest, CrossLinePlacesRoundHalfPixelsToEven)
{
    struct Case {
        const char* Line;
        int DrawnX;
        int EmptyX;
    };
    for (const Case c : { Case { "TRACK=1,0.1,0.5,0.83,0.5,0.2,#000000,1,2", 46, 47 },
             Case { "TRACK=1,0.83,0.5,0.1,0.5,0.2,#000000,1,2", 47, 46 } }) {
        PrepareCard({ QString::fromLatin1(c.Line) });
        ASSERT_TRUE(Run(0));
        EXPECT_EQ(At(c.DrawnX, 50), Black) << c.Line;
        EXPECT_EQ(At(c.EmptyX, 50), White) << c.Line;
    }
}

TEST_F(TrackTest, TwoLanesDrawTheCentreLineAndHalfSpacesAlternateBetweenLanes)
{
    PrepareCard({ "TRACK=1,0.1,0.5,0.9,0.5,0.2,#000000,2,2,H" });
    ASSERT_TRUE(Run(0));
    for (const int y : { 40, 50, 60 })
        EXPECT_EQ(At(20, y), Black) << y;
    EXPECT_EQ(StoredNames(), (QStringList { "C", "L1", "R1" }));
    // Four half spaces: at x 30 and 70 only the left lane (above) is crossed, at 50 the right one.
    for (const int x : { 30, 70 }) {
        EXPECT_EQ(At(x, 45), Black) << x;
        EXPECT_EQ(At(x, 55), White) << x;
    }
    EXPECT_EQ(At(50, 45), White);
    EXPECT_EQ(At(50, 55), Black);
}

TEST_F(TrackTest, LinkedSectionJoinsEveryLineToTheStoredEndOfTheSameName)
{
    // The first section ends at x 40; the second starts at x 60, so the links fill 40..60.
    PrepareCard({ "TRACK=1,0.1,0.5,0.4,0.5,0.2,#000000,2", "TRACK=1,0.6,0.5,0.9,0.5,0.2,#000000,2,1,L",
        "TRACK=1,0.6,0.5,0.9,0.5,0.2,#000000,2,1,LR" });
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(At(50, 50), White);
    ASSERT_TRUE(Run(1));
    for (const int y : { 40, 50, 60 })
        EXPECT_EQ(At(50, y), Black) << y;
    // The link band's cross lines at both ends of the links, none in between.
    EXPECT_EQ(At(40, 45), Black);
    EXPECT_EQ(At(60, 55), Black);
    EXPECT_EQ(At(50, 45), White);

    // R leaves out the outermost right boundary's link.
    deck.ClearTracks();
    ASSERT_TRUE(Run(0));
    card.fill(Qt::white);
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(At(50, 60), White);
    EXPECT_EQ(At(50, 50), Black);
    EXPECT_EQ(At(50, 40), Black);
}

TEST_F(TrackTest, FirstSectionWithLinkFlagAndNarrowerSectionsKeepOnlyTheirOwnLines)
{
    PrepareCard({ "TRACK=1,0.1,0.5,0.4,0.5,0.2,#000000,2,1,C", "TRACK=1,0.6,0.5,0.9,0.5,0.2,#000000,1,1,C" });
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(At(50, 50), White);
    EXPECT_EQ(StoredNames(), (QStringList { "C", "L1", "R1" }));
    // One lane after two: only R1 and L1 are linked, and C is dropped from the store.
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(StoredNames(), (QStringList { "L1", "R1" }));
    EXPECT_EQ(At(50, 50), White);
    EXPECT_EQ(InkBounds(), QRect(QPoint(10, 40), QPoint(89, 60)));
}

TEST_F(TrackTest, TrackRectRunsAlongItsDiagonalAndANegativeWidthTurnsItsSides)
{
    PrepareCard({ "TRACKRECT=1,0.9,0.5,-0.8,0,0.2,#000000" });
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(At(50, 60), Black);
    EXPECT_EQ(At(50, 40), Black);
    // Travelling left, the right side is above.
    ASSERT_NE(Stored("R1"), nullptr);
    EXPECT_EQ(QPoint(Stored("R1")->X, Stored("R1")->Y), QPoint(10, 40));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 90, 50, 10, 50 }));
}

TEST_F(TrackTest, CardOutsideTheRangeDrawsAndStoresNothing)
{
    PrepareCard({ "TRACK=2,0.1,0.5,0.9,0.5,0.2,#000000" });
    EXPECT_FALSE(Run(0, 1));
    EXPECT_TRUE(InkBounds().isEmpty());
    EXPECT_TRUE(deck.Tracks.empty());
}

TEST_F(TrackTest, GradientRecoloursEveryLaneLine)
{
    PrepareCard({ "TRACK=1,0,0.5,1,0.5,0.4,#FF0000#0000FF@0,2,1,,0.05" });
    ASSERT_TRUE(Run(0));
    for (const int y : { 30, 50, 70 }) {
        const QRgb left = At(3, y), right = At(96, y);
        EXPECT_GT(qBlue(left), qRed(left)) << y;
        EXPECT_GT(qRed(right), qBlue(right)) << y;
    }
}

} // namespace
