// Range parameters, FOLD and DUPLEX pairs, pages, FOR ... NEXT pairing, working-line questions,
// CANVAS tiles, coordinate parameters and the FRAMEMAZE occupancy grid.
#include "deck/u_TDeck.h"

#include "core/u_Function_Ranges.h"
#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

namespace {

class RangeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

// With offset 0, a range stays text and only the braces are evaluated. With an offset, the range
// is listed card by card and shifted: 5-3 gives 15,14,13, x is dropped, and 3#2 (cards 3 and 4)
// with -2 gives 1,2.
TEST_F(RangeTest, RangeParametersTakeTheRangeOffset)
{
    struct Case {
        int32_t offset;
        const char* range;
        const char* expanded;
    };
    for (const Case& c : { Case { 0, "1-3", "1-3" }, Case { 0, "{1+1}-3", "2-3" },
             Case { 10, "1-3", "11,12,13" }, Case { 10, "5-3", "15,14,13" },
             Case { 10, "3,x,{2*2}", "13,14" }, Case { -2, "3#2", "1,2" }, Case { 10, "", "" } }) {
        deck.RangeOffset = c.offset;
        EXPECT_EQ(deck.ExpandRangeParam(QString::fromLatin1(c.range)), QString::fromLatin1(c.expanded))
            << c.range;
    }
}

TEST_F(RangeTest, HighestCardOfARange)
{
    struct Case {
        const char* range;
        int32_t card;
    };
    // A range gives its highest card: 5-2 gives 5, and 3#4 covers 3 to 6, so 6. Text after $ is
    // ignored. Invalid input gives 0, and 2147483647#5 stops at the int32 maximum instead of
    // overflowing.
    for (const Case& c : { Case { "5-2", 5 }, Case { "3#4", 6 }, Case { "7", 7 }, Case { "", 0 },
             Case { "abc", 0 }, Case { "1, 9 ,4", 9 }, Case { "{2*4}", 8 }, Case { "1-4$AB>BA", 4 },
             Case { "3#x", 0 }, Case { "2147483647#5", 2147483647 } })
        EXPECT_EQ(deck.GetRangeMaxCard(QString::fromLatin1(c.range)), c.card) << c.range;
}

TEST_F(RangeTest, CardDependentTextsWaitForACard)
{
    const QString section = QString(QChar(167)) + "+1";
    // With no card yet (CardNumber 0), {L?} and a text beginning with character 167 cannot be
    // expanded. A plain expression can.
    deck.Counters.CardNumber = 0;
    EXPECT_FALSE(deck.CanExpandNow(u"{L?}"));
    EXPECT_FALSE(deck.CanExpandNow(section));
    EXPECT_TRUE(deck.CanExpandNow(u"{1+1}"));
    deck.Counters.CardNumber = 3;
    EXPECT_TRUE(deck.CanExpandNow(u"{L?}"));
    EXPECT_TRUE(deck.CanExpandNow(section));
}

TEST_F(RangeTest, FrontAndBackPairs)
{
    struct Case {
        int32_t offset;
        const char* fronts;
        const char* backs;
        const char* counts;
        const char* frontCards;
        const char* backCards;
    };
    // Each count repeats every front. The shorter side is cycled or repeated to match the longer:
    // 1,2 against 5-8 gives 1,2,1,2. | separates groups, each with its own count. A count of x
    // acts as 1; 0, a negative count or an empty back gives nothing. The offset shifts both sides.
    const Case cases[] = {
        { 0, "1-3", "4", "2", "1,1,2,2,3,3", "4,4,4,4,4,4" },
        { 0, "1-2", "5-8", "1", "1,2,1,2", "5,6,7,8" },
        { 0, "3-1", "4-6", "1", "3,2,1", "4,5,6" },
        { 0, "1|2", "3|4", "1|2", "1,2,2", "3,4,4" },
        { 0, "1-2|5", "9", "1", "1,2,5", "9,9,9" },
        { 0, "1", "2", "x", "1", "2" },
        { 0, "1", "2", "0", "", "" },
        { 0, "1", "2", "-1", "", "" },
        { 0, "1-3", "", "1", "", "" },
        { 0, "", "", "", "", "" },
        { 10, "1-2", "3", "1", "11,12", "13,13" },
    };
    for (const Case& c : cases) {
        deck.RangeOffset = c.offset;
        const auto [fronts, backs] = deck.PairFrontBackRanges(
            QString::fromLatin1(c.fronts), QString::fromLatin1(c.backs), QString::fromLatin1(c.counts));
        EXPECT_EQ(fronts, QString::fromLatin1(c.frontCards)) << c.fronts << " / " << c.backs;
        EXPECT_EQ(backs, QString::fromLatin1(c.backCards)) << c.fronts << " / " << c.backs;
    }
}

TEST_F(RangeTest, FrontAndBackPairsAreBounded)
{
    // A huge count is capped at RangeExpansionLimit fronts, with as many backs.
    const auto [fronts, backs] = deck.PairFrontBackRanges(u"1", u"2", u"2000000000");
    EXPECT_EQ(fronts.count(u',') + 1, RangeExpansionLimit);
    EXPECT_EQ(backs.size(), fronts.size());
}

TEST_F(RangeTest, PagesOfNineCards)
{
    struct Case {
        int32_t card;
        int32_t page;
    };
    // Nine cards fit a page, so card 10 is on page 2 and card 19 on page 3. Card 0 counts as page
    // 1, and a deck of 0 cards has 0 pages.
    for (const Case& c : { Case { 1, 1 }, Case { 9, 1 }, Case { 10, 2 }, Case { 19, 3 }, Case { 0, 1 } })
        EXPECT_EQ(deck.PageOfCard(c.card), c.page) << c.card;
    for (const auto& [cards, pages] : { std::pair { 19, 3 }, std::pair { 18, 2 }, std::pair { 0, 0 } }) {
        deck.Cards = cards;
        EXPECT_EQ(deck.DeckPageCount(), pages) << cards;
    }
    // A card without width fits no page: each card then makes a page of its own.
    deck.CardWidth = 0;
    EXPECT_EQ(deck.PageOfCard(10), 10);
    EXPECT_EQ(deck.DeckPageCount(), 0);
    deck.Cards = 4;
    EXPECT_EQ(deck.DeckPageCount(), 4);
}

TEST_F(RangeTest, ForPairsWithItsOwnNext)
{
    deck.SetWorkLines({ "FOR=A,1,3,1", " FOR = B,1,2,1", "TEXT=1,x", "NEXT", "FORMAT=1", "NEXT=", "NEXT" });
    struct Case {
        int32_t index;
        int32_t next;
    };
    for (const Case& c :
        { Case { 0, 5 }, Case { 1, 3 }, Case { 3, 5 }, Case { 6, 6 }, Case { 9, 9 }, Case { -1, 6 } })
        EXPECT_EQ(deck.FindMatchingNext(c.index), c.next) << c.index;
}

TEST_F(RangeTest, WorkingLineQuestions)
{
    deck.SetWorkLines({ "TEXT=1,LABELRANGE(x)", "TEXT=1,labelrange(x)" });
    struct Case {
        int32_t index;
        bool has;
    };
    // Only upper-case LABELRANGE counts, and indexes outside the lines give false. BaseRange 0
    // follows the line; 1 always says yes and 2 always says no.
    for (const Case& c : { Case { 0, true }, Case { 1, false }, Case { 2, false }, Case { -1, false } }) {
        EXPECT_EQ(deck.LineHasLabelRange(c.index), c.has) << c.index;
        deck.BaseRange = 0;
        EXPECT_EQ(deck.LineUsesLabelRange(c.index), c.has) << c.index;
        deck.BaseRange = 1;
        EXPECT_TRUE(deck.LineUsesLabelRange(c.index)) << c.index;
        deck.BaseRange = 2;
        EXPECT_FALSE(deck.LineUsesLabelRange(c.index)) << c.index;
    }
    // The origin of a line is its index plus one, as text; outside the lines it is "0".
    EXPECT_EQ(deck.GetLineOrigin(1), "2");
    EXPECT_EQ(deck.GetLineOrigin(2), "0");
    EXPECT_EQ(deck.GetLineOrigin(-1), "0");
}

TEST_F(RangeTest, RenderRangeFiltersCards)
{
    // An empty RenderRange accepts every card.
    EXPECT_TRUE(deck.InRenderRange(7));
    deck.RenderRange = "2-3";
    EXPECT_TRUE(deck.InRenderRange(2));
    EXPECT_FALSE(deck.InRenderRange(4));
}

TEST_F(RangeTest, CanvasCentringOffsets)
{
    // Three 6 cm cards, 18 cm in all, exceed the 13 cm canvas by 5 cm. The offset is therefore 2.5
    // cm, which is 295 px. A card without width gives no offset.
    deck.CanvasWidth = 13;
    deck.UpdatePixelSizes();
    EXPECT_EQ(deck.CanvasCenterOffsets(), QPoint(295, 0)); // three cards stick out 2.5 cm on each side
    deck.CardWidth = 0;
    EXPECT_EQ(deck.CanvasCenterOffsets(), QPoint(0, 0));
}

TEST_F(RangeTest, CanvasTilesFollowTheCanvasRange)
{
    deck.CanvasWidth = 12;
    deck.CanvasHeight = 18;
    // A 12 x 18 cm canvas holds 2 x 2 tiles of the 6 x 9 cm card, numbered row by row. The fifth
    // card in the range starts over at the first tile, and a card outside the range also gets the
    // first tile.
    deck.UpdatePixelSizes(); // 1417 x 2126 canvas pixels
    deck.CanvasRange = "1-5";
    struct Case {
        int32_t card;
        EdgeRect tile;
    };
    const Case cases[] = {
        { 1, { 0, 0, 708, 1063 } }, { 2, { 708, 0, 1417, 1063 } }, { 3, { 0, 1063, 708, 2126 } },
        { 4, { 708, 1063, 1417, 2126 } }, { 5, { 0, 0, 708, 1063 } }, // back to the top
        { 9, { 0, 0, 708, 1063 } }, // not in the range
    };
    for (const Case& c : cases)
        EXPECT_EQ(deck.CanvasTileRect(c.card), c.tile) << c.card;

    // A canvas 9 cm high holds only two tiles, so card 3 wraps to the first. With a zero card
    // width, the tile has no width.
    deck.CanvasHeight = 9;
    deck.UpdatePixelSizes();
    EXPECT_EQ(deck.CanvasTileRect(3), (EdgeRect { 0, 0, 708, 1063 })); // 12 x 9: two halves, then again
    deck.CardWidth = 0;
    EXPECT_EQ(deck.CanvasTileRect(3), (EdgeRect { 0, 0, 0, 1063 }));
}

TEST_F(RangeTest, CoordinateParametersForACard)
{
    // 6 x 9 cm cards at 300 DPI: 709 x 1063 pixels.
    EXPECT_EQ(
        deck.EvalRectParams(u"1-3", u"1|2|3", u"2", u"3", u"4", 2, false), (EdgeRect { 236, 236, 591, 709 }));
    // Values are converted to left, top, right and bottom edges. Card 2 picks 2 from 1|2|3, giving
    // 236 px. Right and bottom add the size: 236 + 355 = 591 and 236 + 473 = 709.
    EXPECT_EQ(deck.EvalRectParams(u"", u"1", u"2", u"3", u"4", 1, false), (EdgeRect { 118, 236, 473, 709 }));
    EXPECT_EQ(deck.EvalPointParams(u"", u"{1+1}", u"3", 1, false), QPoint(236, 354));

    // Card 0 converts to the canvas: 12 cm are 1417 pixels there.
    deck.CanvasWidth = 12;
    deck.UpdatePixelSizes();
    // Card 0 scales against the 1417-pixel canvas: 6 of 12 cm is 708.5, which rounds to 708. Card
    // 1 uses the card scale and gets 709 and 1418.
    EXPECT_EQ(deck.EvalRectParams(u"", u"6", u"0", u"6", u"0", 0, false), (EdgeRect { 708, 0, 1417, 0 }));
    EXPECT_EQ(deck.EvalRectParams(u"", u"6", u"0", u"6", u"0", 1, false), (EdgeRect { 709, 0, 1418, 0 }));

    deck.Units = 1; // mm
    // In millimetres, card 2 picks 20 from 10|20. The result is in centimetres: 1.0 and 2.0.
    EXPECT_EQ(deck.EvalPointParamsCm(u"1-2", u"{5*2}", u"10|20", 2, false), QPointF(1.0, 2.0));
}

TEST_F(RangeTest, SizeTexts)
{
    struct Case {
        const char* text;
        QSize size;
    };
    // Width and height are split at x or X. A single value sets the width only, and a part that is
    // not a number counts as 0.
    for (const Case& c :
        { Case { "3x4", { 3, 4 } }, Case { "3X4", { 3, 4 } }, Case { "{1+2}x{2*2}", { 3, 4 } },
            Case { " 7 x 8 ", { 7, 8 } }, Case { "5", { 5, 0 } }, Case { "{1+2}", { 3, 0 } },
            Case { "ax2", { 0, 2 } }, Case { "", { 0, 0 } }, Case { "x", { 0, 0 } } })
        EXPECT_EQ(deck.ParseSizeText(QString::fromLatin1(c.text)), c.size) << c.text;
}

TEST_F(RangeTest, FrameOccupancy)
{
    // The boxes span 0 to 4 on both axes. A 2 x 2 grid makes cells 2 units wide, numbered row by
    // row. The first two placed frames mark cells 0 and 1, cell 2 stays free, and "bad" is
    // skipped.
    const QStringList boxes { "0,0,2,2", "2,2,2,2" }; // a 4 x 4 box, 2 x 2 cells
    const QStringList placed { "0,0,1,1", "3,0,1,1", "4,4,0,0", "9,9,1,1", "bad" };
    EXPECT_EQ(deck.FrameOccupancyMatrix(boxes, placed, 2, 2), std::vector<bool>({ true, true, false, true }));
    // With three rows, the cells are 4/3 high. y = 3 falls in row 2, column 0, which is cell 4.
    EXPECT_EQ(deck.FrameOccupancyMatrix(boxes, { "1,3,1,0" }, 2, 3),
        std::vector<bool>({ false, false, false, false, true, false }));
    EXPECT_EQ(deck.FrameOccupancyMatrix({}, placed, 1, 2), std::vector<bool>({ false, false }));
    EXPECT_EQ(deck.FrameOccupancyMatrix({ "1,1,0,0" }, { "1,1,0,0" }, 2, 2),
        std::vector<bool>({ true, false, false, false }));
    // A zero, negative or oversized grid gives an empty result.
    EXPECT_TRUE(deck.FrameOccupancyMatrix(boxes, placed, 0, 2).empty());
    EXPECT_TRUE(deck.FrameOccupancyMatrix(boxes, placed, 2, -1).empty());
    EXPECT_TRUE(deck.FrameOccupancyMatrix(boxes, placed, 100000, 100000).empty());
}

TEST_F(RangeTest, TransformAndResolution)
{
    EXPECT_FALSE(deck.HasTransform());
    // Any change to TransformQuad counts as a transform until it is reset.
    deck.TransformQuad[7] = 90;
    EXPECT_TRUE(deck.HasTransform());
    deck.ResetTransform();
    EXPECT_FALSE(deck.HasTransform());
    // At 300 DPI, 2.54 cm are 300 px. With Dpi 0, the result is 0.
    EXPECT_DOUBLE_EQ(deck.CmToPixels(2.54), 300.0);
    deck.Dpi = 0;
    EXPECT_EQ(deck.CmToPixels(5), 0.0);
}

} // namespace

namespace {

TEST(TDeckRangeSub, StartRegister)
{
    TDeck deck;
    // Keys match in any case. A new key starts at 1, and each call moves its start on by the
    // count: 1, then 4, then 7 (after +2), then 9. Another key starts at 1 of its own.
    EXPECT_EQ(deck.NextRangeSubStart(u"a|b", 3), 1);
    EXPECT_EQ(deck.NextRangeSubStart(u"A|B", 3), 4);
    EXPECT_EQ(deck.NextRangeSubStart(u"a|b", 2), 7);
    EXPECT_EQ(deck.NextRangeSubStart(u"other", 5), 1);
    EXPECT_EQ(deck.NextRangeSubStart(u"a|b", 1), 9);
    // A stored start beyond the int32 range starts over at 1 and then advances to 5.
    deck.RangeSubStarts.insert("BIG", int64_t(INT32_MAX) + 10);
    EXPECT_EQ(deck.NextRangeSubStart(u"big", 4), 1);
    EXPECT_EQ(deck.NextRangeSubStart(u"big", 4), 5);
}

} // namespace
