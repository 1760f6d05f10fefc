// A whole build: N cards of 6 x 9 cm at 300 DPI validated once, then built and stored in memory.
// Reports cards per second and the card store's bytes per card and for 1,000 cards.
#include "BenchDecks.h"
#include "deck/u_DMData.h"

#include <benchmark/benchmark.h>

namespace {

// The lines every card runs. Drawing directives join here as their handlers arrive.
// Ten shape lines per card, one with a gradient fill, colours changing from card to card.
QString CardScript(int32_t cards)
{
    const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "RECTANGLE=1-%1,0.3,0.3,5.4,8.4,#202020,#F0E0C0|#C0E0F0|#E0F0C0,0.1",
        "ROUNDRECT=1-%1,0.6,0.6,4.8,2,#400000,#FFFFFF",
        "ELLIPSE=1-%1,1,3,4,3,#004000,#00FF00#0000FF",
        "CIRCLE=1-%1,2,6.5,2,2,#000080,EMPTY,0.05",
        "RHOMBUS=1-%1,0.5,6,2,2,#808000,#FFFF00",
        "RECTANGLE=1-%1,4,6,1.5,2.5,#000000,EMPTY",
        "ELLIPSE=1-%1,3.5,0.5,2,1.5,#FF00FF|#00FFFF",
        "ROUNDRECT=1-%1,0.5,8,5,0.6,#0000FF,#C0C0FF",
        "CIRCLE=1-%1,4.5,7.5,1,1,#FF8000",
        "RHOMBUS=1-%1,2.5,1,1,1.5,#008080,#80FFFF",
    };
    return lines.join(u'\n').arg(cards);
}

void BM_BuildCards(benchmark::State& state)
{
    const int32_t cards = int32_t(state.range(0));
    BenchBuild build;
    build.RunBuilds(state, CardScript(cards), cards);
    const double perCard = double(build.Deck().Store->ImageBytes()) / cards;
    state.counters["kB_per_card"] = perCard / 1024.0;
    state.counters["MB_per_1000_cards"] = perCard * 1000.0 / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildCards)->ArgName("cards")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
