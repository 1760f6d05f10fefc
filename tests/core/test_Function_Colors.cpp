// Colour values and texts, HSB and L*a*b* maths, random key colours and bitmap colour sampling.
#include "core/u_Function_Colors.h"

#include "core/u_Random.h"

#include <QImage>
#include <QRect>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr TColor Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

constexpr TColor kRed = Rgb(255, 0, 0);
constexpr TColor kWhite = Rgb(255, 255, 255);
constexpr TColor kBlue = Rgb(0, 0, 255);
constexpr TColor kGrey = Rgb(128, 128, 128);

// Interface colours: the flag in the top bit, the index in the low byte.
constexpr TColor kWindow = 0x80000005u;
constexpr TColor kButtonFace = 0x8000000Fu;
constexpr TColor kWindowText = 0x80000008u;

} // namespace

TEST(FunctionColors, ColorToHtmlWritesUpperCaseRgbOfTheResolvedValue)
{
    struct Case {
        TColor color;
        const char* expected;
    };
    const Case cases[] = {
        { kRed, "#FF0000" },
        { Rgb(0, 0, 128), "#000080" },
        { Rgb(0xAB, 0xCD, 0xEF), "#ABCDEF" }, // letters never in lower case
        { 0x01000000u | Rgb(1, 2, 3), "#010203" }, // a top byte without the interface flag is ignored
        { kWindow, "#FFFFFF" },
        { kButtonFace, "#F0F0F0" },
        { kWindowText, "#000000" },
        { 0xFF00000Fu, "#F0F0F0" }, // any value with the top bit set names an interface colour
        { 0x80000019u, "#000000" }, // index 25 is unused
        { 0x800000FFu, "#000000" }, // unknown index
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(ColorToHtml(c.color)), c.expected) << std::hex << c.color;
}

