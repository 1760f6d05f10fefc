// HEXGRID through its handler on a 6 x 9 cm card at 300 DPI (709 x 1063 pixels): hexagons of
// 0.25 cm sides, filled, with a centre dot and a coordinate label in every cell.
#include "BenchDecks.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void DrawHexGrid(benchmark::State& state, const QString& params)
{
    EnsureGuiApplication();
    TLog log;
    TEngine engine(log);
    TDeck deck;
    deck.LastCard = 1;
    QImage card(deck.CardPixelWidth, deck.CardPixelHeight, QImage::Format_RGB32);
    card.fill(Qt::white);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.DoHexGrid(card, deck, params, 1, false, 0));
        deck.DrawnRects.clear();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HexGridLabelled(benchmark::State& state)
{
    DrawHexGrid(state, QStringLiteral("1,0,0,6,9,0.25,DC,#000000,#00FF00"));
}
BENCHMARK(BM_HexGridLabelled)->Unit(benchmark::kMillisecond);

void BM_HexGridPlain(benchmark::State& state)
{
    DrawHexGrid(state, QStringLiteral("1,0,0,6,9,0.25,,#000000,#00FF00"));
}
BENCHMARK(BM_HexGridPlain)->Unit(benchmark::kMillisecond);

} // namespace
