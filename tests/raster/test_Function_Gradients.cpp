// Gradient texts, the axes of the linear fill and the linear and shaped fills, checked on pixels.
#include "raster/u_Function_Gradients.h"

#include "core/u_Random.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// TColor keeps red in the low byte: 0x0000FF paints qRgb(255, 0, 0).
constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;
constexpr QRgb WhitePixel = 0xFFFFFFFF;

QImage Card(int32_t w, int32_t h, QRgb fill = WhitePixel)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Reads red only; the black-to-white fills it is used on have equal channels.
int32_t Grey(const QImage& image, int32_t x, int32_t y)
{
    return qRed(image.pixel(x, y));
}

GradientSpec AngleSpec(std::vector<double> angles, std::vector<TColor> colors = { Black, White })
{
    GradientSpec spec;
    spec.Fill = GradientSpec::Kind::Angles;
    spec.Colors = std::move(colors);
    spec.Angles = std::move(angles);
    return spec;
}

void Paint(QImage& image, const GradientSpec& spec, const GradientSettings& settings = {},
    std::span<const std::pair<QString, TObjBand>> bands = {})
{
    // Paints the whole image with no bands, key 0 and the mask flag false, so every pixel is
    // painted.
    PaintAngleGradient(image, 0, 0, image.width(), image.height(), spec, settings, bands, 0, false);
}

void PaintShape(QImage& image, GradientShape shape, const GradientSettings& settings = {}, int32_t points = 0)
{
    // Settings.Point and Mode 4 are passed as the centre and its flag; points gives a star its
    // tips.
    FillShapedGradient(image, EdgeRect { 0, 0, image.width(), image.height() },
        std::vector<TColor> { Black, White }, settings.Point, settings.Mode == 4, shape, points, 0, false,
        settings);
}

// ---- Reading gradient texts -------------------------------------------------------------------

class GradientTextTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the settings folder exists before the deck is
    // constructed.
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(GradientTextTest, KindsAndValuesFollowTheMarks)
{
    using Kind = GradientSpec::Kind;
    struct Case {
        const char16_t* text;
        Kind kind;
        std::vector<double> angles;
        int32_t octaves, smooth, percent, stripes;
        bool noContinuity;
    };
    // @ adds an angle, even above 360 or written as a {} expression; & sets octaves and $ sets
    // smoothing in either order, with 2.5 truncated to 2. % sets the percent, each ç adds a stripe
    // and ! sets NoContinuity. Smoothing defaults to 1, and a text with no @ or & is Random.
    const Case cases[] = {
        { u"#FF0000#0000FF@90", Kind::Angles, { 90 }, 0, 1, 0, 0, false },
        { u"#FF0000#0000FF@0@120@240", Kind::Angles, { 0, 120, 240 }, 0, 1, 0, 0, false },
        { u"#FF0000#0000FF@364@45", Kind::Angles, { 364, 45 }, 0, 1, 0, 0, false },
        { u"#FF0000#0000FF@{2*45}", Kind::Angles, { 90 }, 0, 1, 0, 0, false },
        { u"#000000#FFFFFF&4$2", Kind::Noise, {}, 4, 2, 0, 0, false },
        { u"#000000#FFFFFF$2&4", Kind::Noise, {}, 4, 2, 0, 0, false },
        { u"#000000#FFFFFF&3", Kind::Noise, {}, 3, 1, 0, 0, false },
        { u"#000000#FFFFFF&3$2.5", Kind::Noise, {}, 3, 2, 0, 0, false },
        { u"#FF0000#00FF00\u00E7\u00E7!%30", Kind::Random, {}, 0, 1, 30, 2, true },
        { u"#FF0000#00FF00$3%30", Kind::Random, {}, 0, 3, 30, 0, false },
        { u"#FF0000#00FF00$3", Kind::Random, {}, 0, 3, 0, 0, false },
        { u"#FF0000", Kind::Random, {}, 0, 1, 0, 0, false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const GradientSpec spec = ReadGradientText(deck, text);
        EXPECT_EQ(spec.Fill, c.kind) << text.toStdString();
        EXPECT_EQ(spec.Angles, c.angles) << text.toStdString();
        EXPECT_EQ(spec.Octaves, c.octaves) << text.toStdString();
        EXPECT_EQ(spec.Smooth, c.smooth) << text.toStdString();
        EXPECT_EQ(spec.Percent, c.percent) << text.toStdString();
        EXPECT_EQ(spec.Stripes, c.stripes) << text.toStdString();
        EXPECT_EQ(spec.NoContinuity, c.noContinuity) << text.toStdString();
        EXPECT_TRUE(spec.Problem.isEmpty());
    }
}

TEST_F(GradientTextTest, ColoursResolveThroughTheDeckAndOneColourIsDoubled)
{
    GradientSpec spec = ReadGradientText(deck, u"#FF0000#00FF00#0000FF@90");
    // Colours keep the text order but are stored as TColor, so #FF0000 becomes 0x0000FF; LastColor
    // holds the last colour text read.
    EXPECT_EQ(spec.Colors, (std::vector<TColor> { 0x0000FF, 0x00FF00, 0xFF0000 }));
    EXPECT_EQ(deck.LastColor, u"#0000FF"_s);

    // "L" digits copy the colour read just before.
    spec = ReadGradientText(deck, u"#123456#LLLLFF@0");
    // Each L repeats the digit at its position in #123456, giving #1234FF, which is 0xFF3412 as
    // TColor.
    EXPECT_EQ(spec.Colors, (std::vector<TColor> { 0x563412, 0xFF3412 }));

    spec = ReadGradientText(deck, u"#FF0000@90");
    // A single colour is doubled, and an empty text gives two blacks with the Random kind.
    EXPECT_EQ(spec.Colors, (std::vector<TColor> { 0x0000FF, 0x0000FF }));
    spec = ReadGradientText(deck, u"");
    EXPECT_EQ(spec.Colors, (std::vector<TColor> { Black, Black }));
    EXPECT_EQ(spec.Fill, GradientSpec::Kind::Random);
}

TEST_F(GradientTextTest, MalformedTextsGiveValuesNotFailures)
{
    // Empty marks, bad numbers and an angle of 1e400, which overflows a double, must still give
    // two colours, a non-empty angle list for Angles, and a paint that returns.
    for (const char16_t* text : { u"@", u"#@", u"#####", u"&$%@", u"#FF0000#00FF00@", u"#FF0000#00FF00@abc@",
             u"#FF0000&", u"#FF0000$", u"#FF0000%", u"\u00E7\u00E7!!", u"#FF0000#00FF00@1e400" }) {
        const GradientSpec spec = ReadGradientText(deck, QString::fromUtf16(text));
        EXPECT_GE(spec.Colors.size(), 2u) << QString::fromUtf16(text).toStdString();
        if (spec.Fill == GradientSpec::Kind::Angles) {
            EXPECT_FALSE(spec.Angles.empty());
        }
        QImage image = Card(20, 20);
        Paint(image, spec);
    }
}

TEST_F(GradientTextTest, AnglesAreCappedWithAMessageNamingTheCount)
{
    QString text = u"#000000#FFFFFF"_s;
    // 300 angles are cut to MaxGradientAngles, and Problem names the original count in angle
    // brackets.
    for (int i = 0; i < 300; ++i)
        text += u"@0";
    const GradientSpec spec = ReadGradientText(deck, text);
    EXPECT_EQ(spec.Angles.size(), size_t(MaxGradientAngles));
    EXPECT_TRUE(spec.Problem.contains(u"<300>")) << spec.Problem.toStdString();
}

TEST_F(GradientTextTest, SettingsComeFromTheDeckWithTheMapUpperCased)
{
    // The lower-case z comes back upper-cased, and the whole-number compression is read as a
    // double.
    deck.GradientMap = u"0z"_s;
    deck.GradientCompression = 2;
    deck.GradientMode = 4;
    const GradientSettings s = GradientSettingsOf(deck);
    EXPECT_EQ(s.Map, u"0Z"_s);
    EXPECT_EQ(s.Compression, 2.0);
    EXPECT_EQ(s.Mode, 4);
}

TEST(GradientShapes, FirstAngleChoosesTheShape)
{
    struct Case {
        double angle;
        bool shaped;
        GradientShape shape;
        int32_t points;
    };
    // 360 .. 364 pick the five fixed shapes and 401 .. 500 a star with angle - 400 tips; 400, 501,
    // 360.5, 365 and 0 stay linear.
    const Case cases[] = { { 360, true, GradientShape::Radial, 0 }, { 361, true, GradientShape::Ellipse, 0 },
        { 362, true, GradientShape::Square, 0 }, { 363, true, GradientShape::Rhombus, 0 },
        { 364, true, GradientShape::Conic, 0 }, { 401, true, GradientShape::Star, 1 },
        { 405, true, GradientShape::Star, 5 }, { 500, true, GradientShape::Star, 100 }, { 400, false, {}, 0 },
        { 501, false, {}, 0 }, { 360.5, false, {}, 0 }, { 365, false, {}, 0 }, { 0, false, {}, 0 } };
    for (const Case& c : cases) {
        const ShapeChoice choice = ChooseGradientShape(c.angle);
        EXPECT_EQ(choice.Shaped, c.shaped) << c.angle;
        if (c.shaped) {
            EXPECT_EQ(choice.Shape, c.shape) << c.angle;
            EXPECT_EQ(choice.Points, c.points) << c.angle;
        }
    }
}

// ---- Axes of the linear fill ------------------------------------------------------------------

TEST(GradientAxes, OneAxisLiesOnTheAngleAndIgnoresTheRotation)
{
    const std::vector<TColor> colors { 0x0000FF, 0xFF0000 };
    const std::vector<double> angle { 0 };
    GradientSettings s;
    // Width 101 makes the angle-0 axis run from (100, 5) back to (0, 5), and the colour text lists
    // 0x0000FF as #FF0000.
    const LinearAxes axes = BuildLinearAxes(0, 0, 101, 10, colors, angle, s, {});
    EXPECT_EQ(axes.AxisPoints, (std::vector<QPoint> { QPoint(100, 5), QPoint(0, 5) }));
    EXPECT_EQ(axes.ColourTexts, QStringList { u"#FF0000#0000FF"_s });
    EXPECT_EQ(axes.PPoints, (std::vector<QPoint> { QPoint(0, 0) }));

    s.Rotation = 45;
    // Rotation has no effect on a single axis.
    EXPECT_EQ(BuildLinearAxes(0, 0, 101, 10, colors, angle, s, {}).AxisPoints, axes.AxisPoints);
    // Compression 2 halves the axis.
    s.Compression = 2;
    // Compression 2 halves the 100-pixel axis to 50 around the middle, giving 76 .. 26.
    EXPECT_EQ(BuildLinearAxes(0, 0, 101, 10, colors, angle, s, {}).AxisPoints,
        (std::vector<QPoint> { QPoint(76, 5), QPoint(26, 5) }));
    // Near-vertical angles measure the height.
    const std::vector<double> down { 90 };
    // At 90 degrees on a 10 x 101 rectangle, the axis runs down the middle column.
    EXPECT_EQ(BuildLinearAxes(0, 0, 10, 101, colors, down, GradientSettings {}, {}).AxisPoints,
        (std::vector<QPoint> { QPoint(5, 100), QPoint(5, 0) }));
}

TEST(GradientAxes, SeveralAxesTurnByTheRotationAndBandsAddTheirOwn)
{
    const std::vector<TColor> colors { Black, White };
    const std::vector<double> angles { 0, 180 };
    GradientSettings s;
    s.Point = QPoint(3, 4);
    const LinearAxes plain = BuildLinearAxes(0, 0, 101, 11, colors, angles, s, {});
    // With several axes, the list starts with the centre (50, 6), taken from height 11, and then
    // gives one end per axis.
    EXPECT_EQ(plain.AxisPoints, (std::vector<QPoint> { QPoint(50, 6), QPoint(100, 6), QPoint(0, 6) }));
    EXPECT_EQ(plain.Angles, angles);
    EXPECT_EQ(plain.ColourTexts, (QStringList { u"#000000#FFFFFF"_s, u"#000000#FFFFFF"_s }));
    // Every axis gets a copy of s.Point.
    EXPECT_EQ(plain.PPoints, (std::vector<QPoint> { QPoint(3, 4), QPoint(3, 4) }));

    s.Rotation = 90;
    const LinearAxes turned = BuildLinearAxes(0, 0, 101, 11, colors, angles, s, {});
    // A 90-degree rotation turns the end (100, 6) about (50, 6): its offset (50, 0) becomes (0,
    // 50), giving (50, 56).
    EXPECT_EQ(turned.AxisPoints[1], QPoint(50, 56));
    EXPECT_EQ(turned.Angles, angles); // the angles themselves stay unturned

    // One angle with a band is already the multi-axis form.
    const std::pair<QString, TObjBand> band { u"#FF0000#00FF00"_s, TObjBand(QPoint(7, 8), 1, 90, 0) };
    const LinearAxes banded = BuildLinearAxes(
        0, 0, 101, 11, colors, std::vector<double> { 0 }, GradientSettings {}, std::span(&band, 1));
    // The band adds its angle 90, its own colour text and its point (7, 8) as a second axis.
    EXPECT_EQ(banded.AxisPoints, (std::vector<QPoint> { QPoint(50, 6), QPoint(100, 6), QPoint(50, 12) }));
    EXPECT_EQ(banded.Angles, (std::vector<double> { 0, 90 }));
    EXPECT_EQ(banded.ColourTexts, (QStringList { u"#000000#FFFFFF"_s, u"#FF0000#00FF00"_s }));
    EXPECT_EQ(banded.PPoints, (std::vector<QPoint> { QPoint(0, 0), QPoint(7, 8) }));
}

// ---- Linear fill ------------------------------------------------------------------------------

TEST(LinearGradient, BlackToWhiteAtZeroRunsFromTheRightEdgeAndNeverReachesWhite)
{
    QImage image = Card(101, 10);
    Paint(image, AngleSpec({ 0 }));
    struct Case {
        int32_t x, grey;
    };
    // The colour at each column follows position 255 x (100 - x) / 100: x 50 gives 127.5, shown as
    // 127, and x 0 gives 255, shown as 254. Rows 0 and 9 match.
    for (const Case c :
        { Case { 100, 0 }, Case { 99, 3 }, Case { 50, 127 }, Case { 1, 251 }, Case { 0, 254 } }) {
        for (const int32_t y : { 0, 9 })
            EXPECT_EQ(Grey(image, c.x, y), c.grey) << c.x << "," << y;
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(254, 254, 254));
}

TEST(LinearGradient, NinetyDegreesPutsTheFirstColourAtTheBottom)
{
    QImage image = Card(10, 101);
    Paint(image, AngleSpec({ 90 }, { 0x0000FF, 0xFF0000 }));
    // The first colour, red, lies on the bottom row and the top row is almost blue.
    EXPECT_EQ(image.pixel(5, 100), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 0), qRgb(1, 0, 254));
}

