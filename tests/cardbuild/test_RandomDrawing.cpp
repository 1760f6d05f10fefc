// What the shared generator draws at build time: noise and random gradient fills, MANDALA, and
// the drawing state each build starts from.
#include "cardbuild/BuildFixture.h"

#include "TestImages.h"
#include "core/u_Random.h"

#include <QSet>

namespace {

// A 100 x 100 pixel card without border.
QStringList SmallCard(const QStringList& lines)
{
    return QStringList { "CARDSIZE=1,1", "DPI=254", "BORDER=NONE" } + lines;
}

TEST_F(BuildTest, ARandomFillPaintsOnlyItsColoursInAboutEqualShares)
{
    Build(SmallCard({ "SEED=4", "RECTANGLE=1,0,0,1,1,#FF0000#0000FF$0" }), 1);
    const QImage card = StoredCard(1);
    ASSERT_EQ(card.size(), QSize(100, 100));
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb p = card.pixel(x, y) & 0xFFFFFF;
            red += p == 0xFF0000;
            blue += p == 0x0000FF;
        }
    }
    EXPECT_EQ(red + blue, 10000);
    EXPECT_GT(red, 4000);
    EXPECT_GT(blue, 4000);
}

TEST_F(BuildTest, BlackAndWhiteNoiseIsGreyAndFollowsTheSeed)
{
    const auto build = [this](const char* seed) {
        Build(SmallCard({ seed, "RECTANGLE=1,0,0,1,1,#000000#FFFFFF&3$1" }), 1);
        return StoredCard(1);
    };
    const QImage a = build("SEED=3");
    QSet<QRgb> colours;
    for (int y = 1; y < 99; ++y) {
        for (int x = 1; x < 99; ++x) {
            const QRgb p = a.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            colours.insert(p);
        }
    }
    EXPECT_GT(colours.size(), 1);
    EXPECT_EQ(build("SEED=3"), a);
    EXPECT_NE(build("SEED=8"), a);
}

TEST_F(BuildTest, TooManyOctavesAreReportedAndBounded)
{
    const QStringList history = Build(SmallCard({ "RECTANGLE=1,0,0,1,1,#000000#FFFFFF&40" }), 1);
    EXPECT_TRUE(history.contains("4: Invalid noise octave count <40>, 30 is used")) << history.join('\n').toStdString();
}

TEST_F(BuildTest, MandalaFollowsTheSeedAndStaysInItsRectangle)
{
    const auto build = [this](const char* seed) {
        Build(SmallCard({ seed, "MANDALA=1,0.2,0.2,0.6,0.6" }), 1);
        return StoredCard(1);
    };
    const QImage a = build("SEED=5");
    EXPECT_EQ(build("SEED=5"), a);
    EXPECT_NE(build("SEED=6"), a);
    const QRect ink = InkBounds(a);
    EXPECT_FALSE(ink.isEmpty());
    // 20 to 80 pixels, and the correction pixel.
    EXPECT_TRUE(QRect(20, 20, 61, 61).contains(ink));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 20, 20, 81, 81 }));
}

TEST_F(BuildTest, MandalaBoundsItsCountsWithAMessage)
{
    const QStringList history
        = Build(SmallCard({ "MANDALA=1,0,0,1,1,0,400,20000", "MANDALA=1,0,0,0,1" }), 1);
    EXPECT_TRUE(history.contains("4: Invalid MANDALA angle count <400>, at most 360 are used"));
    EXPECT_TRUE(history.contains("4: Invalid MANDALA segment count <20000>, at most 10000 are used"));
}

TEST_F(BuildTest, EveryBuildStartsWithTheDefaultPenBrushAndKeyColours)
{
    Validate({ "; nothing" });
    SetCards(1);
    deck.EdgeType = 1;
    deck.EdgeTip = 2;
    deck.EdgeJoin = 2;
    deck.EdgeNull = true;
    deck.BrushStyle = 4;
    deck.ChromaKeyMode = 5;
    deck.ChromaColors = { 0x123456, 0x654321 };
    deck.TextKeyLevels = { 9 };
    deck.AddZipEntry("gone.png", "z.zip");
    engine.Build(deck);
    EXPECT_EQ(deck.EdgeType, 0);
    EXPECT_EQ(deck.EdgeTip, 0);
    EXPECT_EQ(deck.EdgeJoin, 0);
    EXPECT_FALSE(deck.EdgeNull);
    EXPECT_EQ(deck.BrushStyle, 0);
    EXPECT_EQ(deck.ChromaKeyMode, 1);
    EXPECT_EQ(deck.ChromaColors, std::vector<TColor> { 0xFFFFFF });
    EXPECT_EQ(deck.TextKeyLevels, std::vector<int32_t> { 0 });
    EXPECT_TRUE(deck.ZipEntries.empty());
}

} // namespace
