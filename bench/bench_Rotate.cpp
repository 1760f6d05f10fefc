// Turning, blurring and greying a whole 750 x 1050 card (63 x 88 mm at 300 DPI).
#include "raster/u_Function_Blur.h"
#include "raster/u_Function_Rotate.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int CardWidth = 750;
constexpr int CardHeight = 1050;

// A card with detail in every row, so that no pass can skip uniform runs.
QImage Card()
{
    // Written through scanLine one row at a time; the three channels follow x, y and x ^ y, each
    // kept to 0-255.
    QImage card(CardWidth, CardHeight, QImage::Format_RGB32);
    for (int y = 0; y < CardHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        for (int x = 0; x < CardWidth; ++x)
            row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return card;
}

// The turned bounds of the card, as IMAGE sizes its work bitmap.
QSize TurnedSize(double degrees)
{
    // At 30 degrees cos is 0.866 and sin is 0.5, so the bounds are ceil(649.5 + 525) = 1175 by
    // ceil(375 + 909.3) = 1285.
    const double radians = degrees * std::numbers::pi / 180;
    // The absolute values keep both sizes positive for angles in any quadrant.
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    return { int(std::ceil(CardWidth * c + CardHeight * s)), int(std::ceil(CardWidth * s + CardHeight * c)) };
}

void BM_Rotate30(benchmark::State& state)
{
    const QImage card = Card();
    // Allocated once outside the loop and filled white before every turn, so each iteration starts
    // from the same background.
    QImage dest(TurnedSize(30), QImage::Format_RGB32);
    for (auto _ : state) {
        dest.fill(Qt::white);
        RotateBitmap(card, dest, false, 30);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond);

void BM_Rotate90(benchmark::State& state)
{
    const QImage card = Card();
    // Width and height are swapped for the quarter turn; unlike the 30-degree case, it is not
    // refilled between iterations.
    QImage dest(CardHeight, CardWidth, QImage::Format_RGB32);
    for (auto _ : state) {
        RotateBitmap(card, dest, false, 90);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);

void BM_Rotate32Grow30(benchmark::State& state)
{
    // The 32-bit copy works on an ARGB32 source, and dest starts empty and is handed in again
    // every iteration.
    const QImage card = Card().convertToFormat(QImage::Format_ARGB32);
    QImage dest;
    for (auto _ : state) {
        RotateBitmap32Copy(card, dest, 30);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_Rotate32Grow30)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& state)
{
    QImage card = Card();
    // The card is blurred in place, so each iteration blurs the result of the one before.
    for (auto _ : state) {
        BlurBitmap(card);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

// IMAGE's order: turn by 30 degrees, then blur once.
void BM_Rotate30ThenBlur(benchmark::State& state)
{
    const QImage card = Card();
    QImage dest(TurnedSize(30), QImage::Format_RGB32);
    for (auto _ : state) {
        dest.fill(Qt::white);
        RotateBitmap(card, dest, false, 30);
        // The blur here covers the 1175 x 1285 turned bitmap, though items are still counted as
        // the card's 787,500 pixels.
        BlurBitmap(dest);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_Rotate30ThenBlur)->Unit(benchmark::kMillisecond);

void BM_Grayscale(benchmark::State& state)
{
    const QImage card = Card();
    for (auto _ : state) {
        // The copy restores the coloured card before each greying and is timed with it.
        QImage grey = card.copy();
        GrayscaleBitmap(grey);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CardWidth * CardHeight);
}
BENCHMARK(BM_Grayscale)->Unit(benchmark::kMillisecond);

} // namespace