TEST(LinearGradient, OneColourPaintsThatColourEverywhere)
{
    QImage image = Card(30, 20);
    // TColor 0x3366CC reads back as the pixel qRgb(CC, 66, 33).
    Paint(image, AngleSpec({ 33 }, { 0x3366CC, 0x3366CC }));
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(0xCC, 0x66, 0x33)) << x << "," << y;
    }
}

TEST(LinearGradient, SharpMapSplitsTheBandInTheMiddle)
{
    QImage image = Card(101, 3);
    GradientSettings s;
    // Map "0" turns the blend into one hard edge.
    s.Map = u"0"_s;
    Paint(image, AngleSpec({ 0 }), s);
    // Position 127.5 at x = 50 lies below the edge at 128: start colour; x = 49 lies beyond it.
    EXPECT_EQ(Grey(image, 100, 1), 0);
    EXPECT_EQ(Grey(image, 50, 1), 0);
    EXPECT_EQ(Grey(image, 49, 1), 255);
    EXPECT_EQ(Grey(image, 0, 1), 255);
}

TEST(LinearGradient, ModesCombineTheAxesOrLeaveTheAreaAlone)
{
    struct Case {
        uint8_t mode;
        int32_t grey;
    };
    // At (90, 6) the 0-degree axis is nearest (position 25.5), the 180-degree one second (229.5).
    for (const Case c : { Case { 0, 25 }, Case { 1, 229 }, Case { 2, 163 }, Case { 3, 163 }, Case { 4, 127 },
             Case { 7, 255 } }) {
        QImage image = Card(101, 11);
        GradientSettings s;
        s.Mode = c.mode;
        Paint(image, AngleSpec({ 0, 180 }), s);
        EXPECT_EQ(Grey(image, 90, 6), c.grey) << int(c.mode);
    }
}

