// The noise and random fills and the repeated blur they end with.
#include "raster/u_Function_Blur.h"
#include "raster/u_Function_NoiseFills.h"

#include "core/u_Random.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A white RGB32 canvas, so that any pixel a fill leaves alone still reads as pure white in the
// checks below.
QImage WhiteBitmap(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A bitmap of seeded random pixels, for comparing two ways of doing the same thing.
QImage RandomBitmap(int w, int h, uint32_t seed)
{
    // A generator of its own, built from the seed, rather than ScriptRandom::Process(), so that
    // making the bitmap does not move the process seed that the fills draw from.
    ScriptRandom random(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(random.Next(2) * 255, random.Next(2) * 255, random.Next(4) * 60);
    }
    return image;
}

TEST(NoiseFills, TheAmplitudeShapesDrawsTowardTheEndsOrTheMiddle)
{
    struct Case {
        double R;
        double Amplitude;
        double Expected;
    };
    const Case cases[] = {
        { 0.3, 0, 0.3 }, { 0.3, 1, 0.3 }, { 0.3, -1, 0.3 }, { 0.8, -1, 0.8 }, // plain noise
        { 0.4, 2, 0.16 }, { 0.8, 2, 0.96 }, // toward 0 and 1
        { 0.125, -2, 0.25 }, { 0.875, -2, 0.75 }, // toward 0.5
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShapeNoise(c.R, c.Amplitude), c.Expected, 1e-12) << c.R << " " << c.Amplitude;
}

// A share of 0.5 gives 0.5 × 256 = 128. A share of 0.999 gives about 255.7, which rounds to 256
// and is held at 255.
TEST(NoiseFills, GreyLevelsRoundTheirShareOf256AndStopAt255)
{
    EXPECT_EQ(PerlinGrey(0.0), 0);
    EXPECT_EQ(PerlinGrey(0.5), 128);
    EXPECT_EQ(PerlinGrey(0.999), 255);
}

// Seeding first makes the base noise the same on every run. Its 7 × 5 picture gives 35 values.
TEST(NoiseFills, OneOctaveIsTheWhiteNoiseAndMoreStayWithinZeroToOne)
{
    ScriptRandom::Process().SetSeed(11);
    std::vector<double> base;
    MakeWhiteNoise(7, 5, 1, base);
    ASSERT_EQ(base.size(), 35u);
    std::vector<double> perlin;
    MakePerlinNoise(base, 7, 5, 1, perlin);
    EXPECT_EQ(perlin, base);
    MakePerlinNoise(base, 7, 5, 0, perlin);
    EXPECT_EQ(perlin, base) << "no octaves count as one";
    // Thirty octaves test the range check. Each value must stay in [0, 1), however many layers are
    // summed.
    MakePerlinNoise(base, 7, 5, 30, perlin);
    for (const double v : perlin) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST(NoiseFills, BlackAndWhiteNoiseIsGreyAndTheSameForTheSameSeed)
{
    // The lambda reseeds on each call, so two fills with one seed draw the same numbers and may be
    // compared as whole images.
    const auto fill = [](uint32_t seed, TColor first, TColor second) {
        ScriptRandom::Process().SetSeed(seed);
        QImage image = WhiteBitmap(40, 30);
        const std::array<TColor, 2> colours { first, second };
        FillNoiseGradient(image, { 0, 0, 40, 30 }, colours, 1, 1, 3, 0, false);
        return image;
    };
    const QImage a = fill(3, 0x000000, 0xFFFFFF);
    QSet<QRgb> greys;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            greys.insert(p);
        }
    }
    // More than ten distinct greys shows the noise shades between the two colours rather than
    // painting only black and white.
    EXPECT_GT(greys.size(), 10);
    EXPECT_EQ(fill(3, 0x000000, 0xFFFFFF), a);
    EXPECT_EQ(fill(3, 0xFFFFFF, 0x000000), a) << "the order of black and white does not matter";
    EXPECT_NE(fill(4, 0x000000, 0xFFFFFF), a);
}

TEST(NoiseFills, ColourNoiseLiesOnTheRunAndHonoursTheMask)
{
    ScriptRandom::Process().SetSeed(5);
    QImage image = WhiteBitmap(30, 30);
    for (int y = 10; y < 20; ++y)
        image.setPixel(5, y, qRgb(1, 2, 3)); // the key colour of a thin shape
    const std::array<TColor, 2> run { 0x0000FF, 0x00FF00 }; // red to green
    // TColor keeps red in its low byte, so the mask 0x030201 is the qRgb(1, 2, 3) column drawn
    // above. Only that column takes the fill.
    FillNoiseGradient(image, { 0, 0, 30, 30 }, run, 1, 0, 4, 0x030201, true);
    EXPECT_EQ(image.pixel(4, 15), qRgb(255, 255, 255)) << "pixels without the key stay";
    const QRgb p = image.pixel(5, 15);
    EXPECT_EQ(qBlue(p), 0);
    // A pixel on the run from red to green has no blue, and its red and green share the full 255
    // between them.
    EXPECT_EQ(qRed(p) + qGreen(p), 255);
}

