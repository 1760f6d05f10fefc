// The online check for a newer program version.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "core/u_TextFile.h"
#include "core/u_VersionText.h"
#include "input/u_Download.h"

#include <QDesktopServices>
#include <QUrl>

#include <optional>

namespace {

// The first line of the file as read, without its line end; none when the file cannot be read
// or holds no line.
std::optional<QString> FirstLineOf(const QString& fileName)
{
    DecodedText decoded;
    if (!ReadTextFile(fileName, decoded) || decoded.text.isEmpty())
        return std::nullopt;
    QString line = decoded.text.section(u'\n', 0, 0);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

void TfrmMain::CheckNewVersion(const QString& address, const QString& ownVersion)
{
    const QString caption = QStringLiteral("Quarvex - Ver. ") + ownVersion;
    const QString fileName = SettingsFolder() + QStringLiteral("Quarvex.ver");
    const std::optional<QString> offered
        = !address.isEmpty() && DownloadUrlToFile(address, fileName) ? FirstLineOf(fileName) : std::nullopt;
    if (!offered) {
        setWindowTitle(caption + QStringLiteral(" (unable to contact website)"));
        return;
    }
    if (CompareVersionTexts(ownVersion, *offered) >= 0) {
        setWindowTitle(caption + QStringLiteral(" (this version is up-to-date)"));
        return;
    }
    if (AskQuestion(QStringLiteral("A new version is available: ") + *offered
                + QStringLiteral("Do you want to go to the website?"),
            QuestionButtons::YesNo, MessageAnswer::No)
            == MessageAnswer::Yes
        && !WebSiteAddress().isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(WebSiteAddress()));
}

void TfrmMain::CheckNewVersionOnce()
{
    if (NewVersionChecked || !m_base->CheckVer)
        return;
    NewVersionChecked = true;
    CheckNewVersion(IniReadString(QStringLiteral("main"), QStringLiteral("version_url"), QString()),
        QStringLiteral(QUARVEX_VERSION));
}

QString TfrmMain::WebSiteAddress()
{
    return IniReadString(QStringLiteral("main"), QStringLiteral("website_url"), QString());
}
