// Rendering 100 poker cards for the print-on-demand upload: each card stretched inside a border
// of 0.125 inch with the bleed bands filled from its edges, then written as a JPEG at 300 DPI;
// and the framing alone. The counter "per_card" is the figure to watch.
#include "BenchDecks.h"
#include "output/u_ImageWriters.h"
#include "output/u_TgcCardImages.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int CardCount = 100;

const TgcImageFrame& PokerFrameWithBleed()
{
    static const TgcImageFrame frame { QSize(825, 1125), TgcBorderPixels(u"0.125"), 0xFFFFFF, true };
    return frame;
}

const QImage& CardPicture(int32_t card)
{
    return SampleCards()[size_t(card) % SampleCards().size()];
}

void CountPerCard(benchmark::State& state)
{
    state.counters["per_card"] = benchmark::Counter(
        CardCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TgcCardImagesToJpeg(benchmark::State& state)
{
    SampleCards();
    for (auto _ : state) {
        QTemporaryDir dir;
        for (int32_t card = 1; card <= CardCount; ++card) {
            const QString file = dir.filePath(TgcCardFileName(u"Card", u"pkr", card));
            if (!SaveJpegFile(TgcCardImage(CardPicture(card), PokerFrameWithBleed()), file, {}))
                state.SkipWithError("JPEG not written");
        }
    }
    CountPerCard(state);
}

void BM_TgcCardImagesFramingOnly(benchmark::State& state)
{
    SampleCards();
    for (auto _ : state)
        for (int32_t card = 1; card <= CardCount; ++card)
            benchmark::DoNotOptimize(TgcCardImage(CardPicture(card), PokerFrameWithBleed()));
    CountPerCard(state);
}

} // namespace

BENCHMARK(BM_TgcCardImagesToJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TgcCardImagesFramingOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
