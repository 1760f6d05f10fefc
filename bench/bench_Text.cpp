// Text through the whole build: 1,000 cards of 6 x 9 cm at 300 DPI with three TEXT lines each
// (one plain, one fitted to its box, one turned), validated once, then built and stored.
// Reports cards per second.
#include "BenchDecks.h"

#include <benchmark/benchmark.h>

namespace {

QString TextScript(int32_t cards)
{
    const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "FONT=Arial,14,T,#000000",
        "TEXT=1-%1,\"Werewolf {§}\",0.5,0.5,5,1.5",
        "FONTRANGE=1-%1,Arial,40,TF,#400000",
        "TEXT=1-%1,\"A long title that has to shrink to fit\",0.5,2.5,5,1.5",
        "FONTRANGE=1-%1,Arial,16,T,#000080",
        "TEXT=1-%1,\"Night falls\",2,4,2,4,CENTER,CENTER,90",
    };
    return lines.join(u'\n').arg(cards);
}

void BM_BuildTextCards(benchmark::State& state)
{
    EnsureGuiApplication();
    const int32_t cards = int32_t(state.range(0));
    BenchBuild build;
    build.RunBuilds(state, TextScript(cards), cards);
}
BENCHMARK(BM_BuildTextCards)->ArgName("cards")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
