// Regular polygons, stars, schemas and pie slices checked on the pixels they paint.
#include "raster/u_Function_Polygons.h"

#include "TestImages.h"
#include "deck/u_EdgeStyles.h"
#include "deck/u_TDeck.h"
#include "raster/u_TCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr QRgb Ink = 0x000000;
constexpr QRgb Paper = 0xFFFFFF;

QImage Card(int size = 100)
{
    QImage card(size, size, QImage::Format_RGB32);
    card.fill(qRgb(255, 255, 255));
    return card;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & RGB_MASK;
}

// A canvas with a black pen and a black (or clear) brush.
struct Drawing {
    QImage Card = ::Card();
    TCanvas Canvas { Card };
    explicit Drawing(bool filled = true)
    {
        Canvas.Brush = TBrush { 0, filled ? TBrushStyle::Solid : TBrushStyle::Clear, {} };
    }
};

std::vector<TEdgeStyle> Styles()
{
    return TDeck().EdgeStyles;
}

} // namespace

TEST(DrawRegularPolygonTest, FourSidesMakeADiamondAndTurnedASquare)
{
    Drawing diamond;
    DrawRegularPolygon(diamond.Canvas, 0, 0, 100, 100, 4, 0, {}, {});
    EXPECT_EQ(At(diamond.Card, 50, 50), Ink);
    EXPECT_EQ(At(diamond.Card, 50, 8), Ink);
    EXPECT_EQ(At(diamond.Card, 20, 20), Paper);
    EXPECT_EQ(InkBounds(diamond.Card), QRect(QPoint(0, 0), QPoint(99, 99)));

    Drawing square;
    DrawRegularPolygon(square.Canvas, 0, 0, 100, 100, 4, 45, {}, {});
    EXPECT_EQ(InkBounds(square.Card), QRect(QPoint(15, 15), QPoint(85, 85)));
    EXPECT_EQ(At(square.Card, 20, 20), Ink);
}

TEST(DrawRegularPolygonTest, FitsTheShorterSideAndCentresInTheBox)
{
    // A hexagon of angle 0 in a 100 x 50 box: radius 25 about (50, 25), a vertex straight above.
    Drawing d;
    DrawRegularPolygon(d.Canvas, 0, 0, 100, 50, 6, 0, {}, {});
    EXPECT_EQ(InkBounds(d.Card), QRect(QPoint(28, 0), QPoint(72, 50)));
    EXPECT_EQ(At(d.Card, 50, 0), Ink);
}

TEST(DrawRegularPolygonTest, ASideRangeIsAnOpenLineInEitherOrder)
{
    Drawing forward, backward, whole;
    PolygonOutline twoToFour;
    twoToFour.StartSide = 2;
    twoToFour.EndSide = 4;
    DrawRegularPolygon(forward.Canvas, 0, 0, 100, 100, 4, 0, twoToFour, {});
    std::swap(twoToFour.StartSide, twoToFour.EndSide);
    DrawRegularPolygon(backward.Canvas, 0, 0, 100, 100, 4, 0, twoToFour, {});
    EXPECT_EQ(forward.Card, backward.Card);
    // Sides 2 to 4 of the diamond run from the bottom by the left and the top to the right: the
    // side from the right to the bottom is missing and nothing is filled.
    EXPECT_EQ(At(forward.Card, 50, 50), Paper);
    EXPECT_EQ(At(forward.Card, 25, 75), Ink);
    EXPECT_EQ(At(forward.Card, 75, 25), Ink);
    EXPECT_EQ(At(forward.Card, 75, 75), Paper);
}

TEST(DrawRegularPolygonTest, SchemaDrawsPiecesOfSides)
{
    struct Case {
        const char* Schema;
        QPoint Drawn;
        QPoint Left;
    };
    // Vertex 1 at 60 degrees (75, 93), vertex 2 at 120 degrees (25, 93): side 0 the bottom.
    // Vertex 4 at 240 degrees (25, 7), vertex 5 at 300 degrees (75, 7): side 3 the top.
    const Case cases[] = {
        { "1-0", { 50, 93 }, { 50, 7 } }, // sides 0, 2, 4 only
        { "10", { 70, 93 }, { 30, 93 } }, // the first half of every side
        { "01", { 30, 93 }, { 70, 93 } },
        { "#", { 0, 0 }, { 50, 93 } }, // characters that name no edge style draw nothing
    };
    for (const Case& c : cases) {
        Drawing d;
        PolygonOutline outline;
        outline.Schema = QString::fromLatin1(c.Schema);
        DrawRegularPolygon(d.Canvas, 0, 0, 100, 100, 6, 90, outline, Styles());
        if (c.Drawn != QPoint(0, 0)) {
            EXPECT_EQ(At(d.Card, c.Drawn.x(), c.Drawn.y()), Ink) << c.Schema;
        }
        EXPECT_EQ(At(d.Card, c.Left.x(), c.Left.y()), Paper) << c.Schema;
        EXPECT_EQ(At(d.Card, 50, 50), Paper) << c.Schema; // never filled
    }
}