TEST(NoiseFills, RandomFillWithoutPercentPaintsOnlyTheRunsColours)
{
    ScriptRandom::Process().SetSeed(9);
    QImage image = WhiteBitmap(100, 100);
    const std::array<TColor, 2> run { 0x0000FF, 0xFF0000 };
    // With every optional amount at zero, each pixel takes one run colour outright. The 4000 to
    // 6000 bounds on 10000 pixels check that the two colours come out roughly evenly.
    FillRandomGradient(image, { 0, 0, 100, 100 }, run, 0, 0, 0, 0, false, false);
    int red = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(p == 0xFF0000 || p == 0x0000FF);
            red += p == 0xFF0000;
        }
    }
    EXPECT_GT(red, 4000);
    EXPECT_LT(red, 6000);
}

TEST(NoiseFills, RandomFillAtFullPercentStaysOnTheBandsLine)
{
    ScriptRandom::Process().SetSeed(21);
    QImage image = WhiteBitmap(50, 50);
    // The end colour is (32, 64, 128). Every pixel is then some fraction of it, which the checks
    // test through the channels' ratios. The 0.51 slack allows for each channel being rounded
    // apart.
    const std::array<TColor, 2> run { 0x000000, 0x804020 }; // black to (32, 64, 128)
    FillRandomGradient(image, { 0, 0, 50, 50 }, run, 0, 0, 100, 0, false, false);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            const QRgb p = image.pixel(x, y);
            // Blue leads; red and green follow it in proportion.
            ASSERT_NEAR(qRed(p), qBlue(p) / 4.0, 0.51) << x << "," << y;
            ASSERT_NEAR(qGreen(p), qBlue(p) / 2.0, 0.51) << x << "," << y;
        }
    }
}

TEST(NoiseFills, PercentagesAboveAHundredStopAtTheChannelsEnd)
{
    ScriptRandom::Process().SetSeed(2);
    QImage image = WhiteBitmap(20, 20);
    const std::array<TColor, 2> run { 0x000000, 0xFFFFFF };
    // At 400 percent most draws go past the end of the run. More than 250 of the 400 pixels must
    // come out white.
    FillRandomGradient(image, { 0, 0, 20, 20 }, run, 0, 0, 400, 0, false, false);
    int saturated = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            saturated += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
    EXPECT_GT(saturated, 250) << "clamped at white, never wrapped round to dark";
}

TEST(NoiseFills, AStripeContinuesAboutFourPixelsOutOfFive)
{
    ScriptRandom::Process().SetSeed(1);
    QImage image = WhiteBitmap(200, 200);
    const std::array<TColor, 2> run { 0x0000FF, 0xFF0000 };
    FillRandomGradient(image, { 0, 0, 200, 200 }, run, 1, 0, 0, 0, false, false);
    int same = 0;
    int pairs = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 1; x < 200; ++x) {
            ++pairs;
            same += image.pixel(x, y) == image.pixel(x - 1, y);
        }
    }
    // Continued (4/5) or, otherwise, the same colour by chance (1/2 of 1/5).
    EXPECT_NEAR(double(same) / pairs, 0.9, 0.02);
}

TEST(NoiseFills, WithoutContinuityAStripeNeverCarriesAForeignColour)
{
    ScriptRandom::Process().SetSeed(8);
    QImage image = WhiteBitmap(60, 20);
    for (int y = 0; y < 20; ++y)
        image.setPixel(9, y, qRgb(0, 255, 0)); // green, left of the area
    const std::array<TColor, 2> run { 0x0000FF, 0xFF0000 };
    // The area starts at column 10, and column 9, just outside it, is green. With the last flag
    // set, the area's first column must never copy that green.
    FillRandomGradient(image, { 10, 0, 60, 20 }, run, 3, 0, 0, 0, false, true);
    for (int y = 0; y < 20; ++y)
        EXPECT_NE(image.pixel(10, y) & 0xFFFFFF, 0x00FF00u) << y;
}

TEST(Blur, RepeatedPassesEqualRepeatedBlurs)
{
    // Both one pass and several passes are checked, so a pass count that the loop handles wrongly
    // after the first pass would show up.
    for (const int passes : { 1, 3 }) {
        const QImage start = RandomBitmap(37, 23, 7);
        QImage once = start;
        for (int i = 0; i < passes; ++i)
            BlurRect(once, 4, 2, 30, 22);
        QImage repeated = start;
        BlurRectPasses(repeated, 4, 2, 30, 22, passes);
        EXPECT_EQ(repeated, once) << passes;
    }
}

TEST(Blur, RepeatedMaskedPassesEqualRepeatedMaskedBlurs)
{
    const QImage start = RandomBitmap(31, 29, 13);
    const QImage reference = start;
    // With the red and green channels at 0 or 255 and four blue levels, all-black comes up about
    // one pixel in sixteen.
    const TColor key = 0x000000; // about one pixel in sixteen
    QImage once = start;
    for (int i = 0; i < 2; ++i)
        BlurRectWhereColor(once, reference, 0, 0, 31, 29, key);
    QImage repeated = start;
    // The mask is taken once from the starting image. It matches the loop above because each
    // BlurRectWhereColor call tests the unchanged reference copy rather than the image it is
    // blurring.
    const std::vector<uint8_t> mask = BlurAreaColorMask(start, 0, 0, 31, 29, key);
    BlurRectPasses(repeated, 0, 0, 31, 29, 2, &mask);
    EXPECT_EQ(repeated, once);
}

} // namespace
