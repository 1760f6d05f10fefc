// Gradient fills over a whole 750 x 1050 card (63 x 88 mm at 300 DPI).
#include "raster/u_Function_Gradients.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t CardWidth = 750;
constexpr int32_t CardHeight = 1050;

GradientSpec Spec(std::vector<double> angles)
{
    GradientSpec spec;
    spec.Fill = GradientSpec::Kind::Angles;
    spec.Colors = { 0x0000FF, 0x00FF00, 0xFF0000 };
    spec.Angles = std::move(angles);
    return spec;
}

void PaintCard(benchmark::State& state, const GradientSpec& spec, const GradientSettings& settings,
    int32_t width = CardWidth, int32_t height = CardHeight)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(Qt::white);
    for (auto _ : state) {
        PaintAngleGradient(card, 0, 0, width, height, spec, settings, {}, 0, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_LinearOneAxis(benchmark::State& state)
{
    PaintCard(state, Spec({ 30 }), {});
}
BENCHMARK(BM_LinearOneAxis)->Unit(benchmark::kMillisecond);

// One axis over a card of the benchmark deck (744 x 1039), the axis along a row (0), along a
// column (90) or across both (45): the fill that dominates building that deck.
void BM_LinearGradientDeckCard(benchmark::State& state)
{
    PaintCard(state, Spec({ double(state.range(0)) }), {}, 744, 1039);
}
BENCHMARK(BM_LinearGradientDeckCard)->Arg(0)->Arg(90)->Arg(45)->Unit(benchmark::kMillisecond);

// One axis at an angle over small squares of 8, 20 and 50 pixels, as for a shape behind a word:
// working out the colours along the axis must not cost more than painting pixel by pixel.
void BM_LinearGradientSmallSquare(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    PaintCard(state, Spec({ 30 }), {}, side, side);
}
BENCHMARK(BM_LinearGradientSmallSquare)->Arg(8)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_LinearThreeAxesModeM(benchmark::State& state)
{
    GradientSettings settings;
    settings.Mode = 2;
    PaintCard(state, Spec({ 0, 120, 240 }), settings);
}
BENCHMARK(BM_LinearThreeAxesModeM)->Unit(benchmark::kMillisecond);

void BM_Radial(benchmark::State& state)
{
    PaintCard(state, Spec({ 360 }), {});
}
BENCHMARK(BM_Radial)->Unit(benchmark::kMillisecond);

// The costliest shape: an angle, a square root and a remainder per pixel, plus a scatter angle
// and a noisy map drawn from the shared generator.
void BM_StarScatteredMapped(benchmark::State& state)
{
    GradientSettings settings;
    settings.Twist = 0.5;
    settings.Scatter = 5;
    settings.Map = QStringLiteral("5");
    PaintCard(state, Spec({ 405, 15 }), settings);
}
BENCHMARK(BM_StarScatteredMapped)->Unit(benchmark::kMillisecond);

} // namespace
