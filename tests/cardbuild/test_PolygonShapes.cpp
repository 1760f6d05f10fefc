// TRIANGLE, POLY, POLYGON, STAR and PIE drawn by their handlers on a validated deck's card.
#include "GuiFonts.h"
#include "ShapeFixture.h"

#include "cardbuild/u_TEngine_Shapes_p.h"

namespace {

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;

using Handler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t);

// 100 x 100 pixel cards: 1 cm at 254 DPI.
class PolygonShapeTest : public ShapeTest {
protected:
    void PrepareCard(const QStringList& lines) { Prepare(lines, 1.0, 254); }

    bool Run(Handler handler, int32_t line, int32_t cardNumber = 1)
    {
        return (engine.*handler)(card, deck, Params(line), cardNumber, false, line);
    }

    QImage Drawn(Handler handler, int32_t line)
    {
        card.fill(Qt::white);
        EXPECT_TRUE(Run(handler, line));
        return card.copy();
    }
};

TEST_F(PolygonShapeTest, PolygonOfFourSidesIsADiamondOrTurnedASquare)
{
    PrepareCard({ "POLYGON=1,0,0,1,1,4,0,#000000", "POLYGON=1,0,0,1,1,4,45,#000000" });
    ASSERT_TRUE(Run(&TEngine::DoPolygon, 0));
    EXPECT_EQ(At(50, 50), Black);
    EXPECT_EQ(At(50, 8), Black);
    EXPECT_EQ(At(20, 20), White);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 }));
    Drawn(&TEngine::DoPolygon, 1);
    EXPECT_EQ(InkBounds(), QRect(QPoint(15, 15), QPoint(85, 85)));
}

TEST_F(PolygonShapeTest, PolygonSideRangeNeedsBothSides)
{
    PrepareCard({ "POLYGON=1,0,0,1,1,4,0,#000000,#000000,,2", "POLYGON=1,0,0,1,1,4,0,#000000,#000000,,2,4",
        "POLYGON=1,0,0,1,1,4,0,#000000,#000000,,4,2", "POLYGON=1,0,0,1,1,4,0,#000000,#000000" });
    // With 11 parameters the start side is not read: the whole polygon, filled.
    EXPECT_EQ(Drawn(&TEngine::DoPolygon, 0), Drawn(&TEngine::DoPolygon, 3));
    const QImage part = Drawn(&TEngine::DoPolygon, 1);
    EXPECT_EQ(At(50, 50), White); // an open line is never filled
    EXPECT_EQ(At(25, 75), Black);
    EXPECT_EQ(Drawn(&TEngine::DoPolygon, 2), part);
}

TEST_F(PolygonShapeTest, PolygonZoomShrinksAboutTheCentre)
{
    PrepareCard({ "POLYGON=1,0,0,1,1,4,45,#000000,#000000,,1,4,50" });
    ASSERT_TRUE(Run(&TEngine::DoPolygon, 0));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 25, 25, 75, 75 }));
    EXPECT_EQ(InkBounds(), QRect(QPoint(32, 32), QPoint(68, 68)));
}

TEST_F(PolygonShapeTest, PolygonSchemaDrawsInTheEdgeStyles)
{
    PrepareCard({ "POLYGON=1,0,0,1,1,6,90,#000000,#000000,,1,6,,,,,,1-0" });
    ASSERT_TRUE(Run(&TEngine::DoPolygon, 0));
    EXPECT_EQ(At(50, 93), Black); // the bottom side
    EXPECT_EQ(At(50, 7), White); // the top side is left out
    EXPECT_EQ(At(50, 50), White);
}

