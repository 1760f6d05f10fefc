// A whole build: N cards of 6 x 9 cm at 300 DPI validated once, then built and stored in memory.
// Reports cards per second and the card store's bytes per card and for 1,000 cards.
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// The lines every card runs. Drawing directives join here as their handlers arrive.
const QStringList& CardScript()
{
    static const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "BASERANGE=,ON",
    };
    return lines;
}

void BM_BuildCards(benchmark::State& state)
{
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    const int32_t cards = int32_t(state.range(0));
    TLog log;
    TEngine engine(log);
    TDeck deck;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Validate(deck, CardScript().join(u'\n'));
        // The card count is settled by the directive check; until then it is given here.
        deck.Cards = cards;
        // Every card of the deck, whatever range an earlier run left in the card fields.
        MainWindow().SetRangeStartText(QString());
        MainWindow().SetRangeEndText(QString());
        deck.PageColor = QStringLiteral("#F0E0C0|#C0E0F0");
        state.ResumeTiming();
        engine.Build(deck);
    }
    state.SetItemsProcessed(state.iterations() * cards);
    const double perCard = double(deck.Store->ImageBytes()) / cards;
    state.counters["cards_per_second"]
        = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["kB_per_card"] = perCard / 1024.0;
    state.counters["MB_per_1000_cards"] = perCard * 1000.0 / (1024.0 * 1024.0);
    SetSettingsFolder(QString());
}
BENCHMARK(BM_BuildCards)->ArgName("cards")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