TEST(LinearGradient, OnlyPixelsOfTheMaskColourChange)
{
    const TColor key = 0x563412;
    QImage image = Card(30, 30);
    image.fill(WhitePixel);
    for (int32_t y = 10; y < 20; ++y) {
        for (int32_t x = 5; x < 25; ++x)
            image.setPixel(x, y, ColorToQRgb(key));
    }
    image.setPixel(0, 0, ColorToQRgb(key + 1)); // one step off the key stays
    const QImage before = image;
    // Only pixels exactly equal to key change, and a red-to-blue gradient keeps red + blue at 255.
    PaintAngleGradient(image, 0, 0, 30, 30, AngleSpec({ 0 }, { 0x0000FF, 0xFF0000 }), {}, {}, key, true);
    int32_t changed = 0;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            const bool inKey = x >= 5 && x < 25 && y >= 10 && y < 20;
            if (image.pixel(x, y) != before.pixel(x, y))
                ++changed;
            if (!inKey)
                ASSERT_EQ(image.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            else
                ASSERT_EQ(qRed(image.pixel(x, y)) + qBlue(image.pixel(x, y)), 255) << x << "," << y;
        }
    }
    // The key block is 20 x 10, which makes 200 pixels.
    EXPECT_EQ(changed, 200);
}

