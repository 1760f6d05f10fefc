// COOFRAME, COOFRAMES, COOICON, MEASURE and TAGFRAME through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "core/u_Function_Convert.h"
#include "deck/u_IconSections.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

class CardGeometry : public ::testing::Test {
protected:
    // Both frames have names matching A*: A1 at 1,1 and A2 at 3,1, each 2 x 2.
    void SetUp() override
    {
        deck.AddFrame("A1", "1", "1", "2", "2", true, "A");
        deck.AddFrame("A2", "3", "1", "2", "2", true, "A");
    }

    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(CardGeometry, FrameCoordinatesReplaceTheCallWithoutQuotes)
{
    struct Case {
        const char* Call;
        const char* Result;
    };
    // Frame names match without regard to case. A pattern gives the first matching frame, and
    // COOFRAMES picks the n-th match. A position past the matches or an unknown frame gives -10 in
    // all four slots.
    const Case cases[] = {
        { "X=COOFRAME(a1)", "X=1,1,2,2" },
        { "X=COOFRAME(<A*>)", "X=1,1,2,2" },
        { "X=COOFRAMES(2, <A*>)", "X=3,1,2,2" },
        // Not a number: the first item stays part of the reference.
        { "X=COOFRAMES(A*, A2)", "X=1,1,2,2" },
        { "X=COOFRAMES(3, A*)", "X=-10,-10,-10,-10" },
        { "X=COOFRAME(nothing)", "X=-10,-10,-10,-10" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.Call), c.Result) << c.Call;
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

// Too few items fail with an empty result. The log line has no prefix because no line text was
// set, and a TAGFRAME with three items adds a second entry.
TEST_F(CardGeometry, TooFewItemsTakeTheWrongFunctionPathWithAnEmptyResult)
{
    EXPECT_EQ(Expand("X=COOFRAMES(<A>)"), "X=");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_TRUE(log.History()[0].startsWith("Wrong function <COOFRAMES(number, frame)>")) << log.History()[0].toStdString();
    EXPECT_EQ(Expand("X=TAGFRAME(a, b, c)"), "X=");
    EXPECT_EQ(log.History().size(), 2);
}

// Tags are given to the matched frames one per frame and returned. With no tag argument, TAGFRAME
// reads a frame's tag. A single tag containing a space goes to both frames, and the quoted result
// shows it twice.
TEST_F(CardGeometry, TagFrameGivesTheTagsItSet)
{
    EXPECT_EQ(Expand("X=TAGFRAME(<A*>, red|blue)"), "X=red|blue");
    EXPECT_EQ(Expand("X=TAGFRAME(A2)"), "X=blue");
    EXPECT_EQ(Expand("X=TAGFRAME(A*, one two)"), "X=\"one two|one two\"");
}

// The expected strings come straight from IconSectionCoords with the defaults the call fills in:
// whole space, 100 x 100, index 0. Asking for icon 2, which is absent, gives -999,-999 and a tiny
// size. Too many items give four empty slots and make the engine invalid.
TEST_F(CardGeometry, CooIconReadsTheIconsDrawnOnTheCard)
{
    deck.AddIconRect("A", { 0, 0, 60, 10 });
    const QString whole = IconSectionCoords(deck, "A", "", "100", "100", 0);
    EXPECT_EQ(Expand("X=COOICON(a)"), "X=" + whole);
    EXPECT_EQ(Expand("X=COOICON(a, tc, 50)"), "X=" + IconSectionCoords(deck, "A", "TC", "50", "50", 0));
    EXPECT_EQ(Expand("X=COOICON(a, , , , 2)"), "X=-999,-999,0.0000001,0.0000001");
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
    // An unknown type is logged and read as the whole space; the line stays valid.
    EXPECT_EQ(Expand("X=COOICON(a, XX)"), "X=" + whole);
    EXPECT_TRUE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_TRUE(log.History()[0].startsWith("Wrong function <COOICON(key{, type, width, height, index})>"))
        << log.History()[0].toStdString();
    EXPECT_EQ(Expand("X=COOICON(a, b, c, d, e, f)"), "X=,,,");
    EXPECT_FALSE(engine.Valid());
}

// SetUp prepares the work bitmaps and stops if no draw bitmap exists. Units converts a pixel count
// to units along X or Y and prefixes it with "X=".
class Measure : public CardGeometry {
protected:
    void SetUp() override
    {
        deck.SetupWorkBitmaps();
        ASSERT_FALSE(deck.DrawBitmap().isNull());
    }

    QString Units(int32_t pixels, bool vertical) const
    {
        return "X=" + FloatToGeneral(vertical ? deck.PixelsToUnitsY(pixels) : deck.PixelsToUnitsX(pixels));
    }
};

// The point (1,1) in pixels is x,y, and y > 60 keeps the line drawn at row 50 above it. The
// distance counts the pixels strictly between the point and the colour change, plus 2. Up to the
// line that is y - 51 + 2, and to the column at x + 20 it is 19 + 2.
TEST_F(Measure, RunsOfOneColourInEachDirection)
{
    const int32_t x = deck.UnitsToPixelsX(false, 1);
    const int32_t y = deck.UnitsToPixelsY(false, 1);
    ASSERT_GT(y, 60);
    // No change above the point: up to the top edge.
    EXPECT_EQ(Expand("X=MEASURE(1, 1, up)"), Units(y, true));
    QPainter painter(&deck.DrawBitmap());
    painter.fillRect(0, 50, deck.DrawBitmap().width(), 1, Qt::black);
    painter.fillRect(x + 20, 0, 1, deck.DrawBitmap().height(), Qt::black);
    painter.end();
    EXPECT_EQ(Expand("X=MEASURE(1, 1, UP)"), Units(y - 50 - 1 + 2, true));
    EXPECT_EQ(Expand("X=MEASURE(1, 1, RIGHT)"), Units(19 + 2, false));
    EXPECT_TRUE(engine.Valid());
}

// The direction is upper-cased in the message, the arguments come back joined, and the engine
// becomes invalid.
TEST_F(Measure, AnUnknownDirectionIsReported)
{
    EXPECT_EQ(Expand("X=MEASURE(1, 1, north)"), "X=11north");
    EXPECT_EQ(log.History(), QStringList({ "Invalid MEASURE parameter <NORTH>, only UP/RIGHT/DOWN/LEFT are accepted" }));
    EXPECT_FALSE(engine.Valid());
}

} // namespace
