// Store files: 1,000 cards of 6 x 9 cm at 300 DPI (709 x 1063 pixels) saved as a zipped store
// file and loaded into another deck; the file size is reported per run.
#include "BenchDecks.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int CardCount = 1000;

// One deck filled once for every run: the cards cycle through the sample images, scaled to size.
TDeck& FilledDeck()
{
    static TDeck* deck = [] {
        auto* made = new TDeck;
        made->Store->OpenStore();
        std::vector<QImage> cards;
        for (const QImage& card : SampleCards())
            cards.push_back(card.scaled(709, 1063));
        for (int card = 1; card <= CardCount; ++card) {
            made->Store->AppendCard(card);
            made->Store->Edit();
            made->Store->SetCardImage(cards[size_t(card) % cards.size()]);
            made->Store->Post();
        }
        return made;
    }();
    return *deck;
}

void BM_StoreSave(benchmark::State& state)
{
    TDeck& deck = FilledDeck();
    QTemporaryDir dir;
    const QString file = dir.filePath("cards.qvs");
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.SaveStore(file, true));
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * CardCount);
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("cards.qvs");
    (void)FilledDeck().SaveStore(file, true);
    for (auto _ : state) {
        TDeck deck;
        benchmark::DoNotOptimize(deck.LoadStore(file));
        benchmark::DoNotOptimize(deck.Cards);
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * CardCount);
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
