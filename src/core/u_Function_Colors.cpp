#include "u_Function_Colors.h"

#include "u_Function_Convert.h"
#include "u_Random.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

constexpr TColor RgbValue(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

constexpr TColor kInterfaceFlag = 0x80000000u;
constexpr TColor kWhite = 0xFFFFFFu;
constexpr TColor kGrey = 0x808080u;

// The classic default scheme, indexed by the interface colour's low byte (see the header).
constexpr std::array<TColor, 31> kInterfaceColors = {
    RgbValue(200, 200, 200), // 0 scroll bar
    RgbValue(0, 0, 0), // 1 desktop
    RgbValue(153, 180, 209), // 2 active caption
    RgbValue(191, 205, 219), // 3 inactive caption
    RgbValue(240, 240, 240), // 4 menu
    RgbValue(255, 255, 255), // 5 window
    RgbValue(100, 100, 100), // 6 window frame
    RgbValue(0, 0, 0), // 7 menu text
    RgbValue(0, 0, 0), // 8 window text
    RgbValue(0, 0, 0), // 9 caption text
    RgbValue(180, 180, 180), // 10 active border
    RgbValue(244, 247, 252), // 11 inactive border
    RgbValue(171, 171, 171), // 12 application workspace
    RgbValue(51, 153, 255), // 13 highlight
    RgbValue(255, 255, 255), // 14 highlight text
    RgbValue(240, 240, 240), // 15 button face
    RgbValue(160, 160, 160), // 16 button shadow
    RgbValue(109, 109, 109), // 17 grey text
    RgbValue(0, 0, 0), // 18 button text
    RgbValue(0, 0, 0), // 19 inactive caption text
    RgbValue(255, 255, 255), // 20 button highlight
    RgbValue(105, 105, 105), // 21 3D dark shadow
    RgbValue(227, 227, 227), // 22 3D light
    RgbValue(0, 0, 0), // 23 tooltip text
    RgbValue(255, 255, 225), // 24 tooltip background
    RgbValue(0, 0, 0), // 25 unused
    RgbValue(0, 102, 204), // 26 hot-tracked item
    RgbValue(185, 209, 234), // 27 active caption gradient
    RgbValue(215, 228, 242), // 28 inactive caption gradient
    RgbValue(51, 153, 255), // 29 menu highlight
    RgbValue(240, 240, 240), // 30 menu bar
};

uint8_t RoundToByte(double value)
{
    return static_cast<uint8_t>(std::clamp<int64_t>(RoundHalfEven(value), 0, 255));
}

QString HexByte(uint32_t value)
{
    return QString::number(value & 0xFFu, 16).toUpper().rightJustified(2, u'0');
}

// Both characters must be hexadecimal digits; anything else reads as 0.
uint32_t HexPairValue(QChar high, QChar low)
{
    const int32_t h = HexDigitValue(high);
    const int32_t l = HexDigitValue(low);
    return h < 0 || l < 0 ? 0 : static_cast<uint32_t>(h * 16 + l);
}

TColorHSB HsbOf(TColor color)
{
    return ColorToHsb(ColorToRgb(color));
}

// A component 1..254 that is not a multiple of 8 and not among taken. The generator has full
// period modulo 2^32, so every seed comes round and the loop always ends.
int32_t DrawDistinctComponent(std::initializer_list<int32_t> taken)
{
    for (;;) {
        const int32_t value = 1 + ScriptRandom::Process().Next(254);
        if (value % 8 != 0 && std::find(taken.begin(), taken.end(), value) == taken.end())
            return value;
    }
}

// Slot 1 is saturation, 2 brightness, 3 hue; any other count has no slot.
int32_t* AdjustmentSlot(qsizetype count, int32_t& saturation, int32_t& brightness, int32_t& hue)
{
    switch (count) {
    case 1:
        return &saturation;
    case 2:
        return &brightness;
    case 3:
        return &hue;
    default:
        return nullptr;
    }
}

// Walks the numbers of an adjustment tail: store(count, number, negative) runs before every
// separator with the number read so far and once more at the end; count is the number of
// separators passed, negative whether the last of them was "-".
template <typename Store> void ScanAdjustmentNumbers(QStringView tail, QStringView separators, Store store)
{
    qsizetype count = 0;
    bool negative = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        if (!separators.contains(tail[i]))
            continue;
        store(count, tail.mid(start, i - start), negative);
        negative = tail[i] == u'-';
        start = i + 1;
        ++count;
    }
    store(count, tail.mid(start), negative);
}

