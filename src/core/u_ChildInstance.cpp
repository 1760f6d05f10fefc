#include "u_ChildInstance.h"

#include "u_DMBase.h"
#include "u_Function_Settings.h"
#include "u_MainWindowServices.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Short enough that Stop answers at once, long enough not to spin.
constexpr int32_t PollMs = 50;
constexpr int32_t KillWaitMs = 5000;

QProcessEnvironment ChildEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildDepthVariable), QString::number(ChildInstanceDepth() + 1));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

ChildResult Failure(const QString& error) { return { false, -1, error }; }

} // namespace

int32_t ChildInstanceDepth()
{
    bool ok = false;
    const int32_t depth = qEnvironmentVariableIntValue(ChildDepthVariable, &ok);
    return ok && depth > 0 ? depth : 0;
}

namespace {

// Output nobody reads is discarded; a program that reads its input sees its end at once.
void PrepareProcess(QProcess& process, const QString& program, const QStringList& arguments, const QString& folder)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
}

ChildResult StartAndWait(QProcess& process, int32_t timeoutMs)
{
    process.start();
    if (!process.waitForStarted())
        return Failure(QStringLiteral("cannot be started"));
    QElapsedTimer clock;
    clock.start();
    const bool stoppable = DMBase().Running;
    while (!process.waitForFinished(PollMs)) {
        // Only a build gates the window's input while it serves events; elsewhere it waits.
        if (stoppable)
            MainWindow().ProcessPendingEvents();
        const bool stopped = stoppable && !DMBase().Running;
        if (stopped || clock.elapsed() > timeoutMs) {
            process.kill();
            process.waitForFinished(KillWaitMs);
            return Failure(stopped ? QStringLiteral("stopped") : QStringLiteral("time-out"));
        }
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return Failure(QStringLiteral("ended abnormally"));
    if (process.exitCode() != 0)
        return { false, process.exitCode(), QStringLiteral("exit code %1").arg(process.exitCode()) };
    return { true, 0, {} };
}

} // namespace

ChildResult RunProgramAndWait(const QString& program, const QStringList& arguments, const QString& folder, int32_t timeoutMs)
{
    QProcess process;
    PrepareProcess(process, program, arguments, folder);
    return StartAndWait(process, timeoutMs);
}

ChildResult RunChildInstance(const ChildRun& run)
{
    if (ChildInstanceDepth() >= MaxChildDepth)
        return Failure(QStringLiteral("scripts started by scripts nest deeper than %1").arg(MaxChildDepth));
    QProcess process;
    PrepareProcess(process, ProgramPath(), QStringList { run.Script } + run.Switches + QStringList { QStringLiteral("/NOINISAVE") },
        run.WorkingFolder);
    process.setProcessEnvironment(ChildEnvironment());
    if (run.Detached)
        return process.startDetached() ? ChildResult { true, 0, {} } : Failure(QStringLiteral("cannot be started"));
    return StartAndWait(process, run.TimeoutMs);
}
