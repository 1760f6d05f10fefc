#include "u_Function_Process.h"

#include "u_Function_Settings.h" // HasDesktop, IniFile, TempFileName
#include "u_ProgramNotices.h"
#include "u_TextFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// A program that has not started after this long is taken as not startable.
constexpr int32_t StartTimeoutMs = 30 * 1000;
// Time given to a killed program to be reaped.
constexpr int32_t KillWaitMs = 5 * 1000;
// Answering a query about desktop defaults takes xdg-mime well under a second.
constexpr int32_t MimeQueryTimeoutMs = 10 * 1000;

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

} // namespace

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
    if (!options.Environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : options.Environment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        process.setProcessEnvironment(environment);
    }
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
