/*
 * Changes the alpha and colours of a 32-bit picture in place, mostly one pixel at a time through
 * ForEachPixel. The gradient, mask and colour-range operations write only the alpha byte, through
 * WithAlpha, and leave the RGB bits as they are. Keying replaces matched pixels with one fixed
 * transparent white, matching either exact RGB or an L*a*b* distance judged by the memoising
 * LabKeyer. Colour correction builds a 256-entry table per channel, maps each pixel through the
 * tables, and can then push the channels away from or toward their lightness. Most entry points
 * return at once through CanWork when the picture is empty or not 32 bits deep.
 */
#include "u_Function_Alpha32.h"

#include "u_Function_Gradients.h"
#include "u_Function_Gradients_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Random.h"
#include "input/u_ImageReaders.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <numbers>
#include <vector>

namespace {

// White with alpha 0. Every keyed pixel gets exactly this value, whatever its colour was before.
constexpr QRgb KeyedPixel = 0x00FFFFFF;

bool CanWork(const QImage& bitmap)
{
    // The scan-line reinterpretation as QRgb below depends on 4 bytes per pixel, so other depths
    // are left untouched.
    return bitmap.width() > 0 && bitmap.height() > 0 && bitmap.depth() == 32;
}

// Calls work(x, row[x]) for every pixel, one scan line at a time.
template <typename Work>
void ForEachPixel(QImage& bitmap, Work&& work)
{
    for (int y = 0; y < bitmap.height(); ++y) {
        // Each row is read through scanLine, because a line's byte length can exceed width * 4.
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            work(x, y, row[x]);
    }
}

QRgb WithAlpha(QRgb pixel, double alpha)
{
    // NaN counts as 0. Out-of-range values are clamped and then rounded, so 300.0 gives 255 and
    // 127.5 rounds to even, giving 128.
    const double bounded = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 255.0);
    return (pixel & 0x00FFFFFF) | (QRgb(std::nearbyint(bounded)) << 24);
}

// "$" folds a position into a ramp up to the middle and back, "!" inverts it, "%" does both.
double FoldAndInvert(double b, bool percent, bool dollar, bool exclamation)
{
    // Folding maps 0..128..255 to 0..256..0. For example, b 200 becomes 55 * 2 = 110, and with "%"
    // it is then inverted to 145.
    if (percent || dollar) {
        if (b > 128)
            b = 255 - b;
        b *= 2;
    }
    if (percent || exclamation)
        b = 255 - b;
    return b;
}

double Clamp255(double value)
{
    // NaN becomes 0, so a degenerate position cannot reach the alpha maths.
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 255.0);
}

// Alpha from start to end as the position b runs from 0 to 255. Without a start alpha the
// gradient runs from 0; an end alpha of 0 with a start alpha runs straight down to it.
double LinearAlphaAt(double b, int32_t startAlpha, int32_t alpha)
{
    if (startAlpha == 0)
        return alpha * b / 255;
    if (alpha == 0)
        return startAlpha + (alpha - startAlpha) * b / 255;
    // v is startAlpha on alpha's scale, so b 0 yields startAlpha and b 255 yields alpha. With
    // start 50 and alpha 200, v is 63.75 and the ends come out as 50 and 200.
    const double v = startAlpha * 255.0 / alpha;
    return alpha * (v + (255 - v) * b / 255) / 255;
}

QPoint TowardMiddle(QPoint p, QPointF middle, int32_t amount)
{
    // Amount is a percentage of each point's distance from the middle: 50 moves the point halfway
    // in, 100 leaves it, and 0 puts it on the middle.
    return { RoundToInt32(middle.x() - amount * (middle.x() - p.x()) / 100.0),
        RoundToInt32(middle.y() - amount * (middle.y() - p.y()) / 100.0) };
}

// One end of the linear alpha axis: the point at c from the centre along the angle, in the
// picture's coordinates (y up), limited to the picture.
QPoint AxisEnd(int32_t w, int32_t h, int32_t c, double radians)
{
    const QPoint turned = RotatePoint(QPoint(c, 0), radians);
    const int32_t x = RoundToInt32(turned.x() + w / 2.0);
    // h minus the value flips the upward y of the rotation into the image's downward rows. The
    // clamp keeps both ends on pixels, even when the rotated length c reaches past a short side.
    const int32_t y = RoundToInt32(h - (turned.y() + h / 2.0));
    return { std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1) };
}

