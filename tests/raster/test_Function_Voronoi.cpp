// Voronoi diagrams checked on their pixels: cells, weights, distance kinds, separation bands,
// blended colours, the seeds' own gradients and the area's clipping.
#include "raster/u_Function_Voronoi.h"

#include "TestImages.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = 0x0000FF; // system colours keep red in the low byte
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00FF00;
constexpr QRgb Paper = 0xFF808080;

QImage Card(int width = 100, int height = 100)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(Paper);
    return card;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

QRgb Rgb(TColor color)
{
    const TColorRGB c = ColorToRgb(color);
    return qRgb(c.R, c.G, c.B);
}

} // namespace

TEST(VoronoiTest, EveryPixelTakesItsNearestWeightedSeed)
{
    struct Case {
        const char* What;
        double RightWeight;
        bool Euclidean;
        QPoint Pixel;
        TColor Expected;
    };
    // Seeds at (20, 50) red and (80, 50) blue.
    const Case cases[] = {
        { "near the left seed", 1, true, { 45, 50 }, Red },
        { "near the right seed", 1, true, { 55, 50 }, Blue },
        { "a tie goes to the earlier seed", 1, true, { 50, 50 }, Red },
        // Weight 2: the right seed reaches twice as far, the border at x = 40.
        { "weight 2 reaches twice as far", 2, true, { 41, 50 }, Blue },
        { "but not beyond", 2, true, { 39, 50 }, Red },
        // Weight 0 is stored as 1.
        { "weight 0 counts as 1", 0, true, { 55, 50 }, Blue },
        // Manhattan: (50, 10) is 30 + 40 from both, (49, 10) nearer the left seed.
        { "Manhattan, on the diagonal border", 1, false, { 49, 10 }, Red },
        { "Manhattan, just over", 1, false, { 51, 10 }, Blue },
    };
    for (const Case& c : cases) {
        QImage card = Card();
        std::vector<TVoroSeed> seeds { TVoroSeed({ 20, 50 }, Red, 1), TVoroSeed({ 80, 50 }, Blue, c.RightWeight) };
        VoronoiStyle style;
        style.Euclidean = c.Euclidean;
        DrawVoronoi(card, card.rect(), seeds, style);
        EXPECT_EQ(At(card, c.Pixel.x(), c.Pixel.y()), Rgb(c.Expected)) << c.What;
    }
}

TEST(VoronoiTest, ManhattanBordersFollowTheAxesAndDiagonals)
{
    // Seeds (0, 0) and (40, 20): the Euclidean border is the line 2x + y = 50, the Manhattan one
    // runs along x + y = 30 inside the seeds' box and straight down x = 10 below it.
    std::vector<TVoroSeed> seeds { TVoroSeed({ 0, 0 }, Red, 1), TVoroSeed({ 40, 20 }, Blue, 1) };
    QImage euclid = Card();
    DrawVoronoi(euclid, euclid.rect(), seeds, VoronoiStyle {});
    QImage manhattan = Card();
    VoronoiStyle style;
    style.Euclidean = false;
    DrawVoronoi(manhattan, manhattan.rect(), seeds, style);
    EXPECT_EQ(At(euclid, 8, 40), Rgb(Blue));
    EXPECT_EQ(At(manhattan, 8, 40), Rgb(Red));
    EXPECT_EQ(At(manhattan, 8, 90), Rgb(Red));
    EXPECT_EQ(At(manhattan, 11, 90), Rgb(Blue));
    EXPECT_EQ(At(manhattan, 14, 15), Rgb(Red)); // x + y = 29
    EXPECT_EQ(At(manhattan, 16, 15), Rgb(Blue)); // x + y = 31
}

TEST(VoronoiTest, SeparationLeavesABandOfThePaperBetweenCells)
{
    QImage card = Card();
    std::vector<TVoroSeed> seeds { TVoroSeed({ 20, 50 }, Red, 1), TVoroSeed({ 80, 50 }, Blue, 1) };
    VoronoiStyle style;
    style.Separation = 4;
    DrawVoronoi(card, card.rect(), seeds, style);
    // Distances differ by |2x - 100|: below 4 for x = 49, 50, 51; 4 at x = 48 and 52 is painted.
    for (const int x : { 49, 50, 51 })
        EXPECT_EQ(At(card, x, 50), Paper) << x;
    EXPECT_EQ(At(card, 48, 50), Rgb(Red));
    EXPECT_EQ(At(card, 52, 50), Rgb(Blue));
    // One seed alone has no border: every pixel is painted.
    QImage alone = Card();
    std::vector<TVoroSeed> one { TVoroSeed({ 20, 50 }, Green, 1) };
    DrawVoronoi(alone, alone.rect(), one, style);
    for (const int x : { 0, 20, 49, 50, 51, 99 })
        EXPECT_EQ(At(alone, x, 50), Rgb(Green)) << x;
}

TEST(VoronoiTest, OnlyTheAreaInsideTheBitmapIsPainted)
{
    QImage card = Card();
    std::vector<TVoroSeed> seeds { TVoroSeed({ 20, 50 }, Red, 1) };
    DrawVoronoi(card, QRect(10, 20, 30, 40), seeds, VoronoiStyle {});
    EXPECT_EQ(InkBounds(card, Paper), QRect(10, 20, 30, 40));
    QImage edge = Card();
    DrawVoronoi(edge, QRect(90, -10, 50, 30), seeds, VoronoiStyle {});
    EXPECT_EQ(InkBounds(edge, Paper), QRect(90, 0, 10, 20));
    std::vector<TVoroSeed> none;
    QImage empty = Card();
    DrawVoronoi(empty, empty.rect(), none, VoronoiStyle {});
    EXPECT_EQ(InkBounds(empty, Paper), QRect());
}

