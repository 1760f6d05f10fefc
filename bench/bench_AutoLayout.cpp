// The automatic layout of a linked deck: 50 labels of 2,000 rows each, whose columns repeat a
// few values as linked data does.
#include "deck/u_AutoLayout.h"
#include "deck/u_TDeck.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GenerateAutoLayout(benchmark::State& state)
{
    TDeck deck;
    for (int label = 0; label < 50; ++label) {
        QStringList rows;
        for (int row = 0; row < 2000; ++row)
            rows << QStringLiteral("value %1 of column %2").arg(row % 40).arg(label);
        deck.SetLabel(QStringLiteral("FIELD%1").arg(label), rows.join(u'|'));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateAutoLayout(deck, false, false, false));
}
BENCHMARK(BM_GenerateAutoLayout)->Unit(benchmark::kMillisecond);

} // namespace
