// The text of a VISUAL block: coordinates, ranges, items, and writing objects back.
#include "deck/u_VisualBlockText.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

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

// A 6 x 9 cm card scaled to a view 800 pixels high is 533 pixels wide: most whole pixels are no
// round percentage, and a round percentage is no whole pixel, nor exactly a single-precision one.
TEST(VisualBlockText, ARoundPercentageOfAScaledCardComesOutPlain)
{
    VisualCardView card;
    card.Width = 533;
    card.Height = 800;
    const CoordCase cases[] = {
        { false, false, double(533 * 0.2F), "20%" }, // the place of a new 20 % box
        { false, false, double(533 * 0.1F), "10%" },
        { false, false, double(53.3F + 3), "{5630/533}%" }, // moved by 3 pixels
        { false, false, 53, "{5300/533}%" }, // a whole pixel that is no round percentage
        { false, false, 266.5, "50%" }, // half the card
        { false, false, double(-53.3F), "-10%" }, // beside the card
        { true, true, 1, "10%" }, // snapped to one of 10 steps
    };
    card.HSteps = 10;
    TDeck deck;
    for (const CoordCase& c : cases)
        EXPECT_EQ(FormatCoordX(deck, card, c.Snap, c.IsSize, c.Pixels), QString::fromUtf8(c.Expected))
            << c.Pixels;
}

