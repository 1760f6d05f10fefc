// LAYER, ENDLAYER and LAYERDRAW in builds: what a composited layer leaves of the card below it,
// and how a stored layer is zoomed and named.
#include "cardbuild/BuildFixture.h"

#include <QImage>
#include <QRegularExpression>

#include <cstdlib>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

class LayerTest : public BuildTest {
protected:
    // The lines on a 1 x 1 inch card at 100 DPI; the messages naming a script line.
    QStringList BuildCard(const QStringList& lines)
    {
        Validate(QStringList { "UNIT=INCH", "CARDSIZE=1,1", "DPI=100", "BORDER=NONE" } + lines);
        SetCards(1);
        const qsizetype before = log.History().size();
        engine.Build(deck);
        static const QRegularExpression origin(QStringLiteral("^\\d+: "));
        return log.History().mid(before).filter(origin);
    }
    static bool Near(QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
            && std::abs(qBlue(a) - qBlue(b)) <= 2;
    }
};

TEST_F(LayerTest, HalfAlphaLayerTintsOnlyWhatWasDrawnInIt)
{
    EXPECT_TRUE(BuildCard({ "LAYER=50", "RECTANGLE=1,0.2,0.2,0.6,0.6,#FF0000,#FF0000", "ENDLAYER" }).isEmpty());
    const QImage card = StoredCard(1);
    EXPECT_TRUE(Near(card.pixel(50, 50), qRgb(255, 128, 128))) << std::hex << card.pixel(50, 50);
    EXPECT_EQ(card.pixel(5, 5), White);
}

TEST_F(LayerTest, WithoutChromaKeyTheWholeLayerCovers)
{
    BuildCard({ "RECTANGLE=1,0,0,1,1,#0000FF,#0000FF", "CHROMAKEY=NULL", "LAYER",
        "RECTANGLE=1,0.4,0.4,0.2,0.2,#FF0000,#FF0000", "ENDLAYER" });
    const QImage card = StoredCard(1);
    EXPECT_EQ(card.pixel(5, 5), White);
    EXPECT_EQ(card.pixel(50, 50), Red);
}

TEST_F(LayerTest, ShapeInThePaperColourVanishes)
{
    BuildCard({ "PAGE=21,29.7,PORTRAIT,,#FF0000", "RECTANGLE=1,0,0,1,1,#0000FF,#0000FF", "LAYER",
        "RECTANGLE=1,0.4,0.4,0.2,0.2,#FF0000,#FF0000", "ENDLAYER" });
    EXPECT_EQ(StoredCard(1).pixel(50, 50), Blue);
}

TEST_F(LayerTest, StoredZoomCountsAgainWhenDrawn)
{
    // Stored at width zoom 50 (25..75), drawn at 100: the stored zoom applies once more when
    // drawn, which gives about 37..63.
    // The top-left pixel stays paper, the key colour.
    BuildCard({ "LAYER=100,0,0,0,NAMED,50", "RECTANGLE=1,0.1,0,0.9,1,#FF0000,#FF0000", "ENDLAYER",
        "LAYERDRAW=1,NAMED" });
    const QImage card = StoredCard(1);
    EXPECT_EQ(card.pixel(50, 50), Red);
    EXPECT_EQ(card.pixel(30, 50), White);
    EXPECT_EQ(card.pixel(70, 50), White);
}

TEST_F(LayerTest, UnknownNamesAreReportedAndTheOthersDrawn)
{
    const QStringList messages = BuildCard({ "LAYER=100,0,0,0,KEPT", "RECTANGLE=1,0.2,0.2,0.6,0.6,#FF0000,#FF0000",
        "ENDLAYER", "LAYERDRAW=1,\"KEPT,GONE\"" });
    EXPECT_EQ(messages.filter("Layer not found <GONE>").size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(StoredCard(1).pixel(50, 50), Red);
}

TEST_F(LayerTest, EndLayerWithoutLayerOnlyRestoresTheTarget)
{
    EXPECT_TRUE(BuildCard({ "ENDLAYER", "RECTANGLE=1,0,0,0.5,0.5,#FF0000,#FF0000" }).isEmpty());
    EXPECT_EQ(StoredCard(1).pixel(10, 10), Red);
}

} // namespace
