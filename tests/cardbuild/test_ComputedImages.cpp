// QRCODE and VORONOI drawn by their handlers on a validated deck's card.
#include "QrReadBack.h"
#include "ShapeFixture.h"

namespace {

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;

// 210 x 210 pixel cards: 2.1 cm at 254 DPI.
class ComputedImageTest : public ShapeTest {
protected:
    void PrepareCard(const QStringList& lines) { Prepare(lines, 2.1, 254); }
    // The directive after the frame definitions.
    QString LastParams() const { return Params(int32_t(deck.WorkLines.size()) - 1); }
};

TEST_F(ComputedImageTest, QrCodeFillsItsSquareWithFindersInThreeCorners)
{
    PrepareCard({ "QRCODE=1,HELLO,0,0,2.1,2.1" });
    ASSERT_TRUE(engine.DoQrCode(card, deck, Params(0), 1, false, 0));
    for (const QPoint dark : { QPoint(5, 5), QPoint(35, 35), QPoint(205, 5), QPoint(5, 205) })
        EXPECT_EQ(At(dark.x(), dark.y()), Black) << dark.x() << "," << dark.y();
    for (const QPoint light : { QPoint(15, 15), QPoint(75, 5), QPoint(5, 75) })
        EXPECT_EQ(At(light.x(), light.y()), White) << light.x() << "," << light.y();
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 210, 210 }));
    if (HasZbarImg()) {
        EXPECT_EQ(DecodeQr(card, 1, 40), QByteArray("HELLO"));
    }
}

TEST_F(ComputedImageTest, QrCodeInAWideRectangleIsAsHighAsItAndCentred)
{
    PrepareCard({ "QRCODE=1,HELLO,0,0.5,2.1,1.05,#0000FF" });
    deck.Correction = false;
    ASSERT_TRUE(engine.DoQrCode(card, deck, Params(0), 1, false, 0));
    // 105 pixels high: the code is 105 wide, (210 - 105) / 2 = 52.5 from the left, rounded to even.
    EXPECT_EQ(InkBounds(), QRect(52, 50, 105, 105));
    EXPECT_EQ(At(54, 52), Blue);
    EXPECT_EQ(At(20, 100), White);
}

