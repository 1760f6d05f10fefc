// COLORCHANGE's colour replacement in a rectangle of the card.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "input/u_ImageReaders.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Hue, saturation and lightness as fractions 0..1, in single precision as the replacement's
// thresholds were tuned with.
struct Hsl {
    float H = 0;
    float S = 0;
    float L = 0;
};

Hsl RgbToHsl(QRgb pixel)
{
    const float r = qRed(pixel) / 255.0f;
    const float g = qGreen(pixel) / 255.0f;
    const float b = qBlue(pixel) / 255.0f;
    const float high = std::max({ r, g, b });
    const float low = std::min({ r, g, b });
    const float d = high - low;
    Hsl hsl;
    hsl.L = (high + low) / 2;
    if (d == 0)
        return hsl;
    hsl.S = hsl.L < 0.5f ? d / (high + low) : d / (2 - high - low);
    float h = r == high ? (g - b) / d : g == high ? 2 + (b - r) / d : 4 + (r - g) / d;
    h /= 6;
    hsl.H = h < 0 ? h + 1 : h;
    return hsl;
}

float HueChannel(float m1, float m2, float hue)
{
    hue -= std::floor(hue);
    if (6 * hue < 1)
        return m1 + (m2 - m1) * hue * 6;
    if (2 * hue < 1)
        return m2;
    if (3 * hue < 2)
        return m1 + (m2 - m1) * (2.0f / 3 - hue) * 6;
    return m1;
}

int32_t ToLevel(float fraction)
{
    return std::clamp(RoundToInt32(fraction * 255), 0, 255);
}

// Saturation and lightness outside 0..1 (after an offset) are held at the ends; hue wraps.
QRgb HslToRgb(Hsl hsl)
{
    const float s = std::clamp(hsl.S, 0.0f, 1.0f);
    const float l = std::clamp(hsl.L, 0.0f, 1.0f);
    if (s == 0 || !std::isfinite(hsl.H))
        return qRgb(ToLevel(l), ToLevel(l), ToLevel(l));
    const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float m1 = 2 * l - m2;
    return qRgb(ToLevel(HueChannel(m1, m2, hsl.H + 1.0f / 3)), ToLevel(HueChannel(m1, m2, hsl.H)),
        ToLevel(HueChannel(m1, m2, hsl.H - 1.0f / 3)));
}

// The difference of two fractions rounded to a whole number, halves to even: 0 or 1 for
// fractions, so that an HSL level of 1 or more matches every pixel.
int32_t RoundedDifference(float a, float b)
{
    return std::abs(int32_t(std::nearbyint(a - b)));
}

struct ReplacePair {
    QRgb Source = 0;
    Hsl SourceHsl;
    QRgb Destination = 0;
};

// Every distinct colour is converted once: cards hold few colours compared to their pixels.
class HslCache {
public:
    Hsl Of(QRgb pixel)
    {
        pixel |= 0xFF000000u;
        const auto found = m_known.constFind(pixel);
        if (found != m_known.constEnd())
            return *found;
        const Hsl hsl = RgbToHsl(pixel);
        m_known.insert(pixel, hsl);
        return hsl;
    }

private:
    QHash<QRgb, Hsl> m_known;
};

std::array<int32_t, 3> RgbDifferences(QRgb a, QRgb b)
{
    return { std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) };
}

std::array<int32_t, 3> HslDifferences(const Hsl& a, const Hsl& b)
{
    return { RoundedDifference(a.H, b.H), RoundedDifference(a.S, b.S), RoundedDifference(a.L, b.L) };
}

// The mask's alpha per rectangle column and row; none without a usable mask.
class ReplaceMask {
public:
    ReplaceMask(const QString& fileName, const EdgeRect& rect, QString& problem)
    {
        if (fileName.isEmpty())
            return;
        PngBitmap32 png = LoadBitmap32FromPNG(fileName);
        if (!png) {
            problem = QStringLiteral("Invalid mask file <") + fileName + u'>';
            return;
        }
        if (!png.ColorTypeHasAlpha)
            return;
        m_mask = png.Image.convertToFormat(QImage::Format_ARGB32);
        m_rect = rect;
    }
    bool Active() const { return !m_mask.isNull(); }
    int32_t AlphaAt(int32_t x, int32_t y) const
    {
        const int32_t column = std::min(
            ScaleToMax(x - m_rect.Left, m_rect.Right - m_rect.Left + 1, m_mask.width()), m_mask.width() - 1);
        const int32_t row = std::min(
            ScaleToMax(y - m_rect.Top, m_rect.Bottom - m_rect.Top + 1, m_mask.height()), m_mask.height() - 1);
        return qAlpha(
            reinterpret_cast<const QRgb*>(m_mask.constScanLine(std::max(row, 0)))[std::max(column, 0)]);
    }

private:
    QImage m_mask;
    EdgeRect m_rect;
};

