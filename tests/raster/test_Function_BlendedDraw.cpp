// Blended drawing of pictures onto a card, read back on pixels: stretching and tiling, the
// transparency level, transforms, keys, blend modes and the bad input that must not draw.
#include "raster/u_Function_BlendedDraw.h"

#include "raster/u_BlendModes.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Its channels 0x20, 0x40 and 0x60 are what the half-alpha check mixes the picture against, and
// any pixel the drawing leaves uncovered must still read exactly this value.
constexpr QRgb Ground = 0xFF204060u; // the card before drawing

// RGB32 holds no alpha, so the card stays opaque and every check compares colour alone.
QImage Card(int w, int h)
{
    QImage card(w, h, QImage::Format_RGB32);
    card.fill(Ground);
    return card;
}

// A uniform picture gives the same colour under any resampling kernel, so a test can expect an
// exact pixel without depending on the filter.
QImage Filled(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Each column a red level of its own (20 per column), each row a green level (20 per row).
QImage Ramps(int w, int h)
{
    // Each pixel tells where it came from: red encodes the column and green the row, in steps of
    // 20. They wrap after column or row 12 (x = 13 gives 260 % 256 = 4), so every test keeps to 12
    // or fewer. Blue stays at 90.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb((x * 20) % 256, (y * 20) % 256, 90);
    }
    return image;
}

// The alpha byte is forced on before comparing, so RGB32 pixels with a zero fourth byte still
// compare equal to qRgb values.
QRgb At(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xFF000000u;
}

// The right and bottom edges are exclusive: destination {3, 4, 23, 19} covers x 3..22 and y 4..18,
// as the defaults test shows.
EdgeRect Whole(const QImage& image)
{
    return { 0, 0, image.width(), image.height() };
}

// The tests below rely on Filter 0 repeating source pixels without mixing them, so that positions
// map to exact colours.
BlendedDrawSettings Nearest()
{
    BlendedDrawSettings settings;
    settings.Filter = 0;
    return settings;
}

// Absolute channel difference at most tolerance in each of red, green and blue.
::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance = 1)
{
    // Blending at partial alpha rounds one way or the other, so a difference of one level per
    // channel is accepted by default.
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
}

// Every kernel from 0 to 6 is tried. An empty returned string means the drawing succeeded.
TEST(BlendedDraw, DefaultsStretchTheSourceRectangleOpaque)
{
    // A uniform picture comes out exactly, whatever the kernel, and covers the whole rectangle.
    for (uint8_t filter = 0; filter <= 6; ++filter) {
        QImage card = Card(30, 30);
        BlendedDrawSettings settings;
        settings.Filter = filter;
        EXPECT_TRUE(DrawGraphicBlended(
            card, Filled(7, 5, qRgb(200, 10, 99)), { 0, 0, 7, 5 }, { 3, 4, 23, 19 }, settings)
                        .isEmpty());
        EXPECT_EQ(At(card, 3, 4), qRgb(200, 10, 99)) << int(filter);
        EXPECT_EQ(At(card, 22, 18), qRgb(200, 10, 99)) << int(filter);
        // These pixels lie just outside the left edge, the exclusive right edge at 23 and the
        // exclusive bottom edge at 19; none of them may be touched.
        EXPECT_EQ(At(card, 2, 4), Ground) << int(filter);
        EXPECT_EQ(At(card, 23, 18), Ground) << int(filter);
        EXPECT_EQ(At(card, 22, 19), Ground) << int(filter);
    }
}

TEST(BlendedDraw, NearestRepeatsEachPixelOfATwoByTwoSource)
{
    // The 2×2 source is drawn onto a 4×4 card, so each source pixel should fill a 2×2 block. For
    // example, (3, 1) maps to index (1 / 2) * 2 + 3 / 2 = 1, the green pixel.
    QImage source(2, 2, QImage::Format_RGB32);
    const QRgb colors[4] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(250, 250, 5) };
    for (int i = 0; i < 4; ++i)
        source.setPixel(i % 2, i / 2, colors[i]);
    QImage card = Card(4, 4);
    EXPECT_TRUE(DrawGraphicBlended(card, source, Whole(source), Whole(card), Nearest()).isEmpty());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(card, x, y), colors[(y / 2) * 2 + x / 2]) << x << "," << y;
}

