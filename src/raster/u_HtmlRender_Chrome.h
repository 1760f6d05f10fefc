// What the two Chromium engines share: a folder of the browser's own for all it writes, the
// environment that shows it the program's fonts, and the switches every start needs.
#pragma once

#include "core/u_Function_Process.h"

#include <QString>
#include <QStringList>

// The folder of one browser's run in the run's temporary folder: its profile, and the temporary
// and home folders where Chromium leaves sockets, caches and files of its own. The folder goes
// with the object once the browser and every helper it started have ended; those still running
// are killed after a few seconds (see ScratchFolder). Without the folder (it cannot be made) the
// browser runs with its own defaults.
class ChromiumFolder {
public:
    ChromiumFolder();

    // The switches that put the browser's profile in this folder and keep it from starting its
    // crash reporter, whose handler outlives the browser by seconds and writes to the home folder.
    QStringList ProfileSwitches() const;
    // "NAME=value" entries for the browser's environment (ScratchFolder::ProgramEnvironment).
    QStringList Environment() const;

private:
    // The path of the entry in the folder; empty without the folder.
    QString SubFolder(const QString& name) const;

    ScratchFolder m_folder;
};

// The switches every start needs: no sandbox when running as root, which Chromium refuses
// otherwise.
QStringList ChromiumSafetySwitches();