TEST(LinearGradient, OtherFormatsAndAreasOutsideTheBitmapAreLeftAlone)
{
    QImage argb(10, 10, QImage::Format_ARGB32);
    argb.fill(0x80FFFFFF);
    // ARGB32 images are not painted.
    PaintAngleGradient(argb, 0, 0, 10, 10, AngleSpec({ 0 }), {}, {}, 0, false);
    EXPECT_EQ(argb.pixel(0, 0), 0x80FFFFFFu);

    QImage image = Card(10, 10);
    // Rectangles wholly outside the bitmap paint nothing.
    PaintAngleGradient(image, 20, 20, 10, 10, AngleSpec({ 0 }), {}, {}, 0, false);
    PaintAngleGradient(image, -30, 0, 10, 10, AngleSpec({ 0 }), {}, {}, 0, false);
    EXPECT_EQ(image, Card(10, 10));

    // A rectangle reaching past every edge paints what lies inside, without running off the rows.
    PaintAngleGradient(image, -50, -50, 200, 200, AngleSpec({ 0 }), {}, {}, 0, false);
    EXPECT_NE(image.pixel(0, 0), WhitePixel);
    EXPECT_NE(image.pixel(9, 9), WhitePixel);
}

TEST(LinearGradient, DegenerateAreasAndSettingsPaintNothingOrSomethingButNeverFail)
{
    QImage image = Card(10, 10);
    // Zero width, zero height and negative sizes all paint nothing.
    PaintAngleGradient(image, 2, 2, 0, 5, AngleSpec({ 0 }), {}, {}, 0, false);
    PaintAngleGradient(image, 2, 2, 5, 0, AngleSpec({ 90 }), {}, {}, 0, false);
    PaintAngleGradient(image, 2, 2, -5, -5, AngleSpec({ 0, 90 }), {}, {}, 0, false);
    EXPECT_EQ(image, Card(10, 10));

    // A one-pixel-wide axis has equal ends: nothing to project on.
    PaintAngleGradient(image, 2, 2, 1, 5, AngleSpec({ 0 }), {}, {}, 0, false);
    EXPECT_EQ(image, Card(10, 10));

    // Zero, negative, tiny, huge and NaN compressions must all return.
    for (const double compression : { 0.0, -1.0, 1e-300, 1e300, std::nan("") }) {
        GradientSettings s;
        s.Compression = compression;
        Paint(image, AngleSpec({ 0 }), s);
        Paint(image, AngleSpec({ 0, 45 }), s);
        PaintShape(image, GradientShape::Ellipse, s);
    }
    Paint(image, AngleSpec({ 1e308 }));
    // An axis whose angle is no number is never nearest: the farther axis falls back to the first.
    GradientSettings farthest;
    farthest.Mode = 1;
    Paint(image, AngleSpec({ std::nan(""), 10 }), farthest);
    Paint(image, AngleSpec({ std::nan(""), std::nan("") }), farthest);
    // Turning back by whole circles ends even where adding 360 no longer changes the angle.
    for (const double rotation : { -1e300, -std::numeric_limits<double>::infinity() }) {
        GradientSettings s;
        s.Rotation = rotation;
        PaintShape(image, GradientShape::Conic, s);
        PaintShape(image, GradientShape::Star, s, 5);
    }
    // x + width overflows int32 here, and the call must still return.
    PaintAngleGradient(
        image, std::numeric_limits<int32_t>::max() - 5, 0, 100, 10, AngleSpec({ 0 }), {}, {}, 0, false);
}

