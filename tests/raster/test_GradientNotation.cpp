// The gradient picker's text: what it writes for each setting, what it reads back from texts of
// any shape, and that the deck's gradient reader reads every written text as the fill it names.
#include "raster/u_GradientNotation.h"

#include "core/u_Function_Colors.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Gradients.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

GradientNotation Loaded(QStringView text, GradientNotation notation = {})
{
    LoadGradientNotation(notation, text);
    return notation;
}

TEST(GradientNotationTest, LoadsEachPart)
{
    struct Case {
        const char16_t* text;
        const char16_t* start;
        const char16_t* end;
        QStringList colors;
        bool random;
        int32_t angle, percent, smooth, stripes;
        bool noContinuity;
        int32_t noise;
    };
    const Case cases[] = {
        { u"#0000FF#00FF00#FF0000@90", u"#FF0000", u"#0000FF", { u"#00FF00"_s }, false, 90, 0, 1, 0, false,
            0 },
        { u"#0000FF#FF0000\u00E7\u00E7\u00E7!%30", u"#FF0000", u"#0000FF", {}, true, 7, 30, 1, 3, true, 0 },
        { u"", u"#FF0000", u"#0000FF", {}, false, 7, 0, 1, 0, false, 0 },
        // The angle after the first "@" is no whole number: the angle stays.
        { u"#0000FF#FF0000@90@45", u"#FF0000", u"#0000FF", {}, false, 7, 0, 1, 0, false, 0 },
        // Each mark's number runs to the next mark, in any order.
        { u"#000000#FFFFFF$2&40", u"#FFFFFF", u"#000000", {}, true, 7, 0, 2, 0, false, 40 },
        { u"#000000#FFFFFF&40$2", u"#FFFFFF", u"#000000", {}, true, 7, 0, 2, 0, false, 40 },
        { u"#000000#FFFFFF$3%30", u"#FFFFFF", u"#000000", {}, true, 7, 30, 3, 0, false, 0 },
        { u"#000000#FFFFFF%x$3", u"#FFFFFF", u"#000000", {}, true, 7, 0, 3, 0, false, 0 },
        // Values are held within their ranges; colours come back as "#RRGGBB".
        { u"#abcdef#123456@900", u"#123456", u"#ABCDEF", {}, false, 500, 0, 1, 0, false, 0 },
        { u"#000000#FFFFFF%-5$1000", u"#FFFFFF", u"#000000", {}, true, 7, 0, 100, 0, false, 0 },
        // A lone colour is the start colour; a short rest is the end colour.
        { u"#00FF00", u"#00FF00", u"#0000FF", {}, true, 7, 0, 1, 0, false, 0 },
        { u"#F0#00FF00@5", u"#00FF00", u"#000000", {}, false, 5, 0, 1, 0, false, 0 },
        // Colours in order from the start: the list holds them nearest the start first.
        { u"#000001#000002#000003#000004@1", u"#000004", u"#000001", { u"#000003"_s, u"#000002"_s }, false, 1,
            0, 1, 0, false, 0 },
    };
    for (const Case& c : cases) {
        GradientNotation before;
        before.Angle = 7;
        const QString text = QString::fromUtf16(c.text);
        const GradientNotation n = Loaded(text, before);
        EXPECT_EQ(n.StartColor, QString::fromUtf16(c.start)) << text.toStdString();
        EXPECT_EQ(n.EndColor, QString::fromUtf16(c.end)) << text.toStdString();
        EXPECT_EQ(n.Colors, c.colors) << text.toStdString();
        EXPECT_EQ(n.Random, c.random) << text.toStdString();
        EXPECT_EQ(n.Angle, c.angle) << text.toStdString();
        EXPECT_EQ(n.Percent, c.percent) << text.toStdString();
        EXPECT_EQ(n.Smooth, c.smooth) << text.toStdString();
        EXPECT_EQ(n.Stripes, c.stripes) << text.toStdString();
        EXPECT_EQ(n.NoContinuity, c.noContinuity) << text.toStdString();
        EXPECT_EQ(n.Noise, c.noise) << text.toStdString();
    }
}