// The destination moved back toward the source by a mask alpha below 255.
QRgb MaskedTarget(const ReplacePair& pair, int32_t alpha)
{
    const auto channel
        = [&](int32_t s, int32_t d) { return s + int32_t(std::trunc(alpha * double(d - s) / 255)); };
    return qRgb(channel(qRed(pair.Source), qRed(pair.Destination)),
        channel(qGreen(pair.Source), qGreen(pair.Destination)),
        channel(qBlue(pair.Source), qBlue(pair.Destination)));
}

class Replacer {
public:
    Replacer(std::vector<ReplacePair> pairs, int32_t level, bool useRgb, uint8_t mode)
        : m_pairs(std::move(pairs))
        , m_level(level)
        , m_useRgb(useRgb)
        , m_mode(mode)
    {
    }
    // The pair whose source is nearest the pixel, when the pixel matches it.
    const ReplacePair* Match(QRgb pixel)
    {
        const Hsl hsl = m_useRgb ? Hsl() : m_hsl.Of(pixel);
        const ReplacePair* nearest = nullptr;
        int32_t best = 0;
        std::array<int32_t, 3> bestDifferences {};
        for (const ReplacePair& pair : m_pairs) {
            const std::array<int32_t, 3> d
                = m_useRgb ? RgbDifferences(pair.Source, pixel) : HslDifferences(pair.SourceHsl, hsl);
            const int32_t distance = d[0] + d[1] + d[2];
            if (nearest == nullptr || distance < best) {
                nearest = &pair;
                best = distance;
                bestDifferences = d;
            }
        }
        return *std::max_element(bestDifferences.begin(), bestDifferences.end()) <= m_level ? nearest
                                                                                            : nullptr;
    }
    QRgb Written(QRgb pixel, const ReplacePair& pair, QRgb target)
    {
        if (m_mode == 1) {
            const auto channel
                = [](int32_t t, int32_t s, int32_t p) { return std::clamp(t - (s - p), 0, 255); };
            return qRgba(channel(qRed(target), qRed(pair.Source), qRed(pixel)),
                channel(qGreen(target), qGreen(pair.Source), qGreen(pixel)),
                channel(qBlue(target), qBlue(pair.Source), qBlue(pixel)), qAlpha(pixel));
        }
        if (m_mode == 2) {
            const Hsl t = m_hsl.Of(target);
            const Hsl p = m_hsl.Of(pixel);
            const Hsl& s = pair.SourceHsl;
            const QRgb rgb = HslToRgb({ t.H - (s.H - p.H), t.S - (s.S - p.S), t.L - (s.L - p.L) });
            return (rgb & RGB_MASK) | (pixel & ~RGB_MASK);
        }
        return (target & RGB_MASK) | (pixel & ~RGB_MASK);
    }

private:
    std::vector<ReplacePair> m_pairs;
    int32_t m_level;
    bool m_useRgb;
    uint8_t m_mode;
    HslCache m_hsl;
};

bool IsCardFormat(const QImage& bitmap)
{
    return bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32;
}

} // namespace

QString TDeck::ReplaceColors(QImage& bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
    int32_t level, int32_t radius, bool useRgb, const QStringList& sources, const QStringList& destinations,
    uint8_t mode, const QString& maskFile)
{
    if (!IsCardFormat(bitmap) || sources.isEmpty() || destinations.isEmpty())
        return {};
    std::vector<ReplacePair> pairs(size_t(sources.size()));
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i].Source = ColorToQRgb(ParseColor(sources[qsizetype(i)]));
        pairs[i].SourceHsl = RgbToHsl(pairs[i].Source);
    }
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i].Destination = ColorToQRgb(ParseColor(destinations[qsizetype(i) % destinations.size()]));
    QString problem;
    const ReplaceMask mask(maskFile, { left, top, right, bottom }, problem);
    Replacer replacer(std::move(pairs), level, useRgb, mode);
    const int32_t x0 = std::max(left, 0);
    const int32_t x1 = std::min(right, bitmap.width());
    for (int32_t y = std::max(top, 0); y < std::min(bottom, bitmap.height()); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int32_t x = x0; x < x1; ++x) {
            const ReplacePair* pair = replacer.Match(row[x]);
            if (pair == nullptr
                || (radius != 0 && IsOutsideRoundCorner(x, y, left, top, right, bottom, radius)))
                continue;
            const QRgb target = mask.Active() ? MaskedTarget(*pair, mask.AlphaAt(x, y)) : pair->Destination;
            row[x] = replacer.Written(row[x], *pair, target);
        }
    }
    return problem;
}
