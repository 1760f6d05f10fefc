#include "u_Function_NoiseFills.h"

#include "core/u_Function_Convert.h"
#include "core/u_Random.h"
#include "u_Function_Blur.h"
#include "u_RasterHelpers.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr QRgb ColourBits = 0x00FFFFFF;
// Noise cells of a rectangle beyond this are not made: only the part inside the bitmap is
// filled then, so that a shape far larger than its card cannot exhaust memory.
constexpr int64_t NoiseCellLimit = 24'000'000;
// The noise buffers of a rectangle up to this many cells are kept for the next fill.
constexpr size_t ScratchCellLimit = 4'000'000;

// A colour of the run as its three channels.
struct Channels {
    std::array<int32_t, 3> C {}; // red, green, blue
};

Channels ChannelsOf(TColor color)
{
    const QRgb rgb = ColorToQRgb(color);
    return { { qRed(rgb), qGreen(rgb), qBlue(rgb) } };
}

QRgb PixelOf(const std::array<int32_t, 3>& c)
{
    return qRgb(std::clamp(c[0], 0, 255), std::clamp(c[1], 0, 255), std::clamp(c[2], 0, 255));
}

// The masked fill's reference: which pixels of the smoothing area had the mask colour before the
// fill, and the test of one pixel as the fill meets it.
struct FillMask {
    bool Use = false;
    QRgb Bits = 0;
    std::vector<uint8_t> BlurKeep;

    FillMask(const QImage& bitmap, const EdgeRect& rect, TColor maskColor, bool useMask)
        : Use(useMask)
        , Bits(ColorToQRgb(maskColor) & ColourBits)
    {
        if (useMask)
            BlurKeep = BlurAreaColorMask(bitmap, rect.Left, rect.Top, rect.Right, rect.Bottom, maskColor);
    }
    bool Paints(QRgb pixel) const { return !Use || (pixel & ColourBits) == Bits; }
};

void Smooth(QImage& bitmap, const EdgeRect& rect, int32_t passes, const FillMask& mask)
{
    BlurRectPasses(bitmap, rect.Left, rect.Top, rect.Right, rect.Bottom, std::min(passes, MaxSmoothingPasses),
        mask.Use ? &mask.BlurKeep : nullptr);
}

// Adds octave o of the noise, times weight, to the sum; the first octave sets the sum instead,
// so that the sum needs no clearing.
template <bool First>
void AddSmoothOctave(const std::vector<double>& base, int32_t w, int32_t h, int32_t o, double weight,
    std::vector<double>& sum)
{
    const int64_t p = int64_t(1) << o;
    const double f = 1.0 / double(p);
    // The rows' sample positions are the same in every column: worked out once.
    std::vector<int32_t> rows0(static_cast<size_t>(h));
    std::vector<int32_t> rows1(static_cast<size_t>(h));
    std::vector<double> shares(static_cast<size_t>(h));
    for (int32_t j = 0; j < h; ++j) {
        const int64_t j0 = p * (j / p);
        rows0[size_t(j)] = int32_t(j0);
        rows1[size_t(j)] = int32_t((j0 + p) % h);
        shares[size_t(j)] = f * double(j % p);
    }
    for (int32_t i = 0; i < w; ++i) {
        const int64_t i0 = p * (i / p);
        const int64_t i1 = (i0 + p) % w;
        const double hx = f * double(i % p);
        const double* column0 = base.data() + i0 * h;
        const double* column1 = base.data() + i1 * h;
        double* out = sum.data() + int64_t(i) * h;
        for (int32_t j = 0; j < h; ++j) {
            const int32_t j0 = rows0[size_t(j)];
            const int32_t j1 = rows1[size_t(j)];
            const double v = shares[size_t(j)];
            const double top = column0[j0] * (1 - hx) + hx * column1[j0];
            const double bottom = column0[j1] * (1 - hx) + hx * column1[j1];
            const double cell = (top * (1 - v) + v * bottom) * weight;
            if constexpr (First)
                out[j] = cell;
            else
                out[j] += cell;
        }
    }
}

bool IsBlackAndWhite(std::span<const TColor> colors)
{
    return colors.size() == 2
        && ((colors[0] == 0xFFFFFF && colors[1] == 0) || (colors[0] == 0 && colors[1] == 0xFFFFFF));
}