TEST(GradientNotationTest, LoadingAppendsToTheList)
{
    GradientNotation n;
    n.Colors = QStringList { u"#111111"_s };
    LoadGradientNotation(n, u"#0000FF#00FF00#FF0000@90");
    EXPECT_EQ(n.Colors, (QStringList { u"#111111"_s, u"#00FF00"_s }));
}

TEST(GradientNotationTest, WritesOnlyWhatDiffersFromTheDefaults)
{
    GradientNotation n;
    n.Colors = QStringList { u"#FFFF00"_s };
    n.Angle = 45;
    EXPECT_EQ(WriteGradientNotation(n), u"#0000FF#FFFF00#FF0000@45");
    n.Random = true;
    n.Stripes = 3;
    n.NoContinuity = true;
    EXPECT_EQ(WriteGradientNotation(n), u"#0000FF#FFFF00#FF0000\u00E7\u00E7\u00E7!");
    n.Stripes = 0;
    EXPECT_EQ(WriteGradientNotation(n), u"#0000FF#FFFF00#FF0000");
    n.Percent = 30;
    n.Noise = 4;
    EXPECT_EQ(WriteGradientNotation(n), u"#0000FF#FFFF00#FF0000&4");
    n.EndColor.clear();
    EXPECT_EQ(WriteGradientNotation(n), u"");
}

// Every combination of mode and options: the text written reads back to the same text, and the
// deck reads it as the fill and values it was written with.
TEST(GradientNotationTest, EveryWrittenTextLoadsBackAndTheDeckReadsIt)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    TDeck deck;
    std::vector<GradientNotation> table;
    GradientNotation base;
    base.Colors = QStringList { u"#00FF00"_s, u"#FFFF00"_s };
    for (const int32_t angle : { 0, 90, 359, 360, 361, 362, 363, 364, 400, 405, 500 }) {
        GradientNotation n = base;
        n.Angle = angle;
        table.push_back(n);
    }
    base.Random = true;
    for (const int32_t stripes : { 0, 3 })
        for (const bool noContinuity : { false, true })
            for (const int32_t percent : { 0, 30, 100 })
                for (const int32_t smooth : { 0, 1, 5 })
                    for (const int32_t noise : { 0, 4, 30 }) {
                        GradientNotation n = base;
                        n.Stripes = stripes;
                        n.NoContinuity = noContinuity;
                        n.Percent = percent;
                        n.Smooth = smooth;
                        n.Noise = noise;
                        table.push_back(n);
                    }
    using Kind = GradientSpec::Kind;
    for (const GradientNotation& n : table) {
        const QString text = WriteGradientNotation(n);
        const std::string name = text.toStdString();
        EXPECT_EQ(WriteGradientNotation(Loaded(text)), text) << name;

        const GradientSpec spec = ReadGradientText(deck, text);
        EXPECT_TRUE(spec.Problem.isEmpty()) << name;
        EXPECT_EQ(spec.Colors,
            (std::vector<TColor> { HtmlToColor(u"#0000FF"), HtmlToColor(u"#FFFF00"), HtmlToColor(u"#00FF00"),
                HtmlToColor(u"#FF0000") }))
            << name;
        if (!n.Random) {
            EXPECT_EQ(spec.Fill, Kind::Angles) << name;
            EXPECT_EQ(spec.Angles, std::vector<double> { double(n.Angle) }) << name;
            continue;
        }
        EXPECT_EQ(spec.Stripes, n.Stripes) << name;
        EXPECT_EQ(spec.NoContinuity, n.Stripes > 0 && n.NoContinuity) << name;
        EXPECT_EQ(spec.Smooth, n.Smooth) << name;
        if (n.Noise != 0) {
            EXPECT_EQ(spec.Fill, Kind::Noise) << name;
            EXPECT_EQ(spec.Octaves, n.Noise) << name;
        } else {
            EXPECT_EQ(spec.Fill, Kind::Random) << name;
            EXPECT_EQ(spec.Percent, n.Percent) << name;
        }
    }
}

} // namespace
