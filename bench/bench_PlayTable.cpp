// The play-test table: laying out a shuffled pile of many cards, a drop whose push rule moves a
// long chain of tokens along many frames, the whole layout of a large deck with tokens and a
// draw, and one tick of the tag totals.
#include "BenchDecks.h"
#include "core/u_MainWindowServices.h"
#include "core/u_PlayTableRecords.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "play/u_frmTable.h"
#include "widgets/u_LayerView.h"

#include <QApplication>
#include <QTemporaryDir>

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

// A deck of the count's cards in an in-memory store, each one of the sample pictures.
void FillDeck(TDeck& deck, int32_t count, const QTemporaryDir& dir)
{
    StoreOptions options;
    options.DbType = 1;
    options.Rebuild = false;
    options.DbPath = dir.path();
    deck.Store = std::make_unique<TDMData>(options);
    deck.Cards = count;
    const auto& cards = SampleCards();
    for (int32_t card = 1; card <= count; ++card) {
        deck.Store->AppendCard(card);
        deck.Store->Edit();
        deck.Store->SetCardImage(cards[size_t(card) % cards.size()]);
        deck.Store->Post();
    }
}

// The table opened on a 1,000-card deck laid out as one pile, with tokens and a draw of cards face
// up beside the pile.
void BM_TableInit(benchmark::State& state)
{
    EnsureWidgetApplication();
    QTemporaryDir dir;
    TDeck deck;
    FillDeck(deck, 1000, dir);
    TfrmTable table;
    table.imWork->setFixedSize(1600, 1000);
    table.SetDeck(&deck);
    MainWindowServices& records = MainWindow();
    TDeckInfo pile;
    pile.Name = "Pile";
    pile.Height = 150;
    pile.FaceUp = false;
    records.DeckInfos = { pile };
    TTokenInfo token;
    token.Formula = "1";
    token.Width = 40;
    token.Height = 40;
    records.TokenInfos.assign(size_t(state.range(0)), token);
    TDrawInfo draw;
    draw.DeckName = "Pile";
    draw.Number = int32_t(state.range(1));
    draw.FaceUp = true;
    records.DrawInfos = { draw };
    for (auto _ : state) {
        table.InitTable();
        benchmark::DoNotOptimize(table.Objects.size());
        state.PauseTiming();
        // Every layout decodes its cards afresh, as after a build.
        table.CardStoreChanged();
        state.ResumeTiming();
    }
    records.DeckInfos.clear();
    records.TokenInfos.clear();
    records.DrawInfos.clear();
}
BENCHMARK(BM_TableInit)
    ->ArgNames({ "tokens", "drawn" })
    ->Args({ 100, 100 })
    ->Args({ 0, 100 })
    ->Args({ 100, 0 })
    ->Unit(benchmark::kMillisecond);

// 500 cards spread over the table, 5 tags on every card of a 1,000-card deck. With argument 1 a
// card crosses to another quarter before every tick, so the totals are drawn again; with 0
// nothing moves between ticks.
void BM_TableTagTick(benchmark::State& state)
{
    EnsureWidgetApplication();
    QTemporaryDir dir;
    TDeck deck;
    FillDeck(deck, 1000, dir);
    for (int32_t card = 1; card <= 1000; ++card)
        for (int32_t tag = 0; tag < 5; ++tag)
            deck.SetTagValue(card, QStringLiteral("T%1").arg(tag), card % 7 + tag);
    TfrmTable table;
    table.imWork->setFixedSize(1600, 1000);
    table.SetDeck(&deck);
    table.Controls.SetOption(TableOption::ShowTags, true);
    TableCardSpec spec;
    spec.Width = 30;
    spec.Height = 45;
    for (int32_t card = 1; card <= 500; ++card) {
        spec.CardNumber = card * 2;
        spec.X = card * 37 % 1560;
        spec.Y = card * 53 % 950;
        table.AddCardObject(spec);
    }
    table.tmrTableTimer(); // the card-by-tag table is read once per build, the layers made once
    const bool moving = state.range(0) != 0;
    bool left = true;
    for (auto _ : state) {
        if (moving) {
            table.Objects.front()->MoveCentreTo(QPointF(left ? 1200 : 200, 200));
            left = !left;
        }
        table.tmrTableTimer();
    }
}
BENCHMARK(BM_TableTagTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
