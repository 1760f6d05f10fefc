#include "u_ChildInstance.h"

#include "u_DMBase.h"
#include "u_Function_Process.h"
#include "u_Function_Settings.h"
#include "u_MainWindowServices.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <memory>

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

ChildResult Failure(const QString& error)
{
    return { false, -1, error };
}

} // namespace

int32_t ChildInstanceDepth()
{
    bool ok = false;
    const int32_t depth = qEnvironmentVariableIntValue(ChildDepthVariable, &ok);
    return ok && depth > 0 ? depth : 0;
}

namespace {

// Output nobody reads is discarded; a program that reads its input sees its end at once.
// Errors go to a file rather than a pipe, which a program that says much would fill and then
// wait on.
std::unique_ptr<QProcess> PrepareProcess(const ProgramRun& run)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(run.Program);
    process->setArguments(run.Arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(run.ErrorFile.isEmpty() ? QProcess::nullDevice() : run.ErrorFile);
    if (!run.Folder.isEmpty())
        process->setWorkingDirectory(run.Folder);
    return process;
}

ChildResult ExitResult(const QProcess& process)
{
    if (process.exitStatus() != QProcess::NormalExit)
        return Failure(QStringLiteral("ended abnormally"));
    if (process.exitCode() != 0)
        return { false, process.exitCode(), QStringLiteral("exit code %1").arg(process.exitCode()) };
    return { true, 0, {} };
}

// A group of started programs, each ended once: by itself, or killed with a reason.
class ProcessGroup {
public:
    ProcessGroup(std::vector<std::unique_ptr<QProcess>> processes, std::vector<int32_t> timeouts,
        const ChildEnded& ended)
        : m_processes(std::move(processes))
        , m_timeouts(std::move(timeouts))
        , m_results(m_processes.size())
        , m_done(m_processes.size(), false)
        , m_ended(ended)
    {
    }

    std::vector<ChildResult> StartAndWait()
    {
        for (size_t i = 0; i < m_processes.size(); ++i) {
            m_processes[i]->start();
            if (!m_processes[i]->waitForStarted())
                End(i, Failure(QStringLiteral("cannot be started")));
        }
        QElapsedTimer clock;
        clock.start();
        const bool stoppable = DMBase().Running;
        while (m_running > 0) {
            CollectEnded();
            if (m_running == 0)
                break;
            // Only a build gates the window's input while it serves events; elsewhere it waits.
            if (stoppable)
                MainWindow().ProcessPendingEvents();
            const bool stopped = stoppable && !DMBase().Running;
            for (size_t i = 0; i < m_processes.size(); ++i) {
                if (m_done[i])
                    continue;
                if (stopped)
                    Kill(i, QStringLiteral("stopped"));
                else if (clock.elapsed() > m_timeouts[i])
                    Kill(i, QStringLiteral("time-out"));
            }
        }
        return m_results;
    }

private:
    // Waits about one poll for the running programs together and ends those that have exited;
    // one that exited while events were served is no longer running and ends here as well.
    void CollectEnded()
    {
        const int slice = std::max(1, PollMs / int(std::max<size_t>(1, m_running)));
        for (size_t i = 0; i < m_processes.size(); ++i) {
            if (m_done[i])
                continue;
            QProcess& process = *m_processes[i];
            if (process.state() != QProcess::NotRunning)
                process.waitForFinished(slice);
            if (process.state() == QProcess::NotRunning)
                End(i, ExitResult(process));
        }
    }

    void Kill(size_t i, const QString& reason)
    {
        m_processes[i]->kill();
        m_processes[i]->waitForFinished(KillWaitMs);
        End(i, Failure(reason));
    }

    void End(size_t i, const ChildResult& result)
    {
        m_results[i] = result;
        m_done[i] = true;
        --m_running;
        if (m_ended)
            m_ended(i, result);
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<int32_t> m_timeouts;
    std::vector<ChildResult> m_results;
    std::vector<bool> m_done;
    size_t m_running = m_processes.size();
    const ChildEnded& m_ended;
};

// The programs started together with the environment (the caller's when null).
std::vector<ChildResult> StartAndWait(
    const std::vector<ProgramRun>& runs, const QProcessEnvironment* environment, const ChildEnded& ended)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<int32_t> timeouts;
    for (const ProgramRun& run : runs) {
        processes.push_back(PrepareProcess(run));
        if (environment)
            processes.back()->setProcessEnvironment(*environment);
        timeouts.push_back(run.TimeoutMs);
    }
    return ProcessGroup(std::move(processes), std::move(timeouts), ended).StartAndWait();
}

ProgramRun ProgramRunOf(const ChildRun& run)
{
    return { ProgramPath(),
        QStringList { run.Script } + run.Switches + QStringList { QStringLiteral("/NOINISAVE") },
        run.WorkingFolder, run.TimeoutMs, run.ErrorFile };
}

QString DepthRefusal()
{
    return QStringLiteral("scripts started by scripts nest deeper than %1").arg(MaxChildDepth);
}

} // namespace

std::vector<ChildResult> RunProgramsAndWait(const std::vector<ProgramRun>& runs, const ChildEnded& ended)
{
    return StartAndWait(runs, nullptr, ended);
}

ChildResult RunProgramAndWait(
    const QString& program, const QStringList& arguments, const QString& folder, int32_t timeoutMs)
{
    return RunProgramsAndWait({ { program, arguments, folder, timeoutMs, {} } }).front();
}

ChildResult RunChildInstance(const ChildRun& run)
{
    if (!run.Detached)
        return RunChildInstances({ run }).front();
    if (ChildInstanceDepth() >= MaxChildDepth)
        return Failure(DepthRefusal());
    const std::unique_ptr<QProcess> process = PrepareProcess(ProgramRunOf(run));
    process->setProcessEnvironment(ChildEnvironment());
    return process->startDetached() ? ChildResult { true, 0, {} }
                                    : Failure(QStringLiteral("cannot be started"));
}

std::vector<ChildResult> RunChildInstances(const std::vector<ChildRun>& runs, const ChildEnded& ended)
{
    if (ChildInstanceDepth() >= MaxChildDepth) {
        std::vector<ChildResult> refused(runs.size(), Failure(DepthRefusal()));
        for (size_t i = 0; ended && i < refused.size(); ++i)
            ended(i, refused[i]);
        return refused;
    }
    std::vector<ProgramRun> programs;
    for (const ChildRun& run : runs)
        programs.push_back(ProgramRunOf(run));
    // The children keep their temporary files in a folder of this instance: one that is stopped
    // or times out is killed and cannot remove its own, nor end the browser it may have started.
    const ScratchFolder temporary(QStringLiteral("children"));
    QProcessEnvironment environment = ChildEnvironment();
    if (!temporary.Path().isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), temporary.Path());
    return StartAndWait(programs, &environment, ended);
}
