// The tag panel's list for a deck of 5,000 cards with two tags each: the deck's text built once
// and cut into the list's items, as one refresh of the panel does.
#include "deck/u_TDeck.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

void BM_TagListRefresh(benchmark::State& state)
{
    TDeck deck;
    const int32_t cards = int32_t(state.range(0));
    for (int32_t card = 1; card <= cards; ++card) {
        deck.SetTagValue(card, QStringLiteral("COST"), card % 7);
        deck.SetTagValue(card, QStringLiteral("POWER"), (card % 13) * 1.5);
    }
    for (auto _ : state) {
        const QStringList items = deck.TagListText().split(u'\n');
        benchmark::DoNotOptimize(items.size());
    }
    state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_TagListRefresh)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
