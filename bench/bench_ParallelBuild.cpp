// THREADS through the program itself: the wall time of a batch build (/EXEC) of N cards of
// 6 x 9 cm at 300 DPI with ten shapes each, built by this instance (THREADS=1) or by workers.
// One card with a second thread starts one worker: its time less the serial one is what a
// worker's start costs. N is 40 unless QUARVEX_BENCH_PARALLEL_CARDS says otherwise (1,000 for
// the full figure, which takes minutes).
#include "BenchDecks.h"
#include "ProjectPaths.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

int32_t BenchCardCount()
{
    bool ok = false;
    const int32_t cards = qEnvironmentVariableIntValue("QUARVEX_BENCH_PARALLEL_CARDS", &ok);
    return ok && cards > 0 ? cards : 40;
}

// Runs the program on the deck and returns the wall time in milliseconds; -1 when it failed.
double RunProgram(const QTemporaryDir& folder, const QString& script)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(
        QStringLiteral(QUARVEX_BINARY), { script, QStringLiteral("/EXEC"), QStringLiteral("/NOINISAVE") });
    const bool finished = process.waitForFinished(-1);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ms : -1;
}

void RunDeck(benchmark::State& state, int32_t cards, int32_t threads)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("deck.txt"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)
        || file.write((QStringLiteral("THREADS=%1\n").arg(threads) + TenShapeCardScript(cards)).toUtf8())
            < 0) {
        state.SkipWithError("the deck cannot be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        const double ms = RunProgram(folder, script);
        if (ms < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        state.counters["ms_per_card"] = ms / cards;
    }
    state.counters["cards"] = cards;
}

void BM_ParallelBuild(benchmark::State& state)
{
    RunDeck(state, BenchCardCount(), int32_t(state.range(0)));
}
BENCHMARK(BM_ParallelBuild)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ParallelBuildOneCard(benchmark::State& state)
{
    RunDeck(state, 1, int32_t(state.range(0)));
}
BENCHMARK(BM_ParallelBuildOneCard)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
