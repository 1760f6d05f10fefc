// ICONS on a whole build: 1,000 small cards, each with a line of 20 keys over 5 PNG icons of
// 128 x 128 pixels with alpha and detail everywhere, so that reading the icons weighs as it does
// in real decks. Reports cards per second.
#include "BenchDecks.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int IconSide = 128;
constexpr int IconCount = 5;

// The icons' folder, written once for the run.
const QTemporaryDir& IconFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        for (int i = 0; i < IconCount; ++i) {
            QImage icon(IconSide, IconSide, QImage::Format_ARGB32);
            for (int y = 0; y < IconSide; ++y) {
                auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
                for (int x = 0; x < IconSide; ++x)
                    row[x] = qRgba((x * 7 + i * 40) & 255, (y * 5) & 255, (x ^ y) & 255, (x + y) & 255);
            }
            icon.save(dir.filePath(QStringLiteral("icon%1.png").arg(i)));
        }
        return true;
    }();
    (void)written;
    return dir;
}

QString IconsScript(int32_t cards)
{
    QStringList lines { "CARDSIZE=2,3", "DPI=150", "BORDER=NONE" };
    for (int i = 0; i < IconCount; ++i)
        lines << QStringLiteral("ICON=,%1,%2").arg(QChar(u'A' + i)).arg(IconFolder().filePath(QStringLiteral("icon%1.png").arg(i)));
    lines << QStringLiteral("ICONS=1-%1,ABCDEABCDEABCDEABCDE,0.1,0.1,1.8,2.8,0.4,0.4,0,N").arg(cards);
    return lines.join(u'\n');
}

void BM_IconsCards(benchmark::State& state)
{
    const int32_t cards = int32_t(state.range(0));
    BenchBuild build;
    build.RunBuilds(state, IconsScript(cards), cards);
}
BENCHMARK(BM_IconsCards)->ArgName("cards")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
