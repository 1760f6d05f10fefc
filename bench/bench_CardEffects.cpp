// VORONOI with 100 and 1,000 seeds and BACKGROUND with 10 sampling frames over a whole 750 x 1050
// card (63 x 88 mm at 300 DPI): milliseconds per card.
#include "core/u_Random.h"
#include "raster/u_Function_Background.h"
#include "raster/u_Function_Voronoi.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t CardWidth = 750;
constexpr int32_t CardHeight = 1050;

QImage WhiteCard()
{
    QImage card(CardWidth, CardHeight, QImage::Format_RGB32);
    card.fill(Qt::white);
    return card;
}

// Seeds at random points in random colours, weights 0.5 to 2; one in ten with a gradient of
// three colours when gradients is set.
std::vector<TVoroSeed> RandomSeeds(int32_t count, bool gradients)
{
    ScriptRandom random(7);
    std::vector<TVoroSeed> seeds;
    for (int32_t i = 0; i < count; ++i) {
        const QPointF point(random.Next(CardWidth), random.Next(CardHeight));
        const TColor color = TColor(random.Next(0x1000000));
        std::vector<TColor> colors;
        if (gradients && i % 10 == 0)
            colors = { color, 0xFFFFFF, 0x000000 };
        seeds.emplace_back(point, color, 0.5 + random.NextDouble() * 1.5, std::move(colors));
    }
    return seeds;
}

void RunVoronoi(benchmark::State& state, const VoronoiStyle& style, bool gradients)
{
    QImage card = WhiteCard();
    std::vector<TVoroSeed> seeds = RandomSeeds(int32_t(state.range(0)), gradients);
    for (auto _ : state) {
        DrawVoronoi(card, card.rect(), seeds, style);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}

void BM_VoronoiFlat(benchmark::State& state)
{
    RunVoronoi(state, VoronoiStyle {}, false);
}
BENCHMARK(BM_VoronoiFlat)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Separation bands and seeds with gradients of their own: the second pass runs.
void BM_VoronoiSeparatedGradients(benchmark::State& state)
{
    VoronoiStyle style;
    style.Separation = 3;
    RunVoronoi(state, style, true);
}
BENCHMARK(BM_VoronoiSeparatedGradients)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten frames of 60 x 60 pixels spread over the card, their insides painted, one in two with a
// generated colour ring around it.
void BM_BackgroundTenFrames(benchmark::State& state)
{
    QImage card = WhiteCard();
    std::vector<TObjRect> frames;
    {
        QPainter painter(&card);
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t left = 60 + (i % 3) * 250;
            const int32_t top = 60 + (i / 3) * 250;
            const EdgeRect r { left, top, left + 59, top + 59 };
            painter.fillRect(left, top, 60, 60, QColor::fromHsv(i * 36, 200, 220));
            frames.emplace_back(r, false, i % 4 == 0, 0.02, 0xFFFFFF);
            if (i % 2 == 0)
                frames.emplace_back(EdgeRect { left - 6, top - 6, left + 65, top + 65 }, true, false, 0.02, 0x204080);
        }
    }
    BackgroundStyle style;
    style.Rule = BackgroundRule::Odd;
    style.Distance = 10;
    style.RedShift = 40;
    const QImage original = card;
    for (auto _ : state) {
        state.PauseTiming();
        card = original.copy();
        state.ResumeTiming();
        DrawBackgroundPattern(card, card.rect(), frames, style);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_BackgroundTenFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