// Paints every cell of the noise whose pixel lies in the bitmap (and passes the mask) with
// colour(value).
template <typename Colour>
void PaintNoise(QImage& bitmap, const EdgeRect& rect, const std::vector<double>& perlin, int32_t h,
    const FillMask& mask, Colour&& colour)
{
    const PixelSpan span = ClipToBitmap(bitmap, rect);
    for (int32_t y = span.Top; y < span.Bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        const double* cells = perlin.data() + (y - rect.Top);
        for (int32_t x = span.Left; x < span.Right; ++x) {
            if (mask.Paints(row[x]))
                row[x] = colour(cells[int64_t(x - rect.Left) * h]);
        }
    }
}

// The run's bands: start colour and change of each channel.
struct Band {
    std::array<int32_t, 3> Start {};
    std::array<int32_t, 3> Delta {};
};

std::vector<Band> BandsOf(std::span<const TColor> colors)
{
    std::vector<Band> bands;
    for (size_t k = 0; k + 1 < colors.size(); ++k) {
        const Channels a = ChannelsOf(colors[k]);
        const Channels b = ChannelsOf(colors[k + 1]);
        Band band;
        for (size_t c = 0; c < 3; ++c) {
            band.Start[c] = a.C[c];
            band.Delta[c] = b.C[c] - a.C[c];
        }
        bands.push_back(band);
    }
    return bands;
}

QRgb BandColour(const std::vector<Band>& bands, double value)
{
    const double l = double(bands.size()) * value;
    const size_t k = std::min(size_t(std::max(0.0, std::trunc(l))), bands.size() - 1);
    const double t = l - double(k);
    std::array<int32_t, 3> c {};
    for (size_t i = 0; i < 3; ++i)
        c[i] = int32_t(RoundHalfEven(bands[k].Delta[i] * t + bands[k].Start[i]));
    return PixelOf(c);
}

// The channel whose span leads within a band: the largest, blue before red before green on ties.
size_t MainChannel(const std::array<int32_t, 3>& span)
{
    if (span[2] >= span[0] && span[2] >= span[1])
        return 2;
    return span[0] >= span[1] ? 0 : 1;
}

// A random point up to percent % along a random band.
QRgb RandomBandColour(const std::vector<Band>& bands, int32_t percent, ScriptRandom& random)
{
    const Band& band = bands[size_t(random.Next(int32_t(bands.size())))];
    std::array<int32_t, 3> span {};
    for (size_t c = 0; c < 3; ++c)
        span[c] = std::abs(band.Delta[c]);
    const size_t main = MainChannel(span);
    const double mainOffset = double(RoundHalfEven(double(percent) * random.Next(span[main]) / 100.0));
    std::array<int32_t, 3> channel {};
    for (size_t c = 0; c < 3; ++c) {
        const double offset
            = c == main ? mainOffset : (span[main] == 0 ? 0.0 : double(RoundHalfEven(span[c] * mainOffset / span[main])));
        const int32_t sign = band.Delta[c] > 0 ? 1 : (band.Delta[c] < 0 ? -1 : 0);
        channel[c] = int32_t(std::clamp(band.Start[c] + sign * offset, 0.0, 255.0));
    }
    return PixelOf(channel);
}

} // namespace

double ShapeNoise(double r, double amplitude)
{
    if (amplitude == 0 || amplitude == 1)
        return r;
    if (amplitude > 0)
        return r < 0.5 ? std::pow(r, amplitude) : 1 - std::pow(1 - r, amplitude);
    const double root = 1 / -amplitude;
    return r < 0.5 ? 0.5 * std::pow(2 * r, root) : 1 - 0.5 * std::pow(2 * (1 - r), root);
}

void MakeWhiteNoise(int32_t w, int32_t h, double amplitude, std::vector<double>& noise)
{
    noise.resize(size_t(std::max(w, 0)) * size_t(std::max(h, 0)));
    ScriptRandom& random = ScriptRandom::Process();
    for (double& cell : noise)
        cell = ShapeNoise(random.NextDouble(), amplitude);
}

