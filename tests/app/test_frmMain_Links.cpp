// The "Linked data" menu offscreen: which files a script links, how each one opens (the desktop's
// opening of files and pages recorded), the link editors kept per deck and saved before a
// validation, and the decks offered to the print-on-demand module.
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "app/u_Qsci.h"
#include "app/u_TgcUpload.h"
#include "app/u_frmModTGC.h"
#include "core/u_PlayTableRecords.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_LinkEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An editor that records what the main window asks of it.
class StandInEditor final : public LinkEditorWindow {
public:
    QString EditedFileName() const override { return File; }
    std::optional<uint32_t> WrittenFileDigest() const override { return std::nullopt; }
    void SetFileName(const QString& fileName) override { File = fileName; }
    void SetSeparator(QChar separator) override { Separator = separator; }
    void AddFieldName(const QString& name) override { Fields.append(name); }
    void LoadFile() override { ++Loads; }
    bool Modified() const override { return Changed; }
    void SetModified(bool modified) override { Changed = modified; }
    void Save() override
    {
        ++Saves;
        Changed = false;
    }
    void ShowEditor() override { ++Shows; }

    QString File;
    QChar Separator;
    QStringList Fields;
    bool Changed = true;
    int Loads = 0;
    int Saves = 0;
    int Shows = 0;
};

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        Deck().Folder = m_dir.path();
        QObject::connect(
            &m_recorder, &QTextBrowser::anchorClicked, [this](const QUrl& url) { Opened.append(url); });
        for (const char* scheme : { "file", "https", "http" })
            QDesktopServices::setUrlHandler(scheme, &m_recorder, "anchorClicked");
        m_previousFactory = SetLinkEditorFactory([this](LinkEditorKind kind, TDeck&) {
            auto editor = std::make_unique<StandInEditor>();
            Made.push_back({ kind, editor.get() });
            return editor;
        });
    }
    void TearDown() override
    {
        main.reset();
        SetLinkEditorFactory(m_previousFactory);
        for (const char* scheme : { "file", "https", "http" })
            QDesktopServices::unsetUrlHandler(scheme);
    }

    TDeck& Deck() const { return *main->CurrentDeck(); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Runs "Linked data" on the script and gives the menu's captions.
    QStringList Menu(const QString& script)
    {
        main->CurrentEditor()->setText(script);
        main->actLinks->trigger();
        QStringList captions;
        for (QAction* item : main->popLinks->actions())
            captions.append(item->text());
        main->popLinks->hide();
        return captions;
    }
    void Choose(int index) { main->popLinks->actions().at(index)->trigger(); }

    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
    QList<QUrl> Opened;
    std::vector<std::pair<LinkEditorKind, StandInEditor*>> Made;

private:
    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    QTextBrowser m_recorder;
    LinkEditorFactory m_previousFactory;
};

TEST_F(LinksTest, ScriptWithoutLinkedFilesSaysSo)
{
    ASSERT_NE(main->actLinks, nullptr);
    EXPECT_EQ(main->actLinks->objectName(), "actLinks");
    EXPECT_TRUE(Menu("LINK=[file]\nLINK={x}\n").isEmpty());
    EXPECT_EQ(messages.Shown, QStringList({ "No link file in current script" }));
}

TEST_F(LinksTest, SpreadsheetOpensInItsOwnProgramWithoutLinkAdo)
{
    WriteBytes(Path("data.xlsx"), "not read here");
    EXPECT_EQ(Menu("LINK=data.xlsx!Cards,name,cost\nLINK=data.xlsx\n"), QStringList({ "data.xlsx" }));
    EXPECT_EQ(main->popLinks->actions().at(0)->toolTip(), "\",\",name,cost");
    Choose(0);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened.at(0), QUrl::fromLocalFile(Path("data.xlsx")));
    EXPECT_TRUE(Made.empty());

    Deck().LinkAdo = true;
    Menu("LINK=data.xlsx!Cards,name,cost\n");
    Choose(0);
    ASSERT_EQ(Made.size(), 1U);
    EXPECT_EQ(Made[0].first, LinkEditorKind::Sheet);
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(LinksTest, CsvEditorIsMadeOnceAndKeepsItsChanges)
{
    WriteBytes(Path("cards.csv"), "Orc;1\n");
    EXPECT_EQ(Menu("LINKSEP=;\nLINK=cards.csv,name,cost\n"), QStringList({ "cards.csv" }));
    Choose(0);
    ASSERT_EQ(Made.size(), 1U);
    StandInEditor& editor = *Made[0].second;
    EXPECT_EQ(editor.File, Path("cards.csv"));
    EXPECT_EQ(editor.Separator, u';');
    EXPECT_EQ(editor.Fields, QStringList({ "name", "cost" }));
    EXPECT_EQ(editor.Loads, 1);
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(Deck().BackupSources, QStringList({ Path("cards.csv") }));

    editor.SetModified(true);
    Menu("LINK=cards.csv\n");
    Choose(0);
    EXPECT_EQ(Made.size(), 1U);
    EXPECT_EQ(editor.Shows, 2);
    EXPECT_EQ(editor.Loads, 1);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(Deck().CsvLinkEditors.size(), 1U);
    EXPECT_EQ(Deck().BackupSources.size(), 1);
    EXPECT_TRUE(Opened.isEmpty());

    main->SaveModifiedLinkEditors(Deck());
    EXPECT_EQ(editor.Saves, 1);
    main->SaveModifiedLinkEditors(Deck());
    EXPECT_EQ(editor.Saves, 1);
}

