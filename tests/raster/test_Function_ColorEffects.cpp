/*
 * Exercises the area effects (blur with a 5 x 5 weight schema, invert, pixelate, brightness sort
 * and random scatter) and the loading of an alpha mask. Pattern gives every pixel its own colour.
 * Changed lists the pixels that differ between two same-size images, and Inside checks that those
 * pixels lie in an expected rectangle, so together they show exactly where an effect wrote. Most
 * tests use kArea, whose corners (3, 2) and (8, 6) are both inclusive, with an empty mask, which
 * the mask test shows means the effect applies fully.
 */
#include "raster/u_Function_ColorEffects.h"

#include "core/u_Random.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every pixel a different colour, so that a moved or averaged pixel shows.
QImage Pattern(int w = 12, int h = 10)
{
    // Red depends only on x and green only on y, so no two pixels of the default 12 x 10 picture
    // share a colour.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 20, y * 25, (x * 7 + y * 13) % 256));
    return image;
}

// The pixels that differ between two images of one size.
std::vector<QPoint> Changed(const QImage& a, const QImage& b)
{
    // Iterates over a's size, so b must be at least as large as a.
    std::vector<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                points.emplace_back(x, y);
    return points;
}

bool Inside(const std::vector<QPoint>& points, QRect r)
{
    // An empty list gives true, so tests pair Inside with a pixel check that proves something
    // changed.
    return std::all_of(points.begin(), points.end(), [&](QPoint p) { return r.contains(p); });
}

// A fifth value, 4 in RoundedCornersStay, leaves the corner pixels alone.
const EffectArea kArea { 3, 2, 8, 6 };
// 25 characters form a 5 x 5 schema with only the centre, position 12, set to 1.
const QString kCentreOnly = QString(12, u'0') + u'1' + QString(12, u'0');

} // namespace

TEST(ColorEffects, BlurSchemaOfZerosGivesBlackAndReachesColumnX2)
{
    QImage image = Pattern();
    // With all 25 weights zero, every pixel of the area turns black.
    BlurArea(image, kArea, {}, QString(25, u'0'), 1);
    const std::vector<QPoint> changed = Changed(image, Pattern());
    EXPECT_TRUE(Inside(changed, QRect(QPoint(3, 2), QPoint(8, 6))));
    EXPECT_EQ(image.pixel(8, 6), qRgb(0, 0, 0)); // X2 and Y2 included
    EXPECT_EQ(image.pixel(3, 2), qRgb(0, 0, 0));
}

TEST(ColorEffects, BlurAveragesAndLeavesTheTwoOuterPixelsOfTheBitmap)
{
    QImage flat(8, 8, QImage::Format_RGB32);
    flat.fill(qRgb(100, 100, 100));
    flat.setPixel(4, 4, qRgb(200, 200, 200));
    QImage image = flat;
    // An empty schema weighs all 25 cells equally. Pixel (2, 2) lies within two of (4, 4), so it
    // also takes 104, while pixels within two of the bitmap's edge stay, which leaves only columns
    // and rows 2 .. 5 changed.
    BlurArea(image, { 0, 0, 7, 7 }, {}, {}, 1);
    EXPECT_EQ(image.pixel(4, 4), qRgb(104, 104, 104)); // (24 x 100 + 200) div 25
    EXPECT_EQ(image.pixel(2, 2), qRgb(104, 104, 104));
    EXPECT_TRUE(Inside(Changed(image, flat), QRect(2, 2, 4, 4)));
    // A centre-weighted schema: weights 1 to 3 summing to 21.
    QImage weighted = flat;
    // The area is the single pixel (4, 4); the centre weight 3 falls on the 200 pixel, so 18 x 100
    // + 3 x 200 = 2400, and 2400 div 21 gives 114.
    BlurArea(weighted, { 4, 4, 4, 4 }, {}, u"0111001210023200121001110", 1);
    EXPECT_EQ(weighted.pixel(4, 4), qRgb(114, 114, 114)); // (21 x 100 + 3 x 100) div 21
}

TEST(ColorEffects, InvertTwiceRestoresAndReachesX2)
{
    QImage image = Pattern();
    InvertArea(image, kArea, {});
    // Pattern at (8, 6) is red 160, green 150 and blue 134, and each channel becomes 255 minus its
    // value.
    EXPECT_EQ(image.pixel(8, 6), qRgb(255 - 160, 255 - 150, 255 - (56 + 78) % 256));
    EXPECT_TRUE(Inside(Changed(image, Pattern()), QRect(QPoint(3, 2), QPoint(8, 6))));
    // Inverting twice restores every pixel.
    InvertArea(image, kArea, {});
    EXPECT_EQ(image, Pattern());
}

TEST(ColorEffects, RoundedCornersStay)
{
    QImage image = Pattern();
    // With the fifth value 4, the corner pixels (0, 0) and (11, 9) stay while the inner pixel (5,
    // 5) inverts.
    InvertArea(image, { 0, 0, 11, 9, 4 }, {});
    EXPECT_EQ(image.pixel(0, 0), Pattern().pixel(0, 0));
    EXPECT_EQ(image.pixel(11, 9), Pattern().pixel(11, 9));
    EXPECT_NE(image.pixel(5, 5), Pattern().pixel(5, 5));
}

