// The card count, DUPLEX and FOLD copies, fold direction, build range and DISPLAY sheets that
// the directive check settles after its line loop.
#include "CheckFixture.h"

#include "deck/u_TDisplayData.h"
#include "script/u_TEngine_Validate_p.h"

namespace {

// A 3 x 3 page: A4 with the standard margins and 6 x 9 cm cards.
TEST_F(CheckTest, TheCardCountTakesDuplexAndFoldCopiesOnWholeAndHalfPages)
{
    const struct {
        QStringList Lines;
        int32_t Cards;
    } cases[] = {
        { { "SET=1-50,a,b" }, 50 },
        { { "SET=1-50,a,b", "CARDS=60" }, 60 },
        { { "SET=1-50,a,b", "DUPLEX=1-10,21" }, 80 },
        // Copies unfix the count.
        { { "CARDS=50", "SET=1-50,a,b", "DUPLEX=1-10,21" }, 80 },
        // No backs: no rounding to pages.
        { { "SET=1-50,a,b", "DUPLEX=1-10,0" }, 60 },
        { { "SET=1-50,a,b", "DUPLEX=1-10,21,2" }, 50 + 27 + 21 },
        { { "SET=1-50,a,b", "DUPLEX=\"1-2\"|\"3-4\",\"5-6\"|\"7-10\"" }, 50 + 9 + 6 },
        { { "SET=1-50,a,b", "FOLD=1-10,21" }, 74 },
        // The count of a single FOLD line has no effect.
        { { "SET=1-50,a,b", "FOLD=1-10,21,3" }, 74 },
        { { "SET=1-50,a,b", "FOLD=1-10,0" }, 62 },
        // Two cards across and four down: the half page is 4 as well.
        { { "CARDSIZE=9,6.5", "SET=1-50,a,b", "FOLD=1-10,21" }, 74 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines.join(u' ').toStdString());
        EXPECT_TRUE(Check(c.Lines).isEmpty());
        EXPECT_EQ(deck.Cards, c.Cards);
        EXPECT_EQ(deck.RangeEnd, c.Cards);
    }
    Check({ "SET=1-50,a,b", "CARDS=40" });
    EXPECT_EQ(deck.LastCard, 50);
    EXPECT_EQ(deck.ScriptCards, 50);
    EXPECT_EQ(deck.Cards, 40);
}

TEST_F(CheckTest, CountsBeyondTheLimitMakeTheDeckNotValid)
{
    EXPECT_EQ(Check({ "SET=1-2000000000,a,b" }),
        (QStringList { "1: Too many cards <2000000000>, at most 1000000 are accepted", "Deck not valid" }));
    EXPECT_EQ(deck.Cards, 1000000);
    const QStringList lines = Check({ "SET=1-10,a,b", "DUPLEX=1-2000000000,1,1000" });
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(u"2: Too many cards <")) << lines[0].toStdString();
    EXPECT_LE(deck.Cards, 1000000);
    EXPECT_FALSE(deck.Validated);
}

TEST_F(CheckTest, BadDuplexLinesAddNoCopies)
{
    EXPECT_EQ(Check({ "SET=1-50,a,b", "DUPLEX=1-10,21,x" }), QStringList { "2: Invalid expression <x>" });
    EXPECT_EQ(deck.Cards, 50);
    // A wrong range is reported by the range test and again by the copy test.
    EXPECT_EQ(Check({ "DUPLEX=1-x,2", "DUPLEX= ,2" }),
        (QStringList { "1: Wrong range <1-x>", "1: Wrong range <1-x>", "2: Invalid empty range" }));
    EXPECT_EQ(deck.Cards, 2);
}

TEST_F(CheckTest, SeveralFoldLinesArePairedWithTheirCounts)
{
    EXPECT_TRUE(Check({ "FOLD=1-2,3-4,2", "FOLD=5,6" }).isEmpty());
    EXPECT_EQ(deck.FoldFront, u"1,1,2,2,5");
    EXPECT_EQ(deck.FoldBack, u"3,3,4,4,6");
    EXPECT_EQ(deck.Cards, 6 + 8 + 8);
}

TEST_F(CheckTest, TheFoldDirectionFollowsFlagsOrThePage)
{
    const struct {
        QStringList Lines;
        bool Horizontal;
    } cases[] = {
        { { "FOLD=1-10,21" }, false },
        { { "PAGE=29.7,21,LANDSCAPE", "FOLD=1-10,21" }, true },
        { { "FOLD=1-10,21,1,h" }, true },
        { { "FOLD=1-10,21,1,V" }, false },
        { { "PAGE=29.7,21,LANDSCAPE", "FOLD=1-10,21,1,HV" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines.join(u' ').toStdString());
        EXPECT_TRUE(Check(c.Lines).isEmpty());
        EXPECT_EQ(deck.FoldHorizontal, c.Horizontal);
    }
    EXPECT_EQ(Check({ "FOLD=1-2,3", "FOLD=1-10,21,1,x" }),
        QStringList { "2: Invalid FOLD flags <X>, only H/V/A are accepted" });
    EXPECT_EQ(deck.FoldFlags, u"X");
    EXPECT_EQ(deck.WorkLines[0], u"FOLD=1-2,3");
    EXPECT_EQ(deck.WorkLines[1], u"'FOLD=1-10,21,1,x");
}

TEST_F(CheckTest, FoldingWithFlagAWidensTheGapUntilTheCardsPair)
{
    EXPECT_TRUE(Check({ "FOLD=1-2,3,1,HA" }).isEmpty());
    EXPECT_TRUE(deck.FoldAdjustGap);
    EXPECT_EQ(deck.CardsPerColumn(), 2);
    EXPECT_GT(deck.GapY, 0);
    EXPECT_DOUBLE_EQ(deck.GapX, 0);
}

TEST_F(CheckTest, TheBuildRangeIsTheUsersOrTheWholeDeck)
{
    deck.UserRangeStart = 3;
    deck.UpdateMainForm = true;
    Check({ "SET=1-10,a,b" });
    EXPECT_EQ(deck.RangeStart, 3);
    EXPECT_EQ(deck.RangeEnd, 10);
    // The build reads the range from the main window's fields.
    EXPECT_EQ(MainWindow().RangeStartText(), "3");
    EXPECT_EQ(MainWindow().RangeEndText(), "10");
}

TEST_F(CheckTest, DisplaySheetsGrowTheCanvas)
{
    deck.SetWorkLines({});
    ValidationRun run(engine, deck);
    TDisplayData sheet;
    sheet.FirstCard = 1;
    deck.AddDisplayItem("a.png", sheet);
    sheet.Range = "1-12";
    deck.AddDisplayItem("b.png", sheet);
    deck.Cards = 10;
    deck.CardsFixed = true;
    run.SettleCardLayout();
    EXPECT_EQ(deck.GetDisplayData(0)->LastCard, 10);
    EXPECT_DOUBLE_EQ(deck.GetDisplayData(0)->SheetWidth, 24);
    EXPECT_DOUBLE_EQ(deck.GetDisplayData(0)->SheetHeight, 27);
    EXPECT_DOUBLE_EQ(deck.GetDisplayData(1)->SheetWidth, 24);
    EXPECT_DOUBLE_EQ(deck.CanvasWidth, 24);
    EXPECT_DOUBLE_EQ(deck.CanvasHeight, 27);
}

} // namespace
