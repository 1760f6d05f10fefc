// BLEED and CONTOUR drawn by their handlers on a validated deck's card.
#include "ShapeFixture.h"

#include "cardbuild/u_TDeck_DrawContour.h"

#include <QPainter>

namespace {

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Green = 0x00FF00;
constexpr QRgb Yellow = 0xFFFF00;
constexpr QRgb Grey = 0x808080;

// 210 x 210 pixel cards: 2.1 cm at 254 DPI.
class CardEffectTest : public ShapeTest {
protected:
    void PrepareCard(const QStringList& lines)
    {
        Prepare(lines, 2.1, 254);
        deck.Correction = false;
    }

    // A grey square 50..149 with a red left column, a blue right one, then a green top row and a
    // yellow bottom row over them.
    void PaintInner()
    {
        QPainter painter(&card);
        painter.fillRect(50, 50, 100, 100, QColor(Grey));
        painter.fillRect(50, 50, 1, 100, QColor(Red));
        painter.fillRect(149, 50, 1, 100, QColor(Blue));
        painter.fillRect(50, 50, 100, 1, QColor(Green));
        painter.fillRect(50, 149, 100, 1, QColor(Yellow));
    }
};

TEST_F(CardEffectTest, BleedExtendsTheBorderToTheCardEdges)
{
    PrepareCard({ "BLEED=1,0.5,0.5,1,1" });
    PaintInner();
    ASSERT_TRUE(engine.DoBleed(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(At(0, 100), Red);
    EXPECT_EQ(At(209, 100), Blue);
    EXPECT_EQ(At(100, 0), Green);
    EXPECT_EQ(At(100, 209), Yellow);
    // Corners from the extended rows: the top row's ends are green, the bottom row's yellow.
    EXPECT_EQ(At(0, 0), Green);
    EXPECT_EQ(At(209, 0), Green);
    EXPECT_EQ(At(0, 209), Yellow);
    EXPECT_EQ(At(209, 209), Yellow);
    EXPECT_EQ(At(100, 100), Grey);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 210, 210 }));
}