TEST_F(ComputedImageTest, QrCodeBackgroundIsWhiteWhenEmptyAndTakesItsColourOtherwise)
{
    PrepareCard({ "QRCODE=1,HELLO,0,0,2.1,2.1,#000000,", "QRCODE=1,HELLO,0,0,2.1,2.1,#000000,#FF0000" });
    card.fill(Qt::green);
    ASSERT_TRUE(engine.DoQrCode(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(At(15, 15), White);
    ASSERT_TRUE(engine.DoQrCode(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(At(15, 15), Red);
    EXPECT_EQ(At(5, 5), Black);
}

TEST_F(ComputedImageTest, QrCodeGradientShadesOnlyTheDarkModules)
{
    PrepareCard({ "QRCODE=1,HELLO,0,0,2.1,2.1,#FF0000#0000FF@0" });
    ASSERT_TRUE(engine.DoQrCode(card, deck, Params(0), 1, false, 0));
    // At angle 0 the first colour lies on the right.
    const QRgb left = At(5, 5), right = At(205, 5);
    EXPECT_GT(qBlue(left), qRed(left));
    EXPECT_GT(qRed(right), qBlue(right));
    EXPECT_EQ(At(15, 15), White);
    EXPECT_EQ(At(75, 5), White);
}

TEST_F(ComputedImageTest, QrCodeTextTooLongIsLoggedAndDrawsNothing)
{
    PrepareCard({ "QRCODE=1,x,0,0,2.1,2.1" });
    const QString text(3000, u'x');
    ASSERT_TRUE(engine.DoQrCode(card, deck, QStringLiteral("1,") + text + QStringLiteral(",0,0,2.1,2.1"), 1, false, 0));
    EXPECT_TRUE(InkBounds().isEmpty());
    const QStringList messages = log.History();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("QRCODE text too long <xxx"))) << messages.last().toStdString();
}

TEST_F(ComputedImageTest, VoronoiCellsTakeTheirFramesColours)
{
    struct Case {
        const char* Line;
        QPoint Pixel;
        QRgb Expected;
    };
    // Frames V1 (centre 10, 10) red and V2 (centre 90, 90) blue on a 1 cm card region.
    const Case cases[] = {
        { "VORONOI=1,0,0,1,1,V*", { 20, 20 }, Red },
        { "VORONOI=1,0,0,1,1,V*", { 80, 80 }, Blue },
        { "VORONOI=1,0,0,1,1,V*", { 150, 150 }, White }, // outside the rectangle
        // Separation 10 pixels: the diagonal band keeps the paper.
        { "VORONOI=1,0,0,1,1,V*,E,0.1", { 50, 50 }, White },
        { "VORONOI=1,0,0,1,1,V*,E,0.1", { 30, 30 }, Red },
        // Blended: halfway between the two is half of each.
        { "VORONOI=1,0,0,1,1,V*,R", { 50, 50 }, 0x800080 },
    };
    for (const Case& c : cases) {
        PrepareCard({ "<V1>=0,0,0.2,0.2,#FF0000", "<V2>=0.8,0.8,0.2,0.2,#0000FF", c.Line });
        deck.Correction = false;
        ASSERT_TRUE(engine.DoVoronoi(card, deck, LastParams(), 1, false, 0)) << c.Line;
        EXPECT_EQ(At(c.Pixel.x(), c.Pixel.y()), c.Expected) << c.Line;
        EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 })) << c.Line;
    }
}

TEST_F(ComputedImageTest, VoronoiStrengthAndManhattanDistances)
{
    // V2 at half strength reaches half as far: the border moves from x = 50 toward V2 (x = 90),
    // to x = 63.3 along the row y = 10.
    PrepareCard({ "<V1>=0,0,0.2,0.2,#FF0000", "<V2>=0.8,0,0.2,0.2,#0000FF%50", "VORONOI=1,0,0,1,1,V*" });
    ASSERT_TRUE(engine.DoVoronoi(card, deck, LastParams(), 1, false, 0));
    EXPECT_EQ(At(60, 10), Red);
    EXPECT_EQ(At(66, 10), Blue);
    // Seeds (10, 10) and (90, 50): below y = 50 the Manhattan border runs straight down x = 30,
    // the Euclidean one along 2x + y = 130, so (25, 95) changes sides.
    const QStringList frames { "<V1>=0,0,0.2,0.2,#FF0000", "<V2>=0.8,0.4,0.2,0.2,#0000FF" };
    PrepareCard(frames + QStringList { "VORONOI=1,0,0,1,1,V*,M" });
    ASSERT_TRUE(engine.DoVoronoi(card, deck, LastParams(), 1, false, 0));
    EXPECT_EQ(At(25, 95), Red);
    EXPECT_EQ(At(35, 95), Blue);
    PrepareCard(frames + QStringList { "VORONOI=1,0,0,1,1,V*,E" });
    ASSERT_TRUE(engine.DoVoronoi(card, deck, LastParams(), 1, false, 0));
    EXPECT_EQ(At(25, 95), Blue);
}

TEST_F(ComputedImageTest, VoronoiWithoutMatchingFramesDrawsNothing)
{
    PrepareCard({ "<V1>=0,0,0.2,0.2,#FF0000", "VORONOI=1,0,0,1,1,NOSUCH*" });
    EXPECT_TRUE(engine.DoVoronoi(card, deck, LastParams(), 1, false, 0));
    EXPECT_TRUE(InkBounds().isEmpty());
    EXPECT_FALSE(engine.DoVoronoi(card, deck, LastParams(), 2, false, 0));
}

} // namespace
