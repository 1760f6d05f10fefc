// LINE, LINERECT, BEZIER and BEZIERS drawn by their handlers on a validated deck's card.
#include "ShapeFixture.h"

namespace {

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;

// 100 x 100 pixel cards: 1 cm at 254 DPI.
class LineShapeTest : public ShapeTest {
protected:
    void PrepareCard(const QStringList& lines) { Prepare(lines, 1.0, 254); }

    bool Run(bool (TEngine::*handler)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t), int32_t line,
        int32_t cardNumber = 1)
    {
        return (engine.*handler)(card, deck, Params(line), cardNumber, false, line);
    }
};

TEST_F(LineShapeTest, LineWalksItsPatternWithTheGivenDistance)
{
    PrepareCard({ "LINE=1,0,0.5,0.3,0.5,#000000,0.01,DS,,,,,0.04" });
    ASSERT_TRUE(Run(&TEngine::DoLine, 0));
    for (const int x : { 3, 15, 27 })
        EXPECT_EQ(At(x, 50), Black) << x;
    for (const int x : { 9, 21, 40 })
        EXPECT_EQ(At(x, 50), White) << x;
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 50, 30, 50 }));
    EXPECT_TRUE(deck.Drawn);
}

TEST_F(LineShapeTest, LineWithFiveParametersIsOneBlackPixelWide)
{
    PrepareCard({ "LINE=1,0.1,0.2,0.9,0.2" });
    ASSERT_TRUE(Run(&TEngine::DoLine, 0));
    EXPECT_EQ(InkBounds(), QRect(QPoint(10, 20), QPoint(89, 20)));
}

TEST_F(LineShapeTest, ArrowHeadsOpenClosedAndNone)
{
    // A closed head of 30 degrees at the end: the spokes' ends are joined.
    PrepareCard({ "LINE=1,0.1,0.5,0.9,0.5,#000000,,,0.3,,-30", "LINE=1,0.5,0.5,0.5,0.5,#000000,,,0.3,0.3",
        "LINE=1,0.1,0.5,0.9,0.5,#000000,,,0.3,,30" });
    ASSERT_TRUE(Run(&TEngine::DoLine, 0));
    // Spoke ends at 90 - 30 cos 30 = 64 and 50 -+ 15; the closing line leaves its last pixel.
    EXPECT_EQ(InkBounds(), QRect(QPoint(10, 35), QPoint(90, 64)));
    EXPECT_EQ(At(64, 50), Black); // the closing line crosses the shaft
    EXPECT_EQ(At(64, 40), Black);
    card.fill(Qt::white);
    ASSERT_TRUE(Run(&TEngine::DoLine, 2));
    EXPECT_EQ(At(64, 40), White); // open: only the spokes
    EXPECT_EQ(At(80, 44), Black);

    // Both points equal: no direction, no heads.
    card.fill(Qt::white);
    ASSERT_TRUE(Run(&TEngine::DoLine, 1));
    EXPECT_TRUE(InkBounds().isEmpty());
}

TEST_F(LineShapeTest, LineRectWithoutFlagsDrawsTheDiagonal)
{
    PrepareCard({ "LINERECT=1,0.1,0.1,0.8,0.8,#000000" });
    ASSERT_TRUE(Run(&TEngine::DoLineRect, 0));
    EXPECT_EQ(At(50, 50), Black);
    EXPECT_EQ(At(10, 10), Black);
    EXPECT_EQ(At(89, 10), White);
    EXPECT_EQ(InkBounds(), QRect(QPoint(10, 10), QPoint(89, 89)));
}

TEST_F(LineShapeTest, LineRectOutlineHasAHeadAtTheClockwiseEndOfEachSide)
{
    PrepareCard({ "LINERECT=1,0.2,0.2,0.6,0.6,#000000,,,0.1,,TRBL" });
    ASSERT_TRUE(Run(&TEngine::DoLineRect, 0));
    // A 45 degree head of 10 pixels has its spoke ends 7 pixels back and 7 to the side of the
    // corner; a one-pixel spoke stops a pixel short of its end.
    EXPECT_EQ(At(74, 26), Black); // top side, head at the top right
    EXPECT_EQ(At(74, 74), Black); // right side, head at the bottom right
    EXPECT_EQ(At(26, 74), Black); // bottom side, head at the bottom left
    EXPECT_EQ(At(26, 26), Black); // left side, head at the top left
    EXPECT_EQ(At(26, 14), White); // no head at the start of the top side
    EXPECT_EQ(InkBounds(), QRect(QPoint(14, 14), QPoint(86, 86)));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 20, 20, 80, 80 }));
}

TEST_F(LineShapeTest, LineRectWithANegativeWidthDrawsLeftOfItsPosition)
{
    PrepareCard({ "LINERECT=1,0.8,0.1,-0.5,0.5,#000000,,,,,H" });
    ASSERT_TRUE(Run(&TEngine::DoLineRect, 0));
    EXPECT_EQ(InkBounds(), QRect(QPoint(31, 35), QPoint(80, 35)));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 30, 10, 80, 60 }));
}

