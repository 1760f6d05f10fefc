// A whole build: N cards of 6 x 9 cm at 300 DPI validated once, then built and stored in memory.
// Reports cards per second and the card store's bytes per card and for 1,000 cards.
#include "BenchDecks.h"
#include "deck/u_DMData.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildCards(benchmark::State& state)
{
    const int32_t cards = int32_t(state.range(0));
    BenchBuild build;
    build.RunBuilds(state, TenShapeCardScript(cards), cards);
    const double perCard = double(build.Deck().Store->ImageBytes()) / cards;
    state.counters["kB_per_card"] = perCard / 1024.0;
    state.counters["MB_per_1000_cards"] = perCard * 1000.0 / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildCards)->ArgName("cards")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
