// The named colour table: its size, order, uniqueness and the rows everybody knows.
#include "core/u_DefaultColors.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(DefaultColors, SortedUniqueAndKnownRowsExact)
{
    static_assert(DefaultColorCount == 1106);
    QSet<QString> names;
    QSet<QString> colours;
    const QRegularExpression html(QStringLiteral("^#[0-9A-F]{6}$"));
    for (int32_t i = 0; i < DefaultColorCount; ++i) {
        const TDefaultColor& row = DefaultColors[i];
        names.insert(row.Name.toString().toLower());
        colours.insert(QString::fromLatin1(row.Html));
        EXPECT_TRUE(html.match(QString::fromLatin1(row.Html)).hasMatch()) << row.Html;
        if (i > 0) {
            EXPECT_LT(DefaultColors[i - 1].Name.compare(row.Name, Qt::CaseInsensitive), 0)
                << row.Name.toString().toStdString();
        }
    }
    EXPECT_EQ(names.size(), DefaultColorCount);
    EXPECT_EQ(colours.size(), DefaultColorCount);

    const auto colourOf = [](QStringView name) {
        for (const TDefaultColor& row : DefaultColors)
            if (row.Name == name)
                return QString::fromLatin1(row.Html);
        return QString();
    };
    const std::pair<const char16_t*, const char*> known[] = { { u"Absolute Zero", "#0048BA" }, { u"Aero", "#7CB9E8" },
        { u"Almond (Blanched)", "#FFEBCD" }, { u"Yellow (Vivid)", "#FFE302" }, { u"Zaffre", "#0014A8" },
        { u"Zomp", "#39A78E" }, { u"Black", "#000000" }, { u"Blue", "#0000FF" }, { u"Gray", "#808080" },
        { u"Orange", "#FFA500" }, { u"Red", "#FF0000" }, { u"White", "#FFFFFF" }, { u"Yellow", "#FFFF00" } };
    for (const auto& [name, colour] : known)
        EXPECT_EQ(colourOf(name), colour) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(DefaultColors[0].Name, u"Absolute Zero");
    EXPECT_EQ(DefaultColors[DefaultColorCount - 1].Name, u"Zomp");
    for (const char16_t* name : { u"Big Dip O\u2019ruby", u"Caf\u00E9 Noir", u"Halay\u00E0 \u00DAbe", u"Tenn\u00E9" })
        EXPECT_FALSE(colourOf(name).isEmpty()) << QString::fromUtf16(name).toStdString();
}

// Every row carries the colour its name has in a published list: the CSS names with their words
// turned round, the possessives and the names of the wider lists, never a neighbour of its base
// colour nor a colour drawn from the name.
TEST(DefaultColors, WellKnownNamesCarryTheirPublishedColours)
{
    const std::pair<const char16_t*, const char*> published[] = {
        { u"Gray (Light)", "#D3D3D3" }, { u"Green (Dark Olive)", "#556B2F" }, { u"Blue (Light Sky)", "#87CEFA" },
        { u"Licorice", "#1A1110" }, { u"Blue (Alice)", "#F0F8FF" }, { u"White (Ghost)", "#F8F8FF" },
        { u"Blue (Royal)", "#4169E1" }, { u"Gray (Slate Dark)", "#2F4F4F" }, { u"Green (Forest)", "#228B22" },
        { u"Khaki (Dark)", "#BDB76B" }, { u"Goldenrod (Pale)", "#EEE8AA" }, { u"Coral (Light)", "#F08080" },
        { u"Pink (Deep)", "#FF1493" }, { u"Gray (Dim)", "#696969" }, { u"Lavender (Blush)", "#FFF0F5" },
        { u"White (Smoke)", "#F5F5F5" }, { u"Payne", "#536878" }, { u"Hooker", "#49796B" },
        { u"Screamin", "#66FF66" }, { u"Blue (Cobalt)", "#0047AB" }, { u"Blue (Klein)", "#002FA7" },
        { u"Gray (X11)", "#BEBEBE" }, { u"Red (Fire Engine)", "#CE2029" }, { u"Yellow (School Bus)", "#FFD800" },
    };
    for (const auto& [name, colour] : published) {
        const int32_t row = DefaultColorOfName(name);
        ASSERT_GE(row, 0) << QString::fromUtf16(name).toStdString();
        EXPECT_STREQ(DefaultColors[row].Html, colour) << QString::fromUtf16(name).toStdString();
    }
}

TEST(DefaultColors, FilterKeepsTableOrderAndIgnoresCase)
{
    EXPECT_EQ(FilterColorNames(u"").size(), size_t(DefaultColorCount));
    EXPECT_TRUE(FilterColorNames(u"no such colour").empty());
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < DefaultColorCount; ++i)
        if (DefaultColors[i].Name.toString().toLower().contains(QStringLiteral("blue")))
            expected.push_back(i);
    EXPECT_GT(expected.size(), 50u);
    for (const char16_t* filter : { u"blue", u"BLUE", u"bLuE" })
        EXPECT_EQ(FilterColorNames(filter), expected) << QString::fromUtf16(filter).toStdString();
    // A word inside a name, and a qualifier in parentheses.
    const std::vector<int32_t> blanched = FilterColorNames(u"(blanched");
    ASSERT_EQ(blanched.size(), 1u);
    EXPECT_EQ(DefaultColors[blanched[0]].Name, u"Almond (Blanched)");
}

TEST(DefaultColors, RowsAreFoundByExactNameAndColourText)
{
    const int32_t black = DefaultColorOfName(u"Black");
    ASSERT_GE(black, 0);
    EXPECT_EQ(DefaultColorOfHtml(u"#000000"), black);
    EXPECT_EQ(DefaultColorOfHtml(u"#0048BA"), 0);
    EXPECT_EQ(DefaultColorOfName(u"Zomp"), DefaultColorCount - 1);
    // Exact: letter case and partial texts do not match.
    EXPECT_EQ(DefaultColorOfName(u"black"), -1);
    EXPECT_EQ(DefaultColorOfHtml(u"#0048ba"), -1);
    EXPECT_EQ(DefaultColorOfHtml(u"#0048B"), -1);
    EXPECT_EQ(DefaultColorOfHtml(u""), -1);
}

} // namespace