// ---- Shaped fill ------------------------------------------------------------------------------

TEST(ShapedGradient, CentreTakesTheFirstColourAndTheCornersAlmostTheLast)
{
    struct Case {
        GradientShape shape;
        int32_t
            corner; // position 255 of one band gives 254; the square reaches its corner distance on the edges
    };
    for (const Case c : { Case { GradientShape::Radial, 254 }, Case { GradientShape::Ellipse, 254 },
             Case { GradientShape::Square, 180 }, Case { GradientShape::Rhombus, 254 } }) {
        QImage image = Card(101, 101);
        // The test shows the Square shape stopping at 180 at the corners.
        PaintShape(image, c.shape);
        EXPECT_EQ(Grey(image, 50, 50), 0) << int(c.shape);
        EXPECT_EQ(Grey(image, 0, 0), c.corner) << int(c.shape);
        EXPECT_EQ(Grey(image, 100, 100), c.corner) << int(c.shape);
    }
}

TEST(ShapedGradient, PositionsFollowEachShapeOnAWideRectangle)
{
    struct Case {
        GradientShape shape;
        double rotation;
        int32_t x, y, grey;
    };
    // 201 x 101: centre (100, 50), corner distance 111.8, the height stretched by 201 / 101.
    const Case cases[] = {
        { GradientShape::Radial, 0, 140, 50, 91 },
        { GradientShape::Ellipse, 0, 140, 50, 91 },
        { GradientShape::Ellipse, 90, 140, 50, 181 }, // a quarter turn puts x on the stretched axis
        { GradientShape::Ellipse, 0, 100, 70, 90 },
        { GradientShape::Square, 0, 110, 60, 45 },
        { GradientShape::Rhombus, 0, 110, 60, 68 },
    };
    for (const Case& c : cases) {
        QImage image = Card(201, 101);
        GradientSettings s;
        s.Rotation = c.rotation;
        PaintShape(image, c.shape, s);
        EXPECT_EQ(Grey(image, c.x, c.y), c.grey) << int(c.shape) << " " << c.rotation;
    }
}

