// Compositing a 1500 x 2100 picture onto a 750 x 1050 card (63 x 88 mm at 300 DPI) through the
// blended drawing, and COLORCHANGE's colour replacement over a whole card.
#include "deck/u_TDeck.h"
#include "raster/u_Function_BlendedDraw.h"

#include <QImage>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int CardWidth = 750;
constexpr int CardHeight = 1050;

// Detail in every row, so that no pass can skip uniform runs.
QImage Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return picture;
}

// Arguments: IMAGEFILTER kernel, blend mode.
void BM_DrawGraphicBlended(benchmark::State& state)
{
    const QImage picture = Picture(2 * CardWidth, 2 * CardHeight);
    QImage card(CardWidth, CardHeight, QImage::Format_RGB32);
    card.fill(Qt::white);
    BlendedDrawSettings settings;
    settings.Filter = uint8_t(state.range(0));
    settings.Blend = uint8_t(state.range(1));
    for (auto _ : state) {
        const QString problem = DrawGraphicBlended(card, picture, { 0, 0, picture.width(), picture.height() },
            { 0, 0, CardWidth, CardHeight }, settings);
        benchmark::DoNotOptimize(problem);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
// LINEAR and LANCZOS, each with SOLID and with MOD.
BENCHMARK(BM_DrawGraphicBlended)
    ->Args({ 2, 0 })
    ->Args({ 5, 0 })
    ->Args({ 2, 3 })
    ->Args({ 5, 3 })
    ->Unit(benchmark::kMillisecond);

// HSL distances and the H mode, four sources, over a card of many colours.
void BM_ReplaceColorsHsl(benchmark::State& state)
{
    TDeck deck;
    const QImage card = Picture(CardWidth, CardHeight);
    const QStringList sources { "#FF0000", "#00FF00", "#0000FF", "#808080" };
    const QStringList destinations { "#FFFF00", "#00FFFF" };
    for (auto _ : state) {
        state.PauseTiming();
        QImage bitmap = card;
        bitmap.detach();
        state.ResumeTiming();
        const QString problem = deck.ReplaceColors(
            bitmap, 0, 0, CardWidth, CardHeight, 0, 0, false, sources, destinations, 2, QString());
        benchmark::DoNotOptimize(problem);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_ReplaceColorsHsl)->Unit(benchmark::kMillisecond);

} // namespace
