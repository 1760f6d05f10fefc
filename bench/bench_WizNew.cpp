// The largest starting script of the new-deck wizard: one label per named colour (1,106 lines)
// before the page lines.
#include "script/u_NewDeckScript.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NewDeckColourLabels(benchmark::State& state)
{
    NewDeckChoices choices;
    choices.ColorLabels = true;
    QString failure;
    for (auto _ : state)
        benchmark::DoNotOptimize(NewDeckScript(choices, failure));
}
BENCHMARK(BM_NewDeckColourLabels)->Unit(benchmark::kMicrosecond);

} // namespace