// The L*a*b* keying of one picture: remembers the verdict for recently seen colours, since
// artwork repeats colours far more often than it introduces new ones.
class LabKeyer {
public:
    // Each key colour is converted to L*a*b* once. Tolerances repeat cyclically (key i takes
    // tolerance i modulo their count), and with no tolerances every key uses 0, which only matches
    // at distance 0 or less.
    LabKeyer(std::span<const QRgb> keys, std::span<const int32_t> tolerances)
    {
        for (size_t i = 0; i < keys.size(); ++i)
            m_keys.push_back({ RgbToLab(uint8_t(qRed(keys[i])), uint8_t(qGreen(keys[i])), uint8_t(qBlue(keys[i]))),
                tolerances.empty() ? 0 : tolerances[i % tolerances.size()] });
        // The Unknown marker's Rgb, 0xFFFFFFFF, can never equal a masked 24-bit colour, so the
        // first lookup in every slot always calls Judge.
        m_memo.fill(Unknown);
    }

    bool Keyed(QRgb pixel)
    {
        const uint32_t rgb = pixel & 0x00FFFFFF;
        // The hash folds the high 12 bits onto the low 12 and masks to the 4096 slots. Two colours
        // that share a slot simply evict each other, at the cost of one extra Judge call.
        Slot& slot = m_memo[(rgb ^ (rgb >> 12)) & (MemoSize - 1)];
        if (slot.Rgb != rgb) {
            slot.Rgb = rgb;
            slot.Keyed = Judge(rgb);
        }
        return slot.Keyed;
    }

private:
    struct Key {
        LabColor Lab;
        int32_t Tolerance;
    };
    struct Slot {
        uint32_t Rgb;
        bool Keyed;
    };
    static constexpr size_t MemoSize = 4096;
    static constexpr Slot Unknown { 0xFFFFFFFF, false };