TEST(FunctionColors, HtmlToColorReadsThreePairsAfterTheFirstCharacter)
{
    struct Case {
        const char16_t* text;
        TColor expected;
    };
    const Case cases[] = {
        { u"#FF0000", kRed },
        { u"#ff8000", Rgb(255, 128, 0) },
        { u"#FF8000", Rgb(255, 128, 0) },
        { u"#0a0B0c", Rgb(10, 11, 12) },
        { u"#FF000080", kRed }, // past the seventh character nothing counts
        { u"xFF0000", kRed }, // the first character is not examined
        { u"#12", 0 },
        { u"", 0 },
        { u"#FFFFF", 0 },
        { u"#GG8000", Rgb(0, 128, 0) }, // a bad pair reads as 0
        { u"#F 8000", Rgb(0, 128, 0) },
        { u"#-18000", Rgb(0, 128, 0) },
        { u"#\u00FFF80FF", Rgb(0, 128, 255) }, // only ASCII hexadecimal digits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlToColor(c.text), c.expected) << Str(QString::fromUtf16(c.text));
}

TEST(FunctionColors, TextAndRecordConversionsRoundTrip)
{
    for (uint32_t v = 0; v <= 0xFFFFFFu; v += 0x010305u) {
        const TColor color = v;
        EXPECT_EQ(HtmlToColor(ColorToHtml(color)), color);
        EXPECT_EQ(RgbToColor(ColorToRgb(color)), color);
    }
    EXPECT_EQ(ColorToRgb(Rgb(0x11, 0x22, 0x33)), (TColorRGB { 0x11, 0x22, 0x33 }));
    EXPECT_EQ(ColorToRgb(kButtonFace), (TColorRGB { 0xF0, 0xF0, 0xF0 }));
    EXPECT_EQ(ColorToRgbTriple(Rgb(0x11, 0x22, 0x33)), (RgbTriple { 0x33, 0x22, 0x11 }));
    EXPECT_EQ(ColorToRgbTriple(0x80000018u), (RgbTriple { 0xE1, 0xFF, 0xFF })); // tooltip #FFFFE1
    EXPECT_EQ(ColorToQRgb(kRed), 0xFFFF0000u);
    EXPECT_EQ(ColorToQRgb(kWindow), 0xFFFFFFFFu);
    EXPECT_EQ(QRgbToColor(0x40112233u), Rgb(0x11, 0x22, 0x33)); // alpha is dropped
}

TEST(FunctionColors, ColorToHsbFollowsTheMaximumComponent)
{
    struct Case {
        TColorRGB rgb;
        double hue, saturation, brightness;
    };
    const Case cases[] = {
        { { 128, 128, 128 }, 300, 0, 128 * 100.0 / 255 }, // greys get hue 300, not 0
        { { 0, 0, 0 }, 300, 0, 0 },
        { { 255, 255, 255 }, 300, 0, 100 },
        { { 255, 0, 0 }, 0, 100, 100 },
        { { 255, 255, 0 }, 60, 100, 100 }, // red and green tie: red is tested first
        { { 0, 255, 0 }, 120, 100, 100 },
        { { 0, 255, 255 }, 180, 100, 100 }, // green and blue tie: green is tested first
        { { 0, 0, 255 }, 240, 100, 100 },
        { { 255, 0, 255 }, 300, 100, 100 }, // negative hue value wraps by 360
        { { 255, 0, 1 }, 360 - 60.0 / 255, 100, 100 },
        { { 255, 128, 0 }, 128 * 60.0 / 255, 100, 100 },
        { { 100, 50, 50 }, 0, 50, 100 * 100.0 / 255 },
    };
    for (const Case& c : cases) {
        const TColorHSB hsb = ColorToHsb(c.rgb);
        SCOPED_TRACE(testing::Message() << int(c.rgb.R) << "," << int(c.rgb.G) << "," << int(c.rgb.B));
        EXPECT_NEAR(hsb.Hue, c.hue, 1e-9);
        EXPECT_NEAR(hsb.Saturation, c.saturation, 1e-9);
        EXPECT_NEAR(hsb.Brightness, c.brightness, 1e-9);
    }
}

TEST(FunctionColors, HsbToRgbRoundsHalvesToEvenAndWrapsTheHue)
{
    struct Case {
        TColorHSB hsb;
        TColorRGB expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { { 360, 100, 100 }, { 255, 0, 0 } }, // 360 is sector 0
        { { 0, 100, 100 }, { 255, 0, 0 } },
        { { 120, 100, 100 }, { 0, 255, 0 } },
        { { 240, 100, 100 }, { 0, 0, 255 } },
        { { 30, 100, 100 }, { 255, 128, 0 } }, // 127.5 rounds to 128
        { { 90, 100, 100 }, { 128, 255, 0 } },
        { { 60, 50, 100 }, { 255, 255, 128 } },
        { { 300, 0, 50 }, { 128, 128, 128 } }, // no saturation: 127.5 to 128
        { { 0, 0, 30 }, { 76, 76, 76 } }, // 76.5 to 76
        { { 0, 0, 0 }, { 0, 0, 0 } },
        // Outside the documented ranges: wrapped or clamped, never garbage.
        { { 720, 100, 100 }, { 255, 0, 0 } },
        { { -120, 100, 100 }, { 0, 0, 255 } },
        { { nan, 100, 100 }, { 255, 0, 0 } },
        { { 0, 200, 100 }, { 255, 0, 0 } },
        { { 0, 0, 150 }, { 255, 255, 255 } },
        { { 0, 0, -10 }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hsb.Hue << "/" << c.hsb.Saturation << "/" << c.hsb.Brightness);
        EXPECT_EQ(HsbToRgb(c.hsb), c.expected);
    }
}

TEST(FunctionColors, HsbConversionRoundTripsEveryColourOfAGrid)
{
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const TColorRGB rgb { uint8_t(r), uint8_t(g), uint8_t(b) };
                ASSERT_EQ(HsbToRgb(ColorToHsb(rgb)), rgb) << r << "," << g << "," << b;
            }
        }
    }
}

TEST(FunctionColors, RoundedHsbComponentsAndPercentages)
{
    EXPECT_EQ(ColorHue(kGrey), 300);
    EXPECT_EQ(ColorSaturation(kGrey), 0);
    EXPECT_EQ(ColorBrightness(kGrey), 50); // 50.196
    EXPECT_EQ(ColorHue(Rgb(255, 128, 0)), 30); // 30.118
    EXPECT_EQ(ColorSaturation(Rgb(100, 50, 50)), 50);
    EXPECT_EQ(ColorBrightness(kButtonFace), 94); // the interface colour is resolved first

    struct Case {
        int32_t value, percent;
    };
    const Case cases[]
        = { { 0, 0 }, { 1, 0 }, { 51, 20 }, { 128, 50 }, { 255, 100 }, { 510, 200 }, { -255, -100 } };
    for (const Case& c : cases)
        EXPECT_EQ(PercentOf255(c.value), c.percent) << c.value;
}