TEST(BlendedDraw, OnlyTheSourceRectangleIsRead)
{
    // Only the 3×3 green patch at (4, 2) is drawn, with the default smoothing kernel. Any black
    // pulled in from around the source rectangle would darken the card's border pixels.
    QImage source = Filled(10, 10, qRgb(0, 0, 0));
    QPainter(&source).fillRect(4, 2, 3, 3, QColor(10, 220, 30));
    QImage card = Card(6, 6);
    EXPECT_TRUE(
        DrawGraphicBlended(card, source, { 4, 2, 7, 5 }, Whole(card), BlendedDrawSettings()).isEmpty());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(card, x, y), qRgb(10, 220, 30)) << x << "," << y;
}

// The drawn colour over the ground for a plain alpha level in a blend mode.
QRgb DrawnWith(int32_t alpha, uint8_t blend)
{
    // The card is 4×4 and the picture 2×2, so pixel (1, 1) lies well inside the drawn area.
    QImage card = Card(4, 4);
    BlendedDrawSettings settings;
    settings.Alpha.Alpha = alpha;
    settings.Blend = blend;
    EXPECT_TRUE(
        DrawGraphicBlended(card, Filled(2, 2, qRgb(200, 100, 50)), { 0, 0, 2, 2 }, Whole(card), settings)
            .isEmpty());
    return At(card, 1, 1);
}

TEST(BlendedDraw, PlainAlphaLevelIsTheMasterAlphaOfSolidOnly)
{
    // An alpha of 300 gives the opaque picture and an alpha of 0 leaves the ground. At 128 the
    // expected red is (200 × 128 + 32 × 127) / 255 = 116, within the default tolerance of Near.
    EXPECT_EQ(DrawnWith(300, 0), qRgb(200, 100, 50));
    EXPECT_EQ(DrawnWith(0, 0), Ground);
    EXPECT_TRUE(Near(DrawnWith(128, 0),
        qRgb((200 * 128 + 0x20 * 127) / 255, (100 * 128 + 0x40 * 127) / 255, (50 * 128 + 0x60 * 127) / 255)));
    // For every blend mode other than 0, the plain alpha level has no effect: drawing at 128 and
    // at 255 must match.
    for (uint8_t blend = 1; blend <= 15; ++blend)
        EXPECT_EQ(DrawnWith(128, blend), DrawnWith(255, blend)) << int(blend);
}

TEST(BlendedDraw, EveryBlendModeCombinesThePictureWithTheCard)
{
    // Red, green and blue carry three (picture, card) pairs of the combine rules' own table:
    // (64, 192), (192, 64) and (100, 30).
    struct ModeCase {
        uint8_t Blend;
        QRgb Expected;
    };
    const ModeCase cases[] = {
        { 1, qRgb(255, 255, 130) },
        { 2, qRgb(128, 0, 0) },
        { 3, qRgb(48, 48, 12) },
        { 4, qRgb(255, 85, 77) },
        { 5, qRgb(64, 64, 30) },
        { 6, qRgb(192, 192, 100) },
        { 7, qRgb(208, 208, 118) },
        { 8, qRgb(255, 255, 49) },
        { 9, qRgb(4, 1, 0) },
        { 10, qRgb(128, 128, 70) },
        { 11, qRgb(160, 160, 106) },
        { 12, qRgb(128, 128, 65) },
        { 13, qRgb(96, 96, 23) },
        { 14, qRgb(224, 160, 80) },
        { 15, qRgb(120, 56, 21) },
    };
    for (const ModeCase& c : cases) {
        // The picture (64, 192, 100) over the card (192, 64, 30) puts one pair of values in each
        // channel. Blend n matches the nth row of the combine-rule table; for example, blend 1
        // gives Add's (255, 255, 130).
        QImage card = Filled(5, 5, qRgb(192, 64, 30));
        BlendedDrawSettings settings;
        settings.Blend = c.Blend;
        EXPECT_TRUE(
            DrawGraphicBlended(card, Filled(3, 3, qRgb(64, 192, 100)), { 0, 0, 3, 3 }, Whole(card), settings)
                .isEmpty());
        EXPECT_EQ(At(card, 2, 2), c.Expected) << "blend " << int(c.Blend);
    }
}

