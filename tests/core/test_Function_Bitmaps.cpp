// Depth codes, filled card bitmaps, recolouring around a key colour and PNG loading, checked pixel by pixel.
#include "core/u_Function_Bitmaps.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr TColor Red = 0x0000FF; // colour values hold red in the low byte
constexpr TColor Blue = 0xFF0000;
constexpr TColor White = 0xFFFFFF;

// The pixel rows as RGB values without alpha, read back through the scan lines.
std::vector<std::vector<QRgb>> Pixels(const QImage& image)
{
    std::vector<std::vector<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        rows.emplace_back(line, line + image.width());
        for (QRgb& pixel : rows.back())
            pixel &= RGB_MASK;
    }
    return rows;
}

TEST(Bitmaps, FilledBitmapsAreOpaqueCards)
{
    const QImage bitmap = CreateFilledBitmap(Red, 3, 2);
    ASSERT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    const std::vector<std::vector<QRgb>> red(2, std::vector<QRgb>(3, 0xFF0000));
    EXPECT_EQ(Pixels(bitmap), red);
    EXPECT_EQ(qAlpha(bitmap.pixel(2, 1)), 255);

    EXPECT_TRUE(CreateFilledBitmap(Red, 0, 5).isNull());
    EXPECT_TRUE(CreateFilledBitmap(Red, 5, -1).isNull());
}

TEST(Bitmaps, RecolorKeepsTheKeyInsideTheWindow)
{
    // W = white key, B = blue, R = red (the new colour).
    QImage bitmap = CreateFilledBitmap(White, 4, 3);
    for (const QPoint p : { QPoint(0, 0), QPoint(1, 1), QPoint(2, 1), QPoint(3, 2) })
        bitmap.setPixel(p, 0xFF0000FF);

    QImage windowed = bitmap;
    RecolorExceptKey(windowed, 1, 0, 3, 2, White, Red); // columns 1-2, rows 0-1
    const QRgb W = 0xFFFFFF, B = 0x0000FF, R = 0xFF0000;
    EXPECT_EQ(Pixels(windowed),
        (std::vector<std::vector<QRgb>> { { B, W, W, W }, { W, R, R, W }, { W, W, W, B } }));

    QImage clipped = bitmap;
    RecolorExceptKey(clipped, -5, -5, 50, 50, White, Red); // the window reaches past every side
    EXPECT_EQ(
        Pixels(clipped), (std::vector<std::vector<QRgb>> { { R, W, W, W }, { W, R, R, W }, { W, W, W, R } }));

    QImage untouched = bitmap;
    RecolorExceptKey(untouched, 3, 0, 1, 3, White, Red); // right before left: no columns
    EXPECT_EQ(Pixels(untouched), Pixels(bitmap));

    QImage withAlpha = bitmap.convertToFormat(QImage::Format_ARGB32);
    RecolorExceptKey(withAlpha, 0, 0, 4, 3, White, Red); // not a card bitmap: left alone
    EXPECT_EQ(Pixels(withAlpha), Pixels(bitmap));
}

// Left half red, right half blue, equal counts: the colour met first on the rows wins; limits
// that no pixel meets give white; the window is clipped to the bitmap.
TEST(Bitmaps, DominantColorCountsTheWindowWithinTheBrightnessLimits)
{
    // Colours are blue-green-red numbers: red is 0x0000FF.
    QImage bitmap = CreateFilledBitmap(0x0000FF, 10, 4);
    for (int y = 0; y < 4; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bitmap.scanLine(y)) + 5, 5, qRgb(0, 0, 255));
    EXPECT_EQ(DominantColor(bitmap, 0, 0, 10, 4, 0, 100), TColor(0x0000FF));
    EXPECT_EQ(DominantColor(bitmap, 5, 0, 50, 40, 0, 100), TColor(0xFF0000));
    bitmap.fill(Qt::black);
    EXPECT_EQ(DominantColor(bitmap, 0, 0, 10, 4, 90, 100), TColor(0xFFFFFF));
    EXPECT_EQ(DominantColor(bitmap, 0, 0, 10, 4, 0, 10), TColor(0x000000));
}

TEST(Bitmaps, PngLoadsWithItsColoursAndWithoutAlpha)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(10, 20, 30, 255));
    source.setPixel(1, 0, qRgba(200, 100, 50, 0)); // fully transparent, colour bits kept
    const QString png = dir.filePath("two.png");
    ASSERT_TRUE(source.save(png, "PNG"));

    QImage bitmap = CreateFilledBitmap(Blue, 7, 7);
    ASSERT_TRUE(LoadPngToBitmap(bitmap, png));
    EXPECT_EQ(bitmap.size(), QSize(2, 1));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(200, 100, 50));
}

TEST(Bitmaps, UnreadablePngLeavesTheBitmap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notPng = dir.filePath("text.png");
    WriteBytes(notPng, "not a picture");

    QImage bitmap = CreateFilledBitmap(Blue, 2, 2);
    const QImage before = bitmap;
    EXPECT_FALSE(LoadPngToBitmap(bitmap, notPng));
    EXPECT_FALSE(LoadPngToBitmap(bitmap, dir.filePath("missing.png")));
    EXPECT_FALSE(LoadPngToBitmap(bitmap, dir.path()));
    EXPECT_EQ(bitmap, before);
}

TEST(Bitmaps, DepthCodesOfTheFourColourDepths)
{
    const std::pair<int32_t, std::optional<uint8_t>> cases[] = {
        { 4, 0 },
        { 8, 1 },
        { 16, 2 },
        { 24, Depth24Bit },
        { 0, std::nullopt },
        { 1, std::nullopt },
        { 12, std::nullopt },
        { 32, std::nullopt },
        { -24, std::nullopt },
    };
    for (const auto& [bits, code] : cases)
        EXPECT_EQ(DepthCodeOfBits(bits), code) << bits;
}

} // namespace
