// The 32-bit image work before blending: alpha gradients, keys, masks, colour ranges and colour
// correction, read back on pixels.
#include "raster/u_Function_Alpha32.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

QImage Opaque(int w, int h, QRgb color = qRgb(10, 200, 30))
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

int AlphaAt(const QImage& image, int x, int y)
{
    return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

TAlphaSpec Spec(double angle, int32_t alpha, int32_t start = 0)
{
    TAlphaSpec spec;
    spec.Angle = angle;
    spec.Alpha = alpha;
    spec.StartAlpha = start;
    return spec;
}

struct PixelCase {
    const char* Name;
    std::function<QImage()> Make; // the picture after the operation
    int X;
    int Y;
    QRgb Expected;
};

TEST(Alpha32, OperationsGiveTheirPixels)
{
    const QRgb green = qRgb(10, 200, 30);
    auto withAlpha = [&](int a) { return qRgba(10, 200, 30, a); };
    auto gradient = [](TAlphaSpec spec, int w = 10, int h = 10) {
        return [=] {
            QImage image = Opaque(w, h);
            ApplyAlphaSpec(image, spec);
            return image;
        };
    };
    TAlphaSpec percentRadial = Spec(360, 255);
    percentRadial.FlagPercent = true;
    const PixelCase cases[] = {
        // An angle of 0: transparent at the middle of the right edge, full alpha at the left.
        { "linear right edge", gradient(Spec(0, 200)), 9, 5, withAlpha(0) },
        { "linear left edge", gradient(Spec(0, 200)), 0, 5, withAlpha(200) },
        { "linear from a start alpha", gradient(Spec(0, 200, 100)), 9, 5, withAlpha(100) },
        // A start alpha with an end alpha of 0 runs down to 0 instead of dividing by it.
        { "start alpha over alpha 0, start", gradient(Spec(0, 0, 100)), 9, 5, withAlpha(100) },
        { "start alpha over alpha 0, end", gradient(Spec(0, 0, 100)), 0, 5, withAlpha(0) },
        { "shaped start alpha over alpha 0", gradient(Spec(360, 0, 100)), 5, 5, withAlpha(0) },
        // The shapes: full alpha at the centre, less toward the far corner.
        { "radial centre", gradient(Spec(360, 180)), 5, 5, withAlpha(180) },
        { "radial corner", gradient(Spec(360, 180)), 9, 9, withAlpha(36) },
        { "ellipse centre", gradient(Spec(361, 180)), 5, 5, withAlpha(180) },
        { "square centre", gradient(Spec(362, 180)), 5, 5, withAlpha(180) },
        { "square corner", gradient(Spec(362, 180)), 9, 9, withAlpha(78) },
        { "rhombus edge", gradient(Spec(363, 255)), 9, 5, withAlpha(111) },
        { "conic below the centre", gradient(Spec(364, 255)), 5, 9, withAlpha(191) },
        { "star centre", gradient(Spec(405, 255)), 5, 5, withAlpha(255) },
        // "%" folds and inverts: transparent at the centre, full where the position is 128.
        { "percent radial centre", gradient(percentRadial, 101, 101), 50, 50, withAlpha(0) },
        { "percent radial middle", gradient(percentRadial, 101, 101), 86, 50, withAlpha(255) },
        { "colour range",
            [] {
                QImage image = Opaque(1, 1, qRgb(0x1F, 0x1F, 0x1F));
                AlphaFromColorRange(image, qRgb(255, 255, 255), qRgb(0x20, 0x20, 0x20));
                return image;
            },
            0, 0, qRgba(0x1F, 0x1F, 0x1F, 255) },
        { "colour range of equal colours",
            [] {
                QImage image = Opaque(1, 1);
                AlphaFromColorRange(image, qRgb(1, 2, 3), qRgb(1, 2, 3));
                return image;
            },
            0, 0, withAlpha(0) },
        { "colour adjust neutral",
            [] {
                QImage image = Opaque(1, 1, qRgba(12, 34, 250, 77));
                ApplyColorAdjust(image, u"#808080", u"&808080");
                return image;
            },
            0, 0, qRgba(12, 34, 250, 77) },
        { "colour adjust gain and grey",
            [] {
                QImage image = Opaque(1, 1, qRgba(100, 50, 0, 77));
                ApplyColorAdjust(image, u"#FF8080", u"&808000");
                return image;
            },
            0, 0, qRgba(99, 99, 99, 77) },
        { "colour adjust without texts",
            [] {
                QImage image = Opaque(1, 1);
                ApplyColorAdjust(image, u"", u"");
                return image;
            },
            0, 0, green },
    };
    for (const PixelCase& c : cases) {
        const QImage image = c.Make();
        const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(c.Y))[c.X];
        EXPECT_EQ(pixel, c.Expected) << c.Name << ": got " << std::hex << pixel;
    }
}

