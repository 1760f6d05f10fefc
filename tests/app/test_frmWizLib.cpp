// The script library window offscreen: listing, preview, Confirm and Update with a local server.
#include "app/u_frmWizLib.h"

#include "LocalHttpServer.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "WidgetsEnvironment.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"

#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The name "Dropped" has no lines under it and is expected not to be listed, while both "Same"
// blocks are expected to show, so the list should read Alpha, Same, Same.
const QByteArray SmallLibrary = "###LIBRARY=Same\nCARDS=1\n###LIBRARY=Dropped\n###LIBRARY=Same\nCARDS=2\n"
                                "###LIBRARY=Alpha\nCARDS=3\nTEXT=1,a\n";

class WizLibTest : public ::testing::Test {
protected:
    // Asks the window for the path it reads, so each test writes the library exactly where the
    // window will look for it.
    QString LibraryFile() const { return TfrmWizLib::LibraryFileName(); }

    // Reads column 0 of every row of the list's model in display order, which checks the sorting
    // as well as the names.
    static QStringList ListedNames(const TfrmWizLib& window)
    {
        QStringList names;
        const QAbstractItemModel& model = *window.lboList->model();
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data().toString();
        return names;
    }

    // Setting the current index is what the tests rely on to refresh the preview, since memScript
    // is checked right after each call.
    static void Select(TfrmWizLib& window, int row)
    {
        window.lboList->setCurrentIndex(window.lboList->model()->index(row, 0));
    }

    // Held for the fixture's whole life, so the library file, the backup and the url setting
    // written by a test stay inside the folder it scopes.
    ScopedSettingsFolder m_settings;
};

} // namespace

TEST_F(WizLibTest, ScriptsAreListedSortedAndEveryNameShowsItsFirstScript)
{
    WriteBytes(LibraryFile(), SmallLibrary);
    RecordedMessages messages;
    TfrmWizLib window;
    EXPECT_EQ(window.windowTitle(), u"Library"_s);
    EXPECT_EQ(window.size(), QSize(792, 566));
    EXPECT_EQ(ListedNames(window), (QStringList { u"Alpha"_s, u"Same"_s, u"Same"_s }));
    // Row 2 is the second "Same" entry, yet the preview is expected to hold CARDS=1, the lines of
    // the first "Same" block in the file.
    Select(window, 2);
    EXPECT_EQ(window.memScript->toPlainText(), u"CARDS=1"_s);
    Select(window, 0);
    EXPECT_EQ(window.memScript->toPlainText(), u"CARDS=3\nTEXT=1,a"_s);
    Select(window, 2);
    // Confirm is expected to copy the previewed lines into Script, so Script holds only CARDS=1
    // after it.
    window.btnConfirm->click();
    EXPECT_TRUE(window.Confirmed);
    EXPECT_EQ(window.Script, QStringList { u"CARDS=1"_s });
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'\n').toStdString();
}

TEST_F(WizLibTest, ConfirmWithoutASelectionAsksForOne)
{
    WriteBytes(LibraryFile(), SmallLibrary);
    RecordedMessages messages;
    TfrmWizLib window;
    window.btnConfirm->click();
    EXPECT_EQ(messages.Shown, QStringList { u"You must select a script"_s });
    EXPECT_FALSE(window.Confirmed);
    EXPECT_TRUE(window.Script.isEmpty());
    window.btnCancel->click();
    EXPECT_FALSE(window.Confirmed);
}

TEST_F(WizLibTest, EmptyOrNameLessFilesListNothing)
{
    // The first case is an empty file; the second has script lines but no ###LIBRARY header.
    // Because the file exists in both cases, the tests expect no download question and no message.
    for (const QByteArray& text : { QByteArray(), QByteArray("CARDS=1\nTEXT=1,a\n") }) {
        WriteBytes(LibraryFile(), text);
        RecordedMessages messages;
        TfrmWizLib window;
        EXPECT_TRUE(ListedNames(window).isEmpty()) << text.constData();
        EXPECT_TRUE(messages.Shown.isEmpty());
        EXPECT_TRUE(messages.Asked.isEmpty());
    }
}