TEST(VoronoiTest, BlendedColoursMixBySharesOfTheDistances)
{
    QImage card = Card();
    std::vector<TVoroSeed> seeds { TVoroSeed({ 0, 50 }, 0x000000, 1), TVoroSeed({ 100, 50 }, 0xC8C8C8, 1) };
    VoronoiStyle style;
    style.Flat = false;
    DrawVoronoi(card, card.rect(), seeds, style);
    // T = m / (m + q): a quarter of the way gives a quarter of 200; the seed itself is T = 0.
    EXPECT_EQ(At(card, 25, 50), qRgb(50, 50, 50));
    EXPECT_EQ(At(card, 50, 50), qRgb(100, 100, 100));
    EXPECT_EQ(At(card, 0, 50), qRgb(0, 0, 0));
    // Hue blending walks the hue numbers: red (0) to blue (240) passes green (120) halfway.
    QImage hsb = Card();
    std::vector<TVoroSeed> hues { TVoroSeed({ 0, 50 }, Red, 1), TVoroSeed({ 100, 50 }, Blue, 1) };
    style.Hsb = true;
    DrawVoronoi(hsb, hsb.rect(), hues, style);
    EXPECT_EQ(At(hsb, 50, 50), qRgb(0, 255, 0));
}

TEST(VoronoiTest, BlendingTwoSeedsOnOnePointTakesTheFirstColour)
{
    // m and q are both 0 at the shared point: position 0 of the blend, no NaN.
    QImage card = Card();
    std::vector<TVoroSeed> seeds { TVoroSeed({ 50, 50 }, Red, 1), TVoroSeed({ 50, 50 }, Blue, 1) };
    VoronoiStyle style;
    style.Flat = false;
    DrawVoronoi(card, card.rect(), seeds, style);
    EXPECT_EQ(At(card, 50, 50), Rgb(Red));
}

TEST(VoronoiTest, ASeedsOwnGradientRunsFromTheSeedToItsFarthestPixel)
{
    QImage card = Card(101, 1);
    std::vector<TVoroSeed> seeds { TVoroSeed({ 0, 0 }, Red, 1, { Red, Green, Blue }) };
    VoronoiStyle style;
    style.Separation = 10; // the separation does not apply to gradients
    DrawVoronoi(card, card.rect(), seeds, style);
    EXPECT_DOUBLE_EQ(seeds[0].MaxDistance, 100.0);
    EXPECT_EQ(At(card, 0, 0), Rgb(Red));
    EXPECT_EQ(At(card, 50, 0), Rgb(Green));
    EXPECT_EQ(At(card, 100, 0), Rgb(Blue));
    EXPECT_EQ(At(card, 25, 0), qRgb(128, 128, 0)); // 127.5 rounds half to even
    // A cell of the seed's pixel alone has no farthest distance: it takes the first colour.
    QImage dot = Card(1, 1);
    DrawVoronoi(dot, dot.rect(), seeds, style);
    EXPECT_EQ(seeds[0].MaxDistance, 0.0);
    EXPECT_EQ(At(dot, 0, 0), Rgb(Red));
}

TEST(VoronoiTest, ManyThreadsPaintWhatOneWould)
{
    // Big enough to be cut into bands: every row must still see the whole seed list.
    QImage card = Card(400, 300);
    std::vector<TVoroSeed> seeds;
    for (int i = 0; i < 20; ++i)
        seeds.emplace_back(QPointF((i * 37) % 400, (i * 53) % 300), TColor(i * 0x0A0B0C), 1.0 + (i % 3));
    DrawVoronoi(card, card.rect(), seeds, VoronoiStyle {});
    for (const QPoint p : { QPoint(0, 0), QPoint(399, 299), QPoint(200, 150), QPoint(17, 260) }) {
        size_t best = 0;
        double bestDistance = 1e300;
        for (size_t i = 0; i < seeds.size(); ++i) {
            const double d = std::hypot(p.x() - seeds[i].Point.x(), p.y() - seeds[i].Point.y()) / seeds[i].Weight;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        EXPECT_EQ(At(card, p.x(), p.y()), Rgb(seeds[best].Color)) << p.x() << "," << p.y();
    }
}

TEST(VoroSeedTest, GradientColourAtAFraction)
{
    const TVoroSeed seed({ 0, 0 }, Red, 1, { 0x000000, 0x646464, 0xC8C8C8 });
    EXPECT_EQ(seed.ColorCount(), 3);
    EXPECT_EQ(seed.ColorAt(0), TColor(0x000000));
    EXPECT_EQ(seed.ColorAt(0.25), TColor(0x323232));
    EXPECT_EQ(seed.ColorAt(0.75), TColor(0x969696));
    EXPECT_EQ(seed.ColorAt(1), TColor(0xC8C8C8));
    const TVoroSeed flat({ 0, 0 }, Red, 0);
    EXPECT_EQ(flat.ColorCount(), 1);
    EXPECT_EQ(flat.Weight, 1.0);
    EXPECT_EQ(flat.ColorAt(0.5), Red);
}