TEST(Alpha32, KeysWithLevelsPerColour)
{
    // Red keyed within a distance of 10, blue exactly ("10|0").
    const QRgb row[] = { qRgb(255, 0, 0), qRgb(250, 4, 4), qRgb(200, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 250) };
    QImage image(5, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 5; ++x)
        reinterpret_cast<QRgb*>(image.scanLine(0))[x] = row[x];
    const TColor keys[] = { 0x0000FF, 0xFF0000 }; // red and blue as colour values (BGR)
    const int32_t levels[] = { 10, 0 };
    ChromaKey32(image, 0, keys, levels);
    const bool keyed[] = { true, true, false, true, false };
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(reinterpret_cast<const QRgb*>(image.constScanLine(0))[x] == 0x00FFFFFF, keyed[x]) << x;

    // Mode 1 takes the top-left colour; a level of 0 keys only that exact colour.
    QImage corner = Opaque(2, 1);
    reinterpret_cast<QRgb*>(corner.scanLine(0))[1] = qRgb(11, 200, 30);
    const int32_t none[] = { 0 };
    ChromaKey32(corner, 1, {}, none);
    EXPECT_EQ(AlphaAt(corner, 0, 0), 0);
    EXPECT_EQ(AlphaAt(corner, 1, 0), 255);
}

TEST(Alpha32, MaskLimitsAlphaAndLeavesKeyedPixelsTransparent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage mask(1, 25, QImage::Format_ARGB32);
    mask.fill(qRgba(0, 0, 0, 255));
    reinterpret_cast<QRgb*>(mask.scanLine(24))[0] = qRgba(0, 0, 0, 7);
    ASSERT_TRUE(mask.save(dir.filePath("mask.png")));
    QImage image = Opaque(1, 100);
    reinterpret_cast<QRgb*>(image.scanLine(0))[0] = 0x00FFFFFF; // keyed before the mask
    ASSERT_TRUE(ApplyMaskFile(image, dir.filePath("mask.png")));
    EXPECT_EQ(AlphaAt(image, 0, 0), 0);
    EXPECT_EQ(AlphaAt(image, 0, 50), 255);
    EXPECT_EQ(AlphaAt(image, 0, 99), 7) << "image row 99 reads mask row 24";

    // A mask without an alpha channel does nothing; a file that is no PNG is refused.
    QImage plain(1, 1, QImage::Format_RGB32);
    plain.fill(Qt::black);
    ASSERT_TRUE(plain.save(dir.filePath("plain.png")));
    QImage untouched = Opaque(3, 3);
    EXPECT_TRUE(ApplyMaskFile(untouched, dir.filePath("plain.png")));
    EXPECT_EQ(untouched, Opaque(3, 3));
    EXPECT_FALSE(ApplyMaskFile(untouched, dir.filePath("missing.png")));
}

TEST(Alpha32, DegenerateInputChangesNothing)
{
    QImage empty;
    ApplyAlphaSpec(empty, Spec(360, 100));
    ApplyAlphaSpec(empty, Spec(45, 100));
    EXPECT_TRUE(empty.isNull());
    QImage one = Opaque(1, 1);
    ApplyLinearAlphaGradient(one, QPoint(0, 0), QPoint(0, 0), false, false, false, 100, 0, 10);
    EXPECT_EQ(AlphaAt(one, 0, 0), 255);
    TAlphaSpec corner = Spec(360, 100);
    corner.CentreX = 1;
    corner.CentreY = 1; // the centre on the bottom-right corner
    ApplyAlphaSpec(one, corner);
    EXPECT_EQ(AlphaAt(one, 0, 0), 255);
    // Transparent pixels stay transparent under a gradient.
    QImage clear = Opaque(4, 4, 0x00FFFFFF);
    ApplyAlphaSpec(clear, Spec(90, 255, 255));
    EXPECT_EQ(AlphaAt(clear, 2, 2), 0);
    // Full desaturation greys a pixel at its lightness.
    int32_t r = 200, g = 100, b = 0;
    SaturatePixel(r, g, b, -128);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 100);
}

} // namespace