TEST(FunctionColors, ColorToCmykTakesTheCommonBlackOut)
{
    struct Case {
        TColor color;
        uint32_t cmyk;
    };
    const Case cases[] = {
        { kWhite, 0 },
        { 0, 0xFF000000u }, // K 255, C = M = Y = 0
        { kRed, 0x00FFFF00u }, // M and Y full
        { kGrey, 0x7F000000u }, // a grey is black ink only
        { Rgb(255, 128, 0), 0x00FF7F00u },
        { Rgb(64, 128, 192), 0x3F004080u },
        { kButtonFace, 0x0F000000u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToCmyk(c.color), c.cmyk) << std::hex << c.color;
}

TEST(FunctionColors, RandomHexDigitDrawsFromTheSixteenDigits)
{
    ScriptRandom::Process().SetSeed(0);
    EXPECT_EQ(RandomHexDigit(), u'1'); // the first draw from seed 0 is index 0

    ScriptRandom::Process().SetSeed(20240601);
    std::set<char16_t> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(RandomHexDigit().unicode());
    EXPECT_EQ(seen, (std::set<char16_t>(std::begin(u"0123456789ABCDEF"), std::end(u"0123456789ABCDEF") - 1)));
}

TEST(FunctionColors, RandomDistinctColorAvoidsMultiplesOfEightAndRepeats)
{
    ScriptRandom::Process().SetSeed(7);
    std::set<uint32_t> components;
    for (int i = 0; i < 5000; ++i) {
        const QString text = RandomDistinctColor();
        ASSERT_EQ(text.size(), 7);
        ASSERT_EQ(text.toUpper(), text);
        const TColorRGB rgb = ColorToRgb(HtmlToColor(text));
        for (uint32_t c : { rgb.R, rgb.G, rgb.B }) {
            ASSERT_GE(c, 1u) << Str(text);
            ASSERT_LE(c, 254u) << Str(text);
            ASSERT_NE(c % 8, 0u) << Str(text);
            components.insert(c);
        }
        ASSERT_NE(rgb.R, rgb.G) << Str(text);
        ASSERT_NE(rgb.R, rgb.B) << Str(text);
        ASSERT_NE(rgb.G, rgb.B) << Str(text);
    }
    EXPECT_EQ(components.size(), 254u - 31u); // every allowed value turns up

    ScriptRandom::Process().SetSeed(99);
    const QString first = RandomDistinctColor();
    ScriptRandom::Process().SetSeed(99);
    EXPECT_EQ(RandomDistinctColor(), first);
}

TEST(FunctionColors, GradientPlaceholderColorPerKind)
{
    EXPECT_EQ(Str(GradientPlaceholderColor(1)), "#FFFFFE");
    EXPECT_EQ(Str(GradientPlaceholderColor(2)), "#FFFFFD");
    for (int32_t kind : { 0, 3, -1, std::numeric_limits<int32_t>::max() })
        EXPECT_TRUE(GradientPlaceholderColor(kind).isEmpty()) << kind;
}

namespace {

struct HsbParseCase {
    const char16_t* text;
    int32_t saturation, brightness, hue;
    const char* color;
};

// Both parsers start from the same caller values so that untouched slots show.
constexpr int32_t kCallerValue = 77;

void CheckHsbParse(void (*parse)(QStringView, int32_t&, int32_t&, int32_t&, QString&), const HsbParseCase& c)
{
    int32_t saturation = kCallerValue, brightness = kCallerValue, hue = kCallerValue;
    QString color = QStringLiteral("unchanged");
    parse(c.text, saturation, brightness, hue, color);
    SCOPED_TRACE(Str(QString::fromUtf16(c.text)));
    EXPECT_EQ(saturation, c.saturation);
    EXPECT_EQ(brightness, c.brightness);
    EXPECT_EQ(hue, c.hue);
    EXPECT_EQ(Str(color), c.color);
}

} // namespace

TEST(FunctionColors, ParseHsbChangesReadsSignedNumbersInTurn)
{
    const HsbParseCase cases[] = {
        { u"#808080+10-20+30", 10, -20, 30, "#808080" },
        { u"#000000", 0, 0, kCallerValue, "#000000" }, // saturation and brightness start at 0
        { u"#808080+10", 10, 0, kCallerValue, "#808080" },
        { u"#808080-5-6", -5, -6, kCallerValue, "#808080" },
        { u"#808080+-5", 0, -5, kCallerValue, "#808080" }, // an empty number leaves its slot alone
        { u"#808080+1+2+3+4", 1, 2, 3, "#808080" }, // a fourth number has no slot
        { u"#808080-1x", 1, 0, kCallerValue, "#808080" }, // malformed: leading digits, not negated
        { u"#808080+abc", 0, 0, kCallerValue, "#808080" },
        { u"#808080+99999999999", 2147483647, 0, kCallerValue, "#808080" },
        { u"#80808", 0, 0, kCallerValue, "#80808" }, // too short: taken whole as the colour
        { u"#abcdefXY+3", 3, 0, kCallerValue, "#abcdef" }, // text before the first sign is skipped
    };
    for (const HsbParseCase& c : cases)
        CheckHsbParse(ParseHsbChanges, c);
}

TEST(FunctionColors, ParseHsbSettingsStoresMinusOneForEmptyNumbers)
{
    const HsbParseCase cases[] = {
        { u"#808080==50=", -1, 50, -1, "#808080" }, { u"#808080", -1, -1, kCallerValue, "#808080" },
        { u"#808080=10=20=30", 10, 20, 30, "#808080" }, { u"#808080=10", 10, -1, kCallerValue, "#808080" },
        { u"#808080=", -1, -1, kCallerValue, "#808080" }, { u"#808080=-5=7x=y", -5, 7, 0, "#808080" },
        { u"#808080=1=2=3=4", 1, 2, 3, "#808080" },
        { u"#808080+10", -1, -1, kCallerValue, "#808080" }, // no "=": nothing is stored
    };
    for (const HsbParseCase& c : cases)
        CheckHsbParse(ParseHsbSettings, c);
}

TEST(FunctionColors, LabConversionAndDistance)
{
    // Reference values of the sRGB/D65 conversion.
    struct Case {
        uint8_t r, g, b;
        double l, a, bb;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0 },
        { 255, 255, 255, 100, 0, 0 },
        { 255, 0, 0, 53.24, 80.09, 67.20 },
        { 0, 0, 255, 32.30, 79.19, -107.86 },
        { 128, 128, 128, 53.59, 0, 0 },
    };
    for (const Case& c : cases) {
        const LabColor lab = RgbToLab(c.r, c.g, c.b);
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        EXPECT_NEAR(lab.L, c.l, 0.01);
        EXPECT_NEAR(lab.A, c.a, 0.01);
        EXPECT_NEAR(lab.B, c.bb, 0.01);
    }

    EXPECT_EQ(LabDistance(RgbToLab(255, 255, 255), RgbToLab(0, 0, 0)), 100);
    EXPECT_EQ(LabDistance(RgbToLab(10, 20, 30), RgbToLab(10, 20, 30)), 0);
    EXPECT_EQ(LabDistance({ 0, 0, 0 }, { 0, 3, 4 }), 5);
    EXPECT_EQ(LabDistance({ 0, 0, 0 }, { 2.5, 0, 0 }), 2); // halves to even
    EXPECT_EQ(LabDistance({ 0, 0, 0 }, { 3.5, 0, 0 }), 4);
}