TEST(VisualBlockText, TheWritersFractionsReadAsNumbersAndOtherExpressionsDoNot)
{
    const struct {
        const char* Item;
        std::optional<double> Percent;
    } cases[] = {
        { "12.5%", 12.5 },
        { "{100/3}%", 100.0 / 3 },
        { "{100/-3}%", -100.0 / 3 },
        { "{-5300/533}%", -5300.0 / 533 },
        { " {1/8}% ", 0.125 },
        { "{1/0}%", std::nullopt },
        { "{1.5/3}%", std::nullopt },
        { "{1 / 3}%", std::nullopt },
        { "{1+1}%", std::nullopt },
        { "{1/2/3}%", std::nullopt },
        { "{100/3}", std::nullopt },
        { "{[A]/3}%", std::nullopt },
        { "1.5", std::nullopt },
        { "%", std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoordPercent(QString::fromUtf8(c.Item)), c.Percent) << c.Item;
        const QStringList items { "1%", QString::fromUtf8(c.Item), "1%", "1%" };
        EXPECT_EQ(HoldsCoordExpression(items, 0), HasBraces(QString::fromUtf8(c.Item)) && !c.Percent)
            << c.Item;
    }
    EXPECT_TRUE(HoldsCoordExpression({ "x", "[W]", "1%", "1%", "1%" }, 1));
    EXPECT_FALSE(HoldsCoordExpression({ "{1+1}", "1%", "1%", "1%", "1%" }, 1)); // the range is no coordinate
    EXPECT_EQ(CoordItemsText({ "r", "10%", "{5300/533}%", "1.5", "a,b", "tail" }, 1),
        "10%,{5300/533}%,1.5,\"a,b\"");
    EXPECT_EQ(CoordItemsText({ "r", "10%", "{1+1}%", "1%", "1%" }, 1), "");
    EXPECT_EQ(CoordItemsText({ "r", "10%", "1%", "1%" }, 1), ""); // one missing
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

    EXPECT_TRUE(HoldsCoordExpression({ "1%", "[X]", "3", "4" }, 0));
    EXPECT_TRUE(HoldsCoordExpression({ "1%", "{a}%", "3", "4" }, 0));
    EXPECT_FALSE(HoldsCoordExpression({ "1%", "[X", "3", "4" }, 0));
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

struct RoundTrip {
    const char* Name;
    bool CardsFixed;
    const char* In;
    const char* Out; // nullptr: the input comes back as it is
};

// Reads the block on a deck of 4 cards with the labels the cases use and writes it back.
QString ReadAndWrite(const QString& text, bool cardsFixed, VisualBlock& block)
{
    TDeck deck;
    deck.Cards = 4;
    deck.CardsFixed = cardsFixed;
    deck.Labels.Add("[L]", "1|2|1|2");
    deck.Labels.Add("[R]", "\"1-2\"");
    deck.Labels.Add("[NAME]", "A|B|C|D");
    VisualBlockView view;
    LoadVisualBlock(text, deck, Card(), block, view);
    return BuildVisualBlock(block, deck, Card());
}

TEST(VisualBlockText, BlocksComeBackAsRead)
{
    const RoundTrip cases[] = {
        { "frames first, in percent", false, "RECTANGLE=1-4,0%,0%,50%,50%,#FF0000\n<f>=1,2,3,4\n",
            "<F>=16.6666666666667%,22.2222222222222%,50%,44.4444444444444%\n"
            "RECTANGLE=1-4,0%,0%,50%,50%,#FF0000\n" },
        { "frame-bound object", false, "<T>=10%,5%,80%,12.5%\nTEXT=1-4,\"Hi\",<t>,#000000\n",
            "<T>=10%,5%,80%,12.5%\nTEXT=1-4,\"Hi\",<T>,#000000\n" },
        { "objects in order with comments", false,
            ";[One]\n;Title\nRECTANGLE=1-4,0%,0%,50%,50%\nCIRCLE=1-4,25%,25%,50%,50%\n;Note(locked)(snap)\n"
            "ELLIPSE=1-4,0%,0%,{100/3}%,25%\n;the end\n;really\n",
            nullptr },
        { "caption comment dropped", false, ";Rectangle\nRECTANGLE=1-4,0%,0%,50%,50%\n",
            "RECTANGLE=1-4,0%,0%,50%,50%\n" },
        { "full range empty with CARDS", true, "RECTANGLE=1-4,0%,0%,50%,50%\nRECTANGLE=1-3,0%,0%,50%,50%\n",
            "RECTANGLE=,0%,0%,50%,50%\nRECTANGLE=1-3,0%,0%,50%,50%\n" },
        { "mask with a gap quoted", false, "RECTANGLE=\"1-2,4\",0%,0%,50%,50%\n", nullptr },
        { "mask without a card", false, "RECTANGLE=9,0%,0%,50%,50%\n", "RECTANGLE=-1,0%,0%,50%,50%\n" },
        { "inline comment", false, "RECTANGLE=1-4,0%,0%,50%,50%,#FF0000;;red box\n", nullptr },
        { "endlayer alone", false, "ENDLAYER=\nFONT=Arial,32,,#000000\nENDLAYER\n",
            "ENDLAYER\nFONT=Arial,32,,#000000\nENDLAYER\n" },
        { "label range with value", false, "RECTANGLE=LABELRANGE([L],2),0%,0%,50%,50%\n", nullptr },
        { "label range without value", false, "RECTANGLE=LABELRANGE([L]),0%,0%,50%,50%\n", nullptr },
        { "range label reference", false, "RECTANGLE=[R],0%,0%,50%,50%\n", nullptr },
        { "content-bound range", false, "TEXT=\"1-{([NAME])}\",[NAME],0%,0%,50%,50%\n",
            "TEXT=\"1-{(NAME)}\",[NAME],0%,0%,50%,50%\n" },
        { "content-bound range, short form", false, "TEXT=\"1-{(NAME)}\",[NAME],0%,0%,50%,50%\n", nullptr },
        { "line directions", false, "LINE=1-4,50%,50%,10%,20%\nTRACKRECT=1-4,50%,50%,-10%,20%\n", nullptr },
        { "items with commas and quotes", false, "RECTANGLE=1-4,0%,0%,50%,50%,\"a,b\",c,\"x\"\"y\"\n",
            nullptr },
        { "lone comments kept", false, ";lone\n\n;above\nRECTANGLE=1-4,0%,0%,50%,50%\n", nullptr },
        { "comment above a frame kept", false, ";frame note\n<F>=1,2,3,4\nRECTANGLE=1-4,0%,0%,50%,50%\n",
            "<F>=16.6666666666667%,22.2222222222222%,50%,44.4444444444444%\n;frame note\n\n"
            "RECTANGLE=1-4,0%,0%,50%,50%\n" },
        { "bad frame and other directives kept", false,
            "<G>=1,2\nCARDS=9\nRECTANGLE=1-4,0%,0%,50%,50%\nFOO=1\n;end\n", nullptr },
        { "empty text", false, "", "" },
    };
    for (const RoundTrip& c : cases) {
        VisualBlock block;
        const QString in = QString::fromUtf8(c.In);
        EXPECT_EQ(ReadAndWrite(in, c.CardsFixed, block), c.Out ? QString::fromUtf8(c.Out) : in) << c.Name;
    }
}

// Read and written on a 6 x 9 cm card shown 533 x 800 pixels, where "10%" is no whole pixel.
TEST(VisualBlockText, UntouchedCoordinatesComeBackInEveryFormTheReaderTakes)
{
    const QString text = QStringLiteral("RECTANGLE=1-4,10%,10%,50%,20%\n"
                                        "ELLIPSE=1-4,1.5,2,2.25,1\n"
                                        "LINE=1-4,{5300/533}%,90%,{100/-3}%,70%\n"
                                        ";Circle(locked)\n"
                                        "CIRCLE=1-4,{1+1}%,50%,20%,20%\n"
                                        "STAR=1-4,abc,10%,20%,20%\n"
                                        "<F>=10%,5%,80%,12.5%\n"
                                        "TEXT=1-4,\"Hi\",<F>\n");
    TDeck deck;
    deck.Cards = 4;
    VisualCardView card;
    card.Width = 533;
    card.Height = 800;
    VisualBlock block;
    VisualBlockView view;
    LoadVisualBlock(text, deck, card, block, view);
    ASSERT_EQ(block.Objects.size(), 6u);
    EXPECT_EQ(BuildVisualBlock(block, deck, card),
        "<F>=10%,5%,80%,12.5%\n" + text.left(text.indexOf(u'<')) + "TEXT=1-4,\"Hi\",<F>\n");
    EXPECT_FALSE(block.Objects[2]->Locked());
    EXPECT_TRUE(block.Objects[2]->CoordExpr.isEmpty());
    EXPECT_TRUE(block.Objects[3]->Locked());

    // Moved: written from its place; moved back: as read again.
    TVisualObject& rectangle = *block.Objects[0];
    const float left = rectangle.Left();
    rectangle.SetLeft(left + 1);
    EXPECT_TRUE(BuildVisualBlock(block, deck, card)
                    .startsWith("<F>=10%,5%,80%,12.5%\nRECTANGLE=1-4,{5400/533}%,10%,{26500/533}%,20%\n"))
        << BuildVisualBlock(block, deck, card).toStdString();
    rectangle.SetLeft(left);
    EXPECT_TRUE(BuildVisualBlock(block, deck, card).contains("\nRECTANGLE=1-4,10%,10%,50%,20%\n"));
}

TEST(VisualBlockText, LinesKeptAboveADeletedObjectGoToTheEnd)
{
    VisualBlock block;
    ReadAndWrite("CARDS=9\nRECTANGLE=1-4,0%,0%,50%,50%\nFOO=1\nCIRCLE=1-4,0%,0%,50%,50%\n;end\n", false, block);
    block.Objects.erase(block.Objects.begin());
    TDeck deck;
    deck.Cards = 4;
    EXPECT_EQ(BuildVisualBlock(block, deck, Card()), "FOO=1\nCIRCLE=1-4,0%,0%,50%,50%\nCARDS=9\n;end\n");
}

TEST(VisualBlockText, FrameGroupsAreTheDistinctPrefixes)
{
    VisualBlock block;
    ReadAndWrite("<b/one>=1,2,3,4\n<A/x>=1,2,3,4\n<loose>=1,2,3,4\n<B/two>=1,2,3,4\n</z>=1,2,3,4\n", false, block);
    EXPECT_EQ(FramePrefixes(block), QStringList({ "B", "A" }));
}

TEST(VisualBlockText, ADeletedFrameIsNeitherWrittenNorReferredToNorAGroup)
{
    VisualBlock block;
    ReadAndWrite("<A/X>=10%,10%,50%,50%\n<B/X>=0%,0%,10%,10%\nRECTANGLE=1-4,<A/X>,#FF0000\n", false, block);
    block.Frames[0].Deleted = true;
    TDeck deck;
    deck.Cards = 4;
    EXPECT_EQ(BuildVisualBlock(block, deck, Card()),
        "<B/X>=0%,0%,10%,10%\nRECTANGLE=1-4,10%,10%,50%,50%,#FF0000\n");
    EXPECT_EQ(FramePrefixes(block), QStringList { "B" });
}

TEST(VisualBlockText, CommentBlocksGiveGroupsAndFlags)
{
    VisualBlock block;
    ReadAndWrite(";[One]\n;Title\nRECTANGLE=1-4,0%,0%,50%,50%\n;Note\n;(locked)(snap)\n"
                 "CIRCLE=1-4,0%,0%,50%,50%\nLINE=1-4,0%,0%,{1+1}%,10%\n",
        false, block);
    ASSERT_EQ(block.Objects.size(), 3U);
    const TVisualObject& first = *block.Objects[0];
    EXPECT_EQ(first.Group, "One");
    EXPECT_EQ(first.Comment.split(TVisualObject::CommentBreak).last(), "Title");
    const TVisualObject& second = *block.Objects[1];
    EXPECT_TRUE(second.Locked());
    EXPECT_TRUE(second.SnapPosition);
    EXPECT_FALSE(second.SnapSize);
    EXPECT_EQ(second.Comment.split(TVisualObject::CommentBreak).first(), "Note");
    EXPECT_EQ(second.Layer->Place(), (LayerPlace { 0, 0, 300, 450 }));
    const TVisualObject& third = *block.Objects[2];
    EXPECT_EQ(third.Comment, "Line");
    EXPECT_EQ(third.CoordExpr, "0%,0%,{1+1}%,10%");
    EXPECT_TRUE(third.Locked()); // its place comes from the expression, not from the mouse
    EXPECT_EQ(third.ListIndex, 2);
}

// A validated block settles at once; nonsense need not, but it neither crashes nor gains or loses
// objects by being written.
TEST(VisualBlockText, AnyTextReadsWithoutCrashAndKeepsItsObjects)
{
    const char* const fragments[] = { "", ";", ";;", "=", ",", "\"", "<", ">", "<A>=", "<A>", "1,2,3,4",
        "RECTANGLE=", "TEXT=", "LINE=", "FONT=", "ENDLAYER", "LABELRANGE(", "[L]", "[NAME]", ")", "(",
        "{", "}", "1-{(", ")}", "%", "50%", "-1", "x,y", "\r", "[One]", "(locked)", "HTMLFILE=", "BRUSH=" };
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, std::size(fragments) - 1);
    std::uniform_int_distribution<int> lengths(0, 12);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int lines = lengths(random);
        for (int line = 0; line < lines; ++line) {
            for (int part = lengths(random) / 3; part >= 0; --part)
                text += QString::fromUtf8(fragments[pick(random)]);
            text += u'\n';
        }
        VisualBlock once;
        const QString written = ReadAndWrite(text, round % 2 == 0, once);
        VisualBlock twice;
        ReadAndWrite(written, round % 2 == 0, twice);
        EXPECT_EQ(twice.Objects.size(), once.Objects.size()) << text.toStdString();
    }
}

} // namespace

namespace {

TEST(VisualBlockText, ATakenObjectLeavesItsKeptLinesAtTheEnd)
{
    TDeck deck;
    deck.Cards = 1;
    VisualBlock block;
    VisualBlockView view;
    LoadVisualBlock("RECTANGLE=1,0%,0%,10%,10%,#FF0000\nUNKNOWN=1\nELLIPSE=1,0%,0%,10%,10%,#00FF00\n", deck, Card(), block,
        view);
    ASSERT_EQ(block.Objects.size(), 2u);
    ASSERT_EQ(block.KeptBefore.size(), 1u);
    const std::unique_ptr<TVisualObject> taken = TakeVisualObject(block, 1);
    EXPECT_EQ(taken->TailParams, "#00FF00");
    EXPECT_TRUE(block.KeptBefore.empty());
    EXPECT_EQ(block.KeptAtEnd, QStringList { "UNKNOWN=1" });
    EXPECT_TRUE(BuildVisualBlock(block, deck, Card()).endsWith("UNKNOWN=1\n"));
}

} // namespace
