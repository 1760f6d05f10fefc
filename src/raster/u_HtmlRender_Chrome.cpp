// The folder, environment and switches of a Chromium run, shared by engines E and K.
#include "raster/u_HtmlRender_Chrome.h"

#include <unistd.h>

ChromiumFolder::ChromiumFolder()
    : m_folder(QStringLiteral("browser"))
{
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
    return m_folder.ProgramEnvironment();
}

QStringList ChromiumSafetySwitches()
{
    if (geteuid() == 0)
        return { QStringLiteral("--no-sandbox") };
    return {};
}
