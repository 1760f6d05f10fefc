// Card range tests and expansions on deck-sized ranges.
#include "core/u_Function_Ranges.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Serves both as the number of cards tested and as the deck size passed to every call.
constexpr int kCards = 10000;

// Builds "1,2,3,...,10000", one comma-separated item per card, about 48,900 characters long.
QString ListedRange()
{
    QStringList items;
    for (int card = 1; card <= kCards; ++card)
        items.append(QString::number(card));
    return items.join(u',');
}

// Every card of a 10,000-card deck tested against one line's range.
void BM_CardInRange_Span(benchmark::State& state)
{
    const QString range = QStringLiteral("1-10000");
    for (auto _ : state)
        for (int card = 1; card <= kCards; ++card)
            benchmark::DoNotOptimize(CardInRange(range, card, kCards));
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_CardInRange_Span);

void BM_CardInRange_MixedItems(benchmark::State& state)
{
    // The items mix dash spans, a # item and a single card, and no dash span covers cards 3001 to
    // 5000.
    const QString range = QStringLiteral("1-2000, 2001#3000, 5001-7000, 7001, 7002-10000");
    for (auto _ : state)
        for (int card = 1; card <= kCards; ++card)
            benchmark::DoNotOptimize(CardInRange(range, card, kCards));
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_CardInRange_MixedItems);

// A huge counted span is tested arithmetically: no card list is built.
void BM_CardInRange_HugeCountedSpan(benchmark::State& state)
{
    // The card asked for, 999,999, lies far past the deck size of 10,000 given with it.
    const QString range = QStringLiteral("1#1000000");
    for (auto _ : state)
        benchmark::DoNotOptimize(CardInRange(range, 999999, kCards));
}
BENCHMARK(BM_CardInRange_HugeCountedSpan);

void BM_CardInRange_Pattern(benchmark::State& state)
{
    // Only every hundredth card is tested (1, 101, ... 9901), so each iteration counts 100 items.
    const QString range = QStringLiteral("1-10000$AB>BA");
    for (auto _ : state)
        for (int card = 1; card <= kCards; card += 100)
            benchmark::DoNotOptimize(CardInRange(range, card, kCards));
    state.SetItemsProcessed(state.iterations() * (kCards / 100));
}
BENCHMARK(BM_CardInRange_Pattern);

// One card tested against a range written as 10,000 single cards (worst case: the last one).
void BM_CardInRange_ListedCards(benchmark::State& state)
{
    // Built outside the timed loop, so only the test of card 10,000 is timed.
    const QString range = ListedRange();
    for (auto _ : state)
        benchmark::DoNotOptimize(CardInRange(range, kCards, kCards));
}
BENCHMARK(BM_CardInRange_ListedCards);

void BM_RangeToList_Span(benchmark::State& state)
{
    const QString range = QStringLiteral("1-10000");
    for (auto _ : state)
        benchmark::DoNotOptimize(RangeToList(range, false));
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_RangeToList_Span);

void BM_RangeToList_ListedCards(benchmark::State& state)
{
    // Here the second argument is true, against false for the plain span above; both count 10,000
    // items per iteration.
    const QString range = ListedRange();
    for (auto _ : state)
        benchmark::DoNotOptimize(RangeToList(range, true));
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_RangeToList_ListedCards);

void BM_RangeListCount_HugeSpan(benchmark::State& state)
{
    // No items are set, so this reports only the time per count of a million-card span.
    const QString range = QStringLiteral("1-1000000");
    for (auto _ : state)
        benchmark::DoNotOptimize(RangeListCount(range));
}
BENCHMARK(BM_RangeListCount_HugeSpan);

} // namespace