    bool Judge(uint32_t rgb) const
    {
        const LabColor lab = RgbToLab(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
        // A pixel is keyed when it lies within the tolerance of any key; a negative tolerance can
        // never match.
        return std::any_of(
            m_keys.begin(), m_keys.end(), [&](const Key& key) { return key.Tolerance >= LabDistance(key.Lab, lab); });
    }

    std::vector<Key> m_keys;
    std::array<Slot, MemoSize> m_memo {};
};

// Modes 1 to 5 name the four corners and the centre, as (x, y) image coordinates. Any other mode
// means that a colour list is used instead.
std::optional<QPoint> ModePixel(const QImage& bitmap, int32_t mode)
{
    const int32_t w = bitmap.width();
    const int32_t h = bitmap.height();
    switch (mode) {
    case 1: return QPoint(0, 0);
    case 2: return QPoint(w - 1, 0);
    case 3: return QPoint(0, h - 1);
    case 4: return QPoint(w - 1, h - 1);
    case 5: return QPoint(w / 2, h / 2);
    default: return std::nullopt;
    }
}

int32_t HexPair(QStringView text, qsizetype at)
{
    bool ok = false;
    const int32_t value = text.mid(at, 2).toInt(&ok, 16);
    // The length check rejects a single trailing digit. For example, "#FF8000" gives 255 at 1, 128
    // at 3 and 0 at 5, and anything unreadable gives 128.
    return ok && text.mid(at, 2).size() == 2 ? value : 128;
}

uint8_t Clamp8(int32_t value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

} // namespace

void ApplyAlphaSpec(QImage& bitmap, const TAlphaSpec& spec)
{
    if (!CanWork(bitmap))
        return;
    // ChooseGradientShape decides from the angle alone whether this is a shaped gradient. Only the
    // remaining angles reach the linear path below.
    if (const ShapeChoice choice = ChooseGradientShape(spec.Angle); choice.Shaped) {
        ApplyShapedAlphaGradient(bitmap, spec, int32_t(choice.Shape), choice.Points);
        return;
    }
    const int32_t w = bitmap.width();
    const int32_t h = bitmap.height();
    const int32_t c = std::min(w, h);
    // The axis angle is the spec's angle plus its rotation, in degrees converted to radians.
    const double radians = (spec.Angle + spec.Rotation) * std::numbers::pi / 180;
    // The axis runs from +c to -c along the angle through the centre, where c is the shorter side.
    // The gradient's start therefore lies on the angle's side of the centre.
    ApplyLinearAlphaGradient(bitmap, AxisEnd(w, h, c, radians), AxisEnd(w, h, -c, radians), spec.FlagPercent,
        spec.FlagDollar, spec.FlagExcl, spec.Amount, spec.StartAlpha, spec.Alpha);
}

void ApplyLinearAlphaGradient(QImage& bitmap, QPoint p0, QPoint p1, bool percent, bool dollar, bool exclamation,
    int32_t amount, int32_t startAlpha, int32_t alpha)
{
    if (!CanWork(bitmap))
        return;
    // This runs before the equality check, so an amount of 0 collapses both points onto the middle
    // and the call changes nothing.
    if (amount != 100) {
        const QPointF middle = (QPointF(p0) + QPointF(p1)) / 2;
        p0 = TowardMiddle(p0, middle, amount);
        p1 = TowardMiddle(p1, middle, amount);
    }
    if (p0 == p1)
        return;
    const double dx = p1.x() - p0.x();
    const double dy = p1.y() - p0.y();
    // This is non-zero here, because equal points returned above.
    const double lengthSquared = dx * dx + dy * dy;
    ForEachPixel(bitmap, [&](int x, int y, QRgb& pixel) {
        if (qAlpha(pixel) == 0)
            return;
        // b is the pixel's projection onto p0 → p1, scaled so p0 maps to 0 and p1 to 255. Pixels
        // beyond either end go past that range, and Clamp255 brings them back after folding.
        const double b = 255 * ((x - p0.x()) * dx + (y - p0.y()) * dy) / lengthSquared;
        pixel = WithAlpha(pixel, LinearAlphaAt(Clamp255(FoldAndInvert(b, percent, dollar, exclamation)), startAlpha, alpha));
    });
}

void ApplyShapedAlphaGradient(QImage& bitmap, const TAlphaSpec& spec, int32_t kind, int32_t points)
{
    // Kinds past Star are rejected. An amount of 0 would make the scale below divide by zero.
    if (!CanWork(bitmap) || kind < 0 || kind > int32_t(GradientShape::Star) || spec.Amount == 0)
        return;
    const int32_t w = bitmap.width();
    const int32_t h = bitmap.height();
    ShapeFrame frame;
    frame.CentreX = RoundToInt32(w * spec.CentreX);
    frame.CentreY = RoundToInt32(h * spec.CentreY);
    // The reference length is the distance from the centre to the bottom-right corner (w, h). A
    // centre placed exactly there leaves nothing to scale by.
    const double corner = std::hypot(w - frame.CentreX, h - frame.CentreY);
    if (corner == 0)
        return;
    // Positions are scaled so that amount percent of the corner distance spans the full 0..255
    // range. For example, amount 50 reaches 255 halfway to the corner.
    frame.Scale = 255 / (corner * spec.Amount / 100.0);
    // Only the shorter side's aspect is set, to the ratio of the longer side to the shorter.
    if (w < h)
        frame.AspectX = double(h) / w;
    else
        frame.AspectY = double(w) / h;
    const auto shape = GradientShape(kind);
    if (shape == GradientShape::Star) {
        // A star needs at least one point. Each point owns a sector of 360 / points degrees, and
        // half of that is kept for the tip.
        if (points < 1)
            return;
        frame.Sector = 360.0 / points;
        frame.Half = 180.0 / points;
    }
    frame.Cos = std::cos(spec.Rotation * std::numbers::pi / 180);
    frame.Sin = std::sin(spec.Rotation * std::numbers::pi / 180);
    GradientSettings settings;
    settings.Rotation = spec.Rotation;
    settings.Factor = spec.Factor;
    settings.Twist = spec.Twist;
    // The process-wide script generator is shared, so each scattered pixel consumes one value, in
    // row order.
    ScriptRandom& random = ScriptRandom::Process();
    const int32_t start = spec.StartAlpha;
    const int32_t alpha = spec.Alpha;
    ForEachPixel(bitmap, [&](int x, int y, QRgb& pixel) {
        if (qAlpha(pixel) == 0)
            return;
        // Scatter moves each pixel's position by a random amount scaled to the range
        // -Scatter..Scatter.
        const double offset = spec.Scatter != 0 ? random.NextDouble() * 2 * spec.Scatter - spec.Scatter : 0.0;
        double m = FoldAndInvert(ShapePosition(frame, settings, shape, x, y, offset), spec.FlagPercent,
            spec.FlagDollar, spec.FlagExcl);
        // This maps the position from 0..255 onto start..255.
        m = Clamp255((255 - start) * m / 255 + start);
        if (start != 0) {
            // With a start alpha but no end alpha, every visible pixel becomes fully transparent.
            if (alpha == 0) {
                pixel = WithAlpha(pixel, 0);
                return;
            }
            const double k = start * 255.0 / alpha;
            m = k + (255 - k) * m / 255;
        }
        // Position 0 keeps the full alpha and 255 clears it. For example, alpha 255 with m 51
        // gives 255 - 51 = 204.
        pixel = WithAlpha(pixel, alpha - std::nearbyint(alpha * m / 255));
    });
}

bool ApplyMaskFile(QImage& bitmap, const QString& fileName)
{
    const PngBitmap32 mask = LoadBitmap32FromPNG(fileName);
    // Only an unreadable file reports failure. A mask without alpha, or an unusable picture, still
    // counts as handled.
    if (!mask)
        return false;
    if (!mask.ColorTypeHasAlpha || !CanWork(bitmap))
        return true;
    const int32_t w = bitmap.width();
    const int32_t h = bitmap.height();
    const int32_t mw = mask.Image.width();
    const int32_t mh = mask.Image.height();
    std::vector<int32_t> columns(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x)
        columns[size_t(x)] = std::min(RoundToInt32(double(x) * mw / w), mw - 1);
    for (int32_t y = 0; y < h; ++y) {
        const auto* maskRow = reinterpret_cast<const QRgb*>(
            mask.Image.constScanLine(std::min(RoundToInt32(double(y) * mh / h), mh - 1)));
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int32_t x = 0; x < w; ++x) {
            const int maskAlpha = qAlpha(maskRow[columns[size_t(x)]]);
            // The mask can only lower alpha, never raise it, so areas that are already transparent
            // stay transparent.
            if (maskAlpha < qAlpha(row[x]))
                row[x] = WithAlpha(row[x], maskAlpha);
        }
    }
    return true;
}

