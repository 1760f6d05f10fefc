// The sequence element of every card of a line's range, as a build asks for it card by card.
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Sequences.h"
#include "core/u_LabelList.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

const QString kSevenElements = QStringLiteral("red|green|blue|cyan|magenta|yellow|black");

// Every card of a range of state.range(0) cards takes its element of a 7-element sequence; the
// time per card should stay flat as the range grows.
void BM_SequenceElementForCard_Span(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const QString range = QStringLiteral("1-") + QString::number(cards);
    for (auto _ : state)
        for (int card = 1; card <= cards; ++card)
            benchmark::DoNotOptimize(SequenceElementForCard(range, kSevenElements, card, false));
    state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_SequenceElementForCard_Span)->Arg(5000)->Arg(10000);

// The same with the range written as single cards in descending order, the costliest text to
// read and sort.
void BM_SequenceElementForCard_ListedDescending(benchmark::State& state)
{
    const int cards = int(state.range(0));
    QStringList items;
    for (int card = cards; card >= 1; --card)
        items.append(QString::number(card));
    const QString range = items.join(u',');
    for (auto _ : state)
        for (int card = 1; card <= cards; ++card)
            benchmark::DoNotOptimize(SequenceElementForCard(range, kSevenElements, card, false));
    state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_SequenceElementForCard_ListedDescending)->Arg(5000)->Arg(10000);

// A sequence with a nested group: every card resolves the group, then the outer sequence.
void BM_ResolveSequenceForCard_Group(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const QString range = QStringLiteral("1-") + QString::number(cards);
    const QString sequence
        = QStringLiteral("a|b|") + QChar(1) + QStringLiteral("x|y|z") + QChar(2) + QStringLiteral("|d");
    for (auto _ : state)
        for (int card = 1; card <= cards; ++card)
            benchmark::DoNotOptimize(ResolveSequenceForCard(range, sequence, card, false));
    state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_ResolveSequenceForCard_Group)->Arg(5000)->Arg(10000);

// A linked column as the label pass writes it: one element a row, every row of the table.
QString LinkedColumn(int rows, const QString& element)
{
    QStringList elements;
    elements.reserve(rows);
    for (int row = 1; row <= rows; ++row)
        elements.append(QString(element).replace(u'#', QString::number(row % 9 + 1)));
    return elements.join(u'|');
}

// Each card picks its row of a linked column, as a TEXT line of linked data does; the time per
// card must not grow with the table.
void BM_ResolveSequenceForCard_LinkedColumn(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString column = LinkedColumn(rows, QStringLiteral("Gain # coins and draw a card"));
    for (auto _ : state)
        for (int card = 1; card <= rows; ++card)
            benchmark::DoNotOptimize(ResolveSequenceForCard(u"", column, card, false));
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ResolveSequenceForCard_LinkedColumn)->Arg(1000)->Arg(5000)->Arg(20000);

// A linked column in braces ("{[VALUE]*0.5}"): each card expands the braces of the whole item,
// then picks its row. The column is expanded once (its expressions read nothing of the card),
// so the time per card must not grow with the table either.
void BM_ExpandThenPick_LinkedColumn(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString column = LinkedColumn(rows, QStringLiteral("{#*0.5}"));
    TarCounters context;
    const LabelList labels;
    for (auto _ : state) {
        for (int card = 1; card <= rows; ++card) {
            const QString expanded = ExpandTextExpressions(column, context, &labels, false);
            benchmark::DoNotOptimize(ResolveSequenceForCard(u"", expanded, card, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ExpandThenPick_LinkedColumn)->Arg(1000)->Arg(5000);

} // namespace
