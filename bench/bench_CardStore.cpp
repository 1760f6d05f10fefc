// The card store: 500 cards of 750 x 1050 pixels (2.5 x 3.5 inches at 300 DPI) stored and read
// back, in memory (type 1) and in the SQLite file table (type 0).
#include "BenchDecks.h"
#include "deck/u_DMData.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int CardCount = 500;

// Rebuild is off, and both store types get the same temporary folder as their path.
StoreOptions Options(int32_t dbType, const QTemporaryDir& dir)
{
    StoreOptions options;
    options.DbType = dbType;
    options.Rebuild = false;
    options.DbPath = dir.path();
    return options;
}

void FillStore(TDMData& store)
{
    const auto& cards = SampleCards();
    for (int card = 1; card <= CardCount; ++card) {
        // Append, Edit, set the picture, Post: each card is a finished record before the next is
        // added.
        store.AppendCard(card);
        store.Edit();
        // card % 8 cycles through the eight pictures: card 1 takes picture 1 and card 8 takes
        // picture 0.
        store.SetCardImage(cards[size_t(card) % cards.size()]);
        store.Post();
    }
}

void SetCompressedSize(benchmark::State& state, const TDMData& store)
{
    state.counters["kB_per_card"] = double(store.ImageBytes()) / 1024.0 / CardCount;
}

void BM_StoreCards(benchmark::State& state)
{
    // Draws the sample pictures before the loop, so their one-time making is not timed.
    SampleCards();
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new store per iteration, so each iteration stores all 500 cards from empty.
        TDMData store(Options(int32_t(state.range(0)), dir));
        FillStore(store);
        benchmark::DoNotOptimize(store.RecordCount());
        state.PauseTiming();
        SetCompressedSize(state, store);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CardCount);
}
BENCHMARK(BM_StoreCards)->ArgName("dbtype")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadCards(benchmark::State& state)
{
    QTemporaryDir dir;
    TDMData store(Options(int32_t(state.range(0)), dir));
    // Filled before the loop, so only the reads are timed.
    FillStore(store);
    for (auto _ : state) {
        // Walks every record from First until IsEof, reading each card's picture.
        for (store.First(); !store.IsEof(); store.Next())
            benchmark::DoNotOptimize(store.CurrentCardImage());
    }
    state.SetItemsProcessed(state.iterations() * CardCount);
}
BENCHMARK(BM_ReadCards)->ArgName("dbtype")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
