// The noise and random gradient fills over a whole 750 x 1050 card (63 x 88 mm at 300 DPI), and
// MANDALA with its defaults on a 6 x 9 cm card at 300 DPI: milliseconds per card.
#include "core/u_Random.h"
#include "raster/u_Function_NoiseFills.h"
#include "raster/u_TMandala.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int32_t CardWidth = 750;
constexpr int32_t CardHeight = 1050;

QImage WhiteCard(int32_t width, int32_t height)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(Qt::white);
    return card;
}

// "#000000#FFFFFF&6$2": six octaves of grey noise, two smoothing passes.
void BM_NoiseFillGrey6Octaves2Passes(benchmark::State& state)
{
    QImage card = WhiteCard(CardWidth, CardHeight);
    const std::array<TColor, 2> run { 0x000000, 0xFFFFFF };
    ScriptRandom::Process().SetSeed(1);
    for (auto _ : state) {
        FillNoiseGradient(card, { 0, 0, CardWidth, CardHeight }, run, 1, 2, 6, 0, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_NoiseFillGrey6Octaves2Passes)->Unit(benchmark::kMillisecond);

// "#FF0000#0000FF$2": random colours of the run, two smoothing passes.
void BM_RandomFill2Passes(benchmark::State& state)
{
    QImage card = WhiteCard(CardWidth, CardHeight);
    const std::array<TColor, 2> run { 0x0000FF, 0xFF0000 };
    ScriptRandom::Process().SetSeed(1);
    for (auto _ : state) {
        FillRandomGradient(card, { 0, 0, CardWidth, CardHeight }, run, 0, 2, 0, 0, false, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_RandomFill2Passes)->Unit(benchmark::kMillisecond);

// MANDALA=1,0,0,6,9 on a 6 x 9 cm card at 300 DPI (709 x 1063, the correction pixel included).
void BM_MandalaDefaults(benchmark::State& state)
{
    const int32_t width = 709 + 1;
    const int32_t height = 1063 + 1;
    QImage card = WhiteCard(709, 1063);
    MandalaParams params;
    params.MinLength = width / 10;
    params.MaxLength = width / 5;
    uint32_t seed = 1;
    for (auto _ : state) {
        ScriptRandom::Process().SetSeed(seed++);
        TMandala(card, 0, 0, width, height).Draw(params);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MandalaDefaults)->Unit(benchmark::kMillisecond);

} // namespace