TEST(BlendedDraw, TilesOfASmallSourceCutTheLastColumnFromSixSourceColumns)
{
    // Tiling a 35×20 card with a 10-pixel source gives three whole tiles across and two down. That
    // leaves x 30..34 as a partial column of five pixels.
    QImage card = Card(35, 20);
    BlendedDrawSettings settings = Nearest();
    settings.Tile = true;
    const QImage source = Ramps(10, 10);
    EXPECT_TRUE(DrawGraphicBlended(card, source, Whole(source), Whole(card), settings).isEmpty());
    // Whole tiles repeat the picture pixel for pixel, in both directions.
    for (const QPoint p : { QPoint(0, 0), QPoint(13, 4), QPoint(29, 19), QPoint(20, 10) })
        EXPECT_EQ(At(card, p.x(), p.y()), At(source, p.x() % 10, p.y() % 10)) << p.x() << "," << p.y();
    // The cut column x 30..34 shows source columns 0..5 squeezed into five pixels.
    EXPECT_EQ(At(card, 30, 3), At(source, 0, 3));
    EXPECT_EQ(At(card, 34, 3), At(source, 5, 3));
}

TEST(BlendedDraw, ASourceAtLeastAsLargeAsTheDestinationIsStretchedNotTiled)
{
    // The source is wider than the card (50 against 40) but shorter (50 against 100), and it is
    // still stretched in both directions. Row 51 reads source row 51 × 50 / 100 = 25, and the
    // corner (39, 99) reads source (49, 49).
    QImage card = Card(40, 100);
    BlendedDrawSettings settings = Nearest();
    settings.Tile = true;
    const QImage source = Ramps(50, 50);
    EXPECT_TRUE(DrawGraphicBlended(card, source, Whole(source), Whole(card), settings).isEmpty());
    EXPECT_EQ(At(card, 39, 99), At(source, 49, 49));
    EXPECT_EQ(At(card, 0, 51), At(source, 0, 25));
}

TEST(BlendedDraw, TileSizesAreAtLeastOnePixel)
{
    QImage card = Card(12, 12);
    BlendedDrawSettings settings = Nearest();
    settings.Tile = true;
    // A scale of 0.01 would make a 3-pixel tile 0.03 pixels wide. The drawing must still cover the
    // card to its far corner, and it must do the same with a negative tile width.
    settings.TileScale = 0.01;
    EXPECT_TRUE(DrawGraphicBlended(card, Filled(3, 3, qRgb(1, 2, 3)), { 0, 0, 3, 3 }, Whole(card), settings)
                    .isEmpty());
    EXPECT_EQ(At(card, 11, 11), qRgb(1, 2, 3));
    settings.TileWidth = -5;
    settings.TileHeight = 4;
    EXPECT_TRUE(DrawGraphicBlended(card, Filled(3, 3, qRgb(7, 8, 9)), { 0, 0, 3, 3 }, Whole(card), settings)
                    .isEmpty());
    EXPECT_EQ(At(card, 11, 11), qRgb(7, 8, 9));
}

