// Checks of the card, canvas, resolution and page directives: what they store in the deck and
// what they refuse.
#include "CheckFixture.h"

#include <vector>

namespace {

// Records the hints the check shows; every hint is pending.
class HintWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    bool HintPending(int32_t) const override { return true; }
    void ShowHintBar(int32_t hint) override { Shown.push_back(hint); }
    std::vector<int32_t> Shown;
};

TEST_F(CheckTest, CardAndCanvasSizesAreStoredInCentimetres)
{
    EXPECT_TRUE(Check({ "UNIT=Inch", "CARDSIZE=2.5,3.5", "UNIT=mm", "CANVASSIZE=100,{2*50}" }).isEmpty());
    EXPECT_DOUBLE_EQ(deck.CardWidth, 6.35);
    EXPECT_DOUBLE_EQ(deck.CardHeight, 8.89);
    EXPECT_DOUBLE_EQ(deck.CanvasWidth, 10);
    EXPECT_DOUBLE_EQ(deck.CanvasHeight, 10);
    EXPECT_EQ(deck.Units, 1);

    EXPECT_EQ(Check({ "UNIT=pt" }), QStringList { "1: Invalid unit <pt>, only CM/MM/INCH are accepted" });
    // The pre-scan refuses CARDSIZE lines of taken branches before the check sees them.
    EXPECT_EQ(
        Check({ "IF=1=2", "CARDSIZE=6", "ENDIF" }), QStringList { WrongCount(u"CARDSIZE", "CARDSIZE=6", 2) });
}

TEST_F(CheckTest, TheFirstCardSizeLineIsBookmarkedWhateverItsValues)
{
    EXPECT_EQ(Check({ "IF=1=2", "CARDSIZE=5,x", "ENDIF", "CARDSIZE=7,8" }),
        QStringList { "2: Invalid expression <x>" });
    EXPECT_DOUBLE_EQ(deck.CardWidth, 7);
    EXPECT_EQ(MainWindow().Bookmarks[2], QPoint(10, 2));
}

