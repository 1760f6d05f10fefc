// The split placement: where each part of a picture lands in the target, how the gap between
// the parts is filled, and what an intermediate size and crop do first.
#include "raster/u_Function_SplitImage.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF00FF00;

// 10 x 10: columns 0-1 red, 2-7 green, 8-9 blue.
QImage Striped()
{
    QImage image(10, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, x < 2 ? Red : (x < 8 ? Green : Blue));
    return image;
}

TEST(SplitImageTest, CutInPercentLaysThePartsAtTheEndsAndFillsTheGap)
{
    // Cut at 50 % horizontally: the left half at 0..5, the right half at 25..30, the gap
    // repeated from the strip beside each cut. Vertically the cut lands in the middle of 10 rows.
    const QImage composed = ComposeSplitImage(Striped(), QSize(30, 10), std::nullopt, 2, QSize(), { 50, 10 }, { -50, -1 });
    ASSERT_EQ(composed.size(), QSize(30, 10));
    EXPECT_EQ(composed.pixel(0, 5), Red);
    EXPECT_EQ(composed.pixel(29, 5), Blue);
    for (int x = 2; x < 28; ++x)
        EXPECT_EQ(composed.pixel(x, 5), Green) << x;
}

TEST(SplitImageTest, PositionInPercentCentresTheMiddleCutThere)
{
    // Location -25 across: the middle cut (column 5) lands at 25 % of 40 = 10.
    const QImage composed = ComposeSplitImage(Striped(), QSize(40, 10), std::nullopt, 2, QSize(), { -25, -1 }, { -50, -1 });
    EXPECT_EQ(composed.pixel(5, 5), Red);
    EXPECT_EQ(composed.pixel(14, 5), Blue);
    EXPECT_EQ(qAlpha(composed.pixel(20, 5)), 0);
    EXPECT_EQ(qAlpha(composed.pixel(4, 5)), 0);
}

TEST(SplitImageTest, IntermediateSizeStretchesTheCropFirst)
{
    // The blue columns (80..100 %) stretched to 20 x 20 and centred in 40 x 40.
    const QImage composed
        = ComposeSplitImage(Striped(), QSize(40, 40), QRectF(QPointF(80, 0), QPointF(100, 100)), 0, QSize(20, 20),
            { -50, -1 }, { -50, -1 });
    EXPECT_EQ(composed.pixel(11, 20), Blue);
    EXPECT_EQ(composed.pixel(28, 20), Blue);
    EXPECT_EQ(qAlpha(composed.pixel(5, 20)), 0);
}

TEST(SplitImageTest, EmptyTargetOrPictureGivesNothing)
{
    EXPECT_TRUE(ComposeSplitImage(Striped(), QSize(0, 10), std::nullopt, 2, QSize(), {}, {}).isNull());
    EXPECT_TRUE(ComposeSplitImage(QImage(), QSize(10, 10), std::nullopt, 2, QSize(), {}, {}).isNull());
}

} // namespace
