// IMAGE in a whole build: N cards of 6 x 9 cm at 300 DPI, each drawing one 2400 x 3600 JPEG over
// the card, with the option cache_img off (the file decoded on every card) and on (decoded once,
// shared). Reports cards per second.
#include "BenchDecks.h"
#include "core/u_DMBase.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int PhotoWidth = 2400;
constexpr int PhotoHeight = 3600;

const QString& PhotoFile()
{
    return DetailedJpegFile(PhotoWidth, PhotoHeight);
}

void BM_ImageCards(benchmark::State& state)
{
    const int32_t cards = int32_t(state.range(0));
    const bool cached = state.range(1) != 0;
    const bool before = DMBase().CacheImg;
    DMBase().CacheImg = cached;
    const QString script = QStringList { "CARDSIZE=6,9", "DPI=300", "IMAGE=1-%1,\"%2\",0,0,6,9" }.join(u'\n').arg(
        QString::number(cards), PhotoFile());
    BenchBuild build;
    build.RunBuilds(state, script, cards);
    DMBase().CacheImg = before;
}
BENCHMARK(BM_ImageCards)
    ->ArgNames({ "cards", "cache_img" })
    ->Args({ 500, 0 })
    ->Args({ 500, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
