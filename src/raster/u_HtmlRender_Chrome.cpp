// The folder, environment and switches of a Chromium run, shared by engines E and K.
#include "raster/u_HtmlRender_Chrome.h"

#include "core/u_Function_Settings.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {

QString FontsEnvironment()
{
    static const QString entry = []() -> QString {
        const QString fileName = TempFileName(QStringLiteral("fonts.conf"));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        const QString folder = QString(ProgramFolder() + QStringLiteral("fonts")).toHtmlEscaped();
        QTextStream(&file)
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
            << "  <dir>" << folder << "</dir>\n</fontconfig>\n";
        return QStringLiteral("FONTCONFIG_FILE=") + fileName;
    }();
    return entry;
}

} // namespace

ChromiumFolder::ChromiumFolder()
    : m_folder(QStringLiteral("browser"))
{
    // Chromium makes its own folders below the profile, but its temporary and home folders must
    // exist.
    if (!m_folder.Path().isEmpty()) {
        QDir(m_folder.Path()).mkdir(QStringLiteral("tmp"));
        QDir(m_folder.Path()).mkdir(QStringLiteral("home"));
    }
}

QString ChromiumFolder::SubFolder(const QString& name) const
{
    return m_folder.Path().isEmpty() ? QString() : m_folder.Path() + u'/' + name;
}

QStringList ChromiumFolder::ProfileSwitches() const
{
    QStringList switches { QStringLiteral("--disable-crash-reporter") };
    if (const QString profile = SubFolder(QStringLiteral("profile")); !profile.isEmpty())
        switches.append(QStringLiteral("--user-data-dir=") + profile);
    return switches;
}

QStringList ChromiumFolder::Environment() const
{
    QStringList entries;
    if (const QString temporary = SubFolder(QStringLiteral("tmp")); !temporary.isEmpty())
        entries.append(QStringLiteral("TMPDIR=") + temporary);
    // The crash handler starts whatever the switches say and keeps its reports below the home
    // folder: here it names this folder, so it is waited for and its files go with the folder.
    if (const QString home = SubFolder(QStringLiteral("home")); !home.isEmpty()) {
        entries.append(QStringLiteral("HOME=") + home);
        entries.append(QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config"));
        entries.append(QStringLiteral("XDG_CACHE_HOME=") + home + QStringLiteral("/.cache"));
    }
    if (const QString fonts = FontsEnvironment(); !fonts.isEmpty())
        entries.append(fonts);
    return entries;
}

QStringList ChromiumSafetySwitches()
{
    if (geteuid() == 0)
        return { QStringLiteral("--no-sandbox") };
    return {};
}
