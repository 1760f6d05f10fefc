/*
 * Checks the bitmap rotation functions: which angles count as quarter turns, that quarter turns
 * move every pixel to its exact place, that whole turns stretch the source into dest, and that
 * other angles fill the turned bounding box. Numbered gives each pixel its own colour so that a
 * misplaced pixel shows, and FastRotateOption switches the shared FastRotate option for one scope.
 * Later tests cover trimming the edge, bad input that must leave bitmaps unchanged, the 32-bit
 * variants that can grow the image, and the limit on a grown size.
 */
#include "raster/u_Function_Rotate.h"

#include "TestImages.h"
#include "core/u_DMBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A picture in which every pixel differs: red from x, green from y.
QImage Numbered(int w, int h)
{
    // Multiplying by 7 and by 11, both odd, maps 0 to 255 onto distinct values mod 256, so every
    // pixel differs in any picture up to 256 a side; for example, (2, 3) becomes (14, 33, 99).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, 99));
    return image;
}

QImage Filled(int w, int h, QRgb color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

// Reads the option at construction and writes it back at destruction, so a test that changes
// FastRotate leaves it as it found it for later tests, even when an ASSERT returns early.
class FastRotateOption {
public:
    explicit FastRotateOption(bool on) : m_saved(DMBase().FastRotate) { DMBase().FastRotate = on; }
    ~FastRotateOption() { DMBase().FastRotate = m_saved; }

private:
    bool m_saved;
};

TEST(Rotate, IsRightAngle)
{
    const struct {
        double angle;
        bool expected;
    } cases[] = { { 0, true }, { -90, true }, { 270, true }, { 450, true }, { 1e300, true }, { 90.5, false },
        { 45, false }, { std::numeric_limits<double>::quiet_NaN(), false },
        { std::numeric_limits<double>::infinity(), false } };
    // Any multiple of 90 counts, whether negative, past 360 or as large as 1e300; NaN and infinity
    // do not.
    for (const auto& c : cases)
        EXPECT_EQ(IsRightAngle(c.angle), c.expected) << c.angle;
}

// Quarter turns move every pixel exactly, whichever method the option picks, when dest already
// has the turned size.
TEST(Rotate, QuarterTurnsMapEveryPixel)
{
    const int w = 5;
    const int h = 3;
    const QImage source = Numbered(w, h);
    const struct {
        double angle;
        int quarter;
    } cases[] = { { 90, 1 }, { -270, 1 }, { 450, 1 }, { 180, 2 }, { -180, 2 }, { 270, 3 }, { -90, 3 } };
    for (bool fast : { false, true }) {
        FastRotateOption option(fast);
        for (const auto& c : cases) {
            const bool swap = c.quarter != 2;
            QImage dest = Filled(swap ? h : w, swap ? w : h, qRgb(0, 0, 0));
            ASSERT_TRUE(RotateBitmap(source, dest, true, c.angle));
            ASSERT_EQ(dest.size(), QSize(swap ? h : w, swap ? w : h)) << c.angle;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Clockwise mappings: with w 5 and h 3, pixel (0, 0) lands at (2, 0) for a
                    // quarter turn, (4, 2) for a half turn and (0, 4) for three quarters.
                    const QPoint to = c.quarter == 1 ? QPoint(h - 1 - y, x)
                        : c.quarter == 2             ? QPoint(w - 1 - x, h - 1 - y)
                                                     : QPoint(y, w - 1 - x);
                    EXPECT_EQ(dest.pixel(to), source.pixel(x, y)) << c.angle << " fast " << fast << " " << x << "," << y;
                }
        }
    }
}

TEST(Rotate, QuarterTurnSizesFollowTheOption)
{
    const QImage source = Numbered(30, 20);
    {
        FastRotateOption option(true);
        QImage dest = Filled(30, 20, qRgb(0, 0, 0));
        // Fast mode resizes the 30 x 20 dest to 20 x 30, and the top-left pixel ends at (19, 0),
        // as in a clockwise quarter turn.
        ASSERT_TRUE(RotateBitmap(source, dest, false, 90));
        ASSERT_EQ(dest.size(), QSize(20, 30));
        EXPECT_EQ(dest.pixel(19, 0), source.pixel(0, 0));
    }
    {
        // Dest keeps its size: the source is stretched to fit before it turns.
        FastRotateOption option(false);
        QImage dest = Filled(40, 60, qRgb(0, 0, 0));
        ASSERT_TRUE(RotateBitmap(source, dest, false, 90));
        ASSERT_EQ(dest.size(), QSize(40, 60));
        EXPECT_EQ(dest.pixel(39, 0), source.pixel(0, 0));
        EXPECT_EQ(dest.pixel(0, 59), source.pixel(29, 19));
    }
}

