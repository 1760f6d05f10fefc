// The colour picker's filter over the named colour table, run at every keystroke.
#include "core/u_DefaultColors.h"

#include <benchmark/benchmark.h>

namespace {

// Filters as typed: a common word, a rare one, one letter, and text no name holds.
void BM_FilterColorNames(benchmark::State& state, QStringView filter)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterColorNames(filter));
    state.SetItemsProcessed(state.iterations() * DefaultColorCount);
}
BENCHMARK_CAPTURE(BM_FilterColorNames, Blue, u"blue");
BENCHMARK_CAPTURE(BM_FilterColorNames, Rare, u"bedazzled");
BENCHMARK_CAPTURE(BM_FilterColorNames, OneLetter, u"e");
BENCHMARK_CAPTURE(BM_FilterColorNames, NoMatch, u"qqq");

} // namespace