void MakePerlinNoise(const std::vector<double>& base, int32_t w, int32_t h, int32_t octaves,
    std::vector<double>& perlin)
{
    const int32_t n = std::clamp(octaves, 1, MaxNoiseOctaves);
    perlin.resize(base.size());
    double weight = 0.5;
    double total = weight;
    AddSmoothOctave<true>(base, w, h, n - 1, weight, perlin);
    for (int32_t o = n - 2; o >= 0; --o) {
        weight *= 0.5;
        AddSmoothOctave<false>(base, w, h, o, weight, perlin);
        total += weight;
    }
    for (double& cell : perlin)
        cell /= total;
}

uint8_t PerlinGrey(double value)
{
    return uint8_t(std::clamp<int64_t>(RoundHalfEven(value * 256), 0, 255));
}

void FillNoiseGradient(QImage& bitmap, const EdgeRect& rect, std::span<const TColor> colors, double amplitude,
    int32_t passes, int32_t octaves, TColor maskColor, bool useMask)
{
    if (bitmap.format() != QImage::Format_RGB32 || colors.size() < 2)
        return;
    EdgeRect area = rect;
    if (int64_t(rect.Right - int64_t(rect.Left)) * int64_t(rect.Bottom - int64_t(rect.Top)) > NoiseCellLimit) {
        const PixelSpan inside = ClipToBitmap(bitmap, rect);
        area = { inside.Left, inside.Top, inside.Right, inside.Bottom };
    }
    const int32_t w = area.Right - area.Left;
    const int32_t h = area.Bottom - area.Top;
    if (w <= 0 || h <= 0)
        return;
    const FillMask mask(bitmap, area, maskColor, useMask);
    // Kept from fill to fill: fresh pages for every card cost more than the noise itself.
    thread_local std::vector<double> base;
    thread_local std::vector<double> perlin;
    MakeWhiteNoise(w, h, amplitude, base);
    MakePerlinNoise(base, w, h, octaves, perlin);
    if (IsBlackAndWhite(colors)) {
        PaintNoise(bitmap, area, perlin, h, mask, [](double value) {
            const uint8_t g = PerlinGrey(value);
            return qRgb(g, g, g);
        });
    } else {
        const std::vector<Band> bands = BandsOf(colors);
        PaintNoise(bitmap, area, perlin, h, mask, [&bands](double value) { return BandColour(bands, value); });
    }
    Smooth(bitmap, area, passes, mask);
    if (base.size() > ScratchCellLimit) {
        base = {};
        perlin = {};
    }
}

void FillRandomGradient(QImage& bitmap, const EdgeRect& rect, std::span<const TColor> colors, int32_t stripes,
    int32_t passes, int32_t percent, TColor maskColor, bool useMask, bool noContinuity)
{
    if (bitmap.format() != QImage::Format_RGB32 || colors.size() < 2)
        return;
    const FillMask mask(bitmap, rect, maskColor, useMask);
    const std::vector<Band> bands = BandsOf(colors);
    std::vector<QRgb> run;
    for (const TColor c : colors)
        run.push_back(ColorToQRgb(c) | 0xFF000000);
    // The colours the fill makes, which a stripe may continue without continuity.
    const bool keyed = noContinuity && stripes != 0;
    QSet<QRgb> keys;
    if (keyed) {
        for (const QRgb c : run)
            keys.insert(c & ColourBits);
    }
    ScriptRandom& random = ScriptRandom::Process();
    const int32_t stripeRange = int32_t(std::clamp<int64_t>(5 * int64_t(stripes), INT32_MIN, INT32_MAX));
    const PixelSpan span = ClipToBitmap(bitmap, rect);
    for (int32_t y = span.Top; y < span.Bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int32_t x = span.Left; x < span.Right; ++x) {
            if (!mask.Paints(row[x]))
                continue;
            QRgb pixel = percent == 0 ? run[size_t(random.Next(int32_t(run.size())))]
                                      : RandomBandColour(bands, percent, random);
            if (keyed)
                keys.insert(pixel & ColourBits);
            if (stripes != 0 && x > 0 && random.Next(stripeRange) != 0
                && (!noContinuity || keys.contains(row[x - 1] & ColourBits)))
                pixel = row[x - 1];
            row[x] = pixel;
        }
    }
    Smooth(bitmap, rect, passes, mask);
}