TEST(ShapedGradient, CompressionFlattensTheOuterPart)
{
    QImage image = Card(101, 101);
    GradientSettings s;
    s.Compression = 2;
    PaintShape(image, GradientShape::Radial, s);
    // The corner distance is 70.7; at (67, 50), 17 / 70.7 x 255 x 2 gives 122. Anything past half
    // the corner distance saturates at 254.
    EXPECT_EQ(Grey(image, 67, 50), 122);
    EXPECT_EQ(Grey(image, 75, 75), 254);
    EXPECT_EQ(Grey(image, 100, 50), 254);
    EXPECT_EQ(Grey(image, 0, 0), 254);
}

TEST(ShapedGradient, ConicRunsClockwiseFromTheRotation)
{
    struct Case {
        double rotation;
        int32_t x, y, grey;
    };
    // With rotation 0 the conic starts right of the centre and runs clockwise on screen: bottom a
    // quarter (64), top three quarters (191). Rotation 90 starts at the top, and -450 counts as
    // -90, starting at the bottom, so the top is halfway (128).
    for (const Case c : { Case { 0, 80, 50, 0 }, Case { 0, 50, 20, 191 }, Case { 0, 50, 80, 64 },
             Case { 90, 80, 50, 64 }, Case { 90, 50, 20, 0 }, Case { -450, 50, 20, 128 } }) {
        QImage image = Card(101, 101);
        GradientSettings s;
        s.Rotation = c.rotation;
        PaintShape(image, GradientShape::Conic, s);
        EXPECT_EQ(Grey(image, c.x, c.y), c.grey) << c.rotation << " " << c.x << "," << c.y;
    }

    // The second angle of the text turns it further.
    QImage image = Card(101, 101);
    // A second angle of 90 matches rotation 90: (80, 50) gives 64.
    Paint(image, AngleSpec({ 364, 90 }));
    EXPECT_EQ(Grey(image, 80, 50), 64);
}

TEST(ShapedGradient, StarOfFactorZeroIsRadialAndFactorOneDoublesOnTheTips)
{
    GradientSettings s;
    s.Factor = 0;
    QImage star = Card(101, 101);
    QImage radial = Card(101, 101);
    PaintShape(star, GradientShape::Star, s, 5);
    PaintShape(radial, GradientShape::Radial, s);
    // Factor 0 must make the star identical to the radial fill.
    EXPECT_EQ(star, radial);

    s.Factor = 1;
    PaintShape(star, GradientShape::Star, s, 5);
    // (80, 50) lies 30 from the centre, so 30 / 70.7 x 255 gives 108, and factor 1 doubles that to
    // 216 on a tip.
    EXPECT_EQ(Grey(radial, 80, 50), 108);
    EXPECT_EQ(Grey(star, 80, 50), 216);

    // A text star: 405 gives five points.
    QImage text = Card(101, 101);
    Paint(text, AngleSpec({ 405 }));
    // Angle 405 with default settings must match the five-point star drawn with factor 1.
    EXPECT_EQ(text, star);
}

TEST(ShapedGradient, ModePCentresOnThePointButScalesFromTheRectangle)
{
    QImage image = Card(101, 101);
    GradientSettings s;
    s.Mode = 4;
    s.Point = QPoint(10, 10);
    // The centre moves to (10, 10), but the scale stays the rectangle's corner distance of 70.7,
    // so 50 / 70.7 x 255 gives 180.
    Paint(image, AngleSpec({ 360 }), s);
    EXPECT_EQ(Grey(image, 10, 10), 0);
    EXPECT_EQ(Grey(image, 60, 10), 180);
}

