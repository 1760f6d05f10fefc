// COLORCHANGE's colour replacement: matching by RGB and HSL, the three write modes, the mask
// and the rectangle's edges, on pixels of a small card.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a one-row RGB32 image by writing each pixel straight into its scan line.
QImage Row(const std::vector<QRgb>& pixels)
{
    QImage bitmap(int(pixels.size()), 1, QImage::Format_RGB32);
    for (size_t x = 0; x < pixels.size(); ++x)
        reinterpret_cast<QRgb*>(bitmap.scanLine(0))[x] = pixels[x];
    return bitmap;
}

// Reads the row back with the alpha byte forced to full. Results then compare equal to qRgb values
// whatever the bitmap holds in that byte.
std::vector<QRgb> PixelsOf(const QImage& bitmap)
{
    std::vector<QRgb> pixels;
    for (int x = 0; x < bitmap.width(); ++x)
        pixels.push_back(reinterpret_cast<const QRgb*>(bitmap.constScanLine(0))[x] | 0xFF000000u);
    return pixels;
}

class ReplaceColorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
    }
    // Writes a 3 by 3 mask of one uniform alpha as a PNG in the temporary folder and returns its
    // path.
    QString MaskWithAlpha(int alpha)
    {
        QImage mask(3, 3, QImage::Format_ARGB32);
        mask.fill(qRgba(0, 0, 0, alpha));
        const QString name = m_dir.filePath(QStringLiteral("mask%1.png").arg(alpha));
        EXPECT_TRUE(mask.save(name));
        return name;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    TDeck deck;
};