TEST(Rotate, NoTurnStretchesIntoDest)
{
    const QImage source = Numbered(4, 3);
    for (double angle : { 0.0, 360.0, -720.0 }) {
        QImage dest = Filled(8, 6, qRgb(0, 0, 0));
        ASSERT_TRUE(RotateBitmap(source, dest, false, angle));
        ASSERT_EQ(dest.size(), QSize(8, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(dest.pixel(x, y), source.pixel(x / 2, y / 2)) << angle;
    }
}

// A black 100 x 60 rectangle turned by 30 degrees into its turned bounds: the ink fills them.
TEST(Rotate, AnyAngleBoundingBox)
{
    const QRgb white = qRgb(255, 255, 255);
    const QImage source = Filled(100, 60, qRgb(0, 0, 0));
    // The turned bounds come from 100 cos 30 + 60 sin 30 = 86.6 + 30 = 116.6 and 100 sin 30 + 60
    // cos 30 = 50 + 51.96 = 101.96, both rounded up.
    const double c = std::cos(M_PI / 6);
    const double s = std::sin(M_PI / 6);
    const int w = int(std::ceil(100 * c + 60 * s)); // 117
    const int h = int(std::ceil(100 * s + 60 * c)); // 102
    // Both rotate variants run on the same picture; the source copy gets a white corner so that,
    // like dest, it offers white as the background.
    for (bool backFromDest : { true, false }) {
        QImage dest = Filled(w, h, white);
        QImage sourceWithCorner = source;
        sourceWithCorner.setPixel(0, 0, white); // the source's background choice is white too
        ASSERT_TRUE(backFromDest ? RotateBitmap(source, dest, false, 30)
                                 : RotateBitmapSourceBack(sourceWithCorner, dest, false, 30));
        const QRect ink = InkBounds(dest, white);
        EXPECT_LE(std::abs(ink.width() - w), 2) << ink.width();
        EXPECT_LE(std::abs(ink.height() - h), 2) << ink.height();
        EXPECT_LE(std::abs(ink.center().x() - w / 2), 1);
        EXPECT_LE(std::abs(ink.center().y() - h / 2), 1);
        EXPECT_EQ(dest.pixel(w / 2, h / 2), qRgb(0, 0, 0));
        EXPECT_EQ(dest.pixel(0, 0), white);
        EXPECT_EQ(dest.pixel(w - 1, h - 1), white);
    }
}

// Dest of the source's size: the corners keep dest's old top-left colour; the turn is about the
// centre.
TEST(Rotate, SameSizeCornersTakeDestTopLeft)
{
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb green = qRgb(0, 255, 0);
    for (bool trimEdge : { false, true }) {
        QImage dest = Filled(41, 41, green);
        // A 45-degree turn of a same-size square leaves its corners uncovered, so they must keep
        // dest's green, while the centre and a point near the top middle turn blue.
        ASSERT_TRUE(RotateBitmap(Filled(41, 41, blue), dest, trimEdge, 45));
        EXPECT_EQ(dest.pixel(0, 0), green);
        EXPECT_EQ(dest.pixel(40, 40), green);
        EXPECT_EQ(dest.pixel(20, 20), blue);
        EXPECT_EQ(dest.pixel(20, 1), blue) << "the turned square's corner points up";
    }
}

// Resampling may round a channel by one; a pixel from a neighbouring place differs by 7 or more.
bool Near(QRgb a, QRgb b)
{
    // Allows one unit per channel: Numbered neighbours differ by 7 in red or 11 in green, so a
    // shifted pixel still fails.
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
        && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

// Trimming drops the picture's outermost pixels and keeps the rest in place.
TEST(Rotate, TrimEdgeKeepsThePictureInPlace)
{
    const QImage source = Numbered(20, 16);
    const QRgb green = qRgb(0, 255, 0);
    for (bool trimEdge : { false, true }) {
        QImage dest = Filled(20, 16, green);
        // A turn of 1e-9 degrees moves nothing visibly, so any change from the source here comes
        // from trimming.
        ASSERT_TRUE(RotateBitmap(source, dest, trimEdge, 1e-9));
        EXPECT_TRUE(Near(dest.pixel(0, 0), trimEdge ? green : source.pixel(0, 0)));
        if (trimEdge) {
            EXPECT_EQ(dest.pixel(19, 15), green);
        }
        for (const QPoint p : { QPoint(1, 1), QPoint(5, 7), QPoint(18, 14) })
            EXPECT_TRUE(Near(dest.pixel(p), source.pixel(p))) << trimEdge << " " << p.x() << "," << p.y();
    }
}

TEST(Rotate, BadInputLeavesBitmapsAlone)
{
    const QImage source = Numbered(6, 4);
    const QImage before = Filled(6, 4, qRgb(1, 2, 3));
    QString problem;
    QImage dest = before;
    // A NaN angle fails with a message naming it and must leave dest exactly as before.
    EXPECT_FALSE(RotateBitmap(source, dest, false, std::numeric_limits<double>::quiet_NaN(), &problem));
    EXPECT_EQ(problem, "Invalid rotation angle <nan>");
    EXPECT_EQ(dest, before);

    QImage empty;
    // A null dest or a null source is no error: the call succeeds and changes nothing, for quarter
    // turns and other angles alike.
    EXPECT_TRUE(RotateBitmap(source, empty, false, 30));
    EXPECT_TRUE(empty.isNull());
    EXPECT_TRUE(RotateBitmap(QImage(), dest, false, 30));
    EXPECT_TRUE(RotateBitmap(QImage(), dest, false, 90));
    EXPECT_EQ(dest, before);

    // A huge angle turns as its remainder modulo 360 does.
    QImage huge = before;
    QImage reduced = before;
    // Adding 0.0 keeps 1e300, and the result must match the turn by the remainder that std::fmod
    // gives.
    ASSERT_TRUE(RotateBitmap(source, huge, false, 1e300 + 0.0));
    ASSERT_TRUE(RotateBitmap(source, reduced, false, std::fmod(1e300, 360.0)));
    EXPECT_EQ(huge, reduced);
}

TEST(Rotate, Rotate32GrowsToTheTurnedBounds)
{
    QImage image = Numbered(30, 20).convertToFormat(QImage::Format_ARGB32);
    const QImage source = image;
    ASSERT_TRUE(RotateBitmap32(image, true, 90));
    ASSERT_EQ(image.size(), QSize(20, 30));
    EXPECT_EQ(image.pixel(19, 0), source.pixel(0, 0));
    EXPECT_EQ(image.pixel(0, 29), source.pixel(29, 19));

    QImage turned;
    ASSERT_TRUE(RotateBitmap32Copy(Filled(100, 60, qRgba(0, 0, 0, 255), QImage::Format_ARGB32), turned, 30));
    EXPECT_EQ(turned.format(), QImage::Format_ARGB32);
    EXPECT_EQ(turned.size(), QSize(117, 102)); // 116.6 and 101.96 rounded
    // Corners outside the turned picture stay transparent, while the centre (58, 51) of the 117 x
    // 102 result is opaque black.
    EXPECT_EQ(qAlpha(turned.pixel(0, 0)), 0);
    EXPECT_EQ(turned.pixel(58, 51), qRgba(0, 0, 0, 255));
}

TEST(Rotate, Rotate32WithoutGrowKeepsTheSize)
{
    QImage image = Filled(60, 10, qRgb(9, 9, 9), QImage::Format_ARGB32);
    // Without grow the size stays 60 x 10: the uncovered corner takes the red fill passed in, and
    // the centre keeps the picture's colour.
    ASSERT_TRUE(RotateBitmap32(image, false, 45, qRgba(255, 0, 0, 255)));
    EXPECT_EQ(image.size(), QSize(60, 10));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(30, 5), qRgba(9, 9, 9, 255));
}

// A 20000-pixel line turned by 45 degrees would need a 14143 x 14143 bitmap.
TEST(Rotate, GrownSizeIsBounded)
{
    QImage line = Filled(20000, 1, qRgba(0, 0, 0, 255), QImage::Format_ARGB32);
    const QImage before = line;
    QString problem;
    // 20000 cos 45 + 1 sin 45 is about 14142.8, rounded up to 14143. Squared, that is 200024449
    // pixels, above the 150000000 limit, so the call fails and the line stays unchanged.
    EXPECT_FALSE(RotateBitmap32(line, true, 45, 0, &problem));
    EXPECT_EQ(problem, "Rotated bitmap too large <14143 x 14143>, at most 150000000 pixels");
    EXPECT_EQ(line, before);
    // 15000 x 10000 is exactly 150000000 and passes, while one more column goes over the limit.
    EXPECT_TRUE(RotatedSizeProblem(15000, 10000).isEmpty());
    EXPECT_FALSE(RotatedSizeProblem(15001, 10000).isEmpty());
}

} // namespace