TEST(BlendedDraw, TheDefaultQuadLeavesThePictureUnchanged)
{
    const QImage source = Ramps(12, 9);
    QImage plain = Card(12, 9);
    QImage projected = Card(12, 9);
    BlendedDrawSettings settings = Nearest();
    EXPECT_TRUE(DrawGraphicBlended(plain, source, Whole(source), Whole(plain), settings).isEmpty());
    // With Project on and the default quad, the output must equal the plain drawing pixel for
    // pixel.
    settings.Project = true;
    EXPECT_TRUE(DrawGraphicBlended(projected, source, Whole(source), Whole(projected), settings).isEmpty());
    EXPECT_EQ(projected, plain);
}

TEST(BlendedDraw, ATrapeziumQuadLeavesItsTopCornersShowingTheCard)
{
    QImage card = Card(40, 40);
    BlendedDrawSettings settings;
    settings.Project = true;
    // The corners act as hundredths of the destination. On this 40-pixel card the top edge runs
    // from x 10 to 30, so both top corners stay bare while (20, 1) is covered.
    settings.Quad = { 25, 0, 75, 0, 100, 100, 0, 100 };
    EXPECT_TRUE(
        DrawGraphicBlended(card, Filled(40, 40, qRgb(250, 250, 250)), { 0, 0, 40, 40 }, Whole(card), settings)
            .isEmpty());
    EXPECT_EQ(At(card, 1, 1), Ground);
    EXPECT_EQ(At(card, 38, 1), Ground);
    EXPECT_EQ(At(card, 20, 1), qRgb(250, 250, 250));
    EXPECT_EQ(At(card, 1, 38), qRgb(250, 250, 250));
    EXPECT_EQ(At(card, 38, 38), qRgb(250, 250, 250));
}

TEST(BlendedDraw, AShearLeavesItsUncoveredCornerShowingTheCard)
{
    // A point moves right by half its y: the bottom-left corner is left bare, the top row stays.
    QImage withAlpha(20, 20, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(240, 10, 10, 255));
    const auto draw = [&](bool ownAlpha) {
        QImage card = Card(20, 20);
        BlendedDrawSettings settings;
        // A skew of 0.5 shifts each row right by half its y. On a 20-pixel picture, row 18 moves
        // about 9 pixels, which bares (1, 18) but not (18, 18).
        settings.SkewX = 0.5;
        const QString problem = ownAlpha
            ? DrawImageBlended(card, withAlpha, { 0, 0, 20, 20 }, Whole(card), settings)
            : DrawGraphicBlended(card, withAlpha, { 0, 0, 20, 20 }, Whole(card), settings);
        EXPECT_TRUE(problem.isEmpty());
        return card;
    };
    for (const bool ownAlpha : { false, true }) {
        const QImage card = draw(ownAlpha);
        EXPECT_EQ(At(card, 1, 18), Ground) << ownAlpha;
        EXPECT_EQ(At(card, 1, 0), qRgb(240, 10, 10)) << ownAlpha;
        EXPECT_EQ(At(card, 18, 18), qRgb(240, 10, 10)) << ownAlpha;
    }
}

TEST(BlendedDraw, OwnAlphaIsKeptOnlyByDrawImageBlended)
{
    QImage source(4, 4, QImage::Format_ARGB32);
    // The source is white with alpha 0. DrawImageBlended honours that alpha and leaves the ground
    // showing, while DrawGraphicBlended ignores it and paints white.
    source.fill(qRgba(255, 255, 255, 0));
    QImage image = Card(4, 4);
    QImage graphic = Card(4, 4);
    EXPECT_TRUE(
        DrawImageBlended(image, source, Whole(source), Whole(image), BlendedDrawSettings()).isEmpty());
    EXPECT_TRUE(
        DrawGraphicBlended(graphic, source, Whole(source), Whole(graphic), BlendedDrawSettings()).isEmpty());
    EXPECT_EQ(At(image, 2, 2), Ground);
    EXPECT_EQ(At(graphic, 2, 2), qRgb(255, 255, 255));
}

