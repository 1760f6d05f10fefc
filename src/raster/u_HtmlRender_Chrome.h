// What the two Chromium engines share: a folder of the browser's own for all it writes, the
// environment that shows it the program's fonts, and the switches every start needs.
#pragma once

#include "core/u_Function_Process.h"

#include <QString>
#include <QStringList>

// The folder of one browser's run in the run's temporary folder: its profile, its TMPDIR, where
// Chromium leaves sockets and files of its own, and its home folder. The folder goes with the object once the
// browser and every helper it started have ended; those still running are killed after a few
// seconds (see ScratchFolder). Without the folder (it cannot be made) the browser runs with its
// own defaults.
class ChromiumFolder {
public:
    ChromiumFolder();

    // The switches that put the browser's profile in this folder and keep it from starting its
    // crash reporter, whose handler outlives the browser by seconds and writes to the home folder.
    QStringList ProfileSwitches() const;
    // "NAME=value" entries for the browser's environment: TMPDIR, HOME with XDG_CONFIG_HOME and
    // XDG_CACHE_HOME below it, and FONTCONFIG_FILE naming a
    // fonts.conf, written once per run into the temporary folder, that adds the program's fonts
    // folder to the system's configuration (Chromium sees fontconfig only).
    QStringList Environment() const;

private:
    // The path of the entry in the folder; empty without the folder.
    QString SubFolder(const QString& name) const;

    ScratchFolder m_folder;
};

// The switches every start needs: no sandbox when running as root, which Chromium refuses
// otherwise.
QStringList ChromiumSafetySwitches();
