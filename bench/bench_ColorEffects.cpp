// COLORCHANGE's effects over a whole 3000 x 3000 area: the brightness sort (one stable sort per
// run between walls, where a bubble sort would need some 10^10 compares) and blur passes (each
// copying only the area and its two-pixel rim).
#include "raster/u_Function_ColorEffects.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 3000;

// Detail in every row, with every brightness, so that runs and walls both occur.
QImage Picture()
{
    QImage picture(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < Side; ++x)
            row[x] = qRgb((x * 7 + y) & 255, (x * 13) & 255, (x ^ y) & 255);
    }
    return picture;
}

void BM_SortAreaByBrightness(benchmark::State& state)
{
    const QImage source = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = source;
        picture.detach();
        state.ResumeTiming();
        SortAreaByBrightness(picture, { 0, 0, Side - 1, Side - 1 }, false, double(state.range(0)), 100);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_SortAreaByBrightness)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_BlurAreaOnePass(benchmark::State& state)
{
    QImage picture = Picture();
    for (auto _ : state) {
        BlurArea(picture, { 0, 0, Side - 1, Side - 1 }, {}, {}, 1);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_BlurAreaOnePass)->Unit(benchmark::kMillisecond);

} // namespace