TEST(ShapedGradient, AreasWithoutAScaleOrAStarWithoutPointsPaintNothing)
{
    QImage image = Card(10, 10);
    const std::vector<TColor> colors { Black, White };
    for (const GradientShape shape :
        { GradientShape::Radial, GradientShape::Ellipse, GradientShape::Conic, GradientShape::Star }) {
        // Zero width, zero height, a single pixel and reversed edges must all paint nothing.
        for (const EdgeRect r : { EdgeRect { 2, 2, 2, 8 }, EdgeRect { 2, 2, 8, 2 }, EdgeRect { 3, 3, 4, 4 },
                 EdgeRect { 8, 8, 2, 2 } })
            FillShapedGradient(image, r, colors, {}, false, shape, 5, 0, false, GradientSettings {});
    }
    // A star with 0 points paints nothing.
    FillShapedGradient(
        image, EdgeRect { 0, 0, 10, 10 }, colors, {}, false, GradientShape::Star, 0, 0, false, {});
    EXPECT_EQ(image, Card(10, 10));
}

// ---- Random draws -----------------------------------------------------------------------------

// How far the shared generator moved from seed, counted in draws (up to limit).
int32_t DrawsSince(uint32_t seed, int32_t limit = 100000)
{
    // Steps a fresh generator from seed until its seed equals the shared one, returning the number
    // of draws or -1 past limit.
    ScriptRandom probe(seed);
    for (int32_t n = 0; n <= limit; ++n) {
        if (probe.Seed() == ScriptRandom::Process().Seed())
            return n;
        probe.NextDouble();
    }
    return -1;
}

TEST(GradientRandom, DrawsFollowTheFixedOrderPerPaintedPixel)
{
    struct Case {
        const char* name;
        GradientSpec spec;
        QString map;
        double scatter;
        int32_t drawsPerPixel;
    };
    // Each case fixes the draws per painted pixel: one per linear axis, none for radial with
    // scatter but no map, and two for a scattered, mapped star.
    const Case cases[] = {
        { "linear", AngleSpec({ 0 }), {}, 0, 1 },
        { "three axes", AngleSpec({ 0, 90, 200 }), {}, 0, 3 },
        { "radial plain", AngleSpec({ 360 }), {}, 5, 0 },
        { "radial mapped", AngleSpec({ 360 }), u"0"_s, 5, 1 },
        { "ellipse scattered", AngleSpec({ 361 }), {}, 5, 1 },
        { "star scattered and mapped", AngleSpec({ 405 }), u"3"_s, 5, 2 },
    };
    const TColor key = 0x010203;
    for (const Case& c : cases) {
        QImage image = Card(20, 20);
        // Only these 12 key pixels on row 4 are painted, so the total draws are 12 times the
        // per-pixel count.
        for (int32_t x = 0; x < 12; ++x)
            image.setPixel(x, 4, ColorToQRgb(key));
        GradientSettings s;
        s.Map = c.map;
        s.Scatter = c.scatter;
        // Resetting the shared generator makes DrawsSince count only this paint's draws.
        ScriptRandom::Process().SetSeed(12345);
        PaintAngleGradient(image, 0, 0, 20, 20, c.spec, s, {}, key, true);
        EXPECT_EQ(DrawsSince(12345), 12 * c.drawsPerPixel) << c.name;
    }
}

TEST(GradientRandom, AFixedSeedRepeatsANoisyDrawing)
{
    GradientSettings s;
    s.Map = u"K"_s;
    s.Scatter = 30;
    QImage first = Card(40, 30);
    QImage second = Card(40, 30);
    ScriptRandom::Process().SetSeed(99);
    Paint(first, AngleSpec({ 405, 10 }, { Black, 0x00FF00, White }), s);
    // Reseeding with 99 must reproduce the mapped, scattered star pixel for pixel.
    ScriptRandom::Process().SetSeed(99);
    Paint(second, AngleSpec({ 405, 10 }, { Black, 0x00FF00, White }), s);
    EXPECT_EQ(first, second);
}

} // namespace