void AlphaFromColorRange(QImage& bitmap, QRgb clear, QRgb solid)
{
    if (!CanWork(bitmap))
        return;
    const std::array<int, 3> from { qRed(clear), qGreen(clear), qBlue(clear) };
    const std::array<int, 3> to { qRed(solid), qGreen(solid), qBlue(solid) };
    // Only channels where the two colours differ take part. This also avoids a division by zero in
    // the sum below.
    int channels = 0;
    for (size_t i = 0; i < 3; ++i)
        channels += to[i] != from[i] ? 1 : 0;
    ForEachPixel(bitmap, [&](int, int, QRgb& pixel) {
        if (channels == 0) {
            pixel = WithAlpha(pixel, 0);
            return;
        }
        const std::array<int, 3> value { qRed(pixel), qGreen(pixel), qBlue(pixel) };
        double sum = 0;
        for (size_t i = 0; i < 3; ++i)
            if (to[i] != from[i])
                sum += double(value[i] - from[i]) / (to[i] - from[i]);
        pixel = WithAlpha(pixel, 255 * sum / channels);
    });
}

void ChromaKey32(QImage& bitmap, int32_t mode, std::span<const TColor> colors, std::span<const int32_t> tolerances)
{
    if (!CanWork(bitmap))
        return;
    if (const std::optional<QPoint> at = ModePixel(bitmap, mode)) {
        // The key is read from the picture itself before any pixel changes, so keying cannot alter
        // it.
        const QRgb key = reinterpret_cast<const QRgb*>(bitmap.constScanLine(at->y()))[at->x()];
        const int32_t tolerance = tolerances.empty() ? 0 : tolerances.front();
        if (tolerance == 0)
            KeyColor32(bitmap, key);
        else
            KeyColorLab32(bitmap, key, tolerance);
        return;
    }
    std::vector<QRgb> keys;
    for (const TColor color : colors)
        keys.push_back(ColorToQRgb(color));
    // The exact path is taken only when the tolerances add up to 0; otherwise every key goes
    // through the L*a*b* distance.
    if (SumInts(tolerances) == 0)
        KeyColors32(bitmap, keys);
    else
        KeyColorsLab32(bitmap, keys, tolerances);
}

