#include "u_Function_Process.h"

#include "u_Function_Settings.h" // HasDesktop, IniFile, TempFileName, TempFolder
#include "u_ProgramNotices.h"
#include "u_TextFile.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

// A program that has not started after this long is taken as not startable.
constexpr int32_t StartTimeoutMs = 30 * 1000;
// Time given to a killed program to be reaped.
constexpr int32_t KillWaitMs = 5 * 1000;
// Answering a query about desktop defaults takes xdg-mime well under a second.
constexpr int32_t MimeQueryTimeoutMs = 10 * 1000;
// The helpers of a program (a browser's renderers, its crash handler) end within a second of
// it; one still running after this long is taken as left behind.
constexpr int32_t HelperGraceMs = 3 * 1000;
// Short enough that a folder goes as soon as its last user has, long enough not to spin.
constexpr int32_t ProcessPollMs = 20;

// The program of a desktop entry's Exec line, as a full path; empty when it names none that
// can be found.
QString ProgramOfDesktopEntry(const QString& desktopId)
{
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (entry.isEmpty())
        return QString();
    const QString exec
        = IniFile(entry).ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"), QString());
    const QStringList words = QProcess::splitCommand(exec);
    if (words.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(words.first());
}

// The desktop's default program for one MIME type name, through xdg-mime.
QString DefaultProgramForMimeName(const QString& mimeType)
{
    const QString answer = TempFileName(QStringLiteral("xdg-mime-default.txt"));
    const ExecOptions options { MimeQueryTimeoutMs, answer, QString() };
    const int32_t code = ExecAndWait(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"), mimeType }, options);
    DecodedText desktopId;
    const bool read = code == 0 && ReadTextFile(answer, desktopId);
    QFile::remove(answer);
    const QString id = desktopId.text.trimmed();
    return (read && !id.isEmpty()) ? ProgramOfDesktopEntry(id) : QString();
}

// Desktops file their defaults under a type's name or one of its aliases (text/rtf for
// application/rtf): the first that has one answers.
QString DefaultProgramForMime(const QMimeType& type)
{
    if (!type.isValid() || type.isDefault())
        return QString();
    for (const QString& name : QStringList(type.name()) + type.aliases()) {
        const QString program = DefaultProgramForMimeName(name);
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

// Whether the command line (NUL-ended arguments) names the folder or a path in it.
bool NamesFolder(QByteArray commandLine, const QByteArray& folder)
{
    commandLine.append('\0');
    return commandLine.contains(QByteArray(folder).append('/'))
        || commandLine.contains(QByteArray(folder).append('\0'));
}

// The processes other than this one whose command line names the folder: those at work on files
// in it. Environments are not looked at: a program a child instance started detached shares
// its TMPDIR, yet is meant to outlive it. An ended process has no command line, even before it
// is reaped.
std::vector<pid_t> ProcessesUsing(const QByteArray& folder)
{
    std::vector<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        if (!isProcess || pid == getpid())
            continue;
        QFile commandLine(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly) && NamesFolder(commandLine.readAll(), folder))
            found.push_back(pid);
    }
    return found;
}

// Waits until no process uses the folder or the deadline passes; those still using it.
std::vector<pid_t> WaitForUsersToEnd(const QByteArray& folder, const QDeadlineTimer& deadline)
{
    std::vector<pid_t> users = ProcessesUsing(folder);
    while (!users.empty() && !deadline.hasExpired()) {
        QThread::msleep(ProcessPollMs);
        users = ProcessesUsing(folder);
    }
    return users;
}

// The parent of the process; 0 when it has ended. The command name in parentheses may hold
// blanks and parentheses of its own, so the fields are counted from the last ")".
pid_t ParentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 1 ? pid_t(fields.at(1).toInt()) : 0;
}

} // namespace

std::vector<pid_t> DescendantProcesses()
{
    std::multimap<pid_t, pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        if (isProcess)
            children.emplace(ParentOf(entry), pid);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> parents { getpid() };
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
            found.push_back(it->second);
            parents.push_back(it->second);
        }
    }
    return found;
}

QProcessEnvironment SystemEnvironmentWith(const QStringList& entries)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : entries)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    return environment;
}

ScratchFolder::ScratchFolder(const QString& prefix)
    : m_folder(TempFolder() + prefix + QStringLiteral("-XXXXXX"))
{
}

