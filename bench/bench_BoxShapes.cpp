// The five box shapes drawn on a 6 x 9 cm card at 300 DPI (709 x 1063 pixels) through their
// handlers, one of them with a linear gradient fill.
#include "BenchDecks.h"

#include <benchmark/benchmark.h>

namespace {

// Every shape benchmark passes the same parameter string, so their times differ by the handler
// alone.
void BM_Rectangle(benchmark::State& state)
{
    // DrawWithHandler sets up the engine, deck and white card once; only the handler call and the
    // clearing repeat.
    DrawWithHandler(state, &TEngine::DoRectangle, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
// Microseconds, as each iteration draws one shape on one card.
BENCHMARK(BM_Rectangle)->Unit(benchmark::kMicrosecond);

void BM_RectangleGradientFill(benchmark::State& state)
{
    // Only the fill field differs from BM_Rectangle, so the gap between the two is the cost of the
    // gradient.
    DrawWithHandler(
        state, &TEngine::DoRectangle, QStringLiteral("1,0.5,0.5,5,8,#000000,#0000FF#00FF00#FF0000@30,0.1"));
}
BENCHMARK(BM_RectangleGradientFill)->Unit(benchmark::kMicrosecond);

void BM_RoundRect(benchmark::State& state)
{
    DrawWithHandler(state, &TEngine::DoRoundRect, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_RoundRect)->Unit(benchmark::kMicrosecond);

void BM_Rhombus(benchmark::State& state)
{
    DrawWithHandler(state, &TEngine::DoRhombus, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Rhombus)->Unit(benchmark::kMicrosecond);

void BM_Ellipse(benchmark::State& state)
{
    DrawWithHandler(state, &TEngine::DoEllipse, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Ellipse)->Unit(benchmark::kMicrosecond);

void BM_Circle(benchmark::State& state)
{
    DrawWithHandler(state, &TEngine::DoCircle, QStringLiteral("1,0.5,0.5,5,8,#000000,#FF0000,0.1"));
}
BENCHMARK(BM_Circle)->Unit(benchmark::kMicrosecond);

} // namespace
