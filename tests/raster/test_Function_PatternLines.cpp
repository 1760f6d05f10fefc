// Dash-pattern walks, lanes, Bezier curves and bevels checked on the pixels they paint.
#include "raster/u_Function_PatternLines.h"

#include "TestImages.h"
#include "raster/u_TCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr QRgb WhitePixel = 0xFFFFFFFF;

QImage Card(int width = 40, int height = 40, QRgb paper = WhitePixel)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(paper);
    return card;
}

// The columns of row y as "#" (not white) and "." (white).
std::string RowInk(const QImage& image, int y, int width)
{
    std::string ink;
    for (int x = 0; x < width; ++x)
        ink += (image.pixel(x, y) & RGB_MASK) == (WhitePixel & RGB_MASK) ? '.' : '#';
    return ink;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & RGB_MASK;
}

} // namespace

TEST(PatternDashesTest, LettersBecomeDashesAndGapsOfTheScale)
{
    struct Case {
        const char* Pattern;
        int32_t Scale;
        std::vector<double> Dashes;
    };
    const Case cases[] = {
        { "DS", 4, { 6, -6 } },
        { "DS", 1, { 2, -2 } },
        { "ODS", 200, { 2, 300, -300 } },
        { "O", 10, { 0, -15 } }, // dots alone get gaps
        { "OO", 10, { 0, -15, 0, -15 } },
        { "D|S x", 2, { 3, -3 } }, // other characters are skipped
        { "DS", 0, { 2, -2 } }, // a scale below 1 walks as 1
        { "DS", -7, { 2, -2 } },
        { "xyz", 4, {} },
        { "", 4, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternDashes(QString::fromLatin1(c.Pattern), c.Scale), c.Dashes) << c.Pattern << " " << c.Scale;
}

TEST(DrawPatternLineTest, WalksThePatternAlongAHorizontalLine)
{
    struct Case {
        const char* Pattern;
        int32_t Scale;
        const char* Ink; // row 5, columns 0 to 31
    };
    const Case cases[] = {
        { "DS", 4, "######......######......######.." },
        { "DS", 1, "##..##..##..##..##..##..##..##.." },
        { "SD", 4, "......######......######........" },
        { "", 4, "##############################.." },
        { "Q", 4, "##############################.." }, // no pattern letter: a plain line
        { "DS", 0, "##..##..##..##..##..##..##..##.." }, // no hang at scale 0
    };
    for (const Case& c : cases) {
        QImage card = Card();
        TCanvas canvas(card);
        DrawPatternLine(canvas, 0, 5, 30, 5, c.Scale, QString::fromLatin1(c.Pattern));
        EXPECT_EQ(RowInk(card, 5, 32), c.Ink) << c.Pattern << " " << c.Scale;
    }
}

TEST(DrawPatternLineTest, DotsAloneAreZeroLengthStrokesAGapApart)
{
    QImage card = Card();
    TCanvas canvas(card);
    canvas.Pen = GeometricPen(0, 3, TPenStyle::Solid, PenEndCap::Round, PenJoin::Round);
    DrawPatternLine(canvas, 0, 5, 35, 5, 10, QStringLiteral("OO")); // OSOS: a dot every 15 pixels
    for (const int x : { 0, 15, 30 })
        EXPECT_NE(At(card, x, 5), WhitePixel & RGB_MASK) << x;
    for (const int x : { 5, 10, 20, 25, 34 })
        EXPECT_EQ(At(card, x, 5), WhitePixel & RGB_MASK) << x;
}

TEST(DrawPatternPolylineTest, ADashRunsOnRoundACorner)
{
    QImage card = Card();
    TCanvas canvas(card);
    const std::array<QPoint, 3> points { QPoint(0, 0), QPoint(10, 0), QPoint(10, 20) };
    // D 0..6, gap 6..10 and on down to (10, 2), dash to (10, 8), gap to (10, 14), dash to (10, 20).
    DrawPatternPolyline(canvas, points, 4, QStringLiteral("DS"));
    EXPECT_EQ(RowInk(card, 0, 12), "######......");
    for (const int y : { 3, 7, 15, 19 })
        EXPECT_NE(At(card, 10, y), WhitePixel & RGB_MASK) << y;
    for (const int y : { 1, 9, 13 })
        EXPECT_EQ(At(card, 10, y), WhitePixel & RGB_MASK) << y;
}

TEST(DrawPatternPolylineTest, DiagonalsAndLongLinesEnd)
{
    QImage card = Card();
    TCanvas canvas(card);
    DrawPatternLine(canvas, 0, 0, 39, 13, 1, QStringLiteral("D"));
    EXPECT_EQ(InkBounds(card), QRect(QPoint(0, 0), QPoint(38, 13)));
    // Far beyond the bitmap: the walk stops at the dash limit and says so.
    DrawPatternLine(canvas, 0, 0, 2'000'000'000, 0, 1, QStringLiteral("DS"));
    EXPECT_EQ(canvas.CutStrokes, 1);
}

TEST(DrawSegmentedLineTest, DrawsTheChosenLanes)
{
    struct Case {
        int32_t Segments;
        bool Odd, Even;
        const char* Ink; // row 5, columns 0 to 39
    };
    const Case cases[] = {
        { 4, false, true, "##########..........##########.........." },
        { 4, true, false, "..........##########..........##########" },
        { 4, true, true, "########################################" },
        { 4, false, false, "........................................" },
        { 0, false, true, "........................................" },
        { -3, true, false, "........................................" },
    };
    for (const Case& c : cases) {
        QImage card = Card();
        TCanvas canvas(card);
        DrawSegmentedLine(canvas, 0, 5, 40, 5, 1, QString(), c.Segments, c.Odd, c.Even);
        EXPECT_EQ(RowInk(card, 5, 40), c.Ink) << c.Segments << c.Odd << c.Even;
    }
}

TEST(DrawBezierTest, BulgesTowardItsHandles)
{
    QImage card = Card(60, 60);
    TCanvas canvas(card);
    DrawBezier(canvas, 0, 10, 40, 10, 40, 50, 0, 50);
    // The curve of handles at x = 40 reaches three quarters of the way: x = 30 at y = 30.
    const QRect ink = InkBounds(card);
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 30);
    EXPECT_EQ(ink.top(), 10);
    EXPECT_EQ(ink.bottom(), 50); // the curve runs level into its end
}

TEST(DrawBevelButtonTest, TintsBandsWithMitredCorners)
{
    struct Case {
        bool Pressed, Fade;
        int32_t Depth;
        QPoint At;
        QRgb Color;
    };
    const Case cases[] = {
        { false, false, 2, { 0, 5 }, qRgb(192, 192, 192) }, // left band +50
        { false, false, 2, { 9, 5 }, qRgb(64, 64, 64) }, // right band -50
        { false, false, 2, { 5, 0 }, qRgb(166, 166, 166) }, // top band +30
        { false, false, 2, { 5, 9 }, qRgb(90, 90, 90) }, // bottom band -30
        { false, false, 2, { 0, 0 }, qRgb(211, 211, 211) }, // left, then top
        { false, false, 2, { 2, 5 }, qRgb(192, 192, 192) }, // the band holds distances 0 .. depth
        { false, false, 2, { 3, 5 }, qRgb(128, 128, 128) },
        { true, false, 2, { 0, 5 }, qRgb(64, 64, 64) },
        { true, false, 2, { 9, 5 }, qRgb(192, 192, 192) },
        { true, false, 2, { 0, 0 }, qRgb(45, 45, 45) },
        { false, true, 2, { 0, 5 }, qRgb(192, 192, 192) }, // faded: full at the edge
        { false, true, 2, { 1, 5 }, qRgb(160, 160, 160) }, // 25 percent
        { false, true, 2, { 2, 5 }, qRgb(128, 128, 128) }, // nothing at the depth
        { false, true, 0, { 0, 5 }, qRgb(128, 128, 128) }, // no fade over a depth of 0
    };
    for (const Case& c : cases) {
        QImage card = Card(12, 12, qRgb(128, 128, 128));
        DrawBevelButton(card, 0, 0, 10, 10, c.Depth, c.Pressed, c.Fade);
        EXPECT_EQ(At(card, c.At.x(), c.At.y()), c.Color & RGB_MASK)
            << c.Pressed << c.Fade << c.Depth << " at " << c.At.x() << "," << c.At.y();
        EXPECT_EQ(At(card, 10, 5), qRgb(128, 128, 128) & RGB_MASK); // outside the rectangle
    }
}

TEST(DrawBevelButtonTest, TouchesOnlyPixelsInsideTheBitmap)
{
    QImage card = Card(10, 10, qRgb(128, 128, 128));
    DrawBevelButton(card, -5, -5, 10, 10, 2, false, false);
    // The right band of the rectangle, columns 2 to 4 of the bitmap.
    EXPECT_EQ(At(card, 3, 1), qRgb(64, 64, 64) & RGB_MASK);
    EXPECT_EQ(At(card, 6, 1), qRgb(128, 128, 128) & RGB_MASK);
    DrawBevelButton(card, 5, 5, 2'000'000'000, 2'000'000'000, 2, false, false);
    EXPECT_EQ(At(card, 5, 7), qRgb(192, 192, 192) & RGB_MASK);
}
