// Shapes drawn on a card the size of a poker card at 300 DPI.
#include "raster/u_TCanvas.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace {

constexpr int kCardWidth = 750;
constexpr int kCardHeight = 1050;
// Each iteration draws all 10,000 boxes, and the items count one per box.
constexpr int kShapes = 10000;

// Boxes of 4 to 300 pixels, some reaching past the card's edges; the same on every run.
std::vector<std::array<int, 4>> Boxes()
{
    // The fixed seed 12345 yields the same boxes in every call and every run.
    std::mt19937 random(12345);
    // Left and top start up to 50 pixels before the card and each side adds up to 300, so a box
    // whose left is 700 reaches 1000, past the 750 edge.
    std::uniform_int_distribution<int> x(-50, kCardWidth), y(-50, kCardHeight), side(4, 300);
    std::vector<std::array<int, 4>> boxes;
    for (int i = 0; i < kShapes; ++i) {
        const int left = x(random);
        const int top = y(random);
        boxes.push_back({ left, top, left + side(random), top + side(random) });
    }
    return boxes;
}

template <class Draw> void DrawShapes(benchmark::State& state, int penWidth, Draw draw)
{
    const std::vector<std::array<int, 4>> boxes = Boxes();
    QImage card(kCardWidth, kCardHeight, QImage::Format_RGB32);
    card.fill(0xFFFFFFFF);
    TCanvas canvas(card);
    canvas.Pen.Width = penWidth;
    canvas.Brush.Color = 0x3366CC;
    for (auto _ : state) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Each shape gets its own colour from i times 2654435761, kept to 24 bits: i = 1 gives
            // 0x3779B1. The sequence repeats identically in each iteration.
            canvas.Pen.Color = static_cast<TColor>(i * 2654435761u) & 0xFFFFFF;
            draw(canvas, boxes[i]);
        }
        // ClobberMemory keeps the drawing into the card from being treated as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_Canvas_Rectangles(benchmark::State& state)
{
    DrawShapes(state, static_cast<int>(state.range(0)),
        [](TCanvas& canvas, const std::array<int, 4>& b) { canvas.Rectangle(b[0], b[1], b[2], b[3]); });
}
// The argument is the pen width, 3 then 1.
BENCHMARK(BM_Canvas_Rectangles)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Canvas_Ellipses(benchmark::State& state)
{
    DrawShapes(state, static_cast<int>(state.range(0)),
        [](TCanvas& canvas, const std::array<int, 4>& b) { canvas.Ellipse(b[0], b[1], b[2], b[3]); });
}
BENCHMARK(BM_Canvas_Ellipses)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