namespace {

// A bitmap whose left half is red and right half white.
class ColorCoverageTest : public testing::Test {
protected:
    void SetUp() override
    {
        bitmap = QImage(10, 6, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        for (int y = 0; y < bitmap.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
            std::fill(row, row + 5, qRgb(255, 0, 0));
        }
    }

    QImage bitmap;
};

// The plain definition, pixel by pixel.
double ReferenceCoverage(const QImage& image, const QRect& area, TColor color, int32_t tolerance)
{
    const LabColor reference = RgbToLab(ColorToRgb(color).R, ColorToRgb(color).G, ColorToRgb(color).B);
    int counted = 0, matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.valid(x, y))
                continue;
            const QRgb p = image.pixel(x, y);
            ++counted;
            const LabColor lab = RgbToLab(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
            matching += LabDistance(lab, reference) <= tolerance ? 1 : 0;
        }
    }
    return counted == 0 ? 0 : double(matching) / counted;
}

} // namespace

TEST_F(ColorCoverageTest, CountsOnlyPixelsInsideTheBitmap)
{
    struct Case {
        QRect area;
        TColor color;
        double share;
    };
    const Case cases[] = {
        { QRect(0, 0, 10, 6), kRed, 0.5 },
        { QRect(0, 0, 10, 6), kWhite, 0.5 },
        { QRect(0, 0, 10, 6), kBlue, 0 },
        { QRect(-5, -5, 10, 20), kRed, 1 }, // only columns 0..4 lie inside
        { QRect(3, 0, 4, 1), kRed, 0.5 },
        { QRect(8, 2, 100, 100), kWhite, 1 },
        { QRect(20, 0, 5, 5), kRed, 0 }, // wholly outside
        { QRect(QPoint(6, 0), QPoint(2, 5)), kRed, 0 }, // right before left: no pixels
        { QRect(0, 0, 0, 6), kRed, 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ColorCoverage(bitmap, c.area, c.color, 0), c.share)
            << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x" << c.area.height();
    EXPECT_EQ(ColorCoverage(QImage(), QRect(0, 0, 5, 5), kRed, 100), 0);
}

TEST_F(ColorCoverageTest, ToleranceIsAnInclusiveBound)
{
    const TColor nearRed = Rgb(250, 10, 0);
    const int32_t distance = LabDistance(RgbToLab(250, 10, 0), RgbToLab(255, 0, 0));
    ASSERT_GT(distance, 0);
    EXPECT_DOUBLE_EQ(ColorCoverage(bitmap, bitmap.rect(), nearRed, distance), 0.5);
    EXPECT_DOUBLE_EQ(ColorCoverage(bitmap, bitmap.rect(), nearRed, distance - 1), 0);
    EXPECT_DOUBLE_EQ(ColorCoverage(bitmap, bitmap.rect(), kRed, -1), 0);
    EXPECT_DOUBLE_EQ(ColorCoverage(bitmap, bitmap.rect(), kRed, 1000), 1);
}

TEST_F(ColorCoverageTest, OtherFormatsGiveTheSameShare)
{
    for (QImage::Format format :
        { QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32 })
        EXPECT_DOUBLE_EQ(ColorCoverage(bitmap.convertToFormat(format), QRect(3, 0, 4, 6), kRed, 0), 0.5)
            << format;
}

TEST(FunctionColors, ColorCoverageAgreesWithThePlainDefinitionOnNoise)
{
    // A few colours close to each other, so that neighbouring pixels often repeat and often
    // differ near the tolerance.
    const QRgb palette[]
        = { qRgb(200, 30, 30), qRgb(205, 35, 30), qRgb(190, 30, 40), qRgb(60, 200, 60), qRgb(200, 30, 31) };
    ScriptRandom noise(4242);
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = palette[noise.Next(5)];
    }
    const QRect areas[] = { QRect(0, 0, 37, 23), QRect(-3, 5, 20, 40), QRect(30, -2, 15, 10) };
    for (const QRect& area : areas) {
        for (int32_t tolerance : { 0, 2, 5, 12, 150 }) {
            EXPECT_DOUBLE_EQ(ColorCoverage(image, area, Rgb(200, 30, 30), tolerance),
                ReferenceCoverage(image, area, Rgb(200, 30, 30), tolerance))
                << area.x() << "," << area.y() << " tolerance " << tolerance;
        }
    }
}