// Each case runs ReplaceColors over the whole one-row bitmap, with no corner rounding and no mask,
// and expects no error text.
TEST_F(ReplaceColorsTest, EdgeCasesOfMatchingAndWriting)
{
    struct Case {
        const char* Name;
        std::vector<QRgb> Pixels;
        int32_t Level;
        bool UseRgb;
        QStringList Sources;
        QStringList Destinations;
        uint8_t Mode;
        std::vector<QRgb> Expected;
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    // Two worked examples. In mode V, grey 150 lies 22 above the source grey 128, so it becomes 22
    // over black; grey 10 lies 118 below and stops at 0. For the nearest source, (200,0,0) is
    // closest to red and takes 111111, while black matches its own source exactly.
    const Case cases[] = {
        { "a shorter destination list repeats", { red, green, qRgb(9, 9, 9) }, 0, true,
            { "#FF0000", "#00FF00" }, { "#0000FF" }, 0, { blue, blue, qRgb(9, 9, 9) } },
        { "RGB level 0 takes exact colours only", { qRgb(250, 5, 0), red }, 0, true, { "#FF0000" },
            { "#0000FF" }, 0, { qRgb(250, 5, 0), blue } },
        { "RGB level 10 takes a near colour", { qRgb(250, 5, 0), qRgb(240, 5, 0) }, 10, true, { "#FF0000" },
            { "#0000FF" }, 0, { blue, qRgb(240, 5, 0) } },
        { "mode V keeps the offset from the source", { qRgb(150, 150, 150), qRgb(10, 10, 10) }, 255, true,
            { "#808080" }, { "#000000" }, 1, { qRgb(22, 22, 22), qRgb(0, 0, 0) } },
        { "the nearest source wins, the earlier on a tie", { qRgb(200, 0, 0), qRgb(0, 0, 0) }, 255, true,
            { "#FF0000", "#00FF00", "#000000" }, { "#111111", "#222222", "#333333" }, 0,
            { qRgb(0x11, 0x11, 0x11), qRgb(0x33, 0x33, 0x33) } },
        { "HSL level 1 changes every pixel", { red, qRgb(1, 2, 3), qRgb(255, 255, 255) }, 1, false,
            { "#00FF00" }, { "#0000FF" }, 0, { blue, blue, blue } },
        { "HSL level 0 takes fractions within one half", { qRgb(200, 0, 0), qRgb(0, 0, 200) }, 0, false,
            { "#FF0000" }, { "#0000FF" }, 0, { blue, qRgb(0, 0, 200) } },
        { "mode H keeps the lightness offset", { qRgb(128, 0, 0) }, 255, true, { "#FF0000" }, { "#0000FF" },
            2, { qRgb(0, 0, 128) } },
        // Lightnesses of 128.5, 129.5 and 130.5 levels: halves go to the even level.
        { "mode H rounds halves of a level to even", { qRgb(2, 0, 0), qRgb(4, 0, 0), qRgb(6, 0, 0) }, 255,
            true, { "#FF0000" }, { "#FFFFFF" }, 2,
            { qRgb(128, 128, 128), qRgb(130, 130, 130), qRgb(130, 130, 130) } },
    };
    for (const Case& c : cases) {
        QImage bitmap = Row(c.Pixels);
        EXPECT_TRUE(deck.ReplaceColors(bitmap, 0, 0, bitmap.width(), 1, c.Level, 0, c.UseRgb, c.Sources,
                            c.Destinations, c.Mode, {})
                        .isEmpty());
        EXPECT_EQ(PixelsOf(bitmap), c.Expected) << c.Name;
    }
}

// With alpha 0, the near-red pixel that matches is written as the source red itself, and the grey
// that does not match stays. With alpha 128, an exact red becomes 127 of red and 128 of blue, a
// blend weighted by the mask's alpha.
TEST_F(ReplaceColorsTest, AMaskOfAlphaZeroGivesTheSourceColour)
{
    QImage bitmap = Row({ qRgb(250, 5, 0), qRgb(9, 9, 9) });
    EXPECT_TRUE(
        deck.ReplaceColors(bitmap, 0, 0, 2, 1, 10, 0, true, { "#FF0000" }, { "#0000FF" }, 0, MaskWithAlpha(0))
            .isEmpty());
    EXPECT_EQ(PixelsOf(bitmap), (std::vector<QRgb> { qRgb(255, 0, 0), qRgb(9, 9, 9) }));
    bitmap = Row({ qRgb(255, 0, 0) });
    EXPECT_TRUE(deck.ReplaceColors(
                        bitmap, 0, 0, 1, 1, 0, 0, true, { "#FF0000" }, { "#0000FF" }, 0, MaskWithAlpha(128))
                    .isEmpty());
    EXPECT_EQ(PixelsOf(bitmap), (std::vector<QRgb> { qRgb(255 - 128, 0, 128) }));
}

// These bytes are not a PNG, so the mask cannot be read.
TEST_F(ReplaceColorsTest, AnUnreadableMaskIsReportedAndLeftOut)
{
    const QString name = m_dir.filePath(QStringLiteral("broken.png"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no png here");
    file.close();
    QImage bitmap = Row({ qRgb(255, 0, 0) });
    EXPECT_EQ(deck.ReplaceColors(bitmap, 0, 0, 1, 1, 0, 0, true, { "#FF0000" }, { "#0000FF" }, 0, name),
        QStringLiteral("Invalid mask file <") + name + u'>');
    EXPECT_EQ(PixelsOf(bitmap), (std::vector<QRgb> { qRgb(0, 0, 255) }));
}

// The rectangle runs from (2,-3) to (9,2). Clipped to the 4 by 4 bitmap, it covers columns 2 and 3
// of rows 0 and 1, and nothing outside it changes.
TEST_F(ReplaceColorsTest, ARectangleOverTheEdgeChangesOnlyPixelsInside)
{
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(qRgb(255, 0, 0));
    EXPECT_TRUE(
        deck.ReplaceColors(bitmap, 2, -3, 9, 2, 0, 0, true, { "#FF0000" }, { "#0000FF" }, 0, {}).isEmpty());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.pixel(x, y), x >= 2 && y < 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0))
                << x << "," << y;
}

// The 8 rounds the rectangle's corners. The corner pixels stay red, while the middle of the top
// edge and the centre turn blue.
TEST_F(ReplaceColorsTest, RoundCornersKeepTheirOutside)
{
    QImage bitmap(20, 20, QImage::Format_RGB32);
    bitmap.fill(qRgb(255, 0, 0));
    EXPECT_TRUE(
        deck.ReplaceColors(bitmap, 0, 0, 20, 20, 0, 8, true, { "#FF0000" }, { "#0000FF" }, 0, {}).isEmpty());
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(10, 0), qRgb(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(10, 10), qRgb(0, 0, 255));
}

// An RGB888 bitmap comes back identical, and no error is reported.
TEST_F(ReplaceColorsTest, OtherPixelFormatsAreLeftAlone)
{
    QImage bitmap(2, 2, QImage::Format_RGB888);
    bitmap.fill(QColor(255, 0, 0));
    const QImage before = bitmap;
    EXPECT_TRUE(
        deck.ReplaceColors(bitmap, 0, 0, 2, 2, 0, 0, true, { "#FF0000" }, { "#0000FF" }, 0, {}).isEmpty());
    EXPECT_EQ(bitmap, before);
}

} // namespace
