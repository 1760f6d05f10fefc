// QR code symbols: their size with and without a quiet zone, their module layout and colours,
// and their content read back by an independent decoder.
#include "raster/u_Function_QrCode.h"

#include "QrReadBack.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;
constexpr TColor Red = 0x0000FF; // system colours keep red in the low byte

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

} // namespace

TEST(QrCodeTest, QuietZoneOfZeroGivesTheBareMatrixAndOutOfRangeValuesFour)
{
    struct Case {
        int32_t QuietZone;
        int Size;
    };
    // A short text fits version 1: 21 modules a side.
    for (const Case& c : { Case { 0, 21 }, Case { 2, 25 }, Case { 100, 221 }, Case { -1, 29 }, Case { 101, 29 } }) {
        const std::optional<QImage> code = DrawQrCode(QStringLiteral("HELLO"), c.QuietZone, White, Black);
        ASSERT_TRUE(code) << c.QuietZone;
        EXPECT_EQ(code->size(), QSize(c.Size, c.Size)) << c.QuietZone;
    }
}

TEST(QrCodeTest, FinderPatternsSitInThreeCornersWithModuleXAtPixelX)
{
    const std::optional<QImage> code = DrawQrCode(QStringLiteral("HELLO"), 0, White, Red);
    ASSERT_TRUE(code);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Top-left, top-right and bottom-left finders: dark ring, light ring, dark core.
    for (const QPoint corner : { QPoint(0, 0), QPoint(14, 0), QPoint(0, 14) }) {
        EXPECT_EQ(At(*code, corner.x(), corner.y()), red) << corner.x() << "," << corner.y();
        EXPECT_EQ(At(*code, corner.x() + 1, corner.y() + 1), white) << corner.x() << "," << corner.y();
        EXPECT_EQ(At(*code, corner.x() + 3, corner.y() + 3), red) << corner.x() << "," << corner.y();
    }
    // No finder in the bottom-right corner; the separators beside the finders are light.
    EXPECT_EQ(At(*code, 7, 0), white);
    EXPECT_EQ(At(*code, 0, 7), white);
    // The dark module beside the bottom-left finder: (8, 4·version + 9) in module x, y.
    EXPECT_EQ(At(*code, 8, 13), red);
    // The timing pattern runs along row 6 between the top finders, not down column 6 only.
    EXPECT_EQ(At(*code, 8, 6), red);
    EXPECT_EQ(At(*code, 9, 6), white);
}

TEST(QrCodeTest, QuietZoneIsLightAndShiftsTheMatrix)
{
    const std::optional<QImage> code = DrawQrCode(QStringLiteral("HELLO"), 3, White, Black);
    ASSERT_TRUE(code);
    for (int i = 0; i < code->width(); ++i) {
        EXPECT_EQ(At(*code, i, 0), qRgb(255, 255, 255)) << i;
        EXPECT_EQ(At(*code, 2, i), qRgb(255, 255, 255)) << i;
    }
    EXPECT_EQ(At(*code, 3, 3), qRgb(0, 0, 0));
}

TEST(QrCodeTest, TextsReadBackUnchanged)
{
    if (!HasZbarImg())
        GTEST_SKIP() << "zbarimg is not installed";
    struct Case {
        QString Text;
        QByteArray Expected; // zbarimg's output as UTF-8
    };
    const Case cases[] = {
        { QStringLiteral("HELLO"), "HELLO" },
        { QStringLiteral("https://example.org/card?id=42"), "https://example.org/card?id=42" },
        // Latin-1 characters stay single bytes, which readers take as Latin-1.
        { QStringLiteral("Caf\u00E9"), "Caf\xC3\xA9" },
        // A character beyond Latin-1 makes the symbol UTF-8, announced by its ECI header.
        { QStringLiteral("5 \u20AC"), "5 \xE2\x82\xAC" },
    };
    for (const Case& c : cases) {
        const std::optional<QImage> code = DrawQrCode(c.Text, 0, White, Black);
        ASSERT_TRUE(code) << c.Text.toStdString();
        EXPECT_EQ(DecodeQr(*code), c.Expected) << c.Text.toStdString();
    }
}

TEST(QrCodeTest, PayloadIsLatin1ByteForByteUnlessAWiderCharacterNeedsUtf8)
{
    const QrPayload latin = QrPayloadOf(QStringLiteral("\u00E9\u00FF"));
    EXPECT_EQ(latin.Bytes, QByteArray("\xE9\xFF"));
    EXPECT_FALSE(latin.Utf8);
    const QrPayload wide = QrPayloadOf(QStringLiteral("\u00E9\u20AC"));
    EXPECT_EQ(wide.Bytes, QByteArray("\xC3\xA9\xE2\x82\xAC"));
    EXPECT_TRUE(wide.Utf8);
}

TEST(QrCodeTest, TextTooLongForAnyVersionGivesNoSymbol)
{
    // Version 40 at level L holds 2953 bytes.
    EXPECT_FALSE(DrawQrCode(QString(2954, u'x'), 0, White, Black));
    const std::optional<QImage> largest = DrawQrCode(QString(2953, u'x'), 0, White, Black);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->width(), 177);
}
