// The print-on-demand card images: border width, file names, the card inside its border and the
// bleed bands, the fast band fill checked against a plain reference on random pictures.
#include "output/u_TgcCardImages.h"

#include "ImageFixture.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <random>

namespace {

// The bands filled pixel by pixel in the order the rule is written: the rows of inner first,
// then every column of the whole width.
void ReferenceBleed(QImage& image, const QRect& inner)
{
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x < inner.left())
                image.setPixel(x, y, image.pixel(inner.left(), y));
            else if (x > inner.right())
                image.setPixel(x, y, image.pixel(inner.right(), y));
        }
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            if (y < inner.top())
                image.setPixel(x, y, image.pixel(x, inner.top()));
            else if (y > inner.bottom())
                image.setPixel(x, y, image.pixel(x, inner.bottom()));
        }
}

QImage NoisePicture(int width, int height, std::mt19937& random)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & RGB_MASK;
}

} // namespace

TEST(TgcCardImages, BorderWidthIsInchesAt300PixelsRoundedToEven)
{
    struct Case {
        const char* Text;
        int32_t Pixels;
    };
    const Case cases[] = {
        { "0.125", 38 }, // 37.5 rounds to the even 38
        { "0.0083333", 2 },
        { "1", 300 },
        { " 0.5 ", 150 },
        { "0", 0 },
        { "", 0 },
        { "0,125", 0 }, // the decimal separator is "." whatever the locale
        { "wide", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TgcBorderPixels(QString::fromLatin1(c.Text)), c.Pixels) << c.Text;
}

TEST(TgcCardImages, FileNamesJoinTheTrimmedPrefixTheCodeAndTheZeroPaddedCard)
{
    EXPECT_EQ(TgcCardFileName(u"Card", u"pkr", 1), QStringLiteral("Cardpkr00000001.jpg"));
    EXPECT_EQ(TgcCardFileName(u"  My deck ", u"hex", 12345), QStringLiteral("My deckhex00012345.jpg"));
    EXPECT_EQ(TgcCardFileName(u"", u"min", 7), QStringLiteral("min00000007.jpg"));
}

TEST(TgcCardImages, TheCardFillsTheRectangleInsideTheBorderAndTheBorderTakesTheColour)
{
    QImage card(825 - 76, 1125 - 76, QImage::Format_RGB32);
    card.fill(qRgb(10, 200, 30));
    const QImage image
        = TgcCardImage(card, { QSize(825, 1125), 38, 0x0000FF, false }); // red as a Windows value
    ASSERT_EQ(image.size(), QSize(825, 1125));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(At(image, 37, 37), qRgb(255, 0, 0) & RGB_MASK);
    EXPECT_EQ(At(image, 38, 38), qRgb(10, 200, 30) & RGB_MASK);
    EXPECT_EQ(At(image, 786, 1086), qRgb(10, 200, 30) & RGB_MASK);
    EXPECT_EQ(At(image, 787, 1087), qRgb(255, 0, 0) & RGB_MASK);
    EXPECT_EQ(At(image, 412, 0), qRgb(255, 0, 0) & RGB_MASK);

    // A smaller card is stretched to the same rectangle.
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(qRgb(1, 2, 3));
    const QImage stretched = TgcCardImage(small, { QSize(825, 1125), 38, 0xFFFFFF, false });
    EXPECT_EQ(At(stretched, 38, 38), qRgb(1, 2, 3) & RGB_MASK);
    EXPECT_EQ(At(stretched, 786, 1086), qRgb(1, 2, 3) & RGB_MASK);
    EXPECT_EQ(At(stretched, 37, 600), qRgb(255, 255, 255) & RGB_MASK);
}

TEST(TgcCardImages, BleedBandsRepeatTheEdgePixelsAndTheCornersTakeTheCornerColours)
{
    std::mt19937 random(7);
    const int border = 38;
    const QImage card = NoisePicture(825 - 2 * border, 1125 - 2 * border, random);
    const QImage image = TgcCardImage(card, { QSize(825, 1125), border, 0xFFFFFF, true });
    ASSERT_EQ(image.size(), QSize(825, 1125));
    const int last = 825 - border - 1;
    const int bottom = 1125 - border - 1;
    // Unscaled, so the card sits in the middle pixel for pixel.
    EXPECT_EQ(image.copy(border, border, card.width(), card.height()), card);
    EXPECT_EQ(At(image, 0, 0), At(card, 0, 0));
    EXPECT_EQ(At(image, 824, 0), At(card, card.width() - 1, 0));
    EXPECT_EQ(At(image, 0, 1124), At(card, 0, card.height() - 1));
    EXPECT_EQ(At(image, 824, 1124), At(card, card.width() - 1, card.height() - 1));
    EXPECT_EQ(At(image, 5, 500), At(image, border, 500));
    EXPECT_EQ(At(image, 820, 500), At(image, last, 500));
    EXPECT_EQ(At(image, 300, 3), At(image, 300, border));
    EXPECT_EQ(At(image, 300, 1120), At(image, 300, bottom));
}

TEST(TgcCardImages, FastBleedMatchesThePixelByPixelReference)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + int(random() % 40);
        const int height = 1 + int(random() % 40);
        const int left = int(random() % width);
        const int top = int(random() % height);
        const QRect inner(left, top, 1 + int(random() % (width - left)), 1 + int(random() % (height - top)));
        QImage fast = NoisePicture(width, height, random);
        QImage reference = fast.copy();
        FillBleedBands(fast, inner);
        ReferenceBleed(reference, inner);
        ASSERT_EQ(fast, reference) << "round " << round;
    }
}

TEST(TgcCardImages, BordersWithoutRoomForTheCardGiveThePlainColour)
{
    QImage card(20, 20, QImage::Format_RGB32);
    card.fill(qRgb(9, 9, 9));
    for (const int32_t border : { 413, 600, 2'000'000'000 }) {
        const QImage image = TgcCardImage(card, { QSize(825, 1125), border, 0x000000, true });
        ASSERT_EQ(image.size(), QSize(825, 1125)) << border;
        EXPECT_EQ(At(image, 412, 562), 0u) << border;
    }
    // A negative border lets the card overflow the image: no band is left.
    const QImage overflow = TgcCardImage(card, { QSize(825, 1125), -2'000'000'000, 0xFFFFFF, true });
    EXPECT_EQ(At(overflow, 0, 0), At(card, 0, 0));
    // Out of the image or of another format, the bands are left alone.
    QImage other = card.convertToFormat(QImage::Format_ARGB32);
    FillBleedBands(other, QRect(2, 2, 4, 4));
    FillBleedBands(card, QRect(10, 10, 40, 4));
    EXPECT_EQ(At(card, 0, 0), At(card, 19, 19));
}
