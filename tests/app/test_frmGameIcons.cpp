// The game-icons picker: its index from the settings folder or from the downloaded font package,
// the lines it returns, the deleted font, and the HTMLKEY texts that ask it for icon codes.
#include "visual/u_frmGameIcons.h"

#include "GameIconsFixture.h"
#include "LocalHttpServer.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "app/u_ProgramWindows.h"
#include "app/u_frmMain.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/u_Qsci.h"

namespace {

const QString Unable = QStringLiteral("Unable to download GameIcons Font file, unable to continue.");
const QString Question = QStringLiteral("GameIcons Font file not found, do you want to download it?");

class GameIconsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(server.IsListening());
        server.Serve("/font.zip", 200, FontPackage());
        windows = std::make_unique<ProgramWindows>();
        // Saving a nameless script before a build would ask for a file name.
        DMBase().AutoSave = false;
    }
    void TearDown() override { windows.reset(); }

    TfrmGameIcons& Icons() const { return *windows->GameIcons; }
    static QString IndexFile() { return SettingsFolder() + "gameicons.txt"; }
    static void WriteIndex()
    {
        WriteBytes(IndexFile(),
            "HTMLKEY=,(sword),\"&#xe001;\",gameicons\nHTMLKEY=,(swords),\"&#xe002;\",gameicons\nHTMLKEY=,("
            "axe),\"&#xe003;\",gameicons\n");
    }
    void PointAt(const std::string& path) const
    {
        IniWriteString("main", "gameicons_url", server.BaseUrl() + path.c_str());
    }
    QStringList Listed() const
    {
        QStringList names;
        for (int i = 0; i < Icons().lboIconDesc->count(); ++i)
            names.append(Icons().lboIconDesc->item(i)->text());
        return names;
    }
    void Select(const QString& name) const
    {
        const QList<QListWidgetItem*> found = Icons().lboIconDesc->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        Icons().lboIconDesc->setCurrentItem(found[0]);
    }
    // Validates and builds the script in the main window.
    TDeck& Build(const QString& script) const
    {
        windows->Main->CurrentEditor()->setText(script);
        windows->Main->actValidateExecute();
        windows->Main->actBuildExecute();
        return *windows->Main->CurrentDeck();
    }

    ScopedSettingsFolder m_settings;
    LocalHttpServer server;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(GameIconsTest, ConfirmingAnIconReturnsItsLinesAsTheBoxesAsk)
{
    WriteIndex();
    RecordedMessages messages;
    ASSERT_TRUE(Icons().LoadGameIcons("game-icons-net", true));
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_EQ(Listed(), QStringList({ "sword", "swords", "axe" }));
    Icons().edtIconDescFilter->setText("SW");
    EXPECT_EQ(Listed(), QStringList({ "sword", "swords" }));
    Select("sword");
    EXPECT_TRUE(
        Icons().htpSelected->text().contains("font-family:'game-icons-net'; font-size:128px\">&#xe001;</p>"));

    Icons().btnConfirmClick();
    EXPECT_EQ(Icons().ResultText, "HTMLKEY=,(sword),\"&#xe001;\",gameicons\n");

    Icons().cboUseAuto->setChecked(true);
    EXPECT_FALSE(Icons().btnFontColor->isEnabled());
    Icons().cboAddFont->setChecked(true);
    EXPECT_TRUE(Icons().btnFontColor->isEnabled());
    Icons().FontColor = "#FF0000";
    Icons().btnConfirmClick();
    EXPECT_EQ(Icons().ResultText,
        "HTMLFONT=gameicons,game-icons-net,16,,#FF0000\nHTMLKEY=,(sword),gameicons_auto,gameicons\n");

    // A new load forgets the last result; Cancel and a confirmation without a choice leave it so.
    ASSERT_TRUE(Icons().LoadGameIcons("game-icons-net", true));
    EXPECT_EQ(Icons().ResultText, "");
    Icons().lboIconDesc->setCurrentRow(-1);
    Icons().btnConfirmClick();
    Icons().btnCancelClick();
    EXPECT_EQ(Icons().ResultText, "");
}

TEST_F(GameIconsTest, AnsweringNoDownloadsNothing)
{
    PointAt("/font.zip");
    RecordedMessages messages(MessageAnswer::No);
    EXPECT_FALSE(Icons().LoadGameIcons("game-icons-net", true));
    EXPECT_EQ(messages.Asked, QStringList({ Question }));
    EXPECT_EQ(messages.Shown, QStringList({ Unable }));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(Icons().Loaded);
    EXPECT_FALSE(QFile::exists(IndexFile()));
}

