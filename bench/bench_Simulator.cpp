// The simulator's hand draws: 1,000,000 samples of one 5-card hand from 52 cards with two tags
// (seed and value) and three TAGS rules, split over 1 or 8 workers as the window splits them.
#include "deck/u_TDeck.h"
#include "deck/u_TThreadSim.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kSamples = 1'000'000;

void FillPokerDeck(TDeck& deck)
{
    deck.Cards = 52;
    for (int32_t card = 1; card <= 52; ++card) {
        deck.SetTagValue(card, "seed", (card - 1) / 13 + 1);
        deck.SetTagValue(card, "value", (card - 1) % 13 + 1);
    }
    deck.AddTagSchema("value", "$aabcd", "One pair");
    deck.AddTagSchema("seed|value", "$aaaaa|==1011121301", "Royal flush");
    deck.AddTagSchema("value", QStringLiteral("\u00A31111!1>14"), "Straight");
}

void BM_SimulatorHands(benchmark::State& state)
{
    TDeck deck;
    FillPokerDeck(deck);
    const auto threads = int32_t(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<TThreadSim>> workers;
        for (const int32_t share : SampleShares(kSamples, threads)) {
            workers.push_back(std::make_unique<TThreadSim>(share, 5, 1, false, deck));
            workers.back()->Resume();
        }
        SimTallies merged;
        for (const auto& worker : workers) {
            worker->WaitFor();
            merged.Add(worker->Tallies());
        }
        benchmark::DoNotOptimize(merged);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_SimulatorHands)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
