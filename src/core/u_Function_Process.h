// Outside programs: running one and waiting for it, the folder it keeps its files in, opening a
// file with the desktop's program for it, and finding that program.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include <sys/types.h>

// How long ExecAndWait lets a program run unless the caller says otherwise: long enough for a
// converter on a big page, short enough that a hung one cannot stop a batch run for good.
inline constexpr int32_t DefaultExecTimeoutMs = 10 * 60 * 1000;

struct ExecOptions {
    // Milliseconds before the program is stopped; 0 or below means DefaultExecTimeoutMs.
    int32_t TimeoutMs = DefaultExecTimeoutMs;
    // Where the program's standard output and error go; empty discards them.
    QString OutputFile;
    QString ErrorFile;
    // "NAME=value" entries added to (or replacing in) the program's environment.
    QStringList Environment {};
};

// This process's environment with the "NAME=value" entries added to it (or replacing its own).
QProcessEnvironment SystemEnvironmentWith(const QStringList& entries);

// Runs program with the arguments as they are (no shell: no quoting, no redirection, no
// wildcards), in the current folder, with no input, and waits for it to end. Its exit code; -1
// when it cannot be started, is ended by a signal, or runs past the time-out (then it is killed
// and the time-out is logged).
int32_t ExecAndWait(const QString& program, const QStringList& arguments, const ExecOptions& options = {});

// The argument as one word of a POSIX shell line: in single quotes, each quote of its own
// written as '\'' so that nothing in it ("$", backquotes, blanks) is read by the shell.
QString ShellQuoted(const QString& argument);

// A folder of its own in TempFolder() (named prefix + "-" + six random characters) that outside
// programs are given for their files: a browser's profile, the TMPDIR of child instances. A
// program that is killed cannot remove its files, and helpers it started may outlive it and go
// on writing. So the folder goes with the object only after no process names it (or a path in
// it) in its command line any more: those that still do are given a few seconds to end and are
// then killed. Path() is empty when the folder cannot be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const QString& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    QString Path() const;
    // "NAME=value" entries that keep what an outside program writes for itself in this folder:
    // TMPDIR its "tmp", and HOME its "home" with XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME
    // and XDG_STATE_HOME below it (settings, caches, crash reports, lists of recent files); and
    // FONTCONFIG_FILE naming a configuration, written once per run, that adds the program's
    // fonts folder and the user's own font folders, which the moved home would hide, to the
    // system's. The two folders are made here. None without the folder.
    QStringList ProgramEnvironment() const;

private:
    QTemporaryDir m_folder;
};

// The processes descended from this one (its children, theirs, and so on), as /proc shows them.
std::vector<pid_t> DescendantProcesses();

// The outside program a setting names: the configured path when it is an executable file, a
// bare name looked up on the search path, and defaultName on the search path when nothing is
// configured. Empty when none of these is found.
QString ResolveProgram(const QString& configured, const QString& defaultName);

// Asks the desktop to open the existing file with the program it associates with it, without
// waiting. False when the file does not exist, the desktop refuses, or there is no desktop
// (headless runs open nothing, so they never wait for a person).
bool ShellOpen(const QString& fileName);

// The full path of the program the desktop opens the existing file with (its XDG default for
// the file's type); empty when the file does not exist or no program is associated.
QString FindExecutableFor(const QString& fileName);
// The same for files with the extension (".rtf"), judged by the name alone.
QString FindAssociatedProgram(const QString& extension);
