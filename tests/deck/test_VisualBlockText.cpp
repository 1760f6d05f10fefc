// The text of a VISUAL block: coordinates, ranges, items, and writing objects back.
#include "deck/u_VisualBlockText.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

namespace {

// A 6 x 9 cm card shown 600 x 900 pixels with a 3 x 4 grid.
VisualCardView Card()
{
    VisualCardView card;
    card.Width = 600;
    card.Height = 900;
    card.HSteps = 3;
    card.VSteps = 4;
    return card;
}

struct CoordCase {
    bool Snap;
    bool IsSize;
    double Pixels;
    const char* Expected;
};

TEST(VisualBlockText, CoordinatesArePercentOrExactFractions)
{
    const CoordCase cases[] = {
        { false, false, 75, "12.5%" },
        { false, false, 200, "{100/3}%" },
        { true, false, 200, "{100/3}%" },
        { true, false, 300, "{200/3}%" }, // 1.5 steps: the even step
        { true, true, 0, "{100/3}%" }, // a size snaps to one step, never to 0
        { true, false, 0, "0%" },
        { false, false, -200, "{100/-3}%" },
        { false, false, 0.004, "0%" },
        { false, false, 600, "100%" },
    };
    TDeck deck;
    for (const CoordCase& c : cases)
        EXPECT_EQ(FormatCoordX(deck, Card(), c.Snap, c.IsSize, c.Pixels), QString::fromUtf8(c.Expected))
            << c.Pixels << " snap " << c.Snap;
    EXPECT_EQ(FormatCoordY(deck, Card(), true, false, 225), "25%");
    EXPECT_EQ(FormatCoordY(deck, Card(), false, false, 300), "{100/3}%");
}

TEST(VisualBlockText, CardMasksAndRangesConvert)
{
    EXPECT_EQ(CardMaskToRange(u"1101"), "1-2,4");
    EXPECT_EQ(CardMaskToRange(u"0000"), "-1");
    EXPECT_EQ(CardMaskToRange(u""), "-1");
    EXPECT_EQ(CardMaskToRange(u"0111"), "2-4");
    TDeck deck;
    EXPECT_EQ(RangeToCardMask(deck, "1-2,4", 4), "1101");
    EXPECT_EQ(RangeToCardMask(deck, "", 3), "111");
    EXPECT_EQ(RangeToCardMask(deck, "9", 2), "00");
    EXPECT_EQ(RangeToCardMask(deck, "{1+1}", 3), "010");
    EXPECT_EQ(RangeToCardMask(deck, "1", 0), "");
}

TEST(VisualBlockText, LabelRangeTextsAreTakenApartAndReplaced)
{
    EXPECT_EQ(RangeLabelArgs("labelrange([A],2)"), "[A],2");
    EXPECT_EQ(RangeLabelArgs("1-3"), "");
    EXPECT_EQ(ReplaceLabelRange("LABELRANGE([A],2),0%,x", "1-4"), "1-4,0%,x");
    EXPECT_EQ(ReplaceLabelRange("1-3,0%", "1-4"), "1-3,0%");
    EXPECT_TRUE(IsLabelCountRange(u"1-{([N])}"));
    EXPECT_TRUE(IsLabelCountRange(u"1-{(N)}"));
    EXPECT_FALSE(IsLabelCountRange(u"1-{N}"));
    EXPECT_EQ(ReplaceLabelCountRange("\"1-{([N])}\",[N],0%", "1-4"), "1-4,[N],0%");
    EXPECT_EQ(ReplaceLabelCountRange("1-3,x", "1-4"), "1-3,x");
    EXPECT_TRUE(IsContentDirective(u"TEXTFONT"));
    EXPECT_FALSE(IsContentDirective(u"RECTANGLE"));
}

TEST(VisualBlockText, ItemsJoinAndGiveLineDirections)
{
    QStringList items { "LABELRANGE([A]", "2)", "x" };
    JoinParamItems(items, 0);
    EXPECT_EQ(items, QStringList({ "LABELRANGE([A],2)", "x" }));
    items = { "f(a", ")" };
    JoinParamItems(items, 0);
    EXPECT_EQ(items, QStringList({ "f(a)" }));

    EXPECT_EQ(LineDirectionOf({ "0%", "0%", "10%", "10%" }, 0, true), 1);
    EXPECT_EQ(LineDirectionOf({ "0", "10", "10", "0" }, 0, true), 2);
    EXPECT_EQ(LineDirectionOf({ "r", "10", "0", "-5", "20" }, 1, true), 3);
    EXPECT_EQ(LineDirectionOf({ "1", "1", "-1", "-1" }, 0, false), 4);
    EXPECT_EQ(LineDirectionOf({ "x", "y" }, 0, false), 1); // unreadable and missing count as 0

    EXPECT_EQ(JoinStringsIfExpr({ "1%", "[X]", "3", "4" }, 0, 3), "1%,[X],3,4");
    EXPECT_EQ(JoinStringsIfExpr({ "1%", "{a}%", "3", "4" }, 0, -1), "1%,{a}%,3,4");
    EXPECT_EQ(JoinStringsIfExpr({ "1%", "[X", "3", "4" }, 0, 3), "");
    EXPECT_EQ(JoinItemsQuoted({ "a,b", "c", "say \"hi\"", "" }, 0), "\"a,b\",c,\"say \"\"hi\"\"\",");
}

std::unique_ptr<TVisualObject> Rectangle(LayerPlace place)
{
    auto object = std::make_unique<TVisualObject>();
    object->Kind = 29;
    object->Layer = std::make_unique<HeadlessVisualLayer>();
    object->Layer->SetPlace(place);
    object->Comment = "Rectangle";
    object->CardMask = "1111";
    return object;
}

TEST(VisualBlockText, ObjectLinesFollowTheirKindAndFlags)
{
    TDeck deck;
    deck.Cards = 4;
    VisualBlock block;
    const VisualLineOptions script;
    auto rect = Rectangle({ 0, 0, 300, 450 });
    EXPECT_EQ(FormatVisualLine(*rect, block, deck, Card(), script), "RECTANGLE=1-4,0%,0%,50%,50%");
    rect->SetLeft(200);
    rect->SetRight(500);
    EXPECT_EQ(FormatVisualLine(*rect, block, deck, Card(), script), "RECTANGLE=1-4,{100/3}%,0%,50%,50%");
    rect->TailParams = "#FF0000";
    rect->InlineComment = "red";
    rect->CardMask = "1101";
    EXPECT_EQ(FormatVisualLine(*rect, block, deck, Card(), script),
        "RECTANGLE=\"1-2,4\",{100/3}%,0%,50%,50%,#FF0000" + DMBase().InlineCommentPrefix() + "red");
    VisualLineOptions preview;
    preview.WithName = false;
    preview.WithInlineComment = false;
    preview.NumericCoordinates = true;
    preview.Preview = true;
    rect->CardMask = "1111";
    rect->FrameIndex = 0;
    block.Frames.push_back({ "F", {}, nullptr });
    EXPECT_EQ(FormatVisualLine(*rect, block, deck, Card(), preview), "1-4,{100/3}%,0%,50%,50%,#FF0000");
    EXPECT_EQ(FormatVisualLine(*rect, block, deck, Card(), script), "RECTANGLE=1-4,<F>,#FF0000;;red");

    // A line from the lower right to the upper left.
    auto line = Rectangle({ 60, 90, 300, 450 });
    line->Kind = 25; // LINERECT
    line->LineDirection = 4;
    EXPECT_EQ(FormatVisualLine(*line, block, deck, Card(), script), "LINERECT=1-4,50%,50%,-40%,-40%");

    auto endLayer = std::make_unique<TVisualObject>();
    endLayer->Kind = 7;
    EXPECT_EQ(FormatVisualLine(*endLayer, block, deck, Card(), script), "ENDLAYER");
}

} // namespace
