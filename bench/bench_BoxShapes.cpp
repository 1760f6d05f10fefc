// The five box shapes drawn on a 6 x 9 cm card at 300 DPI (709 x 1063 pixels) through their
// handlers, one of them with a linear gradient fill.
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using BoxHandler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t);

void DrawShape(benchmark::State& state, BoxHandler handler, const QString& params)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    deck.LastCard = 1;
    QImage card(deck.CardPixelWidth, deck.CardPixelHeight, QImage::Format_RGB32);
    card.fill(Qt::white);
    for (auto _ : state) {
        benchmark::DoNotOptimize((engine.*handler)(card, deck, params, 1, false, 0));
        deck.DrawnRects.clear();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Rectangle(benchmark::State& state)
{
    DrawShape(state, &TEngine::DoRectangle, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Rectangle)->Unit(benchmark::kMicrosecond);

void BM_RectangleGradientFill(benchmark::State& state)
{
    DrawShape(
        state, &TEngine::DoRectangle, QStringLiteral("1,0.5,0.5,5,8,#000000,#0000FF#00FF00#FF0000@30,0.1"));
}
BENCHMARK(BM_RectangleGradientFill)->Unit(benchmark::kMicrosecond);

void BM_RoundRect(benchmark::State& state)
{
    DrawShape(state, &TEngine::DoRoundRect, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_RoundRect)->Unit(benchmark::kMicrosecond);

void BM_Rhombus(benchmark::State& state)
{
    DrawShape(state, &TEngine::DoRhombus, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Rhombus)->Unit(benchmark::kMicrosecond);

void BM_Ellipse(benchmark::State& state)
{
    DrawShape(state, &TEngine::DoEllipse, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Ellipse)->Unit(benchmark::kMicrosecond);

void BM_Circle(benchmark::State& state)
{
    DrawShape(state, &TEngine::DoCircle, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Circle)->Unit(benchmark::kMicrosecond);

} // namespace
