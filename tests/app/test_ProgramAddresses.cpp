// The program's own web addresses (version file, web site, manual, mail) come from the settings
// alone: with none set, the update check, F12 and the about box fetch and open nothing.
#include "app/u_frmInfo.h"
#include "app/u_frmMain.h"

#include "LocalHttpServer.h"
#include "RecordedMessages.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Sends every outside download through a local server that refuses it, so that any fetch from
// an address other than 127.0.0.1 is counted; the environment is restored afterwards.
class OutsideFetchTrap {
public:
    OutsideFetchTrap()
    {
        for (const char* name : { "http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            Set(name, m_proxy.BaseUrl().toUtf8());
        for (const char* name : { "no_proxy", "NO_PROXY" })
            Set(name, "127.0.0.1");
    }
    ~OutsideFetchTrap()
    {
        for (const auto& [name, value] : m_saved)
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
    }
    OutsideFetchTrap(const OutsideFetchTrap&) = delete;
    OutsideFetchTrap& operator=(const OutsideFetchTrap&) = delete;

    bool IsListening() const { return m_proxy.IsListening(); }
    int Fetches() const { return m_proxy.Requests(); }

private:
    void Set(const char* name, const QByteArray& value)
    {
        m_saved.emplace_back(
            name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }

    LocalHttpServer m_proxy;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// Stands in for the desktop's browser and mail program: the last address handed over.
class OpenedAddresses {
public:
    OpenedAddresses()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "setSource");
    }
    ~OpenedAddresses()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    OpenedAddresses(const OpenedAddresses&) = delete;
    OpenedAddresses& operator=(const OpenedAddresses&) = delete;

    QUrl Last() const { return m_browser.source(); }

private:
    static constexpr const char* kSchemes[] = { "http", "https", "mailto" };
    QTextBrowser m_browser;
};

void Click(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(widget, &release);
}

class ProgramAddressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(trap.IsListening());
        ASSERT_TRUE(server.IsListening());
        main = std::make_unique<TfrmMain>();
    }
    void TearDown() override
    {
        DMBase().CheckVer = false;
        main.reset();
        QFile::remove(TfrmMain::ManualFileName());
    }

    static void SetAddress(const char* key, const QString& value)
    {
        ASSERT_TRUE(IniWriteString(QStringLiteral("main"), QString::fromLatin1(key), value));
    }
    QString Caption(const char* state) const
    {
        return QStringLiteral("Quarvex - Ver. " QUARVEX_VERSION " (") + QString::fromLatin1(state) + u')';
    }

