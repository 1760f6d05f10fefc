// Colour values and colour texts: conversions, HSB and L*a*b* maths, random and placeholder colours.
//
// A colour text is "#RRGGBB": written with upper-case digits, read in either case. Nothing here
// keeps state or reports errors; random colours draw from ScriptRandom::Process().
#pragma once

#include <QRgb>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

class QImage;
class QRect;

// A colour value: red in the low byte, then green, then blue. A value with the top bit set is
// one of the named interface colours, its low byte the index (0x80000000 | index); see
// ResolveColor.
using TColor = uint32_t;

struct TColorRGB {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const TColorRGB&, const TColorRGB&) = default;
};

// Hue in degrees (0 up to and including 360), Saturation and Brightness 0..100.
struct TColorHSB {
    double Hue = 0;
    double Saturation = 0;
    double Brightness = 0;
};

// A CIE L*a*b* colour.
struct LabColor {
    double L = 0;
    double A = 0;
    double B = 0;
};

// The three bytes of a pixel in memory order.
struct RgbTriple {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    friend bool operator==(const RgbTriple&, const RgbTriple&) = default;
};

// An interface colour resolved to its RGB value; any other value is returned unchanged.
// Linux has no desktop palette to ask, so interface colours come from the classic default
// scheme: 0 scroll bar #C8C8C8, 1 desktop #000000, 2 active caption #99B4D1, 3 inactive caption
// #BFCDDB, 4 menu #F0F0F0, 5 window #FFFFFF, 6 window frame #646464, 7 menu text, 8 window text
// and 9 caption text #000000, 10 active border #B4B4B4, 11 inactive border #F4F7FC, 12 application
// workspace #ABABAB, 13 highlight #3399FF, 14 highlight text #FFFFFF, 15 button face #F0F0F0,
// 16 button shadow #A0A0A0, 17 grey text #6D6D6D, 18 button text and 19 inactive caption text
// #000000, 20 button highlight #FFFFFF, 21 3D dark shadow #696969, 22 3D light #E3E3E3, 23 tooltip
// text #000000, 24 tooltip background #FFFFE1, 26 hot-tracked item #0066CC, 27 active caption
// gradient #B9D1EA, 28 inactive caption gradient #D7E4F2, 29 menu highlight #3399FF, 30 menu bar
// #F0F0F0. Index 25 and indexes past 30 give black, as an unknown index does on Windows.
TColor ResolveColor(TColor color);

// "#RRGGBB" of the resolved value, upper-case digits: pure red gives "#FF0000".
QString ColorToHtml(TColor color);

// "#RRGGBB" between two colour texts "#RRGGBB" at fraction f (0 gives a, 1 gives b), each channel
// rounded with halves to even; a channel that is not two hexadecimal digits reads as 0.
QString InterpolateColor(QStringView a, QStringView b, double f);

// The value 0..15 of a hexadecimal digit in either case; -1 for any other character.
int32_t HexDigitValue(QChar c);

// Characters 2-3, 4-5 and 6-7 as red, green and blue; the first character is not examined and
// anything after the seventh is ignored ("#FF000080" and "xFF0000" are red). A text shorter than
// 7 characters gives 0; a pair that is not two hexadecimal digits gives 0 for its component.
TColor HtmlToColor(QStringView text);

TColorRGB ColorToRgb(TColor color);
TColor RgbToColor(TColorRGB rgb);

// Brightness = max * 100 / 255, Saturation = (max - min) / max * 100 (0 for black). A colour
// without saturation (grey, black, white) gets Hue 300: its hue value -1 becomes -60 + 360.
// When two components tie for the maximum, red wins over green and green over blue.
TColorHSB ColorToHsb(TColorRGB rgb);

// The inverse of ColorToHsb for hues 0..360 (360 is 0); components rounded half to even. Hues
// outside 0..360 wrap around, a non-finite hue counts as 0, and components that the other two
// values push outside 0..255 are clamped.
TColorRGB HsbToRgb(const TColorHSB& hsb);

// The rounded Hue, Saturation or Brightness of ColorToHsb of the colour.
int32_t ColorHue(TColor color);
int32_t ColorSaturation(TColor color);
int32_t ColorBrightness(TColor color);

