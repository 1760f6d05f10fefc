#include "u_RunInterruption.h"

#include "u_Function_Process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HandledSignals[] = { SIGINT, SIGTERM, SIGHUP };
// Processes are stopped until a look at /proc finds no new one; a process tree that keeps
// growing that fast is ended as it stands after this many looks.
constexpr int MaxStopRounds = 50;
// Time for the killed processes to be gone, so that none is seen running after the exit.
constexpr int32_t KillWaitMs = 5000;
constexpr int32_t KillPollMs = 10;

// The pipe the handler writes the signal's number to: writing is all a handler may safely do.
int WakePipe[2] = { -1, -1 };
std::atomic<bool> Interrupting { false };

std::mutex& UnfinishedFilesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Names in the system's encoding, counted: two writers may hold one name.
std::map<QByteArray, int>& UnfinishedFiles()
{
    static std::map<QByteArray, int> files;
    return files;
}

extern "C" void WakeOnSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(WakePipe[1], &number, 1);
    errno = savedErrno;
}

// A thread that returns from main while the interruption is at work must not run the exit's
// clean-up beside it, nor end the process with another code.
extern "C" void WaitForInterruption()
{
    while (Interrupting.load())
        ::pause();
}

// Whether the process has ended: gone from /proc, or a zombie that holds nothing any more.
bool HasEnded(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// Stopped first, so that none of them can start another while the tree is read, then killed
// together: killing one by one would let the children of a killed one slip away to init.
void EndDescendants()
{
    std::set<pid_t> stopped;
    for (int round = 0; round < MaxStopRounds; ++round) {
        bool found = false;
        for (const pid_t pid : DescendantProcesses())
            if (stopped.insert(pid).second) {
                ::kill(pid, SIGSTOP);
                found = true;
            }
        if (!found)
            break;
    }
    for (const pid_t pid : stopped)
        ::kill(pid, SIGKILL);
    const QDeadlineTimer deadline(KillWaitMs);
    for (const pid_t pid : stopped)
        while (!HasEnded(pid) && !deadline.hasExpired())
            QThread::msleep(KillPollMs);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

[[noreturn]] void EndRun(int signal, const QStringList& folders)
{
    Interrupting.store(true);
    // Held until the end: no writer finishes a file or starts another from here on.
    UnfinishedFilesMutex().lock();
    EndDescendants();
    for (const auto& [name, count] : UnfinishedFiles())
        ::unlink(name.constData());
    // The main thread goes on until the exit and may still add a file while a folder is read.
    const QDeadlineTimer deadline(KillWaitMs);
    for (const QString& folder : folders)
        while (!QDir(folder).removeRecursively() && QDir(folder).exists() && !deadline.hasExpired())
            QThread::msleep(KillPollMs);
    const QByteArray line = QByteArray("quarvex: stopped by ") + SignalName(signal)
        + ": nothing more was written\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    ::_exit(128 + signal);
}

void WatchForSignals(const QStringList& folders)
{
    unsigned char number = 0;
    for (;;) {
        const ssize_t read = ::read(WakePipe[0], &number, 1);
        if (read == 1)
            EndRun(number, folders);
        if (read < 0 && errno == EINTR)
            continue;
        return;
    }
}

} // namespace

void EndCleanlyOnSignals(const QStringList& folders)
{
    static std::once_flag installed;
    std::call_once(installed, [&folders] {
        if (::pipe2(WakePipe, O_CLOEXEC) != 0)
            return;
        std::thread(WatchForSignals, folders).detach();
        std::atexit(WaitForInterruption);
        struct sigaction action {};
        action.sa_handler = WakeOnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : HandledSignals)
            sigaction(signal, &action, nullptr);
    });
}

UnfinishedFile::UnfinishedFile(const QString& fileName)
    : m_name(QFile::encodeName(fileName))
{
    const std::lock_guard lock(UnfinishedFilesMutex());
    ++UnfinishedFiles()[m_name];
}

UnfinishedFile::~UnfinishedFile()
{
    const std::lock_guard lock(UnfinishedFilesMutex());
    auto& files = UnfinishedFiles();
    if (const auto found = files.find(m_name); found != files.end() && --found->second == 0)
        files.erase(found);
}

bool UnfinishedFile::Finish(const std::function<bool()>& finish)
{
    const std::lock_guard lock(UnfinishedFilesMutex());
    return !Interrupting.load() && finish();
}
