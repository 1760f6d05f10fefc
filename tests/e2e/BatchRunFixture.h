// The program run in batch from a folder of its own: its decks, files, exit code and errors.
#pragma once

#include "ProjectPaths.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// The running processes with their command lines (arguments separated by blanks).
inline std::vector<std::pair<qint64, QString>> RunningProcesses()
{
    std::vector<std::pair<qint64, QString>> running;
    QDirIterator entries(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString pid = entries.next();
        QByteArray commandLine = ReadBytes(pid + QStringLiteral("/cmdline"));
        commandLine.replace('\0', ' ');
        running.emplace_back(QFileInfo(pid).fileName().toLongLong(), QString::fromUtf8(commandLine));
    }
    return running;
}

// The command lines of the running processes that name the folder.
inline QStringList ProcessesNaming(const QString& folder)
{
    QStringList found;
    for (const auto& [pid, commandLine] : RunningProcesses())
        if (commandLine.contains(folder))
            found.append(commandLine);
    return found;
}

// The first running process whose command line names the folder and holds the word; 0 when none.
inline qint64 ProcessNaming(const QString& folder, const QString& word)
{
    for (const auto& [pid, commandLine] : RunningProcesses())
        if (commandLine.contains(folder) && commandLine.contains(word))
            return pid;
    return 0;
}

struct RunResult {
    int ExitCode = -1;
    bool Finished = false;
    QString Errors;
};

class BatchRunTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString WriteDeck(const QString& name, const QString& text) const
    {
        WriteBytes(Path(name), text.toUtf8());
        return Path(name);
    }

    // The program started with the arguments, without a display, a platform chosen for it or a
    // session's runtime folder, as a batch run on a server sees it, with the "NAME=value" entries
    // added to its environment; its temporary files go to TempFolder(). The print system it may
    // ask is one that is not there, so that no test ever prints on the machine that runs it.
    std::unique_ptr<QProcess> Start(const QStringList& arguments, const QStringList& entries = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
            { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "PRINTER", "LPDEST" })
            environment.remove(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(TempFolder()));
        environment.insert(QStringLiteral("TMPDIR"), TempFolder());
        environment.insert(QStringLiteral("CUPS_SERVER"), Path("no-print-server.sock"));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        for (const QString& entry : entries)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(m_dir.path());
        process->start(m_program, arguments + QStringList { QStringLiteral("/NOINISAVE") });
        return process;
    }

    // The program run to its end as Start starts it.
    RunResult Run(const QStringList& arguments, const QStringList& entries = {}) const
    {
        const std::unique_ptr<QProcess> process = Start(arguments, entries);
        RunResult result;
        result.Finished = process->waitForFinished(120000);
        if (!result.Finished)
            process->kill();
        result.ExitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        result.Errors = QString::fromLocal8Bit(process->readAllStandardError());
        return result;
    }

    QString TempFolder() const { return Path("tmp"); }

    QStringList FilesIn(const QString& folder, const QString& pattern) const
    {
        return QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    QString m_program = QStringLiteral(QUARVEX_BINARY);
};