// value / 255 * 100, rounded half to even (128 gives 50).
int32_t PercentOf255(int32_t value);

// Packed CMYK of the TIFF writers: with C, M, Y = 255 minus R, G, B and K the least of them,
// byte 0 holds C - K, byte 1 M - K, byte 2 Y - K and byte 3 K. White gives 0, black 0xFF000000.
uint32_t ColorToCmyk(TColor color);

// One character of "1234567890ABCDEF", drawn uniformly.
QChar RandomHexDigit();

// A key colour unlikely to occur in a drawing: each component 1..254 and not a multiple of 8,
// and the three components all different.
QString RandomDistinctColor();

// The colour a text or hex grid is drawn in before its gradient replaces it: kind 1 "#FFFFFE"
// (font), kind 2 "#FFFFFD" (background), any other kind the empty text.
QString GradientPlaceholderColor(int32_t kind);

// Reads a COLORS adjustment "#RRGGBB+s+b+h" in which the caller has already turned "++" and
// "--" into single signs. Saturation and brightness start at 0; hue keeps what the caller put
// in. color becomes the first 7 characters. After them, the numbers between the signs fill
// saturation, brightness and hue in turn, each negated after a "-"; further numbers are ignored.
// An empty number (a sign right after a sign) leaves its slot alone; a number that is not an
// integer gives its leading digits (0 without any) and is then not negated.
// "#808080+10-20+30" gives 10, -20 and 30.
void ParseHsbChanges(
    QStringView text, int32_t& saturation, int32_t& brightness, int32_t& hue, QString& color);

// Reads a COLORS adjustment "#RRGGBB=s=b=h": saturation and brightness start at -1, hue keeps
// the caller's value, color becomes the first 7 characters. The numbers after each "=" fill
// saturation, brightness and hue in turn; an empty one stores -1 ("leave unchanged"), any other
// its leading sign and digits (0 without digits). The number after the last "=" is stored even
// when empty: "#808080==50=" gives -1, 50 and -1.
void ParseHsbSettings(
    QStringView text, int32_t& saturation, int32_t& brightness, int32_t& hue, QString& color);

// CIE L*a*b* of an sRGB colour, white point D65 (95.047, 100, 108.883).
LabColor RgbToLab(uint8_t red, uint8_t green, uint8_t blue);

// The CIE76 difference (Euclidean distance) of two L*a*b* colours, rounded half to even.
int32_t LabDistance(const LabColor& a, const LabColor& b);

// The pixel's red, green and blue moved percent of the way toward white (percent above 0) or
// black (below 0), each step a multiply-divide rounded half away from zero; alpha is kept.
// ShadeColor(50, black) gives 128 in every channel; 0 changes nothing.
QRgb ShadeColor(int32_t percent, QRgb pixel);

// The bytes of the resolved colour in pixel memory order.
RgbTriple ColorToRgbTriple(TColor color);

// Between colour values and the opaque pixel values of QImage (0xFFRRGGBB); interface colours
// are resolved, the alpha of a pixel is ignored.
QRgb ColorToQRgb(TColor color);
TColor QRgbToColor(QRgb pixel);

// Share (0 to 1) of the pixels of area that lie inside the bitmap whose LabDistance to color is
// at most tolerance; 0 when none of area lies inside the bitmap. Pixels outside the bitmap are
// not counted at all. Bitmaps in formats other than 32-bit RGB are read through a converted copy.
double ColorCoverage(const QImage& bitmap, const QRect& area, TColor color, int32_t tolerance);

// The background colour of the box x, y, w, h on the canvas, chosen by kind: 0 the first colour
// of the list (white for an empty list), 1 the pixel (x, y), 2 (x + w - 1, y), 3 (x, y + h - 1),
// 4 (x + w - 1, y + h - 1), 5 (x + w div 2, y + h div 2), any other the pixel (0, 0). A point
// outside the canvas falls back to the pixel (0, 0). A choice equal to avoid, or a fallback that
// is missing (empty canvas) or equal to avoid, gives the grey 0x808080.
TColor SampleBackgroundColor(const QImage& canvas, int32_t x, int32_t y, std::span<const TColor> colors,
    int32_t kind, TColor avoid, int32_t h, int32_t w);
