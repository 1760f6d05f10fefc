// FRAMEHEX laying out 100 x 100 hexagons, and FRAMEPATH corner to corner and FRAMEDISK over a
// 100 x 100 FRAMEBOX grid (10,000 frames), through the label-value evaluation. Each step of a
// path and each frame of a disk looks for frames near a point: these show whether that stays
// near-constant per step as the store grows.
#include "frames/u_FrameFunctions.h"

#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FrameHex100x100(benchmark::State& state)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    // 100 columns 1.5 apart and 100 rows √3 apart of hexagons of side 1.
    const QString value = QStringLiteral("FRAMEHEX(0, 0, 150.5, 173.5, 1, E)");
    for (auto _ : state) {
        deck.ClearFrames();
        benchmark::DoNotOptimize(EvalFrameFunction(engine, deck, QStringLiteral("[hex]"), value));
    }
    state.counters["frames"] = double(deck.Frames->Count());
    state.SetItemsProcessed(state.iterations() * deck.Frames->Count());
}
BENCHMARK(BM_FrameHex100x100)->Unit(benchmark::kMillisecond);

// A 100 x 100 grid of unit frames named GRID001001 ... GRID100100; each call selects from it
// under the label [sel], whose frames are removed again after the call.
void RunOnBoxGrid(benchmark::State& state, const QString& value)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    EvalFrameFunction(
        engine, deck, QStringLiteral("[grid]"), QStringLiteral("FRAMEBOX(0, 0, 100, 100, 1, 1, C)"));
    qsizetype selected = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvalFrameFunction(engine, deck, QStringLiteral("[sel]"), value));
        selected = deck.Frames->Count() - 10000;
        deck.DeleteFrames(QStringLiteral("SEL"));
    }
    state.counters["selected"] = double(selected);
}

void BM_FramePathCornerToCorner(benchmark::State& state)
{
    RunOnBoxGrid(state, QStringLiteral("FRAMEPATH(grid001001, grid100100)"));
}
BENCHMARK(BM_FramePathCornerToCorner)->Unit(benchmark::kMillisecond);

void BM_FrameDiskOnBoxGrid(benchmark::State& state)
{
    RunOnBoxGrid(state, QStringLiteral("FRAMEDISK(grid050050, grid050010)"));
}
BENCHMARK(BM_FrameDiskOnBoxGrid)->Unit(benchmark::kMillisecond);

} // namespace