ScratchFolder::~ScratchFolder()
{
    if (!m_folder.isValid())
        return;
    const QByteArray folder = QFile::encodeName(m_folder.path());
    const std::vector<pid_t> left = WaitForUsersToEnd(folder, QDeadlineTimer(HelperGraceMs));
    if (left.empty())
        return;
    for (const pid_t pid : left)
        ::kill(pid, SIGKILL);
    WaitForUsersToEnd(folder, QDeadlineTimer(KillWaitMs));
}

QString ScratchFolder::Path() const
{
    return m_folder.isValid() ? m_folder.path() : QString();
}

namespace {

// Outside programs find fonts through fontconfig only, which knows neither the fonts the
// program loaded for itself nor, once their home is moved, the user's.
QString FontsEnvironment()
{
    static const QString entry = []() -> QString {
        const QString fileName = TempFileName(QStringLiteral("fonts.conf"));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        const QStringList folders { ProgramFolder() + QStringLiteral("fonts"),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts"),
            QDir::homePath() + QStringLiteral("/.fonts") };
        QTextStream out(&file);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n";
        for (const QString& folder : folders)
            out << "  <dir>" << folder.toHtmlEscaped() << "</dir>\n";
        out << "</fontconfig>\n";
        return QStringLiteral("FONTCONFIG_FILE=") + fileName;
    }();
    return entry;
}

} // namespace

QStringList ScratchFolder::ProgramEnvironment() const
{
    if (!m_folder.isValid())
        return {};
    const QString temporary = m_folder.filePath(QStringLiteral("tmp"));
    const QString home = m_folder.filePath(QStringLiteral("home"));
    if (!QDir().mkpath(temporary) || !QDir().mkpath(home))
        return {};
    QStringList entries { QStringLiteral("TMPDIR=") + temporary, QStringLiteral("HOME=") + home,
        QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config"),
        QStringLiteral("XDG_CACHE_HOME=") + home + QStringLiteral("/.cache"),
        QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/.local/share"),
        QStringLiteral("XDG_STATE_HOME=") + home + QStringLiteral("/.local/state") };
    if (const QString fonts = FontsEnvironment(); !fonts.isEmpty())
        entries.append(fonts);
    return entries;
}

int32_t ExecAndWait(const QString& program, const QStringList& arguments, const ExecOptions& options)
{
    if (program.isEmpty())
        return -1;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A program that reads its input must see its end rather than wait for a person; output
    // nobody asked for is discarded rather than collected in memory.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(options.OutputFile.isEmpty() ? QProcess::nullDevice() : options.OutputFile);
    process.setStandardErrorFile(options.ErrorFile.isEmpty() ? QProcess::nullDevice() : options.ErrorFile);
    if (!options.Environment.isEmpty())
        process.setProcessEnvironment(SystemEnvironmentWith(options.Environment));
    process.start();
    if (!process.waitForStarted(StartTimeoutMs))
        return -1;
    const int32_t timeoutMs = options.TimeoutMs > 0 ? options.TimeoutMs : DefaultExecTimeoutMs;
    if (!process.waitForFinished(timeoutMs)) {
        qCWarning(ProgramNotices, "Program <%s> did not end within <%d> ms and was stopped",
            qUtf8Printable(program), timeoutMs);
        process.kill();
        process.waitForFinished(KillWaitMs);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString ResolveProgram(const QString& configured, const QString& defaultName)
{
    if (configured.isEmpty())
        return QStandardPaths::findExecutable(defaultName);
    const QFileInfo file(configured);
    if (file.isFile() && file.isExecutable())
        return file.absoluteFilePath();
    if (!configured.contains(u'/'))
        return QStandardPaths::findExecutable(configured);
    return QString();
}

bool ShellOpen(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (!HasDesktop() || !file.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

QString FindExecutableFor(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return QString();
    return DefaultProgramForMime(QMimeDatabase().mimeTypeForFile(fileName));
}

QString FindAssociatedProgram(const QString& extension)
{
    return DefaultProgramForMime(
        QMimeDatabase().mimeTypeForFile(u"file" + extension, QMimeDatabase::MatchExtension));
}

QString ShellQuoted(const QString& argument)
{
    QString quoted = argument;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}