constexpr qsizetype kColorTextLength = 7;

// The sRGB curve undone, per component value: a table, since keying and colour distances
// convert millions of pixels and a power per channel would dominate.
double LinearComponent(uint8_t component)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values {};
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = double(i) / 255.0;
            values[i] = 100.0 * (v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92);
        }
        return values;
    }();
    return table[component];
}

// The CIE curve with its exact constants epsilon = 216 / 24389 and kappa = 24389 / 27.
double LabCurve(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}

bool ReadsPixelsDirectly(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// Remembers the last pixel judged: cards are mostly runs of one colour, and the L*a*b*
// conversion is the costly part.
class CoverageMatcher {
public:
    CoverageMatcher(TColor color, int32_t tolerance)
        : m_reference(LabOf(ColorToQRgb(color)))
        , m_tolerance(tolerance)
    {
    }

    bool Matches(QRgb pixel)
    {
        pixel |= 0xFF000000u;
        if (pixel != m_lastPixel) {
            m_lastPixel = pixel;
            m_lastMatch = LabDistance(LabOf(pixel), m_reference) <= m_tolerance;
        }
        return m_lastMatch;
    }

private:
    static LabColor LabOf(QRgb pixel)
    {
        return RgbToLab(static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
            static_cast<uint8_t>(qBlue(pixel)));
    }

    LabColor m_reference;
    int32_t m_tolerance;
    QRgb m_lastPixel = 0; // never a real pixel: real ones carry an opaque alpha here
    bool m_lastMatch = false;
};

struct SamplePoint {
    int64_t x = 0;
    int64_t y = 0;
};

// 64-bit sums: a box near the int32 limits must not wrap onto the canvas.
SamplePoint BackgroundSamplePoint(int32_t kind, int64_t x, int64_t y, int64_t w, int64_t h)
{
    switch (kind) {
    case 1:
        return { x, y };
    case 2:
        return { x + w - 1, y };
    case 3:
        return { x, y + h - 1 };
    case 4:
        return { x + w - 1, y + h - 1 };
    case 5:
        return { x + w / 2, y + h / 2 };
    default:
        return { 0, 0 };
    }
}

std::optional<TColor> CanvasPixel(const QImage& canvas, SamplePoint p)
{
    if (p.x < 0 || p.y < 0 || p.x >= canvas.width() || p.y >= canvas.height())
        return std::nullopt;
    return QRgbToColor(canvas.pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
}

} // namespace

namespace {

// Channel i (0 red, 1 green, 2 blue) of a "#RRGGBB" text; 0 when not hexadecimal.
int32_t ColorTextChannel(QStringView text, int32_t i)
{
    const qsizetype at = 1 + 2 * qsizetype(i);
    if (text.size() < at + 2)
        return 0;
    const int32_t high = HexDigitValue(text[at]);
    const int32_t low = HexDigitValue(text[at + 1]);
    return high < 0 || low < 0 ? 0 : high * 16 + low;
}

} // namespace

QString InterpolateColor(QStringView a, QStringView b, double f)
{
    QString out(u'#');
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t from = ColorTextChannel(a, i);
        const double value = from + f * (ColorTextChannel(b, i) - from);
        out += QStringLiteral("%1").arg(std::clamp<int64_t>(RoundHalfEven(value), 0, 255), 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

int32_t HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

TColor ResolveColor(TColor color)
{
    if ((color & kInterfaceFlag) == 0)
        return color;
    const TColor index = color & 0xFFu;
    return index < kInterfaceColors.size() ? kInterfaceColors[index] : 0;
}

QString ColorToHtml(TColor color)
{
    const TColor c = ResolveColor(color);
    return u'#' + HexByte(c) + HexByte(c >> 8) + HexByte(c >> 16);
}

TColor HtmlToColor(QStringView text)
{
    if (text.size() < kColorTextLength)
        return 0;
    return RgbValue(
        HexPairValue(text[1], text[2]), HexPairValue(text[3], text[4]), HexPairValue(text[5], text[6]));
}

TColorRGB ColorToRgb(TColor color)
{
    const TColor c = ResolveColor(color);
    return { static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16) };
}

TColor RgbToColor(TColorRGB rgb)
{
    return RgbValue(rgb.R, rgb.G, rgb.B);
}

TColorHSB ColorToHsb(TColorRGB rgb)
{
    const double r = rgb.R;
    const double g = rgb.G;
    const double b = rgb.B;
    const double max = std::max({ r, g, b });
    const double delta = max - std::min({ r, g, b });

    TColorHSB hsb;
    hsb.Brightness = max * 100 / 255;
    const double s255 = max != 0 ? delta * 255 / max : 0;
    hsb.Saturation = s255 * 100 / 255;

    double hue = -1; // without saturation, so that greys end at 300 degrees
    if (s255 != 0) {
        if (max == r)
            hue = (g - b) / delta;
        else if (max == g)
            hue = (b - r) / delta + 2;
        else
            hue = (r - g) / delta + 4;
    }
    hsb.Hue = hue * 60;
    if (hsb.Hue < 0)
        hsb.Hue += 360;
    return hsb;
}

TColorRGB HsbToRgb(const TColorHSB& hsb)
{
    if (hsb.Saturation == 0) {
        const uint8_t grey = RoundToByte(hsb.Brightness * 255 / 100);
        return { grey, grey, grey };
    }
    const double v = hsb.Brightness / 100;
    const double s = hsb.Saturation / 100;
    const double hue = std::isfinite(hsb.Hue) ? hsb.Hue : 0;
    const double h6 = hue / 360 * 6;
    const double floorH6 = std::floor(h6);
    const double f = h6 - floorH6;
    // A hue of 360 lands in sector 6, which is sector 0 again; other hues past the range wrap too.
    int sector = static_cast<int>(std::fmod(floorH6, 6.0));
    if (sector < 0)
        sector += 6;

    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    const std::array<std::array<double, 3>, 6> sectors = { {
        { v, t, p },
        { q, v, p },
        { p, v, t },
        { p, q, v },
        { t, p, v },
        { v, p, q },
    } };
    const auto& c = sectors[static_cast<size_t>(sector)];
    return { RoundToByte(c[0] * 255), RoundToByte(c[1] * 255), RoundToByte(c[2] * 255) };
}

int32_t ColorHue(TColor color)
{
    return RoundToInt32(HsbOf(color).Hue);
}

int32_t ColorSaturation(TColor color)
{
    return RoundToInt32(HsbOf(color).Saturation);
}

int32_t ColorBrightness(TColor color)
{
    return RoundToInt32(HsbOf(color).Brightness);
}

int32_t PercentOf255(int32_t value)
{
    return RoundToInt32(value / 255.0 * 100);
}

uint32_t ColorToCmyk(TColor color)
{
    const TColorRGB rgb = ColorToRgb(color);
    const uint32_t c = 255u - rgb.R;
    const uint32_t m = 255u - rgb.G;
    const uint32_t y = 255u - rgb.B;
    const uint32_t k = std::min({ c, m, y });
    return (c - k) | ((m - k) << 8) | ((y - k) << 16) | (k << 24);
}

QChar RandomHexDigit()
{
    static constexpr char16_t kDigits[] = u"1234567890ABCDEF";
    return QChar(kDigits[ScriptRandom::Process().Next(16)]);
}

QString RandomDistinctColor()
{
    const int32_t red = DrawDistinctComponent({});
    const int32_t green = DrawDistinctComponent({ red });
    const int32_t blue = DrawDistinctComponent({ red, green });
    return ColorToHtml(
        RgbValue(static_cast<uint32_t>(red), static_cast<uint32_t>(green), static_cast<uint32_t>(blue)));
}

QString GradientPlaceholderColor(int32_t kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("#FFFFFE");
    case 2:
        return QStringLiteral("#FFFFFD");
    default:
        return QString();
    }
}

void ParseHsbChanges(QStringView text, int32_t& saturation, int32_t& brightness, int32_t& hue, QString& color)
{
    saturation = 0;
    brightness = 0;
    color = text.left(kColorTextLength).toString();
    if (text.size() == kColorTextLength)
        return;
    ScanAdjustmentNumbers(
        text.mid(kColorTextLength), u"+-", [&](qsizetype count, QStringView number, bool negative) {
            int32_t* slot = AdjustmentSlot(count, saturation, brightness, hue);
            if (!slot || number.isEmpty())
                return;
            // Only a well-formed number takes the sign; a malformed one keeps its leading digits as
            // they are.
            if (const std::optional<int32_t> value = TryStrToInt(number))
                *slot = negative ? static_cast<int32_t>(-int64_t(*value)) : *value;
            else
                *slot = LeadingInt32(number);
        });
}

void ParseHsbSettings(
    QStringView text, int32_t& saturation, int32_t& brightness, int32_t& hue, QString& color)
{
    saturation = -1;
    brightness = -1;
    color = text.left(kColorTextLength).toString();
    if (text.size() == kColorTextLength)
        return;
    ScanAdjustmentNumbers(text.mid(kColorTextLength), u"=", [&](qsizetype count, QStringView number, bool) {
        if (int32_t* slot = AdjustmentSlot(count, saturation, brightness, hue))
            *slot = number.isEmpty() ? -1 : LeadingInt32(number);
    });
}

LabColor RgbToLab(uint8_t red, uint8_t green, uint8_t blue)
{
    const double r = LinearComponent(red);
    const double g = LinearComponent(green);
    const double b = LinearComponent(blue);
    // The sRGB to XYZ matrix whose rows sum to the D65 white point, so that white is exactly
    // L 100, a 0, b 0.
    const double fx = LabCurve((r * 0.4124564 + g * 0.3575761 + b * 0.1804375) / 95.047);
    const double fy = LabCurve((r * 0.2126729 + g * 0.7151522 + b * 0.0721750) / 100.0);
    const double fz = LabCurve((r * 0.0193339 + g * 0.1191920 + b * 0.9503041) / 108.883);
    return { 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz) };
}