TEST(ColorEffects, PixelateLargerThanTheAreaIsOneHalfToEvenAverageStoppingAtX2Minus2)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    // Region X1 .. X2 - 2 = 1 .. 2 by 1 .. 2: four pixels, red sum 2 + 4 + 0 + 0 = 6, 1.5 -> 2;
    // green 1 + 0 + 0 + 0 = 1, 0.25 -> 0; blue 10 (2.5 -> 2).
    image.setPixel(1, 1, qRgb(2, 1, 10));
    image.setPixel(2, 1, qRgb(4, 0, 0));
    image.setPixel(4, 4, qRgb(9, 9, 9));
    const QImage before = image;
    // Size 50 exceeds the 4 x 4 area, so the whole region becomes one block, and pixel (4, 4)
    // outside it keeps its value.
    PixelateArea(image, { 1, 1, 4, 4 }, {}, 50);
    for (const QPoint p : { QPoint(1, 1), QPoint(2, 1), QPoint(1, 2), QPoint(2, 2) })
        EXPECT_EQ(image.pixel(p), qRgb(2, 0, 2)) << p.x() << "," << p.y();
    EXPECT_TRUE(Inside(Changed(image, before), QRect(1, 1, 2, 2)));
    // Size 0 counts as 1: every pixel its own block.
    QImage same = Pattern();
    PixelateArea(same, kArea, {}, 0);
    EXPECT_EQ(same, Pattern());
}

TEST(ColorEffects, SortOrdersEachRunDarkToLightBetweenWalls)
{
    QImage image(6, 1, QImage::Format_RGB32);
    const QRgb values[] { qRgb(200, 0, 0), qRgb(0, 50, 0), qRgb(0, 0, 255), qRgb(10, 10, 10), qRgb(0, 100, 0),
        qRgb(5, 5, 5) };
    for (int x = 0; x < 6; ++x)
        image.setPixel(x, 0, values[x]);
    QImage all = image;
    // With false the order is ascending, and 0 .. 100 holds every pixel, so the row sorts as one
    // run. The expected order ranks pure green above (10, 10, 10) and pure blue highest.
    SortAreaByBrightness(all, { 0, 0, 5, 0 }, false, 0, 100);
    const QRgb ascending[] { qRgb(5, 5, 5), qRgb(10, 10, 10), qRgb(0, 50, 0), qRgb(0, 100, 0), qRgb(200, 0, 0),
        qRgb(0, 0, 255) };
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(all.pixel(x, 0), ascending[x]) << x;
    // Pure blue (brightness 100) is outside 0 .. 90: a wall the runs on either side keep to.
    QImage walled = image;
    // With true the order is descending; blue at index 2 is out of range and stays, indices 0 .. 1
    // sort alone and indices 3 .. 5 sort alone.
    SortAreaByBrightness(walled, { 0, 0, 5, 0 }, true, 0, 90);
    const QRgb descending[] { qRgb(200, 0, 0), qRgb(0, 50, 0), qRgb(0, 0, 255), qRgb(0, 100, 0), qRgb(10, 10, 10),
        qRgb(5, 5, 5) };
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(walled.pixel(x, 0), descending[x]) << x;
}

TEST(ColorEffects, ScatterWithTheCentreOnlyChangesNothingAndASeedRepeats)
{
    QImage image = Pattern();
    ScriptRandom random(7);
    // With only the centre of the schema set, every pixel keeps its own colour.
    ScatterArea(image, kArea, {}, kCentreOnly, 0, 3, random);
    EXPECT_EQ(image, Pattern());

    QImage first = Pattern(), second = Pattern();
    // Two generators with one seed must give the same scatter, and it must stay inside kArea.
    ScriptRandom a(42), b(42);
    ScatterArea(first, kArea, {}, {}, 30, 2, a);
    ScatterArea(second, kArea, {}, {}, 30, 2, b);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(Changed(first, Pattern()).empty());
    EXPECT_TRUE(Inside(Changed(first, Pattern()), QRect(QPoint(3, 2), QPoint(8, 6))));
}

TEST(ColorEffects, MaskAlphaBlendsAndAnUnreadableMaskIsReported)
{
    QTemporaryDir dir;
    // A two-column mask: the left column is transparent and the right one opaque.
    QImage maskPicture(2, 1, QImage::Format_ARGB32);
    maskPicture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    maskPicture.setPixel(1, 0, qRgba(0, 0, 0, 255));
    const QString maskFile = dir.filePath("mask.png");
    ASSERT_TRUE(maskPicture.save(maskFile));
    QImage mask;
    ASSERT_TRUE(ReadEffectMask(maskFile, mask));
    ASSERT_FALSE(mask.isNull());

    QImage image(10, 1, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    // Columns 0 .. 9 over a mask of 2 columns: offsets up to 4 round to the clear column 0.
    InvertArea(image, { 0, 0, 9, 0 }, mask);
    // The transparent column leaves black, and column 9 maps to the opaque column and inverts to
    // white.
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(9, 0), qRgb(255, 255, 255));

    const QString opaque = dir.filePath("opaque.png");
    QImage plain(2, 2, QImage::Format_RGB32);
    plain.fill(Qt::red);
    ASSERT_TRUE(plain.save(opaque));
    // An image without alpha reads successfully but leaves the mask null.
    EXPECT_TRUE(ReadEffectMask(opaque, mask));
    EXPECT_TRUE(mask.isNull()); // no alpha channel: the effect applies fully
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a png");
    file.close();
    // A file that is not an image makes ReadEffectMask return false.
    EXPECT_FALSE(ReadEffectMask(broken, mask));
}