namespace {

// A white canvas with its own colour at the origin and at the five sample points of the box
// x 2, y 1, w 5, h 4.
class SampleBackgroundColorTest : public testing::Test {
protected:
    static constexpr int32_t kX = 2, kY = 1, kW = 5, kH = 4;
    static constexpr TColor kOrigin = Rgb(1, 1, 1);
    static constexpr TColor kTopLeft = Rgb(10, 0, 0);
    static constexpr TColor kTopRight = Rgb(20, 0, 0);
    static constexpr TColor kBottomLeft = Rgb(30, 0, 0);
    static constexpr TColor kBottomRight = Rgb(40, 0, 0);
    static constexpr TColor kCentre = Rgb(50, 0, 0);

    void SetUp() override
    {
        canvas = QImage(10, 8, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        canvas.setPixel(0, 0, ColorToQRgb(kOrigin));
        canvas.setPixel(2, 1, ColorToQRgb(kTopLeft));
        canvas.setPixel(6, 1, ColorToQRgb(kTopRight));
        canvas.setPixel(2, 4, ColorToQRgb(kBottomLeft));
        canvas.setPixel(6, 4, ColorToQRgb(kBottomRight));
        canvas.setPixel(4, 3, ColorToQRgb(kCentre));
    }

    TColor Sample(int32_t kind, TColor avoid, std::vector<TColor> colors = {}, int32_t x = kX) const
    {
        return SampleBackgroundColor(canvas, x, kY, colors, kind, avoid, kH, kW);
    }

    QImage canvas;
};

} // namespace

TEST_F(SampleBackgroundColorTest, KindChoosesTheSamplePoint)
{
    struct Case {
        int32_t kind;
        TColor expected;
    };
    const Case cases[] = {
        { 1, kTopLeft },
        { 2, kTopRight },
        { 3, kBottomLeft },
        { 4, kBottomRight },
        { 5, kCentre },
        { 6, kOrigin },
        { -1, kOrigin },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sample(c.kind, kBlue), c.expected) << "kind " << c.kind;
}

TEST_F(SampleBackgroundColorTest, KindZeroTakesTheFirstListColour)
{
    EXPECT_EQ(Sample(0, kBlue, { kRed, kGrey }), kRed);
    EXPECT_EQ(Sample(0, kBlue), kWhite);
    EXPECT_EQ(Sample(0, kRed, { kRed }), kGrey);
    EXPECT_EQ(Sample(0, kWhite), kGrey);
}

TEST_F(SampleBackgroundColorTest, AvoidedOrMissingColoursFallBack)
{
    // A sample equal to the colour to avoid gives grey, even though the origin would do.
    EXPECT_EQ(Sample(1, kTopLeft), kGrey);
    // A point outside the canvas takes the origin's colour, unless that one is to be avoided.
    EXPECT_EQ(Sample(1, kBlue, {}, 40), kOrigin);
    EXPECT_EQ(Sample(1, kOrigin, {}, 40), kGrey);
    EXPECT_EQ(Sample(2, kBlue, {}, std::numeric_limits<int32_t>::max()), kOrigin); // no wrap-around
    EXPECT_EQ(SampleBackgroundColor(QImage(), 0, 0, {}, 1, kBlue, 1, 1), kGrey);
}

TEST(ShadeColorTest, MovesEachChannelTowardWhiteOrBlackWithHalvesAwayFromZero)
{
    struct Case {
        int32_t Percent;
        QRgb Pixel;
        QRgb Shaded;
    };
    const Case cases[] = {
        { 50, qRgb(0, 0, 0), qRgb(128, 128, 128) }, // 127.5 goes up
        { 50, qRgb(128, 128, 128), qRgb(192, 192, 192) },
        { -50, qRgb(128, 128, 128), qRgb(64, 64, 64) },
        { 30, qRgb(192, 192, 192), qRgb(211, 211, 211) }, // 18.9 gives 19
        { -30, qRgb(64, 64, 64), qRgb(45, 45, 45) },
        { 0, qRgb(1, 2, 3), qRgb(1, 2, 3) },
        { 100, qRgb(10, 200, 0), qRgb(255, 255, 255) },
        { -100, qRgb(10, 200, 255), qRgb(0, 0, 0) },
        { -500, qRgb(10, 200, 255), qRgb(0, 0, 0) }, // held within the channel's range
        { 40, qRgba(0, 100, 255, 7), qRgba(102, 162, 255, 7) }, // alpha kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeColor(c.Percent, c.Pixel), c.Shaded) << c.Percent << " " << std::hex << c.Pixel;
}
