#include "raster/u_Function_RectGeometry.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(RotatedBoundsRect, TurnsAboutTheCentre)
{
    EXPECT_EQ(RotatedBoundsRect({ 0, 0, 10, 10 }, 45), (EdgeRect { -2, -2, 12, 12 }));
    EXPECT_EQ(RotatedBoundsRect({ 0, 0, 10, 10 }, 0), (EdgeRect { 0, 0, 10, 10 }));
    EXPECT_EQ(RotatedBoundsRect({ 0, 0, 100, 40 }, 90), (EdgeRect { 30, -29, 70, 70 })); // -30 + 1e-9 cut toward zero
    EXPECT_EQ(RotatedBoundsRect({ 0, 0, 100, 40 }, 180), (EdgeRect { 0, 0, 100, 40 }));
    EXPECT_EQ(RotatedBoundsRect({ 0, 0, 10, 10 }, std::nan("")), (EdgeRect { 0, 0, 10, 10 }));
}

TEST(RectHelpers, CentreScaleFitAndTurnAround)
{
    EXPECT_EQ(RectCenter({ 0, 0, 5, 5 }), QPoint(2, 2)); // 2.5 to even
    EXPECT_EQ(RectCenter({ 0, 0, 7, 7 }), QPoint(4, 4));
    EXPECT_EQ(ScaleRectAroundCenter({ 10, 20, 110, 60 }, 100, 100), (EdgeRect { 10, 20, 110, 60 }));
    EXPECT_EQ(ScaleRectAroundCenter({ 0, 0, 100, 40 }, 50, 200), (EdgeRect { 25, -20, 75, 60 }));
    EXPECT_TRUE(RectSizeFits({ 0, 0, 10, 10 }, { 5, 5, 15, 15 }));
    EXPECT_FALSE(RectSizeFits({ 0, 0, 11, 10 }, { 5, 5, 15, 15 }));
    EXPECT_EQ(RotatePointAround({ 10, 0 }, { 0, 0 }, std::numbers::pi / 2), QPoint(0, -10));
    EXPECT_EQ(RotatePointAround({ 5, 5 }, { 5, 5 }, 1.0), QPoint(5, 5));
}

TEST(FindColorBounds, InclusiveBoundsOrTheStartValues)
{
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    EXPECT_EQ(FindColorBounds(image, 0x000000), (EdgeRect { 19, 29, 0, 0 }));
    image.setPixel(5, 7, qRgb(1, 2, 3));
    EXPECT_EQ(FindColorBounds(image, 0x030201), (EdgeRect { 5, 7, 5, 7 }));
    image.setPixel(12, 3, qRgb(1, 2, 3));
    EXPECT_EQ(FindColorBounds(image, 0x030201), (EdgeRect { 5, 3, 12, 7 }));
}

TEST(RectHelpers, CentreOfRealsAndOffset)
{
    EXPECT_EQ(RectCenterF(1, 2, 5, 7), QPointF(3.5, 5.5));
    EXPECT_EQ(OffsetRectBy({ 1, 2, 3, 4 }, 10, -20), (EdgeRect { 11, -18, 13, -16 }));
    EXPECT_EQ(OffsetRectBy({ INT32_MAX - 1, 0, INT32_MAX, 1 }, 5, 0), (EdgeRect { INT32_MAX, 0, INT32_MAX, 1 }));
}

TEST(FitRotatedRect, CentresTheTurnedProportionsInTheTarget)
{
    struct Case {
        EdgeRect target, source;
        double angle;
        EdgeRect fitted;
    };
    const Case cases[] {
        // Wider source: a band across the middle.
        { { 0, 0, 100, 100 }, { 0, 0, 200, 100 }, 0, { 0, 25, 100, 75 } },
        { { 10, 20, 110, 120 }, { 0, 0, 200, 100 }, 0, { 10, 45, 110, 95 } },
        // A quarter turn makes it tall; its bounds are 199 high (the top is cut toward zero from
        // -49.99...), so the column is 51 wide with the odd pixel on the right.
        { { 0, 0, 100, 100 }, { 0, 0, 200, 100 }, 90, { 24, 0, 75, 100 } },
        // An odd excess of 49 rows: 24 above, 25 below.
        { { 0, 0, 100, 99 }, { 0, 0, 100, 50 }, 0, { 0, 24, 100, 74 } },
        // Nothing to take proportions from: empty.
        { { 0, 0, 100, 100 }, { 0, 0, 0, 50 }, 0, {} },
        { { 0, 0, 100, 100 }, { 0, 0, 50, 0 }, 0, {} },
        { { 0, 0, 100, 0 }, { 0, 0, 50, 50 }, 0, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRotatedRect(c.target, c.source, c.angle), c.fitted)
            << c.source.Right << "x" << c.source.Bottom << " at " << c.angle;
}

TEST(FitRotatedRectAligned, NaturalSizeCentredThenAligned)
{
    struct Case {
        double numerator, denominator;
        RectAlignment align;
        EdgeRect placed;
    };
    // A 40 x 20 picture in a 100 x 100 target.
    const Case cases[] {
        { 1, 1, {}, { 30, 40, 70, 60 } },
        { 2, 1, {}, { 10, 30, 90, 70 } },
        { 1, 1, { .Left = true }, { 0, 40, 40, 60 } },
        { 1, 1, { .Right = true }, { 60, 40, 100, 60 } },
        { 1, 1, { .Left = true, .Right = true }, { 0, 40, 40, 60 } },
        { 1, 1, { .Top = true }, { 30, 0, 70, 20 } },
        { 1, 1, { .Bottom = true }, { 30, 80, 70, 100 } },
        { 1, 1, { .Top = true, .Bottom = true }, { 30, 0, 70, 20 } },
        { 1, 0, {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRotatedRectAligned({ 0, 0, 100, 100 }, { 0, 0, 40, 20 }, c.numerator, c.denominator, 0, c.align),
            c.placed)
            << c.numerator << "/" << c.denominator << " " << c.align.Left << c.align.Right << c.align.Top
            << c.align.Bottom;
    EXPECT_EQ(FitRotatedRectAligned({ 0, 0, 100, 100 }, { 0, 0, 0, 20 }, 1, 1, 0, {}), EdgeRect {});
    // A quarter turn stands the picture up: bounds 20 x 39 (the top cut toward zero), centred
    // with halves to even (30.5 gives 30), then fitted within a pixel of rounding.
    EXPECT_EQ(FitRotatedRectAligned({ 0, 0, 100, 100 }, { 0, 0, 40, 20 }, 1, 1, 90, {}), (EdgeRect { 40, 30, 60, 70 }));
}
