#include "raster/u_RasterHelpers.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Filled(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(RasterHelpers, Rotate180MovesEveryPixelToItsOpposite)
{
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    Rotate180(image);
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), qRgb((2 - x) * 10, (1 - y) * 10, 0));
}

// A white 10 x 10 bitmap with one black pixel at (5, 5).
TEST(RasterHelpers, ColorRunLength)
{
    QImage image = Filled(10, 10, qRgb(255, 255, 255));
    image.setPixel(5, 5, qRgb(0, 0, 0));
    struct Case {
        int x, y, direction, expected;
    };
    const Case cases[] = {
        { 4, 5, 2, 2 }, // the right neighbour differs
        { 3, 0, 1, 0 }, // top row going up
        { 0, 5, 4, 0 }, // left column going left
        { 6, 5, 2, 4 }, // three more white pixels, then the right edge: s + 1
        { 5, 6, 3, 4 }, // down to the bottom edge
        { 5, 3, 3, 3 }, // one white pixel, then the black one: s + 2
        { 5, 9, 1, 5 }, // up from the bottom: three white pixels, then black
        { 7, 2, 0, 3 }, // any other direction runs right
        { 99, -4, 3, 10 }, // the start is limited to the bitmap: (9, 0) down
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorRunLength(image, c.x, c.y, c.direction), c.expected)
            << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(ColorRunLength(QImage(), 0, 0, 2), 0);
}

TEST(RasterHelpers, FillPathWithTileDrawsOnlyInsideThePathFromTheRectangle)
{
    QImage image = Filled(20, 20, qRgb(255, 255, 255));
    QImage tile(3, 3, QImage::Format_RGB32);
    tile.fill(qRgb(0, 0, 255));
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    QPainterPath path;
    path.addRect(4, 4, 10, 10);
    FillPathWithTile(image, tile, { 2, 2, 18, 18 }, path);
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255)); // outside the path
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0)); // tile origin at 2 + 3
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));

    // A rectangle far larger than the bitmap still lines its tiles up from its own corner.
    QImage wide = Filled(20, 20, qRgb(255, 255, 255));
    QPainterPath all;
    all.addRect(0, 0, 20, 20);
    FillPathWithTile(wide, tile, { -3000001, -3000001, 2000000000, 2000000000 }, all);
    EXPECT_EQ(wide.pixel(2, 2), qRgb(255, 0, 0)); // -3000001 + 1000001 x 3 = 2
    EXPECT_EQ(wide.pixel(3, 3), qRgb(0, 0, 255));
    FillPathWithTile(wide, QImage(), { 0, 0, 20, 20 }, all); // an empty tile draws nothing
}

TEST(RasterHelpers, RectListUnion)
{
    std::vector<TRectData> list;
    AddRectToList(list, { 5, 6, 10, 12 });
    AddRectToList(list, { 2, 8, 7, 20 });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Width, 10);
    EXPECT_EQ(list[0].Height, 12);
    EdgeRect rect { 4, 7, 8, 9 };
    UnionRectList(list, rect);
    EXPECT_EQ(rect, (EdgeRect { 2, 6, 10, 20 }));
    EXPECT_TRUE(list.empty());
}

} // namespace

TEST(RasterHelpers, FindContentBoundsByLabDistance)
{
    QImage bitmap(20, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    bitmap.setPixel(3, 2, qRgb(250, 250, 250)); // barely off white
    bitmap.setPixel(7, 4, qRgb(0, 0, 255));
    bitmap.setPixel(12, 6, qRgb(0, 0, 255));
    struct Case {
        EdgeRect area;
        int32_t threshold;
        EdgeRect expected;
    };
    const Case cases[] = {
        { { 0, 0, 20, 10 }, 0, { 3, 2, 12, 6 } },
        { { 0, 0, 20, 10 }, 5, { 7, 4, 12, 6 } },
        { { 0, 0, 10, 10 }, 5, { 7, 4, 7, 4 } },
        // Nothing differs enough: the bounds stay inverted.
        { { 0, 0, 20, 10 }, 200, { 20, 10, 0, 0 } },
        { { 13, 0, 20, 10 }, 0, { 20, 10, 13, 0 } },
        // Parts outside the bitmap are not read.
        { { -5, -5, 40, 40 }, 5, { 7, 4, 12, 6 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindContentBounds(bitmap, c.area, qRgb(255, 255, 255), c.threshold), c.expected)
            << c.area.Left << "," << c.area.Right << " at " << c.threshold;
}

TEST(RasterHelpers, ChromaKeyColorReadsACornerTheCentreOrTheFirstColour)
{
    // 5 x 3: corners red, green, blue, yellow; the centre (2, 1) grey; colours are 0xBBGGRR.
    QImage bitmap(5, 3, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(4, 0, qRgb(0, 255, 0));
    bitmap.setPixel(0, 2, qRgb(0, 0, 255));
    bitmap.setPixel(4, 2, qRgb(255, 255, 0));
    bitmap.setPixel(2, 1, qRgb(128, 128, 128));
    const std::vector<TColor> colors { 0x123456, 0xABCDEF };
    const std::pair<int32_t, TColor> cases[] = { { 1, 0x0000FF }, { 2, 0x00FF00 }, { 3, 0xFF0000 },
        { 4, 0x00FFFF }, { 5, 0x808080 }, { 0, 0x123456 }, { 6, 0x123456 }, { -1, 0x123456 } };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(ChromaKeyColor(bitmap, type, colors), expected) << type;
    EXPECT_EQ(ChromaKeyColor(bitmap, 6, {}), 0xFFFFFFu);
    EXPECT_EQ(ChromaKeyColor(QImage(), 1, {}), 0xFFFFFFu);
}