TEST_F(GameIconsTest, TheDownloadedPackageBuildsTheIndexAndRegistersTheFontUntilItIsDeleted)
{
    PointAt("/font.zip");
    RecordedMessages messages(MessageAnswer::Yes);
    ASSERT_TRUE(Icons().LoadGameIcons("", true));
    EXPECT_TRUE(messages.Shown.isEmpty());
    const QString font = SettingsFolder() + "game-icons-net-6.ttf";
    EXPECT_EQ(windows->Main->IconFontFile, font);
    EXPECT_EQ(Icons().PreviewFont, "game-icons-net-6");
    EXPECT_EQ(Listed(), QStringList({ "sword", "swords", "axe" }));
    EXPECT_TRUE(QFile::exists(IndexFile()));

    Icons().btnEraseClick();
    EXPECT_EQ(messages.Asked.last(), "Are you sure?");
    EXPECT_FALSE(QFile::exists(font));
    EXPECT_FALSE(QFile::exists(IndexFile()));
    EXPECT_EQ(windows->Main->IconFontFile, "");
    Icons().btnEraseClick();
    EXPECT_EQ(messages.Shown, QStringList({ "The game-icons font was not found." }));
}

TEST_F(GameIconsTest, AMissingPackageOrOneWithoutBothFilesBuildsNoIndex)
{
    server.Serve("/page-only.zip", 200, ZipOf({ { "game-icons-net-6-preview.html", SwordPage() } }));
    for (const std::string path : { "/missing.zip", "/page-only.zip" }) {
        PointAt(path);
        RecordedMessages messages(MessageAnswer::Yes);
        EXPECT_FALSE(Icons().LoadGameIcons("game-icons-net", true)) << path;
        EXPECT_EQ(messages.Shown, QStringList({ Unable })) << path;
        EXPECT_FALSE(QFile::exists(IndexFile())) << path;
        EXPECT_EQ(windows->Main->IconFontFile, "") << path;
    }
}

TEST_F(GameIconsTest, AGameIconsAutoKeyTakesTheIconsCodeFromTheIndex)
{
    WriteIndex();
    RecordedMessages messages;
    const TDeck& deck = Build("CARDS=1\nHTMLKEY=,<x>(SWORD),gameicons_auto\nHTMLKEY=,(bow),GameIcons_Auto\n");
    ASSERT_EQ(deck.HtmlKeyCount(), 2);
    EXPECT_EQ(deck.HtmlKeys()[0].second.Text, "&#xe001;");
    EXPECT_EQ(deck.HtmlKeys()[1].second.Text, "");
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(GameIconsTest, WithoutAnIndexEachBuildAsksOnceAndKeepsTheText)
{
    PointAt("/font.zip");
    RecordedMessages messages(MessageAnswer::No);
    const TDeck& deck = Build("CARDS=3\nHTMLKEY=,(sword),gameicons_auto\n");
    ASSERT_EQ(deck.HtmlKeyCount(), 1);
    EXPECT_EQ(deck.HtmlKeys()[0].second.Text, "gameicons_auto");
    EXPECT_EQ(messages.Asked, QStringList({ Question }));
    EXPECT_EQ(messages.Shown, QStringList({ Unable }));
    EXPECT_EQ(server.Requests(), 0);
}

} // namespace

namespace {

TEST_F(GameIconsTest, TheInsertMenuPutsTheChosenIconsLinesAtTheCaret)
{
    WriteIndex();
    RecordedMessages messages;
    windows->Main->CurrentEditor()->setText("TEXT=1,a,0,0,1,1\n");
    windows->Main->CurrentEditor()->setCursorPosition(1, 0);
    windows->Main->RunGameIcons = [this](TfrmGameIcons& picker) {
        EXPECT_EQ(&picker, &Icons());
        Select("axe");
        picker.btnConfirmClick();
    };
    windows->Main->actGameIconsExecute();
    EXPECT_EQ(windows->Main->CurrentEditor()->text(), "TEXT=1,a,0,0,1,1\nHTMLKEY=,(axe),\"&#xe003;\",gameicons\n");
}

} // namespace
