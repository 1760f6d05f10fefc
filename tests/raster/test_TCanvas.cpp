// The canvas checked on pixels: which pixels each shape, pen and brush paints.
#include "raster/u_TCanvas.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// TColor values are what the canvas is given to paint with; the QRgb constants below are what it
// leaves in the 32-bit card. So Red, 0x0000FF as a TColor, is read back as RedPixel, 0xFFFF0000,
// with the alpha byte set.
constexpr TColor Black = 0x000000;
constexpr TColor Red = 0x0000FF; // colour values hold red in the low byte
constexpr TColor Blue = 0xFF0000;
constexpr QRgb WhitePixel = 0xFFFFFFFF;
constexpr QRgb BlackPixel = 0xFF000000;
constexpr QRgb RedPixel = 0xFFFF0000;
constexpr QRgb BluePixel = 0xFF0000FF;

// Each case paints on a fresh white card, so PaintedBounds and Count see only what that case drew.
// The 40 x 40 default is the edge that the clipping cases expect bounds to stop at.
QImage Card(int width = 40, int height = 40)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(WhitePixel);
    return card;
}

// Reads the raw 32-bit value straight from the scan line, with no bounds check, so callers must
// keep x and y inside the image. The alpha byte comes back unchanged, which is why the ARGB32 test
// can read back 0x00123456.
QRgb At(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Inclusive pixel bounds; Right < Left when nothing is painted.
struct Bounds {
    // The defaults make Right less than Left, so a default Bounds means nothing was painted.
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    // The defaulted equality compares all four fields, and the printer below lets a failing
    // EXPECT_EQ show both boxes.
    friend bool operator==(const Bounds&, const Bounds&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Bounds& b)
    {
        return os << '(' << b.Left << ", " << b.Top << ")-(" << b.Right << ", " << b.Bottom << ')';
    }
};
// The only value that compares equal to an empty result: PaintedBounds maps every empty ink
// rectangle to it.
constexpr Bounds Nothing {};

Bounds PaintedBounds(const QImage& image, QRgb background = WhitePixel)
{
    // QRect right() and bottom() are inclusive, so ink covering columns 5 to 14 gives Right 14,
    // the same inclusive form as the expected tables.
    const QRect ink = InkBounds(image, background);
    return ink.isEmpty() ? Nothing : Bounds { ink.left(), ink.top(), ink.right(), ink.bottom() };
}

// Counts exact matches only, so a blended or anti-aliased pixel would not count; the pixel totals
// below rely on the canvas painting pure colours.
int Count(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == color;
    return n;
}

// One row as text: '#' for a pixel other than the background, '.' for the background.
std::string RowArt(const QImage& image, int y, int x0 = 0, int x1 = -1)
{
    std::string art;
    // The range is half-open: a negative x1 runs to the image width. The test is against
    // WhitePixel itself, not a chosen background.
    for (int x = x0; x < (x1 < 0 ? image.width() : x1); ++x)
        art += At(image, x, y) == WhitePixel ? '.' : '#';
    return art;
}

// Builds a pen from a default TPen. The cases below show that width 0 acts as width 1, and that
// widths above 1 get round ends and draw dashed styles solid.
TPen OrdinaryPen(int32_t width, TPenStyle style = TPenStyle::Solid, TColor color = Black)
{
    TPen pen;
    pen.Color = color;
    pen.Width = width;
    pen.Style = style;
    return pen;
}

// Only the colour is set; the fill depends on the default TBrush style painting solid.
TBrush SolidBrush(TColor color)
{
    TBrush brush;
    brush.Color = color;
    return brush;
}

// A clear brush leaves the inside of a shape untouched, so the outline can be checked on its own.
TBrush ClearBrush()
{
    TBrush brush;
    brush.Style = TBrushStyle::Clear;
    return brush;
}

TEST(Canvas, RectangleExcludesRightAndBottomAndCentresThePen)
{
    struct Case {
        const char* name;
        TPen pen;
        std::array<int, 4> corners;
        Bounds painted;
    };
    const TPen dashed = GeometricPen(Black, 3, TPenStyle::Dash, PenEndCap::Flat, PenJoin::Miter);
    // Rectangle(l, t, r, b) covers columns l to r - 1 and rows t to b - 1, with the pen centred on
    // that outline. Width 3 reaches 1 pixel each way (4 to 15). Width 4 reaches w / 2 = 2 up-left
    // and (w - 1) / 2 = 1 down-right (3 to 15). InsideFrame keeps every width inside 5 to 14.
    const std::vector<Case> cases {
        { "cosmetic", OrdinaryPen(1), { 5, 5, 15, 15 }, { 5, 5, 14, 14 } },
        { "width 0 is cosmetic", OrdinaryPen(0), { 5, 5, 15, 15 }, { 5, 5, 14, 14 } },
        { "corners reversed", OrdinaryPen(1), { 15, 15, 5, 5 }, { 5, 5, 14, 14 } },
        { "corners crossed", OrdinaryPen(1), { 15, 5, 5, 15 }, { 5, 5, 14, 14 } },
        { "3 pixels reach 1 outside", OrdinaryPen(3), { 5, 5, 15, 15 }, { 4, 4, 15, 15 } },
        { "4 pixels reach 2 up-left, 1 down-right", OrdinaryPen(4), { 5, 5, 15, 15 }, { 3, 3, 15, 15 } },
        { "inside frame 3", OrdinaryPen(3, TPenStyle::InsideFrame), { 5, 5, 15, 15 }, { 5, 5, 14, 14 } },
        { "inside frame 4", OrdinaryPen(4, TPenStyle::InsideFrame), { 5, 5, 15, 15 }, { 5, 5, 14, 14 } },
        { "inside frame wider than the box", OrdinaryPen(30, TPenStyle::InsideFrame), { 5, 5, 15, 15 },
            { 5, 5, 14, 14 } },
        { "geometric dashed", dashed, { 5, 5, 15, 15 }, { 4, 4, 15, 15 } },
        { "one column", OrdinaryPen(1), { 5, 5, 6, 15 }, { 5, 5, 5, 14 } },
        { "one pixel", OrdinaryPen(1), { 5, 5, 6, 6 }, { 5, 5, 5, 5 } },
        { "zero width", OrdinaryPen(3), { 5, 5, 5, 15 }, Nothing },
        { "zero height", OrdinaryPen(3), { 5, 5, 15, 5 }, Nothing },
        { "no pen: the fill is a pixel smaller", OrdinaryPen(1, TPenStyle::Clear), { 5, 5, 15, 15 },
            { 5, 5, 13, 13 } },
        { "clipped at the edges", OrdinaryPen(3), { -5, -5, 50, 50 }, { 0, 0, 39, 39 } },
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the case name, since all cases share one EXPECT.
        SCOPED_TRACE(c.name);
        QImage card = Card();
        TCanvas canvas(card);
        canvas.Pen = c.pen;
        canvas.Brush = SolidBrush(Red);
        // Reversed and crossed corners must give the same box as ordered ones, so the canvas
        // orders each pair itself.
        canvas.Rectangle(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        EXPECT_EQ(PaintedBounds(card), c.painted);
    }
}

TEST(Canvas, RectangleFillsInsideItsOutline)
{
    QImage card = Card(20, 20);
    TCanvas canvas(card);
    canvas.Pen = OrdinaryPen(1, TPenStyle::Solid, Blue);
    canvas.Brush = SolidBrush(Red);
    canvas.Rectangle(0, 0, 10, 10);
    // A 10 x 10 box has 100 pixels: the one-pixel ring takes 100 - 8 x 8 = 36 and the fill takes
    // the 64 inside. Pixel (10, 10) stays white because the right and bottom edges are excluded.
    EXPECT_EQ(Count(card, BluePixel), 36); // the ring of columns and rows 0 and 9
    EXPECT_EQ(Count(card, RedPixel), 64);
    EXPECT_EQ(At(card, 9, 9), BluePixel);
    EXPECT_EQ(At(card, 10, 10), WhitePixel);

    // Repainting with a clear brush and a black pen recolours only the ring. The red inside
    // surviving shows the brush was not used.
    canvas.Brush = ClearBrush();
    canvas.Pen.Color = Black;
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(Count(card, BlackPixel), 36);
    EXPECT_EQ(Count(card, RedPixel), 64); // a clear brush leaves the inside as it was
}

TEST(Canvas, EllipseFillsItsBoxSymmetrically)
{
    struct Case {
        const char* name;
        TPen pen;
        std::array<int, 4> corners;
        Bounds painted;
    };
    // Ellipse uses the same exclusive right and bottom as Rectangle: (5, 5, 15, 15) paints 5 to 14
    // and (5, 5, 16, 16) paints 5 to 15. InsideFrame pens of any width stay within that box.
    const std::vector<Case> cases {
        { "cosmetic even", OrdinaryPen(1), { 5, 5, 15, 15 }, { 5, 5, 14, 14 } },
        { "cosmetic odd", OrdinaryPen(1), { 5, 5, 16, 16 }, { 5, 5, 15, 15 } },
        // The stroke's outer edge runs through positions 3 and 36 (3 and 28): ties at the
        // extremes only, so neither is painted.
        { "wide", OrdinaryPen(14, TPenStyle::Solid), { 10, 10, 30, 22 }, { 4, 4, 35, 27 } },
        { "oval", OrdinaryPen(1), { 2, 10, 38, 20 }, { 2, 10, 37, 19 } },
        { "reversed", OrdinaryPen(1), { 38, 20, 2, 10 }, { 2, 10, 37, 19 } },
        { "pen 3", OrdinaryPen(3), { 5, 5, 16, 16 }, { 4, 4, 16, 16 } },
        { "inside frame 3", OrdinaryPen(3, TPenStyle::InsideFrame), { 5, 5, 16, 16 }, { 5, 5, 15, 15 } },
        { "inside frame 6", OrdinaryPen(6, TPenStyle::InsideFrame), { 5, 5, 25, 16 }, { 5, 5, 24, 15 } },
        { "inside frame as wide as the box", OrdinaryPen(11, TPenStyle::InsideFrame), { 5, 5, 16, 16 },
            { 5, 5, 15, 15 } },
        { "one pixel", OrdinaryPen(1), { 5, 5, 6, 6 }, { 5, 5, 5, 5 } },
        { "zero size", OrdinaryPen(1), { 5, 5, 5, 5 }, Nothing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage card = Card();
        TCanvas canvas(card);
        canvas.Pen = c.pen;
        canvas.Brush = SolidBrush(Red);
        canvas.Ellipse(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        EXPECT_EQ(PaintedBounds(card), c.painted);
        // The shape is its own mirror image about the middle of its painted box.
        const Bounds b = PaintedBounds(card);
        for (int y = b.Top; y <= b.Bottom; ++y)
            for (int x = b.Left; x <= b.Right; ++x) {
                // ASSERT stops the test at the first unequal pair, so a broken shape gives one
                // message instead of hundreds. It also skips the remaining cases.
                ASSERT_EQ(At(card, x, y), At(card, b.Left + b.Right - x, y)) << x << ", " << y;
                ASSERT_EQ(At(card, x, y), At(card, x, b.Top + b.Bottom - y)) << x << ", " << y;
            }
    }
}

TEST(Canvas, EllipseWithoutPenFillsInsideItsOutline)
{
    // Like the rectangle, the fill alone leaves out the last column and row of the box.
    QImage card = Card();
    TCanvas canvas(card);
    canvas.Pen.Style = TPenStyle::Clear;
    canvas.Brush = SolidBrush(Red);
    // With a cosmetic pen the same box reaches 15 ("cosmetic odd" above). Without a pen the fill
    // alone ends at 14.
    canvas.Ellipse(5, 5, 16, 16);
    EXPECT_EQ(PaintedBounds(card), (Bounds { 5, 5, 14, 14 }));
}

TEST(Canvas, EllipseOutlineIsOnePixelThinAndFilledInside)
{
    QImage card = Card();
    TCanvas canvas(card);
    canvas.Pen = OrdinaryPen(1, TPenStyle::Solid, Blue);
    canvas.Brush = SolidBrush(Red);
    // The box is 0 to 30 in both directions, with its middle at 15. So (0, 15), (15, 0) and (30,
    // 15) are the outline's extremes, and (0, 0) is a corner outside the curve.
    canvas.Ellipse(0, 0, 31, 31);
    EXPECT_EQ(At(card, 0, 15), BluePixel);
    EXPECT_EQ(At(card, 15, 0), BluePixel);
    EXPECT_EQ(At(card, 30, 15), BluePixel);
    EXPECT_EQ(At(card, 15, 15), RedPixel);
    EXPECT_EQ(At(card, 0, 0), WhitePixel);
    // Along the middle row: one outline pixel at each end, the fill between.
    EXPECT_EQ(RowArt(card, 15, 0, 32), "###############################.");
    for (int x = 1; x < 30; ++x)
        EXPECT_EQ(At(card, x, 15), RedPixel) << x;
    // No gap between outline and fill on any row.
    for (int y = 1; y < 30; ++y) {
        const std::string row = RowArt(card, y, 0, 31);
        const size_t first = row.find('#');
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(
            row.find('.', first), row.rfind('#') + 1 == row.size() ? std::string::npos : row.rfind('#') + 1)
            << y;
    }
}

TEST(Canvas, LineToLeavesItsEndPixelAndMovesThePen)
{
    QImage card = Card(12, 12);
    TCanvas canvas(card);
    canvas.MoveTo(2, 2);
    // The end pixel is left out: (2, 2) to (7, 2) paints x = 2 to 6, five pixels. The pen position
    // still moves to (7, 2).
    canvas.LineTo(7, 2);
    EXPECT_EQ(canvas.PenPos(), QPoint(7, 2));
    EXPECT_EQ(RowArt(card, 2), "..#####.....");
    // A line of zero length with a cosmetic pen paints nothing, so the row is unchanged.
    canvas.LineTo(7, 2); // to the pen position itself
    EXPECT_EQ(RowArt(card, 2), "..#####.....");

    canvas.MoveTo(2, 5);
    // The diagonal paints (2, 5), (3, 6), (4, 7) and (5, 8). Its end (6, 9) stays white, and the
    // bounds' right edge of 6 comes from the earlier row.
    canvas.LineTo(6, 9);
    EXPECT_EQ(PaintedBounds(card), (Bounds { 2, 2, 6, 8 }));
    EXPECT_EQ(At(card, 5, 8), BlackPixel);
    EXPECT_EQ(At(card, 6, 9), WhitePixel);

    // Backwards, the first pixel is the one at the pen position.
    QImage back = Card(12, 12);
    TCanvas backCanvas(back);
    backCanvas.MoveTo(7, 2);
    // Drawn from 7 down to 2, the row gets x = 7 to 3: it is the start pixel that is painted, not
    // the end.
    backCanvas.LineTo(2, 2);
    EXPECT_EQ(RowArt(back, 2), "...#####....");
}

TEST(Canvas, CosmeticLinesStepOnePixelPerColumn)
{
    struct Case {
        QPoint from, to;
        int pixels;
    };
    // A cosmetic line paints one pixel per step of its longer axis, which is max(|dx|, |dy|)
    // without the end pixel. So (3, 30) to (10, 2) paints 28, and a line from a point to itself
    // paints 0.
    for (const Case& c : std::vector<Case> { { { 0, 0 }, { 20, 7 }, 20 }, { { 3, 30 }, { 10, 2 }, 28 },
             { { 30, 30 }, { 0, 0 }, 30 }, { { 5, 5 }, { 5, 5 }, 0 } }) {
        QImage card = Card();
        TCanvas canvas(card);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(Count(card, BlackPixel), c.pixels) << c.from.x() << "," << c.from.y();
    }
    // A geometric pen of width 1 covers the line's area instead of stepping.
    QImage card = Card();
    TCanvas canvas(card);
    canvas.Pen = GeometricPen(Black, 1, TPenStyle::Solid, PenEndCap::Flat, PenJoin::Round);
    canvas.MoveTo(0, 0);
    canvas.LineTo(20, 7);
    EXPECT_GT(Count(card, BlackPixel), 20);
}

TEST(Canvas, ADashedStrokeStopsAtTheDashLimitAndCountsTheCut)
{
    // Dashes of no length with flat ends draw nothing: only the count of dashes costs here. The
    // outline of a box two rows high runs about twice its width, one dash a pixel.
    const std::array<uint32_t, 2> dots { 0, 1 };
    // The pattern {0, 1} is one dash per pixel of outline. A 400 000-wide box gives about 800 000
    // dashes and is not cut; 600 000 gives about 1 200 000 and is cut once. So the limit lies
    // between those counts.
    const std::pair<int, int32_t> cases[] = { { 400'000, 0 }, { 600'000, 1 } };
    for (const auto& [width, cut] : cases) {
        SCOPED_TRACE(width);
        QImage card = Card(width, 2);
        TCanvas canvas(card);
        canvas.Pen = GeometricPen(Black, 1, TPenStyle::UserStyle, PenEndCap::Flat, PenJoin::Miter, dots);
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.Rectangle(0, 0, width, 2);
        // CutStrokes counts the strokes that were stopped at the limit, and it stays 0 while the
        // dash count is below it.
        EXPECT_EQ(canvas.CutStrokes, cut);
    }
}

TEST(Canvas, EndCapsOfAGeometricPen)
{
    struct Case {
        const char* name;
        TPen pen;
        Bounds painted;
        bool cornerPainted; // the pixel beyond a corner of the line's rectangle
    };
    // The line from (10, 10) to (20, 10) at width 5 covers rows 8 to 12. Flat ends stop at columns
    // 10 and 19. Square and round ends reach 2 more pixels each way (8 to 22). Only the square cap
    // fills the corner pixel (8, 8), which the round cap's curve leaves out.
    const std::vector<Case> cases {
        { "flat", GeometricPen(Black, 5, TPenStyle::Solid, PenEndCap::Flat, PenJoin::Round),
            { 10, 8, 19, 12 }, false },
        { "square", GeometricPen(Black, 5, TPenStyle::Solid, PenEndCap::Square, PenJoin::Round),
            { 8, 8, 22, 12 }, true },
        { "round", GeometricPen(Black, 5, TPenStyle::Solid, PenEndCap::Round, PenJoin::Round),
            { 8, 8, 22, 12 }, false },
        { "ordinary wide pens are round", OrdinaryPen(5), { 8, 8, 22, 12 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage card = Card();
        TCanvas canvas(card);
        canvas.Pen = c.pen;
        canvas.MoveTo(10, 10);
        canvas.LineTo(20, 10);
        EXPECT_EQ(PaintedBounds(card), c.painted);
        EXPECT_EQ(At(card, 8, 8) == BlackPixel, c.cornerPainted);
    }
}

TEST(Canvas, ZeroLengthLinesAreDotsOfTheCap)
{
    struct Case {
        const char* name;
        TPen pen;
        Bounds painted;
        int pixels;
    };
    // A width-5 dot: a round cap gives 21 pixels, the 5 x 5 square minus its 4 corners. A square
    // cap fills all 25. Flat caps and the cosmetic pen paint nothing for a zero-length line.
    const std::vector<Case> cases {
        { "cosmetic", OrdinaryPen(1), Nothing, 0 },
        { "round", OrdinaryPen(5), { 8, 8, 12, 12 }, 21 },
        { "square", GeometricPen(Black, 5, TPenStyle::Solid, PenEndCap::Square, PenJoin::Round),
            { 8, 8, 12, 12 }, 25 },
        { "flat", GeometricPen(Black, 5, TPenStyle::Solid, PenEndCap::Flat, PenJoin::Round), Nothing, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage card = Card(20, 20);
        TCanvas canvas(card);
        canvas.Pen = c.pen;
        canvas.MoveTo(10, 10);
        canvas.LineTo(10, 10);
        EXPECT_EQ(PaintedBounds(card), c.painted);
        EXPECT_EQ(Count(card, BlackPixel), c.pixels);
    }
}

TEST(Canvas, JoinsOfAGeometricPen)
{
    struct Case {
        PenJoin join;
        // The outer corner of the width-9 bend is at (34.5, 15.5). The second probe lies within
        // the 4.5-pixel half width of the joint (30, 20), but outside the bevel's cut between (30,
        // 15.5) and (34.5, 20).
        bool miterCorner; // (34, 16): inside the miter's square corner only
        bool roundCorner; // (33, 17): inside the round join, outside the bevel
    };
    for (const Case& c : std::vector<Case> { { PenJoin::Miter, true, true }, { PenJoin::Round, false, true },
             { PenJoin::Bevel, false, false } }) {
        SCOPED_TRACE(static_cast<int>(c.join));
        QImage card = Card(50, 50);
        TCanvas canvas(card);
        canvas.Pen = GeometricPen(Black, 9, TPenStyle::Solid, PenEndCap::Flat, c.join);
        const std::array<QPoint, 3> bend { QPoint(10, 20), QPoint(30, 20), QPoint(30, 40) };
        canvas.Polyline(bend);
        EXPECT_EQ(At(card, 34, 16) == BlackPixel, c.miterCorner);
        EXPECT_EQ(At(card, 33, 17) == BlackPixel, c.roundCorner);
        // Every join style covers the joint itself.
        EXPECT_EQ(At(card, 30, 20), BlackPixel);
    }
    // A miter longer than ten pen widths becomes a bevel.
    QImage card = Card(200, 100);
    TCanvas canvas(card);
    canvas.Pen = GeometricPen(Black, 5, TPenStyle::Solid, PenEndCap::Flat, PenJoin::Miter);
    // The segments meet at an angle of about 2.9 degrees. A miter there would reach about 1 /
    // sin(1.43 degrees), roughly 40 pen widths, beyond the joint at x = 90. With the cut to a
    // bevel, the stroke ends near 90 + 2.5.
    const std::array<QPoint, 3> spike { QPoint(10, 50), QPoint(90, 50), QPoint(10, 54) };
    canvas.Polyline(spike);
    EXPECT_LE(PaintedBounds(card).Right, 95);
}

// The lengths of the runs of painted and unpainted pixels along a row, starting with painted.
std::vector<int> Runs(const QImage& image, int y, int x0, int x1)
{
    // The first entry is always a painted run, so a row that starts unpainted gives a leading 0.
    // The last run is pushed after the loop, so it is always present even if it is cut short at
    // x1.
    std::vector<int> runs;
    bool painted = true;
    int length = 0;
    for (int x = x0; x < x1; ++x) {
        if ((At(image, x, y) != WhitePixel) != painted) {
            runs.push_back(length);
            painted = !painted;
            length = 0;
        }
        ++length;
    }
    runs.push_back(length);
    return runs;
}

TEST(Canvas, DashPatterns)
{
    const std::array<uint32_t, 4> user { 4, 2, 1, 3 };
    const std::array<uint32_t, 1> single { 1 };
    const std::array<uint32_t, 2> zeros { 0, 0 };
    struct Case {
        const char* name;
        TPen pen;
        std::vector<int> runs; // from x = 0 to 48 along row 10
    };
    // Only x = 0 to 47 is compared; that span is a whole number of periods for the stock styles.
    // Cosmetic dashes keep fixed pixel lengths (18 on, 6 off). The geometric dash at width 2 is 6
    // on and 2 off, and the geometric dot at width 3 is 3 and 3. The user pattern {4, 2, 1, 3} has
    // a period of 10, so its fifth period is cut to 4, 2, 1, 1 at x = 48.
    const std::vector<Case> cases {
        { "cosmetic dash", OrdinaryPen(1, TPenStyle::Dash), { 18, 6, 18, 6 } },
        { "cosmetic dot", OrdinaryPen(1, TPenStyle::Dot),
            { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 } },
        { "cosmetic dash dot", OrdinaryPen(1, TPenStyle::DashDot), { 9, 6, 3, 6, 9, 6, 3, 6 } },
        { "cosmetic dash dot dot", OrdinaryPen(1, TPenStyle::DashDotDot),
            { 9, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3 } },
        { "ordinary wide pens draw solid", OrdinaryPen(2, TPenStyle::Dash), { 48 } },
        { "geometric dash", GeometricPen(Black, 2, TPenStyle::Dash, PenEndCap::Flat, PenJoin::Round),
            { 6, 2, 6, 2, 6, 2, 6, 2, 6, 2, 6, 2 } },
        { "geometric dot", GeometricPen(Black, 3, TPenStyle::Dot, PenEndCap::Flat, PenJoin::Round),
            { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 } },
        { "user style", GeometricPen(Black, 1, TPenStyle::UserStyle, PenEndCap::Flat, PenJoin::Round, user),
            { 4, 2, 1, 3, 4, 2, 1, 3, 4, 2, 1, 3, 4, 2, 1, 3, 4, 2, 1, 1 } },
        { "an odd count alternates",
            GeometricPen(Black, 1, TPenStyle::UserStyle, PenEndCap::Flat, PenJoin::Round, single),
            std::vector<int>(48, 1) },
        { "caps close small gaps",
            GeometricPen(Black, 4, TPenStyle::UserStyle, PenEndCap::Square, PenJoin::Round, single), { 48 } },
        { "only zeros draw solid",
            GeometricPen(Black, 1, TPenStyle::UserStyle, PenEndCap::Flat, PenJoin::Round, zeros), { 48 } },
        { "no lengths draw solid",
            GeometricPen(Black, 1, TPenStyle::UserStyle, PenEndCap::Flat, PenJoin::Round), { 48 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage card = Card(60, 20);
        TCanvas canvas(card);
        canvas.Pen = c.pen;
        canvas.MoveTo(0, 10);
        canvas.LineTo(60, 10);
        // The line runs to x = 60, past the compared span, so its excluded end pixel cannot affect
        // the runs.
        EXPECT_EQ(Runs(card, 10, 0, 48), c.runs);
    }
}

TEST(Canvas, ZeroLengthDashesAreDots)
{
    const std::array<uint32_t, 2> dots { 0, 10 };
    QImage card = Card(60, 20);
    TCanvas canvas(card);
    canvas.Pen = GeometricPen(Black, 4, TPenStyle::UserStyle, PenEndCap::Round, PenJoin::Round, dots);
    canvas.MoveTo(2, 10);
    canvas.LineTo(42, 10);
    // Each zero-length dash becomes a round dot 4 pixels wide centred on its position. The first
    // dot at x = 2 covers 0 to 3, and dots repeat every 10 up to the one at the end point 42,
    // which covers 40 to 43.
    EXPECT_EQ(RowArt(card, 10, 0, 50), "####......####......####......####......####......");

    QImage flat = Card(60, 20);
    TCanvas flatCanvas(flat);
    flatCanvas.Pen = GeometricPen(Black, 4, TPenStyle::UserStyle, PenEndCap::Flat, PenJoin::Round, dots);
    flatCanvas.MoveTo(2, 10);
    flatCanvas.LineTo(42, 10);
    // The same pattern with flat caps has no area at all, so nothing is painted.
    EXPECT_EQ(PaintedBounds(flat), Nothing);
}

TEST(Canvas, DashesRunOnAcrossCorners)
{
    QImage card = Card(40, 40);
    TCanvas canvas(card);
    canvas.Pen = OrdinaryPen(1, TPenStyle::Dash);
    const std::array<QPoint, 3> corner { QPoint(10, 5), QPoint(20, 5), QPoint(20, 35) };
    canvas.Polyline(corner);
    // The first dash of 18 pixels: 10 along the row, 8 down the column (rows 5-12); a gap of 6
    // (rows 13-18); then the next dash from row 19 to the line's end.
    EXPECT_EQ(RowArt(card, 5, 10, 21), "###########");
    for (int y = 6; y < 36; ++y)
        EXPECT_EQ(At(card, 20, y) == BlackPixel, y <= 12 || (y >= 19 && y < 35)) << y;
}

TEST(Canvas, PolygonFillsByItsPixelPositions)
{
    struct Case {
        const char* name;
        std::vector<QPoint> points;
        int pixels;
    };
    // Edges on the left and top are in and edges on the right and bottom are out. So the triangle
    // has 10 + 9 + ... + 1 = 55 pixels, and the square from 2 to 8 fills 2 to 7, that is 6 x 6 =
    // 36, in either winding direction.
    const std::vector<Case> cases {
        // Row y holds the positions 0 .. 9 - y: left and top edges in, right and bottom out.
        { "triangle", { { 0, 0 }, { 10, 0 }, { 0, 10 } }, 55 },
        { "square", { { 2, 2 }, { 8, 2 }, { 8, 8 }, { 2, 8 } }, 36 },
        { "square counter-clockwise", { { 2, 2 }, { 2, 8 }, { 8, 8 }, { 8, 2 } }, 36 },
        // The alternate rule leaves the inner pentagon of a pentagram empty.
        { "pentagram", { { 20, 0 }, { 32, 36 }, { 1, 14 }, { 39, 14 }, { 8, 36 } }, -1 },
        { "a line has no inside", { { 2, 2 }, { 20, 2 } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage card = Card();
        TCanvas canvas(card);
        // With the pen cleared, Count sees only the fill rule and no outline pixels.
        canvas.Pen.Style = TPenStyle::Clear;
        canvas.Brush = SolidBrush(Red);
        canvas.Polygon(c.points);
        if (c.pixels >= 0)
            EXPECT_EQ(Count(card, RedPixel), c.pixels);
        else
            EXPECT_EQ(At(card, 20, 20), WhitePixel);
    }
}

// The reference, in whole numbers: a pixel is filled when the point (x + 1.414·e, y + e), e
// tending to 0, has an odd number of edges crossing its row left of it. Of the edges through the
// pixel's position, those steeper than that direction pass left of the point.
bool InsideReference(const std::vector<QPoint>& polygon, int x, int y)
{
    // j starts at the last vertex, so the first edge checked is the closing edge from the last
    // point back to the first.
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        QPoint a = polygon[i], b = polygon[j];
        // With a above b, the half-open test below counts a vertex shared by two edges once, and
        // skips horizontal edges, where a.y() equals b.y().
        if (a.y() > b.y())
            std::swap(a, b);
        if (a.y() > y || y >= b.y())
            continue;
        // (crossing - x)·dy at the row y; when 0, the crossing at y + e is x + e·dx/dy.
        const int64_t dx = b.x() - a.x(), dy = b.y() - a.y();
        // The offset equals (crossing - x) times dy at row y, with dy > 0, so its sign tells which
        // side of the pixel the edge crosses. The products are done in 64 bits.
        const int64_t offset = int64_t(a.x() - x) * dy + int64_t(y - a.y()) * dx;
        // When the edge runs through the pixel's position, it counts when its slope dx / dy is
        // below 1.414, that is when dx < 0 or dx squared < 2 dy squared. A vertical edge (dx = 0)
        // counts, which keeps left edges in.
        if (offset < 0 || (offset == 0 && (dx < 0 || dx * dx < 2 * dy * dy)))
            inside = !inside;
    }
    return inside;
}

TEST(Canvas, PolygonFillMatchesAPointInPolygonReference)
{
    // The fixed seed makes every run draw the same 300 polygons, so a failure can be repeated.
    // Coordinates from -5 to 45 hang past the 40 x 40 card, and 3 to 9 points often cross
    // themselves.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> coordinate(-5, 45), count(3, 9);
    for (int round = 0; round < 300; ++round) {
        std::vector<QPoint> polygon(static_cast<size_t>(count(random)));
        for (QPoint& p : polygon)
            p = QPoint(coordinate(random), coordinate(random));
        QImage card = Card();
        TCanvas canvas(card);
        canvas.Pen.Style = TPenStyle::Clear;
        canvas.Brush = SolidBrush(Red);
        canvas.Polygon(polygon);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(At(card, x, y) == RedPixel, InsideReference(polygon, x, y))
                    << "round " << round << " pixel " << x << "," << y << " polygon " << [&] {
                           // gtest only evaluates the streamed message when the assertion fails,
                           // so the polygon text is built only for a failing pixel.
                           std::string t;
                           for (QPoint p : polygon)
                               t += std::to_string(p.x()) + "," + std::to_string(p.y()) + " ";
                           return t;
                       }();
    }
}

TEST(Canvas, PolygonsSharingAnEdgeShareNoPixel)
{
    const std::vector<QPoint> upper { { 3, 3 }, { 33, 3 }, { 3, 27 } };
    const std::vector<QPoint> lower { { 33, 3 }, { 33, 27 }, { 3, 27 } };
    QImage a = Card();
    QImage b = Card();
    // Each pair holds a card and the triangle to fill on it. The two triangles split the box along
    // the shared diagonal from (33, 3) to (3, 27).
    for (auto [image, points] : { std::pair { &a, &upper }, std::pair { &b, &lower } }) {
        TCanvas canvas(*image);
        canvas.Pen.Style = TPenStyle::Clear;
        canvas.Brush = SolidBrush(Red);
        canvas.Polygon(*points);
    }
    int both = 0, either = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            both += At(a, x, y) == RedPixel && At(b, x, y) == RedPixel;
            either += At(a, x, y) == RedPixel || At(b, x, y) == RedPixel;
        }
    EXPECT_EQ(both, 0);
    // Together they must cover the box from 3 to 32 by 3 to 26, 30 x 24 = 720 pixels, with no
    // pixel in both.
    EXPECT_EQ(either, 30 * 24);
}

TEST(Canvas, PolygonOutlineClosesTheFigure)
{
    QImage card = Card(20, 20);
    TCanvas canvas(card);
    canvas.Brush = ClearBrush();
    const std::vector<QPoint> square { { 2, 2 }, { 8, 2 }, { 8, 8 }, { 2, 8 } };
    canvas.Polygon(square);
    // The closed outline of the square from 2 to 8 covers the full 7 x 7 ring: 7 x 4 - 4 = 24
    // pixels.
    EXPECT_EQ(Count(card, BlackPixel), 24); // every pixel of the ring, corners included
    QImage open = Card(20, 20);
    TCanvas openCanvas(open);
    openCanvas.Polyline(square);
    // Each side of the open polyline leaves out its end pixel, so each paints 6 pixels. The last
    // end (2, 8) is never painted.
    EXPECT_EQ(Count(open, BlackPixel), 18); // three sides, the last point left out
    EXPECT_EQ(At(open, 2, 8), WhitePixel);
    // Polyline leaves the pen position where it was, which is (0, 0) on a fresh canvas.
    EXPECT_EQ(openCanvas.PenPos(), QPoint(0, 0));
}

TEST(Canvas, PolyBezier)
{
    // A straight curve paints what the straight line paints.
    const std::vector<QPoint> straight { { 0, 10 }, { 10, 10 }, { 20, 10 }, { 30, 10 } };
    QImage curve = Card();
    TCanvas curveCanvas(curve);
    curveCanvas.PolyBezier(straight);
    QImage line = Card();
    TCanvas lineCanvas(line);
    lineCanvas.MoveTo(0, 10);
    lineCanvas.LineTo(30, 10);
    // The whole images are compared, so the curve must also leave out the end pixel (30, 10), as
    // LineTo does.
    EXPECT_EQ(curve, line);

    // Bulging towards x = 10 reaches 3/4 of the way to its handles.
    const std::vector<QPoint> bulge { { 0, 5 }, { 12, 5 }, { 12, 35 }, { 0, 35 } };
    QImage card = Card();
    TCanvas canvas(card);
    canvas.Pen = OrdinaryPen(1);
    canvas.PolyBezier(bulge);
    // The curve's x is 36 t (1 - t) for handles at 12, which peaks at 9 when t = 0.5. That is why
    // the bounds stop at column 9.
    EXPECT_EQ(PaintedBounds(card), (Bounds { 0, 5, 9, 35 }));

    // Chains continue from each curve's end; counts other than 1 + 3n draw nothing.
    const std::vector<QPoint> chain { { 0, 5 }, { 10, 5 }, { 10, 15 }, { 20, 15 }, { 30, 15 }, { 30, 25 },
        { 38, 25 } };
    QImage chained = Card();
    TCanvas chainCanvas(chained);
    chainCanvas.PolyBezier(chain);
    // Seven points form two curves (1 + 3 x 2), the second starting where the first ends. The last
    // point (38, 25) is left out, so Right is 37.
    EXPECT_EQ(PaintedBounds(chained), (Bounds { 0, 5, 37, 25 }));
    for (const size_t count : { size_t(0), size_t(1), size_t(2), size_t(3), size_t(5), size_t(6) }) {
        QImage none = Card();
        TCanvas noneCanvas(none);
        // None of these counts is 1 + 3n, so each draws nothing at all, not even part of the
        // chain.
        noneCanvas.PolyBezier(std::span(chain).first(count));
        EXPECT_EQ(PaintedBounds(none), Nothing) << count;
    }
}

TEST(Canvas, PieRunsCounterClockwiseFromTheFirstRay)
{
    struct Case {
        const char* name;
        QPoint from, to;
        std::array<bool, 4> quarters; // top right, top left, bottom left, bottom right
    };
    // The pie sweeps counter-clockwise from the ray towards the first point to the ray towards the
    // second. Rays far outside the box count only by their direction, and equal rays give the
    // whole ellipse.
    const std::vector<Case> cases {
        { "east to north", { 30, 10 }, { 10, 0 }, { true, false, false, false } },
        { "north to east", { 10, 0 }, { 30, 10 }, { false, true, true, true } },
        { "rays far outside", { 1000, 10 }, { 10, -1000 }, { true, false, false, false } },
        { "west to east", { 0, 10 }, { 20, 10 }, { false, false, true, true } },
        { "equal rays: the whole ellipse", { 20, 3 }, { 20, 3 }, { true, true, true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage card = Card();
        TCanvas canvas(card);
        canvas.Brush = SolidBrush(Red);
        canvas.Pie(0, 0, 21, 21, c.from.x(), c.from.y(), c.to.x(), c.to.y());
        // The probes sit 5 pixels into each quarter of the 21 x 21 box, clear of the radii.
        const std::array<QPoint, 4> probes { QPoint(15, 5), QPoint(5, 5), QPoint(5, 15), QPoint(15, 15) };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(At(card, probes[i].x(), probes[i].y()) == RedPixel, c.quarters[i]) << i;
        EXPECT_EQ(At(card, 10, 10), BlackPixel); // the centre lies on the outline
    }
}

TEST(Canvas, RoundRectRangesFromRectangleToEllipse)
{
    struct Case {
        const char* name;
        int corner;
        bool asEllipse;
    };
    for (const Case& c :
        std::vector<Case> { { "square corners", 0, false }, { "corners of one pixel", 1, false },
            { "negative", -8, false }, { "full size", 24, true }, { "larger than the box", 500, true } }) {
        SCOPED_TRACE(c.name);
        for (const TPen& pen : { OrdinaryPen(1), OrdinaryPen(5), OrdinaryPen(5, TPenStyle::InsideFrame) }) {
            QImage round = Card();
            TCanvas roundCanvas(round);
            roundCanvas.Pen = pen;
            roundCanvas.Brush = SolidBrush(Red);
            roundCanvas.RoundRect(8, 8, 32, 32, c.corner, c.corner);
            QImage plain = Card();
            TCanvas plainCanvas(plain);
            plainCanvas.Pen = pen;
            plainCanvas.Brush = SolidBrush(Red);
            if (c.asEllipse)
                plainCanvas.Ellipse(8, 8, 32, 32);
            else
                plainCanvas.Rectangle(8, 8, 32, 32);
            EXPECT_EQ(round, plain) << pen.Width;
        }
    }
    QImage card = Card();
    TCanvas canvas(card);
    canvas.RoundRect(0, 0, 20, 20, 7, 7);
    // With 7-pixel corners, the corner pixel (0, 0) is rounded away while the middle of the top
    // edge stays on the outline.
    EXPECT_EQ(PaintedBounds(card), (Bounds { 0, 0, 19, 19 }));
    EXPECT_EQ(At(card, 0, 0), WhitePixel);
    EXPECT_EQ(At(card, 10, 0), BlackPixel);
}

TEST(Canvas, FillRectAndFrameRectUseTheBrushOnly)
{
    QImage card = Card(12, 12);
    TCanvas canvas(card);
    canvas.Pen = OrdinaryPen(5, TPenStyle::Solid, Blue);
    canvas.Brush = SolidBrush(Red);
    // FillRect ignores the width-5 pen: columns 2 to 5 and rows 3 to 4, 4 x 2 = 8 pixels, in the
    // brush colour.
    canvas.FillRect(2, 3, 6, 5);
    EXPECT_EQ(Count(card, RedPixel), 8);
    EXPECT_EQ(PaintedBounds(card), (Bounds { 2, 3, 5, 4 }));

    QImage frame = Card(12, 12);
    TCanvas frameCanvas(frame);
    frameCanvas.Brush = SolidBrush(Red);
    frameCanvas.FrameRect(2, 2, 7, 7);
    // FrameRect draws a one-pixel ring in the brush colour around columns and rows 2 to 6: 25 - 9
    // = 16 pixels.
    EXPECT_EQ(Count(frame, RedPixel), 16);
    EXPECT_EQ(At(frame, 4, 4), WhitePixel);
    EXPECT_EQ(PaintedBounds(frame), (Bounds { 2, 2, 6, 6 }));

    // Unlike Rectangle, these calls do not reorder reversed corners: a reversed or zero-width box
    // paints nothing. The last box ends at 0, so it paints nothing either.
    for (const std::array<int, 4> empty : { std::array { 6, 3, 2, 5 }, std::array { 2, 5, 6, 3 },
             std::array { 2, 2, 2, 9 }, std::array { -9, -9, 0, 0 } }) {
        QImage none = Card(12, 12);
        TCanvas noneCanvas(none);
        noneCanvas.Brush = SolidBrush(Red);
        noneCanvas.FillRect(empty[0], empty[1], empty[2], empty[3]);
        noneCanvas.FrameRect(empty[0], empty[1], empty[2], empty[3]);
        EXPECT_EQ(PaintedBounds(none), Nothing);
    }

    QImage all = Card(12, 12);
    TCanvas allCanvas(all);
    allCanvas.Brush = SolidBrush(Red);
    // The full int range still fills every one of the 144 pixels.
    allCanvas.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(Count(all, RedPixel), 144);
}

TEST(Canvas, HatchBrushesDrawLinesEightPixelsApart)
{
    struct Case {
        TBrushStyle style;
        int pixels; // of 16 x 16
        std::vector<QPoint> painted;
        std::vector<QPoint> clear;
    };
    // The lines are 8 pixels apart, so a 16 x 16 card holds 2 of each. Horizontal and vertical
    // give 2 x 16 = 32 pixels. Cross gives 32 + 32 - 4 where the lines meet. DiagCross gives 56,
    // with 8 pixels shared by both diagonals.
    const std::vector<Case> cases {
        { TBrushStyle::Horizontal, 32, { { 0, 0 }, { 5, 8 } }, { { 0, 1 }, { 0, 7 } } },
        { TBrushStyle::Vertical, 32, { { 0, 0 }, { 8, 5 } }, { { 1, 0 }, { 7, 0 } } },
        { TBrushStyle::FDiagonal, 32, { { 0, 0 }, { 1, 1 }, { 9, 1 } }, { { 1, 0 }, { 7, 1 } } },
        { TBrushStyle::BDiagonal, 32, { { 0, 0 }, { 7, 1 }, { 1, 7 } }, { { 1, 1 } } },
        { TBrushStyle::Cross, 60, { { 0, 3 }, { 3, 8 } }, { { 3, 3 } } },
        { TBrushStyle::DiagCross, 56, { { 2, 2 }, { 2, 6 } }, { { 2, 3 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        QImage card = Card(16, 16);
        TCanvas canvas(card);
        canvas.Brush.Color = Red;
        canvas.Brush.Style = c.style;
        canvas.FillRect(0, 0, 16, 16);
        EXPECT_EQ(Count(card, RedPixel), c.pixels);
        EXPECT_EQ(Count(card, WhitePixel), 256 - c.pixels); // the pixels between stay as they were
        for (const QPoint p : c.painted)
            EXPECT_EQ(At(card, p.x(), p.y()), RedPixel) << p.x() << "," << p.y();
        for (const QPoint p : c.clear)
            EXPECT_EQ(At(card, p.x(), p.y()), WhitePixel) << p.x() << "," << p.y();
    }
    // The brush origin moves the lines: a shape's own corner starts the pattern.
    QImage card = Card(16, 16);
    TCanvas canvas(card);
    canvas.Brush.Color = Red;
    canvas.Brush.Style = TBrushStyle::Vertical;
    canvas.BrushOrigin = QPoint(3, 0);
    canvas.FillRect(0, 0, 16, 16);
    // With the origin at x = 3, the vertical lines fall at 3 and 11 instead of 0 and 8.
    EXPECT_EQ(RowArt(card, 5), "...#.......#....");
}

TEST(Canvas, PictureBrushesTileFromTheBrushOrigin)
{
    QImage tile(2, 3, QImage::Format_RGB32);
    tile.fill(WhitePixel);
    tile.setPixel(0, 0, RedPixel);
    QImage card = Card(10, 10);
    TCanvas canvas(card);
    canvas.Brush.Bitmap = tile;
    canvas.Brush.Color = Blue; // not used while a picture is set
    canvas.BrushOrigin = QPoint(1, 1);
    canvas.FillRect(0, 0, 10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(At(card, x, y) == RedPixel, (x - 1) % 2 == 0 && (y - 1) % 3 == 0) << x << "," << y;

    // The picture stays set, yet the clear style wins and paints nothing.
    canvas.Brush.Style = TBrushStyle::Clear; // clear wins over a picture
    card.fill(WhitePixel);
    canvas.FillRect(0, 0, 10, 10);
    EXPECT_EQ(PaintedBounds(card), Nothing);
}

TEST(Canvas, FloodFillBorderAndSurface)
{
    QImage card = Card(20, 20);
    TCanvas canvas(card);
    canvas.Brush = ClearBrush();
    canvas.Rectangle(2, 2, 12, 12);
    canvas.Brush = SolidBrush(Red);
    EXPECT_TRUE(canvas.FloodFill(5, 5, Black, TFillStyle::Border));
    // The outline covers 2 to 11, so the border fill reaches the 8 x 8 = 64 pixels inside it and
    // not the white outside.
    EXPECT_EQ(Count(card, RedPixel), 64);
    EXPECT_EQ(At(card, 15, 15), WhitePixel);

    canvas.Brush = SolidBrush(Blue);
    // The surface fill replaces the connected white: 400 pixels less the 10 x 10 box gives 300.
    EXPECT_TRUE(canvas.FloodFill(15, 15, 0xFFFFFF, TFillStyle::Surface)); // the white outside
    EXPECT_EQ(Count(card, BluePixel), 400 - 100);
    EXPECT_EQ(Count(card, RedPixel), 64);

    // Each of these starts where nothing can be filled, so FloodFill returns false: on the border,
    // on a colour other than the surface colour (now red), or outside the bitmap.
    EXPECT_FALSE(canvas.FloodFill(2, 2, Black, TFillStyle::Border)); // starts on the border
    EXPECT_FALSE(canvas.FloodFill(5, 5, Black, TFillStyle::Surface)); // not the surface colour
    EXPECT_FALSE(canvas.FloodFill(-1, 5, Black, TFillStyle::Border));
    EXPECT_FALSE(canvas.FloodFill(5, 20, Black, TFillStyle::Border));

    // A hatch fills only its lines: the area is found before anything is painted.
    QImage hatched = Card(20, 20);
    TCanvas hatchCanvas(hatched);
    hatchCanvas.Brush = ClearBrush();
    hatchCanvas.Rectangle(0, 0, 17, 17);
    hatchCanvas.Brush.Color = Red;
    hatchCanvas.Brush.Style = TBrushStyle::Horizontal;
    EXPECT_TRUE(hatchCanvas.FloodFill(5, 5, Black, TFillStyle::Border));
    // Hatch lines fall every 8 rows, so row 8 gets a red line between the borders and row 9 stays
    // white. The fill still spans both rows because the area is found before the first line is
    // painted.
    EXPECT_EQ(RowArt(hatched, 8, 0, 18), "#################."); // border, 15 inside, border
    EXPECT_EQ(RowArt(hatched, 9, 0, 18), "#...............#.");
}

TEST(Canvas, HugeAndDegenerateInputDrawsWhatReachesTheBitmap)
{
    const int big = INT_MAX;
    const int small = INT_MIN;
    const std::array<uint32_t, 2> dots { 0, 3 };
    const std::vector<TPen> pens { OrdinaryPen(1), OrdinaryPen(1, TPenStyle::DashDot), OrdinaryPen(7),
        GeometricPen(Black, 3, TPenStyle::UserStyle, PenEndCap::Round, PenJoin::Miter, dots),
        GeometricPen(Black, 9, TPenStyle::Dash, PenEndCap::Square, PenJoin::Miter), OrdinaryPen(1'000'000),
        OrdinaryPen(big, TPenStyle::InsideFrame) };
    // This loop has no expectations: every call with extreme or degenerate input must simply
    // return.
    for (const TPen& pen : pens) {
        SCOPED_TRACE(pen.Width);
        QImage card = Card();
        TCanvas canvas(card);
        canvas.Pen = pen;
        canvas.Brush = SolidBrush(Red);
        canvas.MoveTo(small, 20);
        canvas.LineTo(big, 20);
        canvas.MoveTo(small, small);
        canvas.LineTo(big, big);
        canvas.Rectangle(small, small, big, big);
        canvas.Ellipse(small, small, big, big);
        canvas.RoundRect(small, small, big, big, big, small);
        canvas.Pie(small, small, big, big, 0, 0, 0, 0);
        canvas.Pie(small, small, big, big, small, 0, big, 0);
        const std::vector<QPoint> far { { small, small }, { big, 0 }, { 0, big }, { small, big } };
        canvas.Polygon(far);
        canvas.Polyline(far);
        canvas.PolyBezier(std::vector<QPoint> { { small, 0 }, { big, big }, { small, small }, { big, 0 } });
        canvas.Polygon({});
        canvas.Polyline(std::vector<QPoint> { { 5, 5 } });
        canvas.FrameRect(small, small, big, big);
    }

    // Far-away outlines leave a filled shape that covers the bitmap.
    QImage card = Card();
    TCanvas canvas(card);
    canvas.Pen = OrdinaryPen(3, TPenStyle::Solid, Blue);
    canvas.Brush = SolidBrush(Red);
    // The outline is a billion pixels away, so all 1600 pixels take the fill. The huge ellipse
    // covers the card too and leaves it unchanged.
    canvas.Rectangle(-1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000);
    EXPECT_EQ(Count(card, RedPixel), 1600);
    canvas.Ellipse(-1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000);
    EXPECT_EQ(Count(card, RedPixel), 1600);
    // A line across the whole coordinate range paints exactly its row.
    canvas.MoveTo(small, 7);
    canvas.LineTo(big, 7);
    EXPECT_EQ(RowArt(card, 7), std::string(40, '#'));
    // The width-3 pen covers rows 6 to 8 across all 40 columns, giving 120 blue pixels.
    EXPECT_EQ(Count(card, BluePixel), 120);
}

TEST(Canvas, WorkImagesBecomeOpaqueWhereDrawn)
{
    QImage work(10, 10, QImage::Format_ARGB32);
    work.fill(0x00123456);
    TCanvas canvas(work);
    canvas.Brush = SolidBrush(Red);
    canvas.Rectangle(2, 2, 6, 6);
    // Drawn pixels get full alpha (the default black outline at the corner, red inside), while
    // untouched pixels keep their transparent value.
    EXPECT_EQ(At(work, 2, 2), BlackPixel);
    EXPECT_EQ(At(work, 3, 3), RedPixel);
    EXPECT_EQ(At(work, 8, 8), 0x00123456u);
}

TEST(Canvas, OtherFormatsAndNullBitmapsAreLeftAlone)
{
    // A 24-bit image is not a format the canvas draws on. Every call leaves it unchanged,
    // FloodFill fails and ScanLine gives nullptr, as for a null image.
    QImage rgb(10, 10, QImage::Format_RGB888);
    rgb.fill(Qt::white);
    const QImage before = rgb;
    TCanvas canvas(rgb);
    canvas.Brush = SolidBrush(Red);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.MoveTo(0, 0);
    canvas.LineTo(9, 9);
    canvas.FillRect(0, 0, 10, 10);
    EXPECT_FALSE(canvas.FloodFill(5, 5, Black, TFillStyle::Border));
    EXPECT_EQ(canvas.ScanLine(0), nullptr);
    EXPECT_EQ(rgb, before);

    QImage null;
    TCanvas nullCanvas(null);
    nullCanvas.Ellipse(0, 0, 10, 10);
    EXPECT_EQ(nullCanvas.ScanLine(0), nullptr);
    EXPECT_EQ(nullCanvas.Width(), 0);
}

TEST(Canvas, ScanLinesReachThePixels)
{
    QImage card = Card(4, 3);
    const QImage shared = card;
    TCanvas canvas(card);
    EXPECT_EQ(canvas.Width(), 4);
    EXPECT_EQ(canvas.Height(), 3);
    QRgb* row = canvas.ScanLine(2);
    ASSERT_NE(row, nullptr);
    row[3] = RedPixel;
    EXPECT_EQ(At(card, 3, 2), RedPixel);
    // The copy made before the canvas still shows white, so writing through ScanLine did not reach
    // a bitmap shared with it.
    EXPECT_EQ(At(shared, 3, 2), WhitePixel); // a shared bitmap was detached first
    // Rows outside 0 to Height() - 1 give nullptr instead of a pointer.
    EXPECT_EQ(canvas.ScanLine(-1), nullptr);
    EXPECT_EQ(canvas.ScanLine(3), nullptr);
}

} // namespace
