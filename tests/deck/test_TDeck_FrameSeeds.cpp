// VORONOI seeds and BACKGROUND sampling rectangles made from frames and their frame strings.
#include "deck/u_TDeck.h"

#include "core/u_TVoroSeed.h"
#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

namespace {

// Checks how frames become VORONOI seeds and BACKGROUND rectangles. Each test places frames on a 1
// cm card at 254 dpi (100 pixels per cm) through Add, which calls AddFrame and then SetFrameString
// when a string is given. The frames are read back with FrameVoronoiSeeds or FrameBackgroundRects
// by a name pattern such as "V*".
class FrameSeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        deck.CardWidth = deck.CardHeight = 1.0;
        deck.Dpi = 254; // 100 pixels per cm
        deck.UpdatePixelSizes();
    }

    // Position and size are card fractions given as text; an empty frameString leaves the frame
    // without a string.
    void Add(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
        const QString& frameString = QString())
    {
        deck.AddFrame(name, x, y, w, h, true, QString());
        if (!frameString.isEmpty())
            deck.SetFrameString(name, frameString);
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(FrameSeedTest, SeedsSitAtFrameCentresWithColoursAndStrengths)
{
    Add("V1", "0", "0", "0.2", "0.2", "#FF0000");
    Add("V2", "0.8", "0.8", "0.2", "0.1", "#00FF00%50");
    Add("V3", "0.5", "0", "0.1", "0.1", "#000000#646464#C8C8C8%200");
    Add("V4", "0.5", "0.5", "0.1", "0.1", "#0000FF%abc");
    Add("W", "0", "0", "1", "1", "#FFFFFF");
    // The pattern "V*" takes V1 to V4 in the order they were added and skips W.
    const std::vector<TVoroSeed> seeds = deck.FrameVoronoiSeeds("V*", false);
    ASSERT_EQ(seeds.size(), 4u);
    // V1 spans pixels 0..20 each way, so its centre is (10,10). The text #FF0000 becomes TColor
    // 0x0000FF, with red in the low byte.
    EXPECT_EQ(seeds[0].Point, QPointF(10, 10));
    EXPECT_EQ(seeds[0].Color, TColor(0x0000FF));
    EXPECT_EQ(seeds[0].Weight, 1.0);
    EXPECT_EQ(seeds[0].ColorCount(), 1);
    // V2 at 0.8 with size 0.2 by 0.1 has centre (90,85), and "%50" makes its weight 0.5.
    EXPECT_EQ(seeds[1].Point, QPointF(90, 85));
    EXPECT_EQ(seeds[1].Color, TColor(0x00FF00));
    EXPECT_EQ(seeds[1].Weight, 0.5);
    // Several colours: the first is the flat colour, all of them the seed's own gradient.
    EXPECT_EQ(seeds[2].Weight, 2.0);
    EXPECT_EQ(seeds[2].Color, TColor(0x000000));
    EXPECT_EQ(seeds[2].Colors, (std::vector<TColor> { 0x000000, 0x646464, 0xC8C8C8 }));
    // A strength that is not a whole number counts as 100 %.
    EXPECT_EQ(seeds[3].Weight, 1.0);
    EXPECT_EQ(seeds[3].Color, TColor(0xFF0000));
}

TEST_F(FrameSeedTest, AFrameWithoutAStringGetsARandomColourOfWeightOne)
{
    Add("V1", "0", "0", "0.2", "0.2");
    const std::vector<TVoroSeed> seeds = deck.FrameVoronoiSeeds("V1", false);
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_EQ(seeds[0].Weight, 1.0);
    // A frame with no string gets a random colour, so only its range is checked; a pattern
    // matching no frame gives no seeds.
    EXPECT_LE(seeds[0].Color, TColor(0xFFFFFF));
    EXPECT_TRUE(deck.FrameVoronoiSeeds("NONE*", false).empty());
}

TEST_F(FrameSeedTest, BackgroundRectanglesFromFrameStrings)
{
    struct Case {
        const char* FrameString;
        std::vector<TObjRect> Expected;
    };
    // The frame covers pixels 10..29 by 20..59.
    const EdgeRect frame { 10, 20, 29, 59 };
    // Frame B (x 0.1, y 0.2, size 0.2 by 0.4) covers pixels 10..29 by 20..59. Without "!", the
    // frame itself comes first with weight 0.02 and colour 0xFFFFFF. Each "#" colour adds a
    // generated rectangle, and "$" or "@" act on the rectangle they follow: "$5" gives weight
    // 0.05, and "@" makes it circular.
    const Case cases[] = {
        { "", { TObjRect(frame, false, false, 0.02, 0xFFFFFF) } },
        { "$5", { TObjRect(frame, false, false, 0.05, 0xFFFFFF) } },
        { "@", { TObjRect(frame, false, true, 0.02, 0xFFFFFF) } },
        // A colour grown by 10 % of the frame's size on each side: 1.9 and 3.9 pixels, rounded.
        { "#FF0000%10",
            { TObjRect(frame, false, false, 0.02, 0xFFFFFF), TObjRect({ 8, 16, 31, 63 }, true, false, 0.02, 0x0000FF) } },
        // "!": only the generated rectangles.
        { "!#FF0000%10$7@", { TObjRect({ 8, 16, 31, 63 }, true, true, 0.07, 0x0000FF) } },
        { "#00FF00$9#0000FF", { TObjRect(frame, false, false, 0.02, 0xFFFFFF), TObjRect(frame, true, false, 0.09, 0x00FF00),
                                  TObjRect(frame, true, false, 0.02, 0xFF0000) } },
    };
    for (const Case& c : cases) {
        // Each case builds its own deck, so frame B and its string start anew.
        TDeck fresh;
        fresh.CardWidth = fresh.CardHeight = 1.0;
        fresh.Dpi = 254;
        fresh.UpdatePixelSizes();
        fresh.AddFrame("B", "0.1", "0.2", "0.2", "0.4", true, QString());
        fresh.SetFrameString("B", c.FrameString);
        const std::vector<TObjRect> rects = fresh.FrameBackgroundRects("B", false);
        ASSERT_EQ(rects.size(), c.Expected.size()) << c.FrameString;
        for (size_t i = 0; i < rects.size(); ++i) {
            const TObjRect& r = rects[i];
            const TObjRect& e = c.Expected[i];
            // Edges are compared by packing both rectangles into EdgeRect; the remaining fields
            // are checked one by one.
            EXPECT_EQ((EdgeRect { r.Left, r.Top, r.Right, r.Bottom }), (EdgeRect { e.Left, e.Top, e.Right, e.Bottom }))
                << c.FrameString << " " << i;
            EXPECT_EQ(r.Generated, e.Generated) << c.FrameString << " " << i;
            EXPECT_EQ(r.Circular, e.Circular) << c.FrameString << " " << i;
            EXPECT_DOUBLE_EQ(r.Weight, e.Weight) << c.FrameString << " " << i;
            EXPECT_EQ(r.Color, e.Color) << c.FrameString << " " << i;
        }
    }
}

} // namespace