TEST_F(WizLibTest, ALibraryThatCannotBeReadIsNamed)
{
    // A directory at the library's path makes the file unreadable, and the single message is
    // expected to name that path.
    ASSERT_TRUE(QDir().mkpath(LibraryFile()));
    RecordedMessages messages;
    TfrmWizLib window;
    EXPECT_TRUE(ListedNames(window).isEmpty());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains(LibraryFile())) << messages.Shown[0].toStdString();
}

TEST_F(WizLibTest, AMissingLibraryIsOfferedForDownload)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // The local server can serve the library, but the window only reaches it once library_url is
    // set.
    server.Serve("/lib.txt", 200, SmallLibrary);
    {
        // The default answer declines the download question, which leaves an empty list and no
        // message.
        RecordedMessages declined;
        TfrmWizLib window;
        EXPECT_EQ(declined.Asked, QStringList { u"Library not found, do you want to download it?"_s });
        EXPECT_TRUE(declined.Shown.isEmpty());
        EXPECT_TRUE(ListedNames(window).isEmpty());
    }
    {
        // No address set: the download fails.
        RecordedMessages accepted(MessageAnswer::Yes);
        TfrmWizLib window;
        // Accepting with no library_url set is expected to end in "Download failed" rather than an
        // empty list shown without a message.
        EXPECT_EQ(accepted.Shown, QStringList { u"Download failed"_s });
        EXPECT_TRUE(ListedNames(window).isEmpty());
    }
    ASSERT_TRUE(IniWriteString(u"main"_s, u"library_url"_s, server.BaseUrl() + u"/lib.txt"_s));
    RecordedMessages accepted(MessageAnswer::Yes);
    TfrmWizLib window;
    EXPECT_TRUE(accepted.Shown.isEmpty());
    // The three entries are Alpha, Same and Same from SmallLibrary.
    EXPECT_EQ(ListedNames(window).size(), 3);
}

TEST_F(WizLibTest, UpdateReplacesTheListOrRestoresTheFile)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Serve("/lib.txt", 200, "###LIBRARY=Fresh\nCARDS=9\n");
    // This path answers 404 even though its body holds a ###LIBRARY line, so the status alone has
    // to make the update fail.
    server.Serve("/error", 404, "###LIBRARY=Not found page\n");
    WriteBytes(LibraryFile(), SmallLibrary);
    RecordedMessages messages;
    TfrmWizLib window;

    ASSERT_TRUE(IniWriteString(u"main"_s, u"library_url"_s, server.BaseUrl() + u"/error"_s));
    window.btnUpdate->click();
    EXPECT_EQ(messages.Shown, QStringList { u"Download failed"_s });
    // The failed update is expected to leave both the file on disk and the list as they were.
    EXPECT_EQ(ReadBytes(LibraryFile()), SmallLibrary);
    EXPECT_EQ(ListedNames(window).size(), 3);

    ASSERT_TRUE(IniWriteString(u"main"_s, u"library_url"_s, server.BaseUrl() + u"/lib.txt"_s));
    // A row is selected first so the test can check that a successful update clears the preview.
    Select(window, 0);
    window.btnUpdate->click();
    EXPECT_EQ(ListedNames(window), QStringList { u"Fresh"_s });
    EXPECT_TRUE(window.memScript->toPlainText().isEmpty());
    // The replaced file is expected to be kept as lib.bak in the settings folder.
    EXPECT_EQ(ReadBytes(SettingsFolder() + u"lib.bak"_s), SmallLibrary);
    // The single message is still the earlier "Download failed", so the successful update shows
    // nothing new.
    EXPECT_EQ(messages.Shown.size(), 1);
}
