// The play-test table: laying out a shuffled pile of many cards, and a drop whose push rule moves
// a long chain of tokens along many frames.
#include "core/u_PlayTableRecords.h"
#include "deck/u_TDeck.h"
#include "play/u_frmTable.h"
#include "widgets/u_LayerView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Another benchmark of a window may have made the application already, before main.
void EnsureWidgetApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quarvex_bench";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
}

void BM_TableShuffledPile(benchmark::State& state)
{
    EnsureWidgetApplication();
    TDeck deck;
    deck.Cards = int32_t(state.range(0));
    TfrmTable table;
    table.SetDeck(&deck);
    TDeckInfo info;
    info.Name = "Pile";
    info.BackRange = "1-2";
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.AddDeckObject(1, info, 0, 0, 60, 90).CardCount());
        state.PauseTiming();
        table.ClearTable();
        table.ClearBacks();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableShuffledPile)->Arg(100'000)->Unit(benchmark::kMillisecond);

// 500 frames in rows of 25 and 300 tokens on the first 300 of them; the drop on the first frame
// pushes all 300 one frame on.
void BM_TablePushChain(benchmark::State& state)
{
    EnsureWidgetApplication();
    TDeck deck;
    deck.CanvasWidth = 25;
    deck.CanvasHeight = 20;
    for (int i = 0; i < 500; ++i)
        deck.AddFrame(QStringLiteral("F%1").arg(i), QString::number(i % 25), QString::number(i / 25), "1",
            "1", true, {});
    TfrmTable table;
    table.imWork->setFixedSize(1000, 800);
    table.Controls.SetOption(TableOption::CanvProp, true);
    table.SetProportionalCanvasArea(QRectF(0, 0, 1000, 800));
    table.SetDeck(&deck);
    TTokenInfo info;
    info.Formula = "1";
    info.Frames = "F*";
    info.Rules = "MAX1->PUSHF";
    std::vector<TTableObject*> tokens;
    for (int i = 0; i < 300; ++i)
        tokens.push_back(&table.AddTokenObject(info, 0, 0, 30, 30, 0, 0));
    TTableObject& dropped = table.AddTokenObject(info, 0, 0, 30, 30, 0, 0);
    const auto placeTokens = [&] {
        for (int i = 0; i < 300; ++i)
            tokens[size_t(i)]->MoveCentreTo(QPointF(i % 25 * 40 + 20, i / 25 * 40 + 20));
        dropped.MoveCentreTo(QPointF(990, 790));
    };
    placeTokens();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.SnapToFrame(dropped, QPointF(22, 21)));
        state.PauseTiming();
        placeTokens();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TablePushChain)->Unit(benchmark::kMillisecond);

} // namespace