TEST_F(LinksTest, SheetEditorsAreSavedOnlyWithLinkAdo)
{
    WriteBytes(Path("data.ods"), "x");
    WriteBytes(Path("data.xlsx"), "x");
    Deck().LinkAdo = true;
    // LINKADO reads Excel workbooks only: another spreadsheet opens in its own program.
    Menu("LINK=data.ods\n");
    Choose(0);
    EXPECT_TRUE(Made.empty());
    EXPECT_EQ(Opened.size(), 1);
    Menu("LINK=data.xlsx\n");
    Choose(0);
    ASSERT_EQ(Made.size(), 1U);
    Made[0].second->SetModified(true);
    Deck().LinkAdo = false;
    main->SaveModifiedLinkEditors(Deck());
    EXPECT_EQ(Made[0].second->Saves, 0);
    Deck().LinkAdo = true;
    main->SaveModifiedLinkEditors(Deck());
    EXPECT_EQ(Made[0].second->Saves, 1);
}

TEST_F(LinksTest, MissingFileIsReportedAndWithoutEditorsAFileOpensInItsProgram)
{
    Menu("LINK=gone.csv\n");
    Choose(0);
    EXPECT_EQ(messages.Shown, QStringList({ "Link file <gone.csv> not found" }));
    EXPECT_TRUE(Made.empty());
    EXPECT_TRUE(Opened.isEmpty());

    SetLinkEditorFactory({});
    WriteBytes(Path("R&D.csv"), "a\n");
    EXPECT_EQ(Menu("LINK=R&D.csv\n"), QStringList({ "R&&D.csv" }));
    Choose(0);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened.at(0), QUrl::fromLocalFile(Path("R&D.csv")));
}

TEST_F(LinksTest, OnlineSheetOpensItsSharingPageOnlyForAValidId)
{
    Menu("LINK=1AbC_d-9,name\nLINK=a%2F..%2Fx\nLINK=evil?x=1#y\n");
    ASSERT_EQ(main->popLinks->actions().size(), 3);
    for (int i = 0; i < 3; ++i)
        Choose(i);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened.at(0).toString(), "https://docs.google.com/spreadsheets/d/1AbC_d-9/edit?usp=sharing");
}

TEST_F(LinksTest, LinkBoxesClickedMakeTheNextBuildValidateAgain)
{
    Deck().SetValidatedBuilt(true, true);
    main->chkTestLink->click();
    EXPECT_TRUE(main->LinkFirstOnly);
    EXPECT_FALSE(Deck().Validated);
    EXPECT_FALSE(Deck().Built);
    Deck().SetValidatedBuilt(true, true);
    main->chkTestLinkDis->click();
    EXPECT_TRUE(main->LinkFieldNamesOnly);
    EXPECT_FALSE(Deck().Validated);
    // Set from the settings, no deck changes.
    Deck().SetValidatedBuilt(true, true);
    main->SetLinkFirstOnly(false);
    main->SetLinksDisabled(false);
    EXPECT_FALSE(main->LinkFirstOnly);
    EXPECT_FALSE(main->LinkFieldNamesOnly);
    EXPECT_TRUE(Deck().Validated);
}

TEST_F(LinksTest, PrintServiceIsOfferedTheScriptsDecksOrOneDefaultDeck)
{
    Deck().Cards = 12;
    auto decks = main->TgcDecks();
    ASSERT_EQ(decks.size(), 1U);
    EXPECT_EQ(decks[0].Name, "Default");
    EXPECT_EQ(decks[0].FaceRange, "1-12");
    EXPECT_EQ(decks[0].BackRange, "");
    EXPECT_EQ(decks[0].BackCard, -1);
    EXPECT_EQ(decks[0].BorderColor, 0xFFFFFFU);

    TDeckInfo first;
    first.Name = "Heroes";
    first.Range = "1-4";
    first.BackRange = "9-12";
    first.BackCard = 5;
    first.Color = 0x0000FF;
    main->DeckInfos = { first, TDeckInfo() };
    decks = main->TgcDecks();
    ASSERT_EQ(decks.size(), 2U);
    EXPECT_EQ(decks[0].Name, "Heroes");
    EXPECT_EQ(decks[0].FaceRange, "1-4");
    EXPECT_EQ(decks[0].BackRange, "9-12");
    EXPECT_EQ(decks[0].BackCard, 5);
    EXPECT_EQ(decks[0].BorderColor, 0x0000FFU);

    main->DeckInfos.clear();
    QStringList listed;
    const DialogRunner previous = SetDialogRunner([&listed](QDialog& dialog) {
        if (auto* window = dynamic_cast<TfrmModTGC*>(&dialog))
            for (int i = 0; i < window->clbDecks->count(); ++i)
                if (window->clbDecks->item(i)->checkState() == Qt::Checked)
                    listed.append(window->clbDecks->item(i)->text());
        return false;
    });
    // An earlier test may have left the process in a folder that is gone.
    const QString folder = QDir::tempPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    main->actModTGC->trigger();
    SetDialogRunner(previous);
    EXPECT_EQ(listed, QStringList({ "Default" }));
    EXPECT_EQ(QDir::currentPath(), QDir(folder).canonicalPath());
    EXPECT_TRUE(messages.Asked.isEmpty());
}

TEST_F(LinksTest, SimulatorModuleRunsModallyAndKeepsTheCurrentFolder)
{
    const QString folder = QDir::tempPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    QString shown;
    const DialogRunner previous = SetDialogRunner([&shown](QDialog& dialog) {
        shown = dialog.windowTitle();
        QDir::setCurrent(QDir::rootPath());
        return false;
    });
    main->actModTTS->trigger();
    SetDialogRunner(previous);
    EXPECT_EQ(shown, "TableTop Simulator - duplicate object");
    EXPECT_EQ(QDir::currentPath(), QDir(folder).canonicalPath());
}

} // namespace