TEST(BlendedDraw, AnRgb32PicturesFourthByteIsNoAlpha)
{
    // Pixels written behind Qt's back, the fourth byte left 0: the picture is still opaque, also
    // where it could be read in place.
    QImage source(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < 3; ++x)
            row[x] = qRgb(200, 100, 50) & 0x00FFFFFFu;
    }
    for (const bool ownAlpha : { false, true }) {
        QImage card = Card(6, 6);
        const QString problem = ownAlpha
            ? DrawImageBlended(card, source, Whole(source), Whole(card), BlendedDrawSettings())
            : DrawGraphicBlended(card, source, Whole(source), Whole(card), BlendedDrawSettings());
        EXPECT_TRUE(problem.isEmpty());
        EXPECT_EQ(At(card, 2, 2), qRgb(200, 100, 50)) << ownAlpha;
    }
}

TEST(BlendedDraw, KeysFollowTheirPrecedence)
{
    // Black text on white, a red top-left pixel: the chroma key of the top-left pixel would
    // key the red only, the range key from white to black makes the white transparent.
    QImage source = Filled(8, 8, qRgb(255, 255, 255));
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(5, 5, qRgb(0, 0, 0));
    BlendedDrawSettings settings = Nearest();
    settings.KeyOn = true;
    TColorRangeKey range { true, QRgbToColor(qRgb(255, 255, 255)), QRgbToColor(qRgb(0, 0, 0)) };
    // With the range key enabled, white is keyed and black is kept under each of these chroma
    // modes, so the range key decides before the chroma mode does.
    for (const uint8_t mode : { 0, 1, 5, 6 }) {
        settings.ChromaMode = mode;
        QImage card = Card(8, 8);
        EXPECT_TRUE(DrawBitmapBlended(card, source, Whole(source), Whole(card), settings, range).isEmpty());
        EXPECT_EQ(At(card, 3, 3), Ground) << int(mode);
        EXPECT_EQ(At(card, 5, 5), qRgb(0, 0, 0)) << int(mode);
    }
    // Mode 6 keys nothing; mode 1 keys the top-left colour.
    range.Enabled = false;
    settings.ChromaMode = BlendedDrawSettings::NoChromaKey;
    QImage card = Card(8, 8);
    EXPECT_TRUE(DrawBitmapBlended(card, source, Whole(source), Whole(card), settings, range).isEmpty());
    EXPECT_EQ(At(card, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(At(card, 3, 3), qRgb(255, 255, 255));
    settings.ChromaMode = 1;
    card = Card(8, 8);
    EXPECT_TRUE(DrawBitmapBlended(card, source, Whole(source), Whole(card), settings, range).isEmpty());
    EXPECT_EQ(At(card, 0, 0), Ground);
    EXPECT_EQ(At(card, 3, 3), qRgb(255, 255, 255));
    // Without KeyOn nothing is keyed at all.
    settings.KeyOn = false;
    range.Enabled = true;
    QImage unkeyed = Card(8, 8);
    EXPECT_TRUE(DrawBitmapBlended(unkeyed, source, Whole(source), Whole(unkeyed), settings, range).isEmpty());
    EXPECT_EQ(At(unkeyed, 3, 3), qRgb(255, 255, 255));
}

TEST(BlendedDraw, AnAlphaGradientFadesAcrossThePicture)
{
    QImage card = Filled(50, 10, qRgb(0, 0, 0));
    BlendedDrawSettings settings;
    // Angle 0 fades from alpha 0 to 255 across the width. White over black makes red equal to
    // alpha. The test expects a large spread between the ends and a middle near their mean, but
    // not which end is opaque.
    settings.Alpha.Angle = 0;
    settings.Alpha.StartAlpha = 0;
    settings.Alpha.Alpha = 255;
    EXPECT_TRUE(
        DrawGraphicBlended(card, Filled(50, 10, qRgb(255, 255, 255)), { 0, 0, 50, 10 }, Whole(card), settings)
            .isEmpty());
    // White over black: the red level is the alpha, whichever way the angle runs.
    const int left = qRed(At(card, 2, 5));
    const int middle = qRed(At(card, 25, 5));
    const int right = qRed(At(card, 47, 5));
    EXPECT_GT(std::abs(left - right), 200);
    EXPECT_NEAR(middle, (left + right) / 2, 20);
}

TEST(BlendedDraw, FlipsMirrorThePicture)
{
    const QImage source = Ramps(6, 6);
    QImage card = Card(6, 6);
    BlendedDrawSettings settings = Nearest();
    settings.FlipH = true;
    settings.FlipV = true;
    EXPECT_TRUE(DrawGraphicBlended(card, source, Whole(source), Whole(card), settings).isEmpty());
    // Both flips send (x, y) to (5 − x, 5 − y). For example, (4, 1) reads source (1, 4).
    EXPECT_EQ(At(card, 0, 0), At(source, 5, 5));
    EXPECT_EQ(At(card, 4, 1), At(source, 1, 4));
}

TEST(BlendedDraw, CorrectionTextsThatAreNoColourAreNeutral)
{
    const QImage source = Ramps(6, 6);
    QImage plain = Card(6, 6);
    EXPECT_TRUE(DrawGraphicBlended(plain, source, Whole(source), Whole(plain), Nearest()).isEmpty());
    // Each text must leave the output identical to an uncorrected drawing: the neutral #808080,
    // plus texts that are too short, not hexadecimal, too long or carry signs.
    for (const char* text : { "#808080", "#12", "zz", "#GG0000", "#8080801", "#+f+f+f" }) {
        QImage card = Card(6, 6);
        BlendedDrawSettings settings = Nearest();
        settings.CorrectionA = QString::fromLatin1(text);
        settings.CorrectionB = QString::fromLatin1(text);
        EXPECT_TRUE(DrawGraphicBlended(card, source, Whole(source), Whole(card), settings).isEmpty());
        EXPECT_EQ(card, plain) << text;
    }
    QImage card = Card(6, 6);
    BlendedDrawSettings settings = Nearest();
    // A correction with a strong red component must raise red above the uncorrected drawing, which
    // shows that the correction is applied at all.
    settings.CorrectionA = QStringLiteral("#FF8080");
    EXPECT_TRUE(DrawGraphicBlended(card, source, Whole(source), Whole(card), settings).isEmpty());
    EXPECT_GT(qRed(At(card, 3, 3)), qRed(At(plain, 3, 3)));
}

TEST(BlendedDraw, BadInputDrawsNothingAndSaysWhy)
{
    const QImage source = Filled(10, 10, qRgb(255, 255, 255));
    const QImage untouched = Card(10, 10);
    QImage card = untouched;
    // Empty rectangles draw nothing without complaint.
    EXPECT_TRUE(
        DrawGraphicBlended(card, source, { 5, 5, 5, 9 }, Whole(card), BlendedDrawSettings()).isEmpty());
    EXPECT_TRUE(
        DrawGraphicBlended(card, source, Whole(source), { 3, 3, 1, 8 }, BlendedDrawSettings()).isEmpty());
    EXPECT_EQ(card, untouched);
    // A destination above the work-bitmap limit is refused before anything is allocated.
    EXPECT_EQ(DrawGraphicBlended(card, source, Whole(source), { 0, 0, 20000, 20000 }, BlendedDrawSettings()),
        QStringLiteral("Image too large <20000 x 20000>"));
    EXPECT_EQ(card, untouched);
    // Three corners on a line.
    BlendedDrawSettings settings;
    settings.Project = true;
    // The first three corners (0, 0), (50, 0) and (100, 0) lie on one line, so no mapping exists.
    // The error message repeats all eight values.
    settings.Quad = { 0, 0, 50, 0, 100, 0, 0, 100 };
    EXPECT_EQ(DrawGraphicBlended(card, source, Whole(source), Whole(card), settings),
        QStringLiteral("Transform corners cannot be mapped <0,0,50,0,100,0,0,100>"));
    EXPECT_EQ(card, untouched);
}

TEST(BlendedDraw, AnUnreadableMaskIsReportedAndLeftOut)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("mask.png"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a png");
    file.close();
    QImage card = Card(6, 6);
    BlendedDrawSettings settings;
    settings.MaskFile = name;
    // The mask error is reported, yet the picture is still drawn without a mask. A non-empty
    // message therefore does not always mean nothing was drawn.
    EXPECT_EQ(DrawGraphicBlended(card, Filled(3, 3, qRgb(9, 9, 9)), { 0, 0, 3, 3 }, Whole(card), settings),
        QStringLiteral("Invalid mask file <") + name + u'>');
    EXPECT_EQ(At(card, 3, 3), qRgb(9, 9, 9));
}

TEST(BlendedDraw, AMaskLimitsThePicturesAlpha)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("mask.png"));
    // The two-pixel mask is fitted across the ten-pixel picture rather than repeated every two
    // columns. Its transparent left pixel hides x = 1 and its opaque right pixel shows x = 8.
    QImage mask(2, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 0));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 255));
    ASSERT_TRUE(mask.save(name));
    QImage card = Card(10, 10);
    BlendedDrawSettings settings = Nearest();
    settings.MaskFile = name;
    EXPECT_TRUE(
        DrawGraphicBlended(card, Filled(10, 10, qRgb(9, 9, 9)), { 0, 0, 10, 10 }, Whole(card), settings)
            .isEmpty());
    EXPECT_EQ(At(card, 1, 5), Ground);
    EXPECT_EQ(At(card, 8, 5), qRgb(9, 9, 9));
}

