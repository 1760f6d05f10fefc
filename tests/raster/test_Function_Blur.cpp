/*
 * Checks the four-neighbour blur, the mask-limited blur and the two greyscale conversions against
 * expected pixels. Filled and Noise build RGB32 pictures, and ReferenceBlur restates the blur
 * plainly so that BlurRect and BlurRectWhereColor can be compared pixel for pixel on random noise.
 * Further cases cover uniform and half-black pictures, pictures too small or in another format, a
 * null image, and the channel weights of both greyscale functions.
 */
#include "raster/u_Function_Blur.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The format defaults to RGB32; the greyscale test passes ARGB32 so that an alpha of 0x80 survives
// in the pixels.
QImage Filled(int w, int h, QRgb color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

QImage Noise(int w, int h, uint32_t seed)
{
    // A fixed seed makes each picture reproducible, so a failure repeats with the same pixels.
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_RGB32);
    // Alpha is forced to FF and the low 24 bits are random, so every pixel is opaque with random
    // red, green and blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xFF000000 | (random() & 0xFFFFFF));
    return image;
}

// The blur written plainly: channel means of the four neighbours in the untouched picture.
QImage ReferenceBlur(const QImage& image, int x1, int y1, int x2, int y2)
{
    QImage out = image;
    // Sorting the corners lets reversed rectangles work, and clamping to 1 .. size - 2 skips the
    // outer ring, which lacks four neighbours; both corners are inclusive. On the 40 x 30 noise,
    // the area -100 .. 1000 becomes x 1 .. 38 and y 1 .. 28.
    for (int y = std::max(1, std::min(y1, y2)); y <= std::min(image.height() - 2, std::max(y1, y2)); ++y)
        for (int x = std::max(1, std::min(x1, x2)); x <= std::min(image.width() - 2, std::max(x1, x2)); ++x) {
            // Neighbours are read from image, not out, so pixels already blurred never feed later
            // ones; the centre pixel itself does not count.
            const QRgb n[4] = { image.pixel(x, y - 1), image.pixel(x, y + 1), image.pixel(x - 1, y),
                image.pixel(x + 1, y) };
            const auto mean = [&n](int (*channel)(QRgb)) {
                // Integer division truncates: 0 + 0 + 0 + 255 gives 63.
                return (channel(n[0]) + channel(n[1]) + channel(n[2]) + channel(n[3])) / 4;
            };
            out.setPixel(x, y, qRgb(mean(qRed), mean(qGreen), mean(qBlue)));
        }
    return out;
}

TEST(Blur, MatchesTheReferenceOnNoise)
{
    const struct {
        int x1, y1, x2, y2;
    } areas[] = { { 0, 0, 40, 30 }, { 30, 20, 5, 3 }, { 5, 3, 30, 20 }, { -100, -100, 1000, 1000 }, { 7, 7, 7, 7 } };
    for (uint32_t seed : { 1u, 2u, 3u }) {
        const QImage noise = Noise(40, 30, seed);
        for (const auto& a : areas) {
            QImage blurred = noise;
            BlurRect(blurred, a.x1, a.y1, a.x2, a.y2);
            EXPECT_EQ(blurred, ReferenceBlur(noise, a.x1, a.y1, a.x2, a.y2)) << a.x1 << "," << a.y1;
        }
    }
}

TEST(Blur, UniformStaysAndEdgesSpread)
{
    QImage uniform = Filled(20, 20, qRgb(10, 200, 77));
    const QImage before = uniform;
    // Averaging four equal values returns that value, so a uniform picture must come back
    // unchanged.
    BlurBitmap(uniform);
    EXPECT_EQ(uniform, before);

    // Black left half, white right half: the columns beside the edge take the mean.
    QImage edge = Filled(10, 5, qRgb(255, 255, 255));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            edge.setPixel(x, y, qRgb(0, 0, 0));
    BlurBitmap(edge);
    EXPECT_EQ(edge.pixel(4, 2), qRgb(63, 63, 63)); // (0 + 0 + 0 + 255) div 4
    EXPECT_EQ(edge.pixel(5, 2), qRgb(191, 191, 191)); // (255 x 3 + 0) div 4
    // Column 3's left, right, upper and lower neighbours are all black.
    EXPECT_EQ(edge.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(edge.pixel(4, 0), qRgb(0, 0, 0)) << "the outermost row never changes";
}

TEST(Blur, SmallOrForeignBitmapsStay)
{
    // A 2 x 2 picture has no inner pixel: the range 1 .. 0 is empty.
    QImage tiny = Noise(2, 2, 5);
    const QImage tinyBefore = tiny;
    BlurBitmap(tiny);
    EXPECT_EQ(tiny, tinyBefore);

    // ARGB32 is expected to be left untouched.
    QImage argb = Noise(8, 8, 6).convertToFormat(QImage::Format_ARGB32);
    const QImage argbBefore = argb;
    BlurBitmap(argb);
    EXPECT_EQ(argb, argbBefore);

    QImage empty;
    BlurBitmap(empty);
    GrayscaleBitmap(empty);
    GrayscaleBitmap32(empty);
    EXPECT_TRUE(empty.isNull());
}

TEST(Blur, WhereColorFollowsTheMask)
{
    const QImage noise = Noise(12, 10, 7);
    // The mask marks the left half in pure red and is two rows short of the bitmap: row 8 lies
    // outside it.
    QImage mask = Filled(12, 8, qRgb(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            mask.setPixel(x, y, qRgb(255, 0, 0));
    QImage blurred = noise;
    BlurRectWhereColor(blurred, mask, 0, 0, 12, 10, 0x0000FF); // red as a colour value
    // Marked pixels must equal a blur of the untouched noise, even where a neighbour lies outside
    // the mask.
    const QImage reference = ReferenceBlur(noise, 0, 0, 12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // Rows 8 and 9 lie beyond the mask's 8 rows and count as unmarked.
            const bool marked = y < 8 && x < 6;
            EXPECT_EQ(blurred.pixel(x, y), marked ? reference.pixel(x, y) : noise.pixel(x, y)) << x << "," << y;
        }
}

TEST(Grayscale, ChannelWeights)
{
    const struct {
        QRgb color;
        int grey;
        int grey32;
    } cases[] = {
        { qRgb(255, 0, 0), 76, 60 }, // 76.5 goes to the even 76; 61 x 255 div 256
        { qRgb(0, 255, 0), 150, 173 },
        { qRgb(0, 0, 255), 28, 20 },
        { qRgb(255, 255, 255), 255, 255 },
        { qRgb(128, 128, 128), 128, 128 },
        { qRgb(0, 0, 0), 0, 0 },
    };
    // The expected greys fit weights 0.3, 0.59 and 0.11 rounded half to even, and the 32-bit greys
    // fit 61, 174 and 21 out of 256, which sum to 256 so that white stays 255.
    for (const auto& c : cases) {
        QImage image = Filled(3, 2, c.color);
        GrayscaleBitmap(image);
        EXPECT_EQ(image.pixel(2, 1), qRgb(c.grey, c.grey, c.grey)) << std::hex << c.color;
        // Alpha is set to 0x80 so the check shows that GrayscaleBitmap32 keeps it.
        QImage image32 = Filled(3, 2, (c.color & 0xFFFFFF) | 0x80000000, QImage::Format_ARGB32);
        GrayscaleBitmap32(image32);
        EXPECT_EQ(image32.pixel(2, 1), qRgba(c.grey32, c.grey32, c.grey32, 0x80)) << std::hex << c.color;
    }
}

} // namespace