TEST_F(CardEffectTest, BleedToAnOuterRectangleOnly)
{
    PrepareCard({ "BLEED=1,0.5,0.5,1,1,0.3,0.3,1.4,1.4", "BLEED=1,0.5,0.5,1,1,0.5,0.5,1,1",
        "BLEED=1,0.5,0.5,1,1,-1,-1,5,5", "BLEED=1,-1,-1,5,5" });
    PaintInner();
    const QImage painted = card;
    // Outer equal to inner: nothing changes.
    ASSERT_TRUE(engine.DoBleed(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(card, painted);
    ASSERT_TRUE(engine.DoBleed(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(At(30, 100), Red);
    EXPECT_EQ(At(29, 100), White);
    EXPECT_EQ(At(169, 100), Blue);
    EXPECT_EQ(At(171, 100), White);
    EXPECT_EQ(At(100, 30), Green);
    EXPECT_EQ(At(100, 29), White);
    // Rectangles beyond the card read and write only its pixels.
    ASSERT_TRUE(engine.DoBleed(card, deck, Params(2), 1, false, 2));
    EXPECT_EQ(At(0, 100), Red);
    ASSERT_TRUE(engine.DoBleed(card, deck, Params(3), 1, false, 3));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 210, 210 }));
}

TEST_F(CardEffectTest, ContourColoursRunFromInsideOut)
{
    PrepareCard({ "CONTOUR=1,0,0,2.1,2.1,#FF0000#0000FF,0.1", "CONTOUR=1,0,0,2.1,2.1" });
    EXPECT_TRUE(engine.DoContour(card, deck, Params(0), 1, false, 0));
    EXPECT_TRUE(InkBounds().isEmpty()); // nothing drawn yet: no outline
    deck.SetLastDrawnRect(50, 50, 150, 150);
    const size_t drawn = deck.DrawnRects.size();
    ASSERT_TRUE(engine.DoContour(card, deck, Params(0), 1, false, 0));
    // Thickness 10 over two colours: blue 9 pixels wide, red 4 on top of it.
    EXPECT_EQ(At(100, 50), Red);
    EXPECT_EQ(At(50, 100), Red);
    EXPECT_EQ(At(100, 46), Blue);
    EXPECT_EQ(At(100, 54), Blue);
    EXPECT_EQ(At(100, 40), White);
    EXPECT_EQ(At(100, 100), White);
    EXPECT_EQ(deck.DrawnRects.size(), drawn); // CONTOUR stores no drawn rectangle
    // Without thickness: one black line a pixel wide.
    card.fill(Qt::white);
    ASSERT_TRUE(engine.DoContour(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(At(100, 50), 0u);
    EXPECT_EQ(At(100, 49), White);
    EXPECT_EQ(At(100, 51), White);
}

TEST_F(CardEffectTest, ContourOffsetAndArea)
{
    PrepareCard({ "CONTOUR=1,0,0,2.1,2.1,#000000,0,,,,0.02", "CONTOUR=1,0,0,1,2.1" });
    deck.SetLastDrawnRect(50, 50, 150, 150);
    ASSERT_TRUE(engine.DoContour(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(At(100, 48), 0u);
    EXPECT_EQ(At(100, 50), White);
    card.fill(Qt::white);
    // The area ends at x = 100: the top side is cut there, the right side left out.
    ASSERT_TRUE(engine.DoContour(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(InkBounds(), QRect(QPoint(50, 50), QPoint(99, 150))); // lines leave their last pixel
}

TEST_F(CardEffectTest, BackgroundFlowsOutOfItsFramesBorders)
{
    PrepareCard({ "<B1>=0.4,0.4,0.2,0.2", "BACKGROUND=1,0,0,1,1,B*", "BACKGROUND=1,0,0,1,1,NOSUCH" });
    const qsizetype last = deck.WorkLines.size() - 1;
    QPainter(&card).fillRect(40, 40, 20, 20, QColor(Red));
    card.setPixel(50, 50, qRgb(0, 0, 255));
    // No frame matches: nothing is painted.
    ASSERT_TRUE(engine.DoBackground(card, deck, Params(int32_t(last)), 1, false, int32_t(last)));
    EXPECT_EQ(At(10, 10), White);
    ASSERT_TRUE(engine.DoBackground(card, deck, Params(int32_t(last - 1)), 1, false, int32_t(last - 1)));
    EXPECT_EQ(At(10, 10), Red);
    EXPECT_EQ(At(99, 70), Red);
    EXPECT_EQ(At(50, 50), Blue); // inside the sampling frame: kept
    EXPECT_EQ(At(150, 150), White); // outside the rectangle
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 }));
}

TEST(ContourClipTest, SegmentsAreCutAtTheAreaEdges)
{
    const QRect area(10, 10, 80, 80); // edges 10 and 90 included
    struct Case {
        QLine Segment;
        std::optional<QLine> Expected;
    };
    const Case cases[] = {
        { QLine(20, 50, 60, 50), QLine(20, 50, 60, 50) },
        { QLine(0, 50, 60, 50), QLine(10, 50, 60, 50) }, // crosses the left edge
        { QLine(20, 50, 95, 50), QLine(20, 50, 90, 50) }, // crosses the right edge
        { QLine(0, 50, 5, 50), std::nullopt }, // wholly left
        { QLine(90, 50, 95, 50), std::nullopt }, // horizontal starting on the right edge
        { QLine(20, 5, 60, 5), std::nullopt }, // above the area
        { QLine(20, 90, 60, 90), QLine(20, 90, 60, 90) }, // on the bottom edge itself
        { QLine(50, 0, 50, 40), QLine(50, 10, 50, 40) }, // vertical crossing the top
        { QLine(50, 90, 50, 95), QLine(50, 90, 50, 95) }, // vertical starting on the bottom edge stays
        { QLine(50, 91, 50, 95), std::nullopt },
        { QLine(95, 20, 95, 60), std::nullopt }, // right of the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipContourSegment(c.Segment, area), c.Expected)
            << c.Segment.x1() << "," << c.Segment.y1() << "-" << c.Segment.x2() << "," << c.Segment.y2();
}

} // namespace
