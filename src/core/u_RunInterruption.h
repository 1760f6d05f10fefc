// A batch run stopped by SIGINT, SIGTERM or SIGHUP ends as cleanly as one that completes: the
// programs it started are ended, its temporary folders removed, and a file it was writing for
// the user removed rather than left cut short.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// From now on SIGINT, SIGTERM and SIGHUP end the process with exit code 128 + the signal,
// after every process descended from it has been ended, the unfinished files removed and the
// folders removed with all they hold. The handler only wakes a thread of its own, which does
// that work; a thread that ends the process meanwhile (returning from main) waits for it.
// Installed once; later calls are ignored.
void EndCleanlyOnSignals(const QStringList& folders);

// A file being written for the user under the name, such as the temporary file that will be
// renamed into place: while the object lives, an interruption removes the file.
class UnfinishedFile {
public:
    explicit UnfinishedFile(const QString& fileName);
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    // Runs finish (the rename into place) unless an interruption has begun, which then waits for
    // it: a file is either finished whole or removed. False when finish did not run or failed.
    bool Finish(const std::function<bool()>& finish);

private:
    QByteArray m_name;
};
