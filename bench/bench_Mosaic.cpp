// MOSAIC over a folder of 200 small PNG images: one scan and packing of the folder on its own
// (what every card would pay if the folder were packed per card), and a whole build of 100
// cards that draw one page each, which packs the folder once. Reports cards per second.
#include "BenchDecks.h"

#include "input/u_ImageFolders.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int ImageCount = 200;

// The folder, written once for the run: squares of 20 to 79 pixels at 150 DPI.
const QTemporaryDir& MosaicFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        for (int i = 0; i < ImageCount; ++i) {
            const int side = 20 + (i * 37) % 60;
            QImage image(side, side, QImage::Format_RGB32);
            image.fill(qRgb((i * 53) & 255, (i * 97) & 255, (i * 11) & 255));
            image.setDotsPerMeterX(5906);
            image.setDotsPerMeterY(5906);
            image.save(dir.filePath(QStringLiteral("m%1.png").arg(i, 3, 10, QChar(u'0'))));
        }
        return true;
    }();
    (void)written;
    return dir;
}

void BM_PackMosaicFolder(benchmark::State& state)
{
    const FolderAndMask source { MosaicFolder().path(), QStringLiteral("*.*") };
    for (auto _ : state) {
        const PackedFolder packed = PackImageFolder(source, false, 150, 354, 531, {});
        benchmark::DoNotOptimize(packed.Pages);
    }
}
BENCHMARK(BM_PackMosaicFolder)->Unit(benchmark::kMillisecond);

void BM_MosaicCards(benchmark::State& state)
{
    const int32_t cards = int32_t(state.range(0));
    const QString script = QStringList { "CARDSIZE=6,9", "DPI=150", "BORDER=NONE",
        QStringLiteral("MOSAIC=1-%1,\"%2\",0,0,6,9").arg(cards).arg(MosaicFolder().path()) }
                               .join(u'\n');
    BenchBuild build;
    build.RunBuilds(state, script, cards);
}
BENCHMARK(BM_MosaicCards)->ArgName("cards")->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