TEST(DrawRegularPolygonTest, SchemaLettersDrawStyledPieces)
{
    Drawing folded;
    PolygonOutline outline;
    outline.Schema = QStringLiteral("M");
    DrawRegularPolygon(folded.Canvas, 0, 0, 100, 100, 6, 90, outline, Styles());
    // A fold of 65 degrees bends each side off its straight line.
    Drawing straight;
    outline.Schema = QStringLiteral("1");
    DrawRegularPolygon(straight.Canvas, 0, 0, 100, 100, 6, 90, outline, Styles());
    EXPECT_NE(folded.Card, straight.Card);
    EXPECT_FALSE(InkBounds(folded.Card).isEmpty());

    // A jagged piece lies near its side: within a quarter of the side's length.
    Drawing jagged;
    outline.Schema = QStringLiteral("a");
    DrawRegularPolygon(jagged.Canvas, 0, 0, 100, 100, 6, 90, outline, Styles());
    EXPECT_TRUE(QRect(-15, -15, 130, 130).contains(InkBounds(jagged.Card)));
}

TEST(DrawRegularPolygonTest, CurvedOutlineRoundsEveryCornerUnfilled)
{
    Drawing d;
    PolygonOutline outline;
    outline.Curved = true;
    DrawRegularPolygon(d.Canvas, 0, 0, 100, 100, 4, 45, outline, {});
    const QRect ink = InkBounds(d.Card);
    // Through the side midpoints (15 and 85 on the axes), bending toward the corners short of them.
    EXPECT_EQ(At(d.Card, 50, 15), Ink);
    EXPECT_EQ(At(d.Card, 50, 50), Paper);
    EXPECT_EQ(At(d.Card, 15, 15), Paper);
    EXPECT_GE(ink.left(), 15);
    EXPECT_LE(ink.right(), 85);

    Drawing two;
    DrawRegularPolygon(two.Canvas, 0, 0, 100, 100, 2, 0, outline, {});
    EXPECT_TRUE(InkBounds(two.Card).isEmpty());
}

TEST(DrawStarTest, FactorHundredIsAPolygonOfTwiceThePoints)
{
    Drawing star, decagon;
    DrawStar(star.Canvas, 0, 0, 100, 100, 5, 0, 0, 100, {}, {});
    DrawRegularPolygon(decagon.Canvas, 0, 0, 100, 100, 10, 0, {}, {});
    EXPECT_EQ(star.Card, decagon.Card);

    Drawing pointed;
    DrawStar(pointed.Canvas, 0, 0, 100, 100, 5, 0, 0, 0, {}, {});
    EXPECT_EQ(At(pointed.Card, 50, 50), Ink); // the inner points meet at the centre
    EXPECT_EQ(At(pointed.Card, 50, 1), Ink); // the top point
    EXPECT_EQ(At(pointed.Card, 35, 30), Paper); // between the top point and its neighbour
}

TEST(DrawPieSliceTest, RunsClockwiseFromStartToEnd)
{
    Drawing quarter;
    DrawPieSlice(quarter.Canvas, 0, 0, 100, 100, 0, 90);
    EXPECT_EQ(At(quarter.Card, 75, 25), Ink);
    for (const QPoint p : { QPoint(25, 25), QPoint(25, 75), QPoint(75, 75) })
        EXPECT_EQ(At(quarter.Card, p.x(), p.y()), Paper) << p.x() << "," << p.y();

    Drawing rest;
    DrawPieSlice(rest.Canvas, 0, 0, 100, 100, 90, 0);
    EXPECT_EQ(At(rest.Card, 75, 25), Paper);
    for (const QPoint p : { QPoint(25, 25), QPoint(25, 75), QPoint(75, 75) })
        EXPECT_EQ(At(rest.Card, p.x(), p.y()), Ink) << p.x() << "," << p.y();
}
