// Frame definitions and lookups on a grid of 10,000 named frames.
#include "deck/u_TListFrame.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration builds a new store of count frames and then looks up every name once, so the time
// covers insertion and lookup together, at 1,000 and 10,000 frames.
void BM_DefineAndLookUpFrames(benchmark::State& state)
{
    const int count = int(state.range(0));
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("CELL_%1").arg(i));
    for (auto _ : state) {
        TListFrame store;
        for (const QString& name : names)
            store.AddFrame(std::make_unique<TFrame>(name, "0", "0", "1", "1"));
        for (const QString& name : names)
            benchmark::DoNotOptimize(store.IndexOfName(name));
    }
    // One item is one name defined and then found.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DefineAndLookUpFrames)->Arg(1000)->Arg(10000);

} // namespace
