// What the two Chromium engines share: the environment that shows the browser the program's
// fonts, and the switches every start needs.
#pragma once

#include <QString>
#include <QStringList>

// "FONTCONFIG_FILE=" + a fonts.conf written once per run into the temporary folder that adds
// the program's fonts folder to the system's configuration (Chromium sees fontconfig only).
QString ChromiumFontsEnvironment();
// The switches added to every start: no sandbox when running as root, which Chromium refuses
// otherwise.
QStringList ChromiumSafetySwitches();
