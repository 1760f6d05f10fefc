// MANDALA's generator: one seed, one image, never outside its rectangle; and the canvas clip it
// draws through.
#include "raster/u_TCanvas.h"
#include "raster/u_TMandala.h"

#include "TestImages.h"
#include "core/u_Random.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Seeding the process-wide script generator first makes the picture depend only on the seed and
// the parameters, drawn into the given rectangle of a 200 x 150 white image.
QImage Draw(uint32_t seed, const MandalaParams& params, QRect rect = QRect(40, 30, 120, 90))
{
    ScriptRandom::Process().SetSeed(seed);
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    TMandala(image, rect.x(), rect.y(), rect.width(), rect.height()).Draw(params);
    return image;
}

// For a width of 120 this gives lengths from 12 to 24.
MandalaParams Defaults(int32_t width)
{
    MandalaParams p;
    p.MinLength = width / 10;
    p.MaxLength = width / 5;
    return p;
}

TEST(TMandala, OneSeedDrawsOneImageAndNothingOutsideTheRectangle)
{
    const QImage a = Draw(5, Defaults(120));
    EXPECT_EQ(Draw(5, Defaults(120)), a);
    EXPECT_NE(Draw(6, Defaults(120)), a);
    // The drawing must leave some ink, and all of it must lie within the 40,30 120 x 90 rectangle.
    const QRect ink = InkBounds(a);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(40, 30, 120, 90).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                      << ink.height();
}

TEST(TMandala, AtMostSixteenGlyphsAreDrawn)
{
    MandalaParams twenty = Defaults(120);
    twenty.Glyphs = 20;
    MandalaParams sixteen = Defaults(120);
    sixteen.Glyphs = 16;
    // Asking for 20 glyphs gives the same image as 16, so the count is capped there.
    EXPECT_EQ(Draw(7, twenty), Draw(7, sixteen));
}

TEST(TMandala, DegenerateCountsDrawWithinBoundsOrNothing)
{
    MandalaParams odd = Defaults(120);
    odd.Angles = 0; // raised to 2
    odd.MaxWidth = -3; // raised to the minimum
    odd.MaxLength = 0;
    const QImage image = Draw(9, odd);
    EXPECT_TRUE(QRect(40, 30, 120, 90).contains(InkBounds(image)));
    // A zero-width rectangle leaves the image untouched.
    EXPECT_TRUE(InkBounds(Draw(9, Defaults(120), QRect(40, 30, 0, 90))).isEmpty());
}

TEST(TMandala, AColourListKeepsEveryBandWithinItsChannels)
{
    MandalaParams p = Defaults(120);
    p.Colors = { 0x000000 };
    p.RedVar = p.GreenVar = p.BlueVar = 0;
    const QImage image = Draw(3, p);
    // Black drifting by nothing: bands are black, or lightened by up to 5 x their width.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if ((pixel & 0xFFFFFF) == 0xFFFFFF)
                continue;
            // Only equal red, green and blue are checked, which holds for black and for any grey.
            ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
        }
    }
}

TEST(TCanvas, AClipRectangleKeepsEveryOperationInside)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image);
    canvas.SetClipRect(QRect(10, 10, 20, 20));
    canvas.Pen.Width = 5;
    // 0x0000FF shows up as a red pixel below, so the low byte holds red.
    canvas.Brush.Color = 0x0000FF;
    canvas.MoveTo(0, 0);
    canvas.LineTo(49, 49);
    canvas.Rectangle(5, 5, 45, 45);
    canvas.FillRect(0, 0, 50, 50);
    canvas.FrameRect(0, 0, 50, 50);
    // Even operations spanning the whole image leave ink only inside the clip, and the fill covers
    // all of it.
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 20, 20));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
    canvas.ClearClipRect();
    // Once the clip is cleared, a fill at the corner reaches pixel 0,0.
    canvas.FillRect(0, 0, 2, 2);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}

} // namespace
