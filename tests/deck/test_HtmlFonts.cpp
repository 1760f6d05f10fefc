// The HTML font table: tags found without regard to case, redefinitions that keep a tag's
// border and margins, and setters that ignore unknown tags.
#include "deck/u_HtmlFonts.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlFontTable, RowsByTagAndRedefinitions)
{
    THtmlFontTable table;
    table.Add({ .Tag = "Title", .Style = "style=\"a\"", .Size = 12 });
    table.Add({ .Tag = "body", .Size = 9 });
    // Tags are found without regard to case, and a missing tag gives -1.
    EXPECT_EQ(table.IndexOf(u"TITLE"), 0);
    EXPECT_EQ(table.IndexOf(u"Body"), 1);
    EXPECT_EQ(table.IndexOf(u"none"), -1);

    EXPECT_TRUE(table.SetBorder(u"title", { " border-style: dotted; ", 4.5 }));
    EXPECT_TRUE(table.SetMargins(u"TITLE", { .Margins = "  margin-top: 5%; ", .AlignCode = 2 }));
    // Setting a border or margins on an unknown tag returns false.
    EXPECT_FALSE(table.SetBorder(u"none", { "x", 1.0 }));
    EXPECT_FALSE(table.SetMargins(u"none", {}));

    // Adding an existing tag replaces that row in place. The count stays 2, and the new spelling
    // and size are kept along with the earlier border and margins.
    table.Add({ .Tag = "TITLE", .Style = "style=\"b\"", .Size = 14 });
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Row(0).Font.Style, "style=\"b\"");
    EXPECT_EQ(table.Name(0), "TITLE");
    EXPECT_EQ(table.Size(0), 14.0);
    EXPECT_EQ(table.Row(0).Border.Css, " border-style: dotted; ");
    EXPECT_EQ(table.Row(0).Margins.AlignCode, 2);

    table.Delete(0);
    EXPECT_EQ(table.IndexOf(u"body"), 0);
    EXPECT_EQ(table.IndexOf(u"title"), -1);
    // Out-of-range reads give an empty name and size 0, and an out-of-range Delete changes
    // nothing.
    EXPECT_EQ(table.Name(3), "");
    EXPECT_EQ(table.Size(-1), 0.0);
    table.Delete(5);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.IndexOf(u"body"), -1);
}

} // namespace
