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