TEST(BlendedDraw, OnlyThePartOfTheDestinationOnTheCardChanges)
{
    QImage card = Card(10, 10);
    // The destination {−5, 6, 4, 20} is clipped to x 0..3 and y 6..9 on the 10×10 card. The checks
    // probe just inside and just past the right and top edges.
    EXPECT_TRUE(
        DrawGraphicBlended(card, Filled(4, 4, qRgb(1, 1, 1)), { 0, 0, 4, 4 }, { -5, 6, 4, 20 }, Nearest())
            .isEmpty());
    EXPECT_EQ(At(card, 0, 9), qRgb(1, 1, 1));
    EXPECT_EQ(At(card, 3, 6), qRgb(1, 1, 1));
    EXPECT_EQ(At(card, 4, 6), Ground);
    EXPECT_EQ(At(card, 3, 5), Ground);
}

// A picture mostly off a small card draws the pixels the same drawing gives on a card large
// enough to hold all of it, for the plain path and the one through a key, with each kernel.
TEST(BlendedDraw, APicturePartlyOffTheCardShowsTheSamePixelsAsOnALargerCard)
{
    const QImage picture = Ramps(7, 5);
    // Shifted by (20, 10), the same rectangle lies at x 7..38 and y 6..40, entirely on the 60×50
    // card. The 10×12 window at the shift must match the small card exactly.
    const EdgeRect onSmall { -13, -4, 19, 31 }; // 32 x 35 on a 10 x 12 card
    constexpr int dx = 20;
    constexpr int dy = 10;
    const EdgeRect onLarge { onSmall.Left + dx, onSmall.Top + dy, onSmall.Right + dx, onSmall.Bottom + dy };
    for (const bool keyed : { false, true })
        for (const uint8_t filter : { 0, 2, 5 }) {
            BlendedDrawSettings settings;
            settings.Filter = filter;
            settings.KeyOn = keyed;
            // Any key colour sends the drawing down the keyed path, which must clip the same way
            // as the plain one.
            settings.ChromaColors = { TColor(0x030201) };
            QImage small = Card(10, 12);
            QImage large = Card(60, 50);
            EXPECT_TRUE(DrawGraphicBlended(small, picture, Whole(picture), onSmall, settings).isEmpty());
            EXPECT_TRUE(DrawGraphicBlended(large, picture, Whole(picture), onLarge, settings).isEmpty());
            EXPECT_EQ(small, large.copy(dx, dy, 10, 12)) << "keyed " << keyed << " filter " << int(filter);
        }
}

} // namespace
