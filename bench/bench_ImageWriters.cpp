// Writing 1,000 card PNGs of 750 x 1050 pixels (2.5 x 3.5 inches at 300 DPI): our writer, on
// one thread and on several, against plain libpng with its default settings on the same cards.
#include "BenchDecks.h"
#include "BenchPlainPng.h"
#include "output/u_ImageWriters.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int CardCount = 1000;

QImage CardAt(int32_t i)
{
    return SampleCards()[size_t(i) % SampleCards().size()];
}

void BM_PngPlainLibpng(benchmark::State& state)
{
    SampleCards();
    for (auto _ : state) {
        QTemporaryDir dir;
        for (int32_t i = 0; i < CardCount; ++i) {
            if (!WritePlainLibpng(CardAt(i), dir.filePath(QString::number(i) + ".png")))
                state.SkipWithError("libpng failed");
        }
    }
}

void BM_PngOurWriter(benchmark::State& state)
{
    SampleCards();
    const auto threads = int32_t(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        const FileResult result = SaveImageFiles(
            CardCount, CardAt, [&](int32_t i) { return dir.filePath(QString::number(i) + ".png"); }, {},
            threads);
        if (!result)
            state.SkipWithError(result.Error.toStdString().c_str());
    }
}

} // namespace

BENCHMARK(BM_PngPlainLibpng)->Unit(benchmark::kMillisecond)->Iterations(1);
// 1: one thread; 0: the machine's cores (at most 8).
BENCHMARK(BM_PngOurWriter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