TEST_F(LineShapeTest, GradientColourRecoloursOnlyTheLine)
{
    PrepareCard({ "LINE=1,0,0.5,1,0.5,#FF0000#0000FF@0,0.05" });
    ASSERT_TRUE(Run(&TEngine::DoLine, 0));
    EXPECT_EQ(At(50, 20), White);
    const QRgb left = At(3, 50), right = At(96, 50);
    // At angle 0 the first colour lies on the right.
    EXPECT_GT(qBlue(left), qRed(left));
    EXPECT_GT(qRed(right), qBlue(right));
}

TEST_F(LineShapeTest, BezierBulgesTowardItsHandlesAndIsKeptForText)
{
    Prepare({ "BEZIER=1,0,3,1,3,1,6,0,6,#000000" }, 8.0, 254);
    ASSERT_TRUE(Run(&TEngine::DoBezier, 0));
    // The handles at x = 1 cm pull the middle of the curve to x = 0.75 cm.
    const QRect ink = InkBounds();
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 75);
    EXPECT_EQ(ink.top(), 300);
    EXPECT_GE(ink.bottom(), 599);
    EXPECT_EQ(deck.LastBezier, (std::array<int32_t, 8> { 0, 300, 100, 300, 100, 600, 0, 600 }));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 300, 100, 600 }));
}

TEST_F(LineShapeTest, BezierEndArrowNeedsADirection)
{
    PrepareCard({ "BEZIER=1,0.1,0.5,0.3,0.1,0.9,0.5,0.9,0.5,#000000,,0.2",
        "BEZIER=1,0.1,0.5,0.3,0.1,0.5,0.5,0.9,0.5,#000000,,0.2" });
    ASSERT_TRUE(Run(&TEngine::DoBezier, 0));
    EXPECT_LE(InkBounds().right(), 90);
    EXPECT_GE(InkBounds().bottom(), 50);
    const QRect withoutHead = InkBounds();
    card.fill(Qt::white);
    ASSERT_TRUE(Run(&TEngine::DoBezier, 1));
    // From the second handle (50, 50) straight to (90, 50): spokes 14 pixels back, 14 aside.
    EXPECT_EQ(At(77, 37), Black); // a pixel short of the spoke ends (76, 36) and (76, 64)
    EXPECT_EQ(At(77, 63), Black);
    EXPECT_LT(withoutHead.bottom(), 64);
}

TEST_F(LineShapeTest, BeziersChainFromThePreviousPointAndHandle)
{
    PrepareCard({ "BEZIERS=1,0.1,0.5,0.1,0.1", "BEZIERS=1,0.9,0.5,0.9,0.1", "BEZIERS=1",
        "BEZIERS=1,0.5,0.9,0.5,0.9" });
    ASSERT_TRUE(Run(&TEngine::DoBeziers, 0));
    EXPECT_TRUE(InkBounds().isEmpty()); // the first line only starts the chain
    ASSERT_TRUE(Run(&TEngine::DoBeziers, 1));
    // From (10, 50) with handles (10, 10) and (90, 10) to (90, 50): an arch up to y = 20.
    EXPECT_EQ(InkBounds().top(), 20);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 10, 90, 50 }));
    const QRect arch = InkBounds();
    ASSERT_TRUE(Run(&TEngine::DoBeziers, 2)); // the range alone restarts the chain
    ASSERT_TRUE(Run(&TEngine::DoBeziers, 3));
    EXPECT_EQ(InkBounds(), arch);
    EXPECT_EQ(deck.BezierX, 50);
    EXPECT_EQ(deck.BezierY, 90);
}

TEST_F(LineShapeTest, GridDrawsItsOutlineAndCellLines)
{
    PrepareCard({ "GRID=1,0,0,1,1,#000000,0.01,4,4", "GRID=1,0,0,1,1,#000000,0.01,1,1",
        "GRID=1,0,0,1,1,#000000,0.01,4,4,DS", "GRID=1,0,0,1,1,#000000,0.01,10000,4" });
    ASSERT_TRUE(Run(&TEngine::DoGrid, 0));
    for (const int at : { 25, 50, 75 }) {
        EXPECT_EQ(At(at, 40), Black) << at;
        EXPECT_EQ(At(40, at), Black) << at;
    }
    for (const QPoint p : { QPoint(0, 40), QPoint(99, 40), QPoint(40, 0), QPoint(40, 99) })
        EXPECT_EQ(At(p.x(), p.y()), Black) << p.x() << "," << p.y();
    EXPECT_EQ(At(12, 12), White);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 99, 99 }));

    card.fill(Qt::white);
    ASSERT_TRUE(Run(&TEngine::DoGrid, 1)); // one cell: the outline only
    EXPECT_EQ(At(50, 40), White);
    EXPECT_EQ(At(0, 40), Black);

    card.fill(Qt::white);
    ASSERT_TRUE(Run(&TEngine::DoGrid, 2)); // at a thickness of 1 pixel: dashes and gaps of 2
    EXPECT_EQ(At(0, 0), Black);
    EXPECT_EQ(At(2, 0), White);
    EXPECT_EQ(At(4, 0), Black);

    // Far more columns than pixels: refused by value, nothing drawn.
    card.fill(Qt::white);
    const qsizetype before = log.History().size();
    ASSERT_TRUE(Run(&TEngine::DoGrid, 3));
    EXPECT_TRUE(InkBounds().isEmpty());
    const QStringList reports = log.History().mid(before);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("columns <10000>")) << reports[0].toStdString();
}

} // namespace