void KeyColor32(QImage& bitmap, QRgb key)
{
    KeyColors32(bitmap, std::span<const QRgb>(&key, 1));
}

void KeyColors32(QImage& bitmap, std::span<const QRgb> keys)
{
    ForEachPixel(bitmap, [&](int, int, QRgb& pixel) {
        const QRgb rgb = pixel & 0x00FFFFFF;
        // Only RGB is compared, so a pixel matches its key whatever its alpha or the key's alpha.
        if (std::any_of(keys.begin(), keys.end(), [rgb](QRgb key) { return (key & 0x00FFFFFF) == rgb; }))
            pixel = KeyedPixel;
    });
}

void KeyColorLab32(QImage& bitmap, QRgb key, int32_t tolerance)
{
    KeyColorsLab32(bitmap, std::span<const QRgb>(&key, 1), std::span<const int32_t>(&tolerance, 1));
}

void KeyColorsLab32(QImage& bitmap, std::span<const QRgb> keys, std::span<const int32_t> tolerances)
{
    // With no keys there is nothing to match, and no keyer is built.
    if (keys.empty())
        return;
    LabKeyer keyer(keys, tolerances);
    ForEachPixel(bitmap, [&](int, int, QRgb& pixel) {
        if (keyer.Keyed(pixel))
            pixel = KeyedPixel;
    });
}

int32_t SumInts(std::span<const int32_t> values)
{
    int64_t sum = 0;
    for (const int32_t v : values)
        sum += v;
    // The sum is taken in 64 bits and clamped to the int32 range, so a long list of large values
    // cannot wrap around.
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

ChannelCurve BuildChannelCurve(int32_t gain, int32_t contrast, int32_t brightness)
{
    // The contrast factor is 2 raised to (contrast - 128) / 128: 128 gives 1, 0 gives 0.5, and 255
    // gives about 1.99.
    const double x = std::pow(2.0, (contrast - 128) / 128.0);
    ChannelCurve table {};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint8_t(Clamp255(std::nearbyint(brightness + (i * gain / 128.0 - 128) * x)));
    return table;
}

void SaturatePixel(int32_t& red, int32_t& green, int32_t& blue, int32_t s)
{
    // The lightness used is the midpoint of the largest and smallest channel.
    const int32_t lightness = (std::max({ red, green, blue }) + std::min({ red, green, blue })) / 2;
    // Desaturation divides by 128, so s of -128 lands every channel exactly on the lightness.
    // Saturation divides by 64 and pushes twice as hard: s 64 takes 200 with lightness 100 to 300,
    // which clamps to 255.
    const int32_t h = s <= 0 ? 128 : 64;
    for (int32_t* channel : { &red, &green, &blue })
        *channel = Clamp8(*channel + s * (*channel - lightness) / h);
}

void ApplyChannelCurves32(QImage& bitmap, const ChannelCurve& red, const ChannelCurve& green, const ChannelCurve& blue,
    int32_t saturation)
{
    if (!CanWork(bitmap))
        return;
    ForEachPixel(bitmap, [&](int, int, QRgb& pixel) {
        int32_t r = red[size_t(qRed(pixel))];
        int32_t g = green[size_t(qGreen(pixel))];
        int32_t b = blue[size_t(qBlue(pixel))];
        // A saturation of 128 is neutral and skips the lightness step altogether.
        if (saturation != 128)
            SaturatePixel(r, g, b, saturation - 128);
        pixel = qRgba(r, g, b, qAlpha(pixel));
    });
}

void CorrectColors32(QImage& bitmap, int32_t redGain, int32_t greenGain, int32_t blueGain, int32_t brightness,
    int32_t contrast, int32_t saturation)
{
    ApplyChannelCurves32(bitmap, BuildChannelCurve(redGain, contrast, brightness),
        BuildChannelCurve(greenGain, contrast, brightness), BuildChannelCurve(blueGain, contrast, brightness),
        saturation);
}

void ApplyColorAdjust(QImage& bitmap, QStringView colorText, QStringView briConSatText)
{
    // The pairs are read at offsets 1, 3 and 5, which skips the leading "#" or "&" of each text.
    CorrectColors32(bitmap, HexPair(colorText, 1), HexPair(colorText, 3), HexPair(colorText, 5),
        HexPair(briConSatText, 1), HexPair(briConSatText, 3), HexPair(briConSatText, 5));
}
