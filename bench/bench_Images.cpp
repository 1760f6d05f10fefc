// Image loading and keying: a cache hit of a 12-megapixel JPEG against decoding it, and L*a*b*
// keying of a 3000 x 3000 picture against converting every pixel with its own powers and cube
// roots.
#include "BenchDecks.h"
#include "deck/u_TDeck.h"
#include "input/u_ImageReaders.h"
#include "output/u_ImageWriters.h"
#include "raster/u_Function_Alpha32.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// 4000 x 3000 is 12,000,000 pixels, the 12 megapixels named by the two loading benchmarks below.
constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
constexpr int KeySide = 3000;

const QString& PhotoFile()
{
    return DetailedJpegFile(PhotoWidth, PhotoHeight);
}

void BM_DecodeJpeg12Mp(benchmark::State& state)
{
    // The file is fetched before the loop, so making it is never part of the timed decode.
    const QString& file = PhotoFile();
    for (auto _ : state) {
        // Each iteration decodes the whole file again. DoNotOptimize on the pixel pointer keeps
        // the compiler from dropping the unused result.
        ImageFileData data = LoadJpegFile(file, false, 0);
        benchmark::DoNotOptimize(data.Image.constBits());
    }
    // One item per iteration, so the reported items per second are decodes per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeJpeg12Mp)->Unit(benchmark::kMillisecond);

void BM_CachedBitmapHit12Mp(benchmark::State& state)
{
    const QString& file = PhotoFile();
    TDeck deck;
    // This first lookup fills the cache outside the timed loop, so every timed call with the same
    // arguments is a hit.
    const QImage first = deck.GetCachedBitmap(file, false, 0).Image;
    for (auto _ : state) {
        ImageFileData data = deck.GetCachedBitmap(file, false, 0);
        benchmark::DoNotOptimize(data.Image.constBits());
    }
    // kIsRate divides the count by the elapsed time, which gives hits per second.
    state.counters["hits/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // 1 when a later lookup returns the very pixel buffer of the first, so the cache hands out the
    // same image rather than a second decode; 0 otherwise.
    state.counters["shared"] = first.constBits() == deck.GetCachedBitmap(file, false, 0).Image.constBits();
}
BENCHMARK(BM_CachedBitmapHit12Mp);

// Artwork: flat patches of 16 x 16 pixels in many colours; noise: a new colour at every pixel.
QImage KeyPicture(bool noise)
{
    QImage picture(KeySide, KeySide, QImage::Format_ARGB32);
    // A fixed seed makes the noise picture the same on every run, so both keying benchmarks key
    // identical pixels.
    uint32_t seed = 12345;
    for (int y = 0; y < KeySide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < KeySide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // px and py number the 16 x 16 patch. For example, pixel (35, 20) lies in patch (2, 1)
            // and gets qRgb(74, 59, 3).
            const int px = x / 16;
            const int py = y / 16;
            // In noise mode, seed >> 8 leaves 24 bits for red, green and blue, and the OR sets
            // alpha to 255.
            row[x] = noise ? (0xFF000000u | (seed >> 8)) : qRgb((px * 37) & 255, (py * 59) & 255, (px ^ py) & 255);
        }
    }
    return picture;
}

void BM_ChromaKeyLab(benchmark::State& state)
{
    const QImage source = KeyPicture(state.range(0) != 0);
    const TColor keys[] = { 0x0000FF, 0x00FF00 };
    const int32_t levels[] = { 10, 20 };
    for (auto _ : state) {
        // A fresh copy per iteration keys the same starting pixels each time; the copy's cost is
        // inside the measurement.
        QImage picture = source.copy();
        ChromaKey32(picture, 0, keys, levels);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ChromaKeyLab)->Arg(0)->Arg(1)->ArgNames({ "noise" })->Unit(benchmark::kMillisecond);

// The straightforward way: every pixel linearised with powers and turned into L*a*b* with cube
// roots of its own.
double SlowLinear(int component)
{
    // The standard sRGB curve, scaled to 0..100. Component 255 gives v = 1 and (1.055 / 1.055)^2.4
    // = 1, so 100.
    const double v = component / 255.0;
    return 100.0 * (v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92);
}

double SlowCurve(double t)
{
    // Above the threshold a cube root is taken, below it the linear segment, as in the CIE L*a*b*
    // definition.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}

LabColor SlowLab(QRgb pixel)
{
    const double r = SlowLinear(qRed(pixel));
    const double g = SlowLinear(qGreen(pixel));
    const double b = SlowLinear(qBlue(pixel));
    // Each axis is divided by its reference white. Linear white (100, 100, 100) gives X = 95.047,
    // so fx = fy = fz = 1, L = 116 - 16 = 100, and a and b are 0.
    const double fx = SlowCurve((r * 0.4124564 + g * 0.3575761 + b * 0.1804375) / 95.047);
    const double fy = SlowCurve((r * 0.2126729 + g * 0.7151522 + b * 0.0721750) / 100.0);
    const double fz = SlowCurve((r * 0.0193339 + g * 0.1191920 + b * 0.9503041) / 108.883);
    return { 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz) };
}

void BM_ChromaKeyLabPerPixelCubeRoots(benchmark::State& state)
{
    const QImage source = KeyPicture(state.range(0) != 0);
    // The keys are converted once; only the pixels are converted inside the timed loop.
    const LabColor keys[] = { SlowLab(qRgb(255, 0, 0)), SlowLab(qRgb(0, 255, 0)) };
    const int32_t levels[] = { 10, 20 };
    for (auto _ : state) {
        QImage picture = source.copy();
        for (int y = 0; y < KeySide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < KeySide; ++x) {
                const LabColor lab = SlowLab(row[x]);
                // A pixel within either key's level becomes 0x00FFFFFF, white with zero alpha.
                // When the first key matches, the || skips the second distance.
                if (LabDistance(keys[0], lab) <= levels[0] || LabDistance(keys[1], lab) <= levels[1])
                    row[x] = 0x00FFFFFF;
            }
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ChromaKeyLabPerPixelCubeRoots)->Arg(0)->Arg(1)->ArgNames({ "noise" })->Unit(benchmark::kMillisecond);

} // namespace