int32_t LabDistance(const LabColor& a, const LabColor& b)
{
    return RoundToInt32(
        std::sqrt((a.L - b.L) * (a.L - b.L) + (a.A - b.A) * (a.A - b.A) + (a.B - b.B) * (a.B - b.B)));
}

QRgb ShadeColor(int32_t percent, QRgb pixel)
{
    const auto shade = [percent](int32_t c) {
        const int32_t shaded = percent < 0 ? c - MulDiv(c, -percent, 100) : c + MulDiv(255 - c, percent, 100);
        return std::clamp(shaded, 0, 255);
    };
    return qRgba(shade(qRed(pixel)), shade(qGreen(pixel)), shade(qBlue(pixel)), qAlpha(pixel));
}

RgbTriple ColorToRgbTriple(TColor color)
{
    const TColorRGB rgb = ColorToRgb(color);
    return { rgb.B, rgb.G, rgb.R };
}

QRgb ColorToQRgb(TColor color)
{
    const TColorRGB rgb = ColorToRgb(color);
    return qRgb(rgb.R, rgb.G, rgb.B);
}

TColor QRgbToColor(QRgb pixel)
{
    return RgbValue(static_cast<uint32_t>(qRed(pixel)), static_cast<uint32_t>(qGreen(pixel)),
        static_cast<uint32_t>(qBlue(pixel)));
}