    ScopedSettingsFolder m_settings;
    OutsideFetchTrap trap;
    LocalHttpServer server;
    OpenedAddresses opened;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(ProgramAddressTest, TheUpdateCheckFetchesOnlyTheVersionFileTheUserSet)
{
    DMBase().CheckVer = true;
    RecordedMessages yes(MessageAnswer::Yes);
    main->NewVersionChecked = false;
    main->CheckNewVersionOnce();
    EXPECT_EQ(main->windowTitle(), Caption("unable to contact website"));
    EXPECT_EQ(trap.Fetches(), 0);
    EXPECT_EQ(server.Requests(), 0);

    // A newer version: the question is asked, and Yes opens a web site only when one is set.
    server.Serve("/Quarvex.ver", 200, "99.0.0\n");
    SetAddress("version_url", server.BaseUrl() + QStringLiteral("/Quarvex.ver"));
    main->NewVersionChecked = false;
    main->CheckNewVersionOnce();
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(server.LastTarget(), "/Quarvex.ver");
    ASSERT_EQ(yes.Asked.size(), 1);
    EXPECT_EQ(opened.Last(), QUrl());

    SetAddress("website_url", QStringLiteral("https://cards.example.org/quarvex"));
    main->NewVersionChecked = false;
    main->CheckNewVersionOnce();
    EXPECT_EQ(yes.Asked.size(), 2);
    EXPECT_EQ(opened.Last(), QUrl(QStringLiteral("https://cards.example.org/quarvex")));
    EXPECT_EQ(trap.Fetches(), 0);
}

TEST_F(ProgramAddressTest, TheManualIsNamedAfterTheVersionAndFetchedOnlyFromTheAddressSet)
{
    const QString name = QStringLiteral("quarvex-manual_")
        + QStringLiteral(QUARVEX_VERSION).replace(u'.', u'_') + QStringLiteral(".pdf");
    EXPECT_EQ(QFileInfo(TfrmMain::ManualFileName()).fileName(), name);
    ASSERT_FALSE(QFile::exists(TfrmMain::ManualFileName()));
    {
        RecordedMessages yes(MessageAnswer::Yes);
        main->actReference->trigger();
        EXPECT_TRUE(yes.Asked.isEmpty());
        ASSERT_EQ(yes.Shown.size(), 1);
        EXPECT_TRUE(
            yes.Shown[0].startsWith(QStringLiteral("Reference file <") + TfrmMain::ManualFileName() + u'>'))
            << yes.Shown[0].toStdString();
        EXPECT_TRUE(yes.Shown[0].contains(QStringLiteral("manual_url"))) << yes.Shown[0].toStdString();
    }
    EXPECT_EQ(trap.Fetches(), 0);
    EXPECT_FALSE(QFile::exists(TfrmMain::ManualFileName()));

    // The address set is the manual's folder: the file name is added to it.
    server.Serve("/docs/" + name.toStdString(), 200, "%PDF-1.4\n");
    const QString docs = server.BaseUrl() + QStringLiteral("/docs");
    for (const QString& address : QStringList { docs, docs + u'/', docs + u'/' + name }) {
        SCOPED_TRACE(address.toStdString());
        QFile::remove(TfrmMain::ManualFileName());
        SetAddress("manual_url", address);
        RecordedMessages yes(MessageAnswer::Yes);
        main->actReference->trigger();
        EXPECT_EQ(yes.Asked, QStringList { "Reference file not found, do you want to download it?" });
        EXPECT_TRUE(yes.Shown.isEmpty()) << yes.Shown.join(u'\n').toStdString();
        EXPECT_EQ(server.LastTarget(), "/docs/" + name.toStdString());
        EXPECT_TRUE(QFile::exists(TfrmMain::ManualFileName()));
    }
    EXPECT_EQ(trap.Fetches(), 0);
}

TEST_F(ProgramAddressTest, TheAboutBoxShowsAndOpensOnlyTheSiteAndMailTheUserSet)
{
    struct Seen {
        QString Site;
        QString Mail;
        QList<QUrl> Opened;
    };
    const auto runAbout = [this] {
        Seen seen;
        const DialogRunner previous = SetDialogRunner([&seen](QDialog& dialog) {
            auto* about = dynamic_cast<TfrmInfo*>(&dialog);
            if (!about)
                return false;
            seen.Site = about->labSite->text();
            seen.Mail = about->labMail->text();
            about->OpenUrl = [&seen](const QUrl& url) {
                seen.Opened.append(url);
                return true;
            };
            about->show();
            Click(about->labSite);
            Click(about->labMail);
            return true;
        });
        main->findChild<QAction*>(QStringLiteral("actInfo"))->trigger();
        SetDialogRunner(previous);
        return seen;
    };
    const Seen bare = runAbout();
    EXPECT_EQ(bare.Site, QString());
    EXPECT_EQ(bare.Mail, QString());
    EXPECT_TRUE(bare.Opened.isEmpty());

    SetAddress("website_url", QStringLiteral("https://cards.example.org/quarvex"));
    SetAddress("support_mail", QStringLiteral("help@cards.example.org"));
    const Seen set = runAbout();
    EXPECT_EQ(set.Site, QStringLiteral("https://cards.example.org/quarvex"));
    EXPECT_EQ(set.Mail, QStringLiteral("help@cards.example.org"));
    EXPECT_EQ(set.Opened,
        (QList<QUrl> { QUrl(QStringLiteral("https://cards.example.org/quarvex")),
            QUrl(QStringLiteral("mailto:help@cards.example.org")) }));
    EXPECT_EQ(opened.Last(), QUrl());
}

} // namespace
