// FILL through its handler: a whole 750 x 1050 card, and a 3543 x 3543 area (30 cm at 300 DPI),
// each filled up to a border colour that does not occur, so every pixel is reached.
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void FillArea(benchmark::State& state, int width, int height)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    deck.LastCard = 1;
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(Qt::white);
    const QString params = QStringLiteral("1,0.5,0.5,#00FF00,#000000");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.DoFill(card, deck, params, 1, false, 0));
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}

void BM_FillCard(benchmark::State& state)
{
    FillArea(state, 750, 1050);
}
BENCHMARK(BM_FillCard)->Unit(benchmark::kMillisecond);

void BM_FillLargeArea(benchmark::State& state)
{
    FillArea(state, 3543, 3543);
}
BENCHMARK(BM_FillLargeArea)->Unit(benchmark::kMillisecond);

} // namespace
