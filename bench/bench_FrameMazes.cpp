// FRAMEPER over a 100 x 100 FRAMEBOX grid (10,000 cells, 20,200 side frames), FRAMEMAZE
// carving a 100 x 100 maze through those sides, and FRAMEIMAGE keeping those of the 10,000 cells
// that lie on black in a 2000 x 2000 picture, through the label-value evaluation. Shared sides
// are found by a hash of their texts, the carving keeps each cell's depth and the cell of each
// number, and the picture's matches are summed once, so all three should grow about linearly.
#include "frames/u_FrameFunctions.h"

#include "core/u_Random.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_FramePer100x100(benchmark::State& state)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    EvalFrameFunction(engine, deck, QStringLiteral("[cell]"), QStringLiteral("FRAMEBOX(0, 0, 100, 100, 1, 1)"));
    qsizetype sides = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EvalFrameFunction(engine, deck, QStringLiteral("[edge]"), QStringLiteral("FRAMEPER(cell, 0.1)")));
        sides = deck.Frames->Count() - 10000;
        deck.DeleteFrames(QStringLiteral("EDGE"));
    }
    state.counters["sides"] = double(sides);
}
BENCHMARK(BM_FramePer100x100)->Unit(benchmark::kMillisecond);

void BM_FrameMaze100x100(benchmark::State& state)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    EvalFrameFunction(engine, deck, QStringLiteral("[cell]"), QStringLiteral("FRAMEBOX(0, 0, 100, 100, 1, 1)"));
    EvalFrameFunction(engine, deck, QStringLiteral("[edge]"), QStringLiteral("FRAMEPER(cell, 0.1)"));
    ScriptRandom::Process().SetSeed(1);
    const qsizetype before = deck.Frames->Count();
    qsizetype made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvalFrameFunction(
            engine, deck, QStringLiteral("[maze]"), QStringLiteral("FRAMEMAZE(edge, 100, 100, 0, 0, SE)")));
        made = deck.Frames->Count() - before;
        for (const char* kind : { "", "START", "STARTEDGE", "END", "ENDEDGE", "SOLUTION" })
            deck.DeleteFrames(QStringLiteral("MAZE") + QLatin1String(kind));
    }
    state.counters["frames"] = double(made);
}
BENCHMARK(BM_FrameMaze100x100)->Unit(benchmark::kMillisecond);

void BM_FrameImage10000Over2000Squared(benchmark::State& state)
{
    QTemporaryDir dir;
    // Black discs on white, with a grey ramp so that the picture holds many colours.
    QImage picture(2000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(128 + x % 128, 128 + y % 128, 200);
    }
    QPainter painter(&picture);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse((i * 397) % 1800, (i * 731) % 1800, 200, 200);
    painter.end();
    const QString file = dir.filePath(QStringLiteral("map.png"));
    picture.save(file);
    TLog log;
    TEngine engine(log);
    TDeck deck;
    EvalFrameFunction(engine, deck, QStringLiteral("[cell]"), QStringLiteral("FRAMEBOX(0, 0, 100, 100, 1, 1)"));
    const QString call = QStringLiteral("FRAMEIMAGE(cell, \"%1\", #000000, 10)").arg(file);
    qsizetype kept = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvalFrameFunction(engine, deck, QStringLiteral("[land]"), call));
        kept = deck.Frames->Count() - 10000;
        deck.DeleteFrames(QStringLiteral("LAND"));
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_FrameImage10000Over2000Squared)->Unit(benchmark::kMillisecond);

} // namespace
