// FRAMEBOX laying out a 100 x 100 grid through the label-value evaluation, with and without
// naming letters (one name for all frames, or a name of its own per frame).
#include "frames/u_FrameFunctions.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

namespace {

void RunBoxGrid(benchmark::State& state, const QString& value)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    for (auto _ : state) {
        deck.ClearFrames();
        benchmark::DoNotOptimize(EvalFrameFunction(engine, deck, QStringLiteral("[box]"), value));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_FrameBox100x100(benchmark::State& state)
{
    RunBoxGrid(state, QStringLiteral("FRAMEBOX(0, 0, 100, 100, 1, 1)"));
}
BENCHMARK(BM_FrameBox100x100)->Unit(benchmark::kMillisecond);

void BM_FrameBox100x100Named(benchmark::State& state)
{
    RunBoxGrid(state, QStringLiteral("FRAMEBOX(0, 0, 100, 100, 1, 1, C_)"));
}
BENCHMARK(BM_FrameBox100x100Named)->Unit(benchmark::kMillisecond);

} // namespace
