// The HTML built from small source texts with the deck's HTMLFONT tags: elements in the order
// of first occurrence, secondary forms, decrements, the K size memory, lists, the language
// wrapper, positioned divs with borders, table cells and style blocks.
#include "deck/u_HtmlBuilders.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

namespace {

class HtmlBuilderTest : public ::testing::Test {
protected:
    // Each test needs a valid settings folder before the deck is used.
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    // Wraps the declarations in a style attribute; the element defaults to span.
    void Tag(const QString& tag, const QString& declarations, const QString& element = QStringLiteral("span"))
    {
        deck.HtmlFonts->Add({ .Tag = tag, .Style = "style=\"" + declarations + "\"", .Element = element });
    }
    HtmlTagsResult Build(const QString& text, double decrement = 0, bool keep = false)
    {
        // Passes an empty second text and a width of 300 pixels, which the border share is
        // measured against. keep asks for positioning to be preserved.
        return BuildHtmlFontTags(deck, text, QString(), decrement, 300, keep);
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(HtmlBuilderTest, TagsInTheOrderTheyFirstOccur)
{
    Tag("a", "font:10px 'A'; ");
    Tag("b", "font:20px 'B'; ");
    // Tags match without regard to case, and an unknown tag such as <c> is left as written.
    const HtmlTagsResult r = Build("<B>x</b> <a>y</A> <b>z</B> <c>none</c>");
    EXPECT_EQ(r.Text,
        "<span style=\"font:20px 'B'; \">x</span> <span style=\"font:10px 'A'; \">y</span> "
        "<span style=\"font:20px 'B'; \">z</span> <c>none</c>");
    // b was built first, a last.
    EXPECT_EQ(deck.HtmlFixedSize, 10.0);
    // With no decrement, every size can shrink.
    EXPECT_FALSE(r.CannotShrink);
}

TEST_F(HtmlBuilderTest, SecondaryFormsDecrementsAndFileSizes)
{
    Tag("c", "font:17px 'A'; text-align:center; height:100vh; ", "div");
    // The secondary form reuses the row's style without the "height:100vh; " declaration.
    EXPECT_EQ(Build("<c>t</c><c_secondary_font>s</C_SECONDARY_FONT>").Text,
        "<div style=\"font:17px 'A'; text-align:center; height:100vh; \">t</div>"
        "<div style=\"font:17px 'A'; text-align:center; \">s</div>");

    // A document file has every size one pixel smaller.
    HtmlTagsResult r = Build("<c>t</c>", 1.0);
    EXPECT_EQ(r.Text, "<div style=\"font:16px 'A'; text-align:center; height:100vh; \">t</div>");
    // Ratio is the new size over the old one: 16/17.
    EXPECT_DOUBLE_EQ(r.Ratio, 16.0 / 17.0);
    r = Build("<c>t</c>", 17.0);
    // A decrement of 17 would leave no size, so the style keeps 17px and reports CannotShrink.
    EXPECT_TRUE(r.CannotShrink);
    EXPECT_TRUE(r.Text.contains(u"font:17px"));
    deck.HtmlFonts->Add({ .Tag = "n", .Style = "style=\"font:17px 'A'; \"", .NoResize = true });
    // A NoResize row ignores the decrement.
    EXPECT_EQ(Build("<n>t</n>", 1.0).Text, "<span style=\"font:17px 'A'; \">t</span>");
}

TEST_F(HtmlBuilderTest, KTagsTakeTheLastSizeBuilt)
{
    Tag("k", "font:«««12»»»px 'A'; ");
    // The «««n»»» mark holds a size. With no earlier size built, the k tag uses its own 12, which
    // also becomes the fixed size.
    EXPECT_EQ(Build("<k>1</k>").Text, "<span style=\"font:12px 'A'; \">1</span>");
    EXPECT_EQ(deck.HtmlFixedSize, 12.0);
    Tag("a", "font:10px 'A'; ");
    // After a built at 10px, the k tag takes that 10 instead of its own 12.
    EXPECT_EQ(Build("<a>1</a><k>2</k>").Text,
        "<span style=\"font:10px 'A'; \">1</span><span style=\"font:10px 'A'; \">2</span>");
}

TEST_F(HtmlBuilderTest, ListsLanguageAndPositioning)
{
    deck.HtmlFonts->Add({ .Tag = "u", .Style = "style=\"s\"", .ListKind = "U" });
    deck.HtmlFonts->Add({ .Tag = "o", .Style = "style=\"t\"", .Element = "div", .ListKind = "O" });
    // A list kind replaces the element with ul or ol, even over "div", and splits the contents at
    // each <br>, in any case, into li items.
    EXPECT_EQ(Build("<u>one<br>two</u><o>1<BR>2<br>3</o>").Text,
        "<ul style=\"s\"><li>one</li><li>two</li></ul><ol style=\"t\"><li>1</li><li>2</li><li>3</li></ol>");

    deck.HtmlLanguage = "de";
    // A set language wraps the whole text in an html element carrying it.
    EXPECT_EQ(Build("plain").Text, "<html lang=\"de\">plain</html>");
    deck.HtmlLanguage.clear();
    // Without keep, "position: absolute; " is removed from style attributes; with keep it stays.
    EXPECT_EQ(Build("<p style=\"position: absolute; \">").Text, "<p style=\"\">");
    EXPECT_EQ(Build("<p style=\"position: absolute; \">", 0, true).Text, "<p style=\"position: absolute; \">");
}

TEST_F(HtmlBuilderTest, MarginsBordersAndTheirDivs)
{
    Tag("m", "font:10px 'A'; text-align:right; ", "div");
    // The border's 30 is set against the 300-pixel width from Build, a 10% share.
    deck.HtmlFonts->SetBorder(u"m", { " border-style: dotted; ", 30.0 });
    HtmlFontMargins margins;
    margins.Margins = "  margin-top: 10%; ";
    margins.LineHeight = "line-height: 120%; ";
    margins.AlignDiv = "<div style=\"position: absolute; width: 80%; top: 45%; left: 0%; "
                       "transform: translatey(-50%); margin-left: 10%; margin-right: 10%;   \">";
    margins.AlignCode = 1;
    margins.Transform = "-ms-transform: scalex(1.5) ; ";
    deck.HtmlFonts->SetMargins(u"m", margins);

    // Without positioning the border and the transform stay in the element.
    EXPECT_EQ(Build("<m>t</m>").Text,
        "<div style=\"font:10px 'A'; text-align:right;   margin-top: 10%;  line-height: 120%;   border-style: dotted; "
        "-ms-transform-origin: 100% 0%; -ms-transform: scalex(1.5) ; \">t</div>");
    // With it the div carries them, narrowed by the border's share of the 300 pixels.
    EXPECT_EQ(Build("<m>t</m>", 0, true).Text,
        "<div style=\"font:10px 'A'; text-align:right;   margin-top: 10%;  line-height: 120%; \">"
        "<div style=\"position: absolute; width: 70%; top: 45%; left: 0%; margin-left: 10%; margin-right: 10%;    "
        "border-style: dotted; -ms-transform-origin: 100% 50%; -ms-transform: translatey(-50%) scalex(1.5) ; \">"
        "t</div></div>");
}

TEST_F(HtmlBuilderTest, TableCellsStylesAndParagraphs)
{
    deck.HtmlFonts->Add({ .Tag = "cell", .Style = "style=\"font:12px 'A'; \"", .TableCell = true });
    deck.HtmlFonts->Add({ .Tag = "td", .Style = "style=\"font:12px 'A'; \"", .IsTableTag = true });
    deck.HtmlFonts->Add(
        { .Tag = "th", .Style = "style=\"font:14px 'B'; \"", .IsTableTag = true, .NoResize = true });
    double ratio = 1;
    // Only the lower-case tag is turned into a td element here. Its 12px less the decrement 2
    // gives 10px.
    EXPECT_EQ(BuildTableCellTags(deck, "<cell>1</cell><CELL>2</CELL>", 2, ratio),
        "<td style=\"font:10px 'A'; \">1</td><CELL>2</CELL>");
    // Ratio 10/12 is the new cell size over the row's size.
    EXPECT_DOUBLE_EQ(ratio, 10.0 / 12.0);
    // Each table tag gets its own style block: td shrinks from 12 to 11 by the decrement 1, and th
    // keeps 14 because it is NoResize.
    EXPECT_EQ(BuildTableStyles(deck, 1),
        "<style type=\"text/css\">td {font:11px 'A'; }</style><style type=\"text/css\">th {font:14px 'B'; }</style>");
    // Table tags are not elements of the text.
    EXPECT_EQ(Build("<td>x</td>").Text, "<td>x</td>");

    deck.FontColor = "#FF0000";
    deck.HtmlFontFactor = 2.26;
    // Bold and underline set font-weight and text-decoration. Italic is absent, so font-style is
    // normal, and the color comes from the deck.
    EXPECT_EQ(BuildParagraphStyle(deck, { "Times New Roman", 12, uint8_t(FontStyleBold | FontStyleUnderline) }),
        "<style type=\"text/css\">p {font:12px \"Times New Roman\"; color: #FF0000; font-weight:bold; "
        "font-style:normal; text-decoration:underline; }</style>");
}

TEST(MergeBorderIntoDiv, BorderWidthShareAndEmptyDivs)
{
    // The last argument is a percent subtracted from the div's width, 80 - 5 = 75. A "0" or empty
    // share leaves the width as is.
    EXPECT_EQ(MergeBorderIntoDiv("<div style=\"width: 80%; \">", "b; ", "5"), "<div style=\"width: 75%; b; \">");
    EXPECT_EQ(MergeBorderIntoDiv("<div style=\"width: 80%; \">", "b; ", "0"), "<div style=\"width: 80%; b; \">");
    EXPECT_EQ(MergeBorderIntoDiv("<div style=\"width: 80%; \">", "b; ", ""), "<div style=\"width: 80%; b; \">");
    // With no div, the border gets its own div with zero margin and padding. With no border
    // either, the result is empty.
    EXPECT_EQ(MergeBorderIntoDiv("", "b; ", "0"), "<div style=\"margin: 0; padding: 0; b; \">");
    EXPECT_EQ(MergeBorderIntoDiv("", "", "0"), "");
}

} // namespace
