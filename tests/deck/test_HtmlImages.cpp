// HTMLIMAGE keys in HTML texts: the img element of an entry in its alignments, and the keys
// replaced outside tags (inside too when asked), G keys with their overlay div.
#include "deck/u_HtmlImages.h"

#include "core/u_THImage.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlImageElement, AlignmentsOpacityMarginsAndScale)
{
    // Backslashes become slashes, and quotes and ampersands in the file name are escaped. Alpha 50
    // becomes opacity 0.5.
    EXPECT_EQ(HtmlImageElement({ .Key = "(X)", .FileName = "C:\\a\\b'c&\"d.png", .Width = 118, .Height = 59, .Alpha = 50 }, 1),
        "<img src=\"C:/a/b&#39;c&amp;&quot;d.png\" width=\"118\" height=\"59\" style=\"opacity: 0.5; \" >");
    // Scale 2 doubles 10 by 5 to 20 by 10. Align 4 floats the image left, and the style then comes
    // before the size.
    EXPECT_EQ(HtmlImageElement({ .FileName = "f.png", .Width = 10, .Height = 5, .Align = 4, .MarginTop = "2" }, 2),
        "<img src=\"f.png\" style=\"float: left; margin: 2px 0px 0px 0px; \" width=\"20\" height=\"10\" >");
    // Text over the image makes it absolutely positioned; the angle becomes a rotate transform.
    EXPECT_EQ(HtmlImageElement({ .FileName = "f.png", .Width = 10, .Height = 10, .Align = 2, .Angle = 30, .OverText = true }, 1),
        "<img src=\"f.png\" width=\"10\" height=\"10\" align=\"middle\" style=\"position: absolute; "
        "-ms-transform: rotate(30deg); \" >");
    EXPECT_EQ(HtmlImageElement({ .FileName = "f.png", .Width = 10, .Height = 10, .Css = "border: 0;" }, 1),
        "<img src=\"f.png\" width=\"10\" height=\"10\" style=\"border: 0; \" >");
    // With nothing to style, no style attribute is written.
    EXPECT_EQ(HtmlImageElement({ .FileName = "f.png", .Width = 3, .Height = 3 }, 1),
        "<img src=\"f.png\" width=\"3\" height=\"3\" >");
}

class HtmlImageKeyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(HtmlImageKeyTest, KeysOutsideTagsUnlessAskedAndTextKeys)
{
    deck.SetHtmlImage({ .Key = "(x)", .FileName = "x.png", .Width = 4, .Height = 4 });
    const QString img = QStringLiteral("<img src=\"x.png\" width=\"4\" height=\"4\" >");
    bool usedFont = false;
    // A plain key matches without regard to case, but text inside a tag is left alone unless
    // requested.
    EXPECT_EQ(ApplyHtmlImages(deck, "<span title=\"(x)\">(X) and (x)</span>", false, 1, usedFont),
        "<span title=\"(x)\">" + img + " and " + img + "</span>");
    // true extends the replacement to text inside tags.
    EXPECT_EQ(ApplyHtmlImages(deck, "<span title=\"(x)\">a</span>", true, 1, usedFont),
        "<span title=\"" + img + "\">a</span>");
    EXPECT_FALSE(usedFont);

    deck.SetHtmlImage({ .Key = "(g)", .FileName = "g.png", .Width = 4, .Height = 4, .TextInKey = true, .FontTag = "big" });
    // With TextInKey, the text after the key name inside the brackets, " 12", is laid over the
    // image in the key's font tag. Scale 2 makes the image 8 by 8 and sets usedFont.
    EXPECT_EQ(ApplyHtmlImages(deck, "A (G 12) B", false, 2, usedFont),
        "A <div style=\"display: inline-block; position: relative; text-align: center; \">"
        "<img src=\"g.png\" width=\"8\" height=\"8\" ><div style=\"position: absolute; top: 50%; left: 50%; "
        "transform: translate(-50%, -50%); \"><big> 12</big></div></div> B");
    EXPECT_TRUE(usedFont);
    // The offsets are negated in the translate, and true adds z-index -1.
    EXPECT_EQ(ImageTextOverlayDiv(true, 20, 30.5),
        "<div style=\"position: absolute; top: 20%; left: 30.5%; transform: translate(-30.5%, -20%); z-index: -1; \">");
}

} // namespace