TEST_F(PolygonShapeTest, TooManySidesAreRefusedByValue)
{
    PrepareCard({ "POLYGON=1,0,0,1,1,10000,0,#000000", "STAR=1,0,0,1,1,{5000*2},0,50,#000000" });
    const qsizetype before = log.History().size();
    ASSERT_TRUE(Run(&TEngine::DoPolygon, 0));
    EXPECT_TRUE(InkBounds().isEmpty());
    ASSERT_TRUE(Run(&TEngine::DoStar, 1));
    EXPECT_TRUE(InkBounds().isEmpty());
    const QStringList reports = log.History().mid(before);
    ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports[0].contains("sides <10000>")) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].contains("points <20000>")) << reports[1].toStdString();
}

TEST_F(PolygonShapeTest, StarOfFactorHundredIsADecagon)
{
    PrepareCard({ "STAR=1,0,0,1,1,5,0,100,#000000", "POLYGON=1,0,0,1,1,10,0,#000000",
        "STAR=1,0,0,1,1,5,0,0,#000000" });
    EXPECT_EQ(Drawn(&TEngine::DoStar, 0), Drawn(&TEngine::DoPolygon, 1));
    Drawn(&TEngine::DoStar, 2);
    EXPECT_EQ(At(50, 50), Black);
    EXPECT_EQ(At(35, 30), White);
}

TEST_F(PolygonShapeTest, PieFillsTheNorthEastQuarterOnly)
{
    PrepareCard({ "PIE=1,0,0,1,1,0,90,#000000" });
    ASSERT_TRUE(Run(&TEngine::DoPie, 0));
    EXPECT_EQ(At(75, 25), Black);
    EXPECT_EQ(At(25, 25), White);
    EXPECT_EQ(At(25, 75), White);
    EXPECT_EQ(At(75, 75), White);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 }));
}

TEST_F(PolygonShapeTest, TriangleThroughThreePoints)
{
    PrepareCard({ "TRIANGLE=1,0.1,0.9,0.5,0.1,0.9,0.9,#000000,#FF0000" });
    ASSERT_TRUE(Run(&TEngine::DoTriangle, 0));
    EXPECT_EQ(At(50, 60), 0xFF0000u);
    EXPECT_EQ(At(50, 10), Black);
    EXPECT_EQ(At(20, 20), White);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 10, 90, 90 }));
}

TEST_F(PolygonShapeTest, PolyCollectsPointsUntilALineWithAColour)
{
    PrepareCard({ "POLY=1,0.1,0.9", "POLY=1,0.5,0.1", "POLY=1,0.9,0.9,#000000", "POLY=1,0.1,0.1",
        "TRIANGLE=1,0.1,0.9,0.5,0.1,0.9,0.9,#000000" });
    ASSERT_TRUE(Run(&TEngine::DoPoly, 0));
    ASSERT_TRUE(Run(&TEngine::DoPoly, 1));
    EXPECT_TRUE(InkBounds().isEmpty());
    ASSERT_TRUE(Run(&TEngine::DoPoly, 2));
    EXPECT_EQ(card, Drawn(&TEngine::DoTriangle, 4).copy());
    EXPECT_TRUE(deck.PolyPoints.empty());
    // A point left over at the end of a card does not reach the next one.
    ASSERT_TRUE(Run(&TEngine::DoPoly, 3));
    EXPECT_EQ(deck.PolyPoints.size(), 1u);
    deck.ResetCardBuildState();
    EXPECT_TRUE(deck.PolyPoints.empty());
}

TEST(HexCellLabel, PartsInFlagOrderWithMasksOrSeparator)
{
    struct Case {
        const char* parts;
        QChar separator;
        int32_t column, row, sequence;
        QStringList expected;
    };
    const Case cases[] = {
        { "C", {}, 1, 1, 1, { "0101" } },
        { "C", {}, 2, 1, 2, { "0201" } },
        { "C", u'.', 12, 3, 40, { "12.3" } },
        { "E", {}, 2, 1, 2, { "B1" } },
        { "L", {}, 1, 1, 27, { "AA" } },
        { "NP", {}, 1, 1, 7, { "7", "007" } },
        // Doubled rows: an odd column counts 2, 4, 6 ..., an even one 3, 5, 7 ...
        { "2", u'-', 1, 2, 1, { "1-4" } },
        { "2", u'-', 2, 2, 1, { "2-5" } },
        { "EC", u'_', 3, 4, 1, { "C4", "3_4" } },
    };
    for (const Case& c : cases) {
        const HexLabelFormat format { QString::fromLatin1(c.parts), c.separator, "00", "000" };
        EXPECT_EQ(HexCellLabel(format, c.column, c.row, c.sequence), c.expected) << c.parts;
    }
}