TEST_F(CheckTest, SizesAndResolutionsOfZeroOrLessAreRefused)
{
    const struct {
        QString Line;
        QString Message;
    } cases[] = {
        { "CARDSIZE=0,9", "1: Invalid card width <0>, only values above 0 are accepted" },
        { "CARDSIZE=6,{1-2}", "1: Invalid card height <{1-2}>, only values above 0 are accepted" },
        { "CANVASSIZE=-1,9", "1: Invalid canvas width <-1>, only values above 0 are accepted" },
        { "PAGE=0,29.7,PORTRAIT", "1: Invalid page width <0>, only values above 0 are accepted" },
        { "DPI=0.5", "1: Invalid value <0.5>" },
        { "DPI=-300", "1: Invalid value <-300>" },
        { "DPI=high", "1: Invalid value <high>" },
        { "OVERSAMPLE=-1", "1: Invalid oversample value (only positive numbers allowed): -1" },
        { "OVERSAMPLE=0", "1: Invalid oversample value (only positive numbers allowed): 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        EXPECT_EQ(Check({ c.Line }), QStringList { c.Message });
        EXPECT_DOUBLE_EQ(
            deck.CardWidth * deck.CardHeight * deck.CanvasWidth * deck.CanvasHeight, 6 * 9 * 6 * 9);
        EXPECT_DOUBLE_EQ(deck.PageWidth, 21);
        EXPECT_EQ(deck.Dpi, 300);
        EXPECT_DOUBLE_EQ(deck.Oversample, 1);
    }
}

TEST_F(CheckTest, ResolutionZoomAndOversamplingAreStored)
{
    EXPECT_TRUE(Check({ "DPI={150.9}", "ZOOM=50", "OVERSAMPLE=2", "OVERSAMPLE=x" }).isEmpty());
    EXPECT_EQ(deck.Dpi, 150);
    EXPECT_DOUBLE_EQ(deck.ZoomX, 50);
    EXPECT_DOUBLE_EQ(deck.ZoomY, 50);
    // The zoom is applied to the card once, after the loop; the canvas keeps its size.
    EXPECT_DOUBLE_EQ(deck.CardWidth, 3);
    EXPECT_DOUBLE_EQ(deck.CanvasWidth, 6);
    EXPECT_DOUBLE_EQ(deck.Oversample, 2);

    EXPECT_TRUE(Check({ "ZOOM=0,50" }).isEmpty());
    EXPECT_DOUBLE_EQ(deck.ZoomX, 100);
    EXPECT_DOUBLE_EQ(deck.ZoomY, 50);

    MainWindow().QuickBuild = true;
    Check({ "OVERSAMPLE=2" });
    EXPECT_DOUBLE_EQ(deck.Oversample, 1);
}

TEST_F(CheckTest, BitmapsBeyondTheLimitMakeTheDeckNotValid)
{
    // 100 cm at 300 DPI is 11811 pixels; oversampled twice it is too wide and too high.
    EXPECT_TRUE(Check({ "CARDSIZE=100,100" }).isEmpty());
    EXPECT_EQ(Check({ "CARDSIZE=100,100", "OVERSAMPLE=2" }),
        (QStringList { "2: Card size <23622 x 23622> pixels, only 1 to 20000 pixels a side are accepted",
            "Deck not valid" }));
    EXPECT_FALSE(deck.Validated);
    EXPECT_EQ(Check({ "CANVASSIZE=200,200" }).value(0),
        "1: Canvas size <23622 x 23622> pixels, only 1 to 20000 pixels a side are accepted");
    // A card too small for one pixel is refused as well.
    EXPECT_EQ(Check({ "CARDSIZE=0.001,9" }).value(0),
        "1: Card size <0 x 1063> pixels, only 1 to 20000 pixels a side are accepted");
    EXPECT_EQ(Check({ "DPI=1000000000" }).value(0),
        "1: Card size <2147483647 x 2147483647> pixels, only 1 to 20000 pixels a side are accepted");
}

TEST_F(CheckTest, CardsFixesTheCountUntilALineThatIsNoNumber)
{
    Check({ "CARDS=54" });
    EXPECT_EQ(deck.Cards, 54);
    EXPECT_TRUE(deck.CardsFixed);
    EXPECT_TRUE(Check({ "CARDS=54", "CARDS=many", "SET=1-3,a,b" }).isEmpty());
    EXPECT_EQ(deck.Cards, 3);
    EXPECT_FALSE(deck.CardsFixed);
    EXPECT_EQ(
        Check({ "CARDS=2000000" }).value(0), "1: Too many cards <2000000>, at most 1000000 are accepted");
    EXPECT_FALSE(deck.Validated);
}

TEST_F(CheckTest, CanvasRangesRaiseTheHighestCardWithoutTheOffset)
{
    EXPECT_TRUE(Check({ "CANVAS=1-6,hv" }).isEmpty());
    EXPECT_EQ(deck.CanvasRange, u"1-6");
    EXPECT_TRUE(deck.CanvasCenterH && deck.CanvasCenterV);
    EXPECT_EQ(deck.Cards, 6);

    EXPECT_EQ(Check({ "CANVAS=1-6,X", "CANVAS=1-2,h" }),
        QStringList { "1: Invalid CANVAS flags <X>, only H/V are accepted" });
    EXPECT_EQ(deck.CanvasRange, u"1-2");
    EXPECT_TRUE(deck.CanvasCenterH);
    EXPECT_FALSE(deck.CanvasCenterV);

    EXPECT_EQ(Check({ "CANVAS=x" }), QStringList { "1: CANVAS: wrong range <x>" });
    EXPECT_TRUE(Check({ "RANGE=5", "CANVASWORK=\"100\"" }).isEmpty());
    EXPECT_EQ(deck.CanvasWorkRange, u"100");
    EXPECT_EQ(deck.Cards, 100);
    EXPECT_EQ(Check({ "CANVASWORK=1-x" }), QStringList { "1: CANVASWORK: wrong range <1-x>" });
}

TEST_F(CheckTest, PageOrientationFlagsAndColours)
{
    EXPECT_TRUE(Check({ "PAGE=21,29.7,landscape" }).isEmpty());
    EXPECT_FALSE(deck.Portrait);
    EXPECT_EQ(Check({ "PAGE=21,29.7,SIDEWAYS" }),
        QStringList { "1: Invalid orientation <SIDEWAYS>, only LANDSCAPE/PORTRAIT are accepted" });
    EXPECT_TRUE(deck.Portrait);

    Check({ "PAGE=21,29.7,PORTRAIT,hvLU" });
    EXPECT_TRUE(deck.PageCenterH && deck.PageCenterV);
    EXPECT_EQ(deck.PageGuideHalf, 3);
    EXPECT_FALSE(deck.PageEdgesOverGuides);
    Check({ "PAGE=21,29.7,PORTRAIT,U" });
    EXPECT_TRUE(deck.PageEdgesOverGuides);
    EXPECT_EQ(Check({ "PAGE=21,29.7,PORTRAIT,H", "PAGE=21,29.7,PORTRAIT,HVX" }),
        QStringList { "2: Invalid PAGE  flags <HVX>, only H/V/D/E/O/M/L/R/T/B/U are accepted" });
    EXPECT_FALSE(deck.PageCenterH);

    Check({ "PAGE=21,29.7,PORTRAIT,,#FF0000|#00FF00" });
    EXPECT_EQ(deck.PageColor, u"#FF0000|#00FF00");
    Check({ "PAGE=21,29.7,PORTRAIT,," });
    EXPECT_EQ(deck.PageColor, u"#FFFFFF");
}

TEST_F(CheckTest, PageEdgesNotGivenAreZeroAndBadOnesKeepTheirValue)
{
    EXPECT_EQ(Check({ "PAGE=21,29.7,PORTRAIT,,,1-{1+1},#0000FF,2,2,2,2",
                  "PAGE=21,29.7,PORTRAIT,,,,#0000FF,1,1,x" }),
        QStringList { "2: Invalid expression <x>" });
    EXPECT_TRUE(deck.PageEdgeSet);
    EXPECT_EQ(deck.PageEdgeColor, u"#0000FF");
    EXPECT_DOUBLE_EQ(deck.PageEdgeLeft, 1);
    EXPECT_DOUBLE_EQ(deck.PageEdgeTop, 2);
    EXPECT_DOUBLE_EQ(deck.PageEdgeBottom, 0);
    EXPECT_EQ(MainWindow().Bookmarks[1], QPoint(6, 1));

    Check({ "PAGE=21,29.7,PORTRAIT,,,1-{1+1}" });
    EXPECT_EQ(deck.NoBorderRange, u"1-2");
    EXPECT_EQ(Check({ "PAGE=21,29.7,PORTRAIT,,,x-" }), QStringList { "1: Wrong range <x->" });
    EXPECT_FALSE(deck.PageEdgeSet);
}

TEST_F(CheckTest, MarginsGapsAndTheirUnits)
{
    EXPECT_TRUE(Check({ "MARGINS=1,1,1,1" }).isEmpty());
    EXPECT_DOUBLE_EQ(deck.MarginTop, 1);
    EXPECT_DOUBLE_EQ(deck.MarginOddX, 0);
    EXPECT_TRUE(Check({ "UNIT=mm", "MARGINS=10,20,30,40,5,6,7,8", "GAP=2,3,on,OFF" }).isEmpty());
    EXPECT_DOUBLE_EQ(deck.MarginRight, 2);
    EXPECT_DOUBLE_EQ(deck.MarginEvenY, 0.8);
    EXPECT_DOUBLE_EQ(deck.GapX, 0.2);
    EXPECT_DOUBLE_EQ(deck.GapY, 0.3);
    EXPECT_TRUE(deck.GapLine);
    EXPECT_FALSE(deck.GapFill);
    EXPECT_EQ(Check({ "MARGINS=1,1,1" }), QStringList { WrongCount(u"MARGINS", "MARGINS=1,1,1") });
    EXPECT_EQ(Check({ "GAP=1,1,yes,on,DOT,red,x" }),
        (QStringList { "1: Invalid gap mid-line flag <YES>, only ON/OFF are accepted",
            "1: Invalid middle guideline <DOT>, only "
            "NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH "
            "are "
            "accepted",
            "1: Invalid color <red>", "1: Invalid expression <x>" }));
    EXPECT_TRUE(deck.GapFill);
}

TEST_F(CheckTest, TheGapsMiddleLineInheritsTheBorderGuides)
{
    EXPECT_TRUE(Check({ "BORDER=RECTANGLE,#0000FF,0.5,SOLID", "GAP=0.2,0.2" }).isEmpty());
    EXPECT_EQ(deck.GuideType, 1);
    EXPECT_EQ(deck.GuideColor, u"#0000FF");
    EXPECT_EQ(deck.BorderThickness, u"0.5");
    EXPECT_EQ(deck.GapGuideType, 1);
    EXPECT_EQ(deck.GapGuideColor, u"#0000FF");

    EXPECT_TRUE(Check({ "BORDER=MARK,#000000,0.1,cross,#FF0000,0.3,0.1" }).isEmpty());
    EXPECT_EQ(deck.BorderType, 2);
    EXPECT_EQ(deck.GuideType, 7);
    EXPECT_EQ(deck.MarkSize, u"0.3");
    EXPECT_DOUBLE_EQ(deck.GuideOffsetX, 0.1);
    EXPECT_DOUBLE_EQ(deck.GuideOffsetY, 0.1);
    EXPECT_TRUE(Check({ "BORDER=MARK,#000000,0.1,CROSS,#FF0000,0.3,0.1,0.2,3,0.4,0.5,0.05" }).isEmpty());
    EXPECT_DOUBLE_EQ(deck.GuideOffsetY, 0.2);
    EXPECT_EQ(deck.GuideCount, 3);
    EXPECT_DOUBLE_EQ(deck.GuideGapX, 0.4);
    EXPECT_DOUBLE_EQ(deck.GuideGapY, 0.5);
    EXPECT_DOUBLE_EQ(deck.GuideThickness, 0.05);
}

TEST_F(CheckTest, BorderRefusesEmptyLengthsAndBracedCounts)
{
    EXPECT_EQ(Check({ "BORDER=RECTANGLE,#000000,,NONE,,0.1,0,0,{2}" }),
        (QStringList { "1: Invalid expression <>", "1: Invalid integer expression <{2}>" }));
    EXPECT_EQ(Check({ "BORDER=BOX" }),
        QStringList { "1: Invalid border <BOX>, only RECTANGLE/ROUNDED/MARK/NONE are accepted" });
}

TEST_F(CheckTest, PageBreaksAreStoredExpanded)
{
    EXPECT_TRUE(Check({ "PAGEBREAK=a|{1+1}" }).isEmpty());
    EXPECT_EQ(deck.PageBreakRange, u"a|2");
}

TEST_F(CheckTest, PageAndBorderHintsAreShownWhenPending)
{
    HintWindow window;
    SetMainWindow(&window);
    Check({ "BORDER=NONE", "PAGE=21,29.7,PORTRAIT,HV", "BORDER=NONE", "PAGE=21,29.7,PORTRAIT,H" });
    SetMainWindow(nullptr);
    EXPECT_EQ(window.Shown, (std::vector<int32_t> { 10, 20 }));
}

} // namespace
