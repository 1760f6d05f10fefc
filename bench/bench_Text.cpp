// Text through the whole build: 1,000 cards of 6 x 9 cm at 300 DPI with three TEXT lines each
// (one plain, one fitted to its box, one turned), validated once, then built and stored.
// Reports cards per second.
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

QString TextScript(int32_t cards)
{
    const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "FONT=Arial,14,T,#000000",
        "TEXT=1-%1,\"Werewolf {§}\",0.5,0.5,5,1.5",
        "FONTRANGE=1-%1,Arial,40,TF,#400000",
        "TEXT=1-%1,\"A long title that has to shrink to fit\",0.5,2.5,5,1.5",
        "FONTRANGE=1-%1,Arial,16,T,#000080",
        "TEXT=1-%1,\"Night falls\",2,4,2,4,CENTER,CENTER,90",
    };
    return lines.join(u'\n').arg(cards);
}

void BM_BuildTextCards(benchmark::State& state)
{
    // The font database needs a GUI application; offscreen serves without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = { arg0, nullptr };
    static QGuiApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    const int32_t cards = int32_t(state.range(0));
    TLog log;
    TEngine engine(log);
    TDeck deck;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Validate(deck, TextScript(cards));
        if (!deck.Validated || deck.Cards != cards) {
            state.SkipWithError("the benchmark script does not validate");
            break;
        }
        MainWindow().SetRangeStartText(QString());
        MainWindow().SetRangeEndText(QString());
        state.ResumeTiming();
        engine.Build(deck);
    }
    state.SetItemsProcessed(state.iterations() * cards);
    state.counters["cards_per_second"]
        = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate);
    SetSettingsFolder(QString());
}
BENCHMARK(BM_BuildTextCards)->ArgName("cards")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