double ColorCoverage(const QImage& bitmap, const QRect& area, TColor color, int32_t tolerance)
{
    // An area with its right or bottom before its left or top holds no pixel; intersected()
    // would turn it round instead.
    if (!area.isValid())
        return 0;
    const QRect inside = area.intersected(bitmap.rect());
    if (inside.isEmpty())
        return 0;
    const QImage image
        = ReadsPixelsDirectly(bitmap.format()) ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);

    CoverageMatcher matcher(color, tolerance);
    int64_t matching = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            matching += matcher.Matches(row[x]) ? 1 : 0;
    }
    return static_cast<double>(matching) / (static_cast<double>(inside.width()) * inside.height());
}

TColor SampleBackgroundColor(const QImage& canvas, int32_t x, int32_t y, std::span<const TColor> colors,
    int32_t kind, TColor avoid, int32_t h, int32_t w)
{
    if (kind == 0) {
        const TColor first = colors.empty() ? kWhite : colors.front();
        return first != avoid ? first : kGrey;
    }
    if (const std::optional<TColor> sample = CanvasPixel(canvas, BackgroundSamplePoint(kind, x, y, w, h)))
        return *sample != avoid ? *sample : kGrey;
    const std::optional<TColor> origin = CanvasPixel(canvas, { 0, 0 });
    return origin && *origin != avoid ? *origin : kGrey;
}