// Sides of 25 pixels: the first cell's box is 50 x 50 from (0, -3), so its hexagon has its top edge
// on row 0, its centre at (25, 22) and its left corner at (0, 22); the second cell is half a
// hexagon lower, centred at (62, 43).
TEST_F(PolygonShapeTest, HexGridTilesFlatToppedHexagons)
{
    PrepareCard({ "HEXGRID=1,0,0,1,1,0.25,,#000000,#00FF00", "HEXGRID=1,0,0,1,1,0.25,D,#000000,#00FF00",
        "HEXGRID=1,0,0,1,1,0.25,,#000000", "HEXGRID=1,0,0,1,1,0,,#000000,#00FF00",
        "HEXGRID=1,0,0,1000,1000,0.01,,#000000" });
    constexpr QRgb Green = 0x00FF00;
    ASSERT_TRUE(Run(&TEngine::DoHexGrid, 0));
    EXPECT_EQ(At(25, 22), Green);
    EXPECT_EQ(At(62, 43), Green);
    EXPECT_EQ(At(25, 0), Black);
    EXPECT_EQ(At(2, 2), White);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 }));

    Drawn(&TEngine::DoHexGrid, 1); // a dot in the border colour at each centre
    EXPECT_EQ(At(25, 22), Black);
    EXPECT_EQ(At(25, 15), Green);

    Drawn(&TEngine::DoHexGrid, 2); // without a fill: hollow
    EXPECT_EQ(At(25, 22), White);
    EXPECT_EQ(At(25, 0), Black);

    // A side of 0 never ends a row: nothing is drawn. A side of one pixel over a metre-wide box
    // is refused by value.
    Drawn(&TEngine::DoHexGrid, 3);
    EXPECT_TRUE(InkBounds().isEmpty());
    const qsizetype before = log.History().size();
    Drawn(&TEngine::DoHexGrid, 4);
    EXPECT_TRUE(InkBounds().isEmpty());
    const QStringList reports = log.History().mid(before);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("Hexagon side too small <0.01>")) << reports[0].toStdString();
}

class HexGridLabelTest : public PolygonShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
};

TEST_F(HexGridLabelTest, NumbersAloneSitInTheLowerHalfOfEachCell)
{
    PrepareCard({ "HEXGRID=1,0,0,1,1,0.25,XN,#000000,#00FF00" });
    ASSERT_TRUE(Run(&TEngine::DoHexGrid, 0));
    EXPECT_EQ(At(25, 0), White); // no outline
    const QRect ink = InkBounds();
    EXPECT_TRUE(ink.intersects(QRect(QPoint(13, 22), QPoint(37, 46)))) << ink.top(); // "1"
    EXPECT_GE(ink.top(), 22);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 }));
}

TEST_F(PolygonShapeTest, HexGridGradientBorderLeavesNoPlaceholder)
{
    PrepareCard({ "HEXGRID=1,0,0,1,1,0.25,,#FF0000#0000FF@90,#FFFFFE" });
    ASSERT_TRUE(Run(&TEngine::DoHexGrid, 0));
    const QRgb border = card.pixel(25, 0);
    EXPECT_EQ(qGreen(border), 0); // red, blue or a mix of them: the placeholder was repainted
    EXPECT_GE(qRed(border) + qBlue(border), 200);
    EXPECT_EQ(At(25, 22), 0xFFFFFEu); // a fill in the old fixed placeholder colour stays
}

} // namespace
