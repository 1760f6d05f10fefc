// Script functions over long sequences and ranges: each should grow in step with its input.
#include "script/u_Function_Filter.h"
#include "script/u_Function_RangeCalls.h"
#include "script/u_Function_SequenceCalls.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// state.range(0) elements of three digits, many of them repeated.
QString DigitSequence(int elements)
{
    QStringList items;
    items.reserve(elements);
    for (int i = 0; i < elements; ++i)
        items.append(QStringLiteral("%1").arg((i * 7919) % 1000, 3, 10, QChar(u'0')));
    return items.join(u'|');
}

void BM_Group(benchmark::State& state)
{
    const QString sequence = DigitSequence(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GroupSequence(sequence, true));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Group)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// FILTER with a ">2" rule (digits sorted in groups of two) and one pattern.
void BM_FilterSortedKeys(benchmark::State& state)
{
    const QStringList items { QStringLiteral(">>") + DigitSequence(int(state.range(0))), QStringLiteral("0*") };
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterSequence(items));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilterSortedKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Two ranges of state.range(0) cards, overlapping by half, one written card by card.
QStringList TwoRanges(int cards)
{
    QStringList second;
    for (int card = cards + cards / 2; card > cards / 2; --card)
        second.append(QString::number(card));
    return { QStringLiteral("1-%1").arg(cards), second.join(u',') };
}

void BM_RangeInt(benchmark::State& state)
{
    const QStringList ranges = TwoRanges(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(IntersectRanges(ranges));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RangeInt)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RangeRem(benchmark::State& state)
{
    const QStringList ranges = TwoRanges(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoveFromRange(ranges));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RangeRem)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
