// HEXGRID through its handler on a 6 x 9 cm card at 300 DPI (709 x 1063 pixels): hexagons of
// 0.25 cm sides, filled, with a centre dot and a coordinate label in every cell.
#include "BenchDecks.h"

#include <benchmark/benchmark.h>

namespace {

void DrawHexGrid(benchmark::State& state, const QString& params)
{
    DrawWithHandler(state, &TEngine::DoHexGrid, params);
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
