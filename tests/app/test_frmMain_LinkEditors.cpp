// The link editors with the main window: opened from "Linked data", saved before validation,
// building the current record's card, the backups put back on "No", and freed with their tab.
#include "app/u_frmEditADO.h"
#include "app/u_frmMain.h"

#include "ProjectPaths.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "app/u_Qsci.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "widgets/u_LinkEditors.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the link editors opened from the main window's "Linked data" menu on CSV and xlsx files in
// a temporary folder. Edits and disabled rows are written to the linked file and picked up by the
// next validation. A double click builds that record's card, "No" to saving when a tab closes
// restores the file, and reopening the script drops the old editors. SetUp installs a link-editor
// factory that makes real windows from the main window's hooks, and TearDown puts the previous
// factory back. Questions go to a RecordedMessages member set to answer No.
const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");
// These lines are appended to every script so that each record draws a card: CARDSIZE 1,1 at DPI
// 20 with a full-size rectangle.
const QByteArray kCardLines = "CARDSIZE=1,1\nDPI=20\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n";

class LinkEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid() && m_dir.isValid());
        main = std::make_unique<TfrmMain>();
        // The lambda captures this, not the pointer, so it reads main when it is called.
        m_previous = SetLinkEditorFactory([this](LinkEditorKind kind, TDeck& deck) {
            return MakeEditLinkWindow(kind, main->LinkEditorHooks(deck));
        });
    }
    void TearDown() override
    {
        // The window is freed while the test factory is still installed. Only afterwards is the
        // previous factory restored.
        main.reset();
        SetLinkEditorFactory(m_previous);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    TDeck& Deck() const { return *main->CurrentDeck(); }

    // Opens the deck file and validates it.
    void OpenDeck(const QByteArray& script)
    {
        WriteBytes(Path("deck.txt"), script + kCardLines);
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        main->actValidateExecute();
    }
    // The editor of the script's first linked file, opened from "Linked data".
    TfrmEditLink* OpenEditor()
    {
        // The action pops the menu up, and it is hidden again at once, since only its actions are
        // used. The first action opens the first linked file, and the editor is looked for among
        // the CSV editors first, then the sheet editors, or else nullptr.
        main->actLinks->trigger();
        main->popLinks->hide();
        if (main->popLinks->actions().isEmpty())
            return nullptr;
        main->popLinks->actions().front()->trigger();
        return Deck().CsvLinkEditors.empty()
            ? dynamic_cast<TfrmEditLink*>(
                  const_cast<TDeck::LinkFileEditor*>(Deck().SheetLinkEditors.empty() ? nullptr : Deck().SheetLinkEditors.front()))
            : dynamic_cast<TfrmEditLink*>(const_cast<TDeck::LinkFileEditor*>(Deck().CsvLinkEditors.front()));
    }
    QString Label(const QString& name) const
    {
        const qsizetype at = Deck().LabelNames().indexOf(name);
        return at < 0 ? QStringLiteral("<none>") : Deck().LabelValues().at(at);
    }

    RecordedMessages messages { MessageAnswer::No };
    std::unique_ptr<TfrmMain> main;

private:
    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    LinkEditorFactory m_previous;
};

TEST_F(LinkEditorsTest, SavedFileReadsAsBeforeAndADisabledRowDropsItsCard)
{
    WriteBytes(Path("data.csv"), "name,text\n\"Orc\",\"Hits, then runs\"\nElf,Runs\n");
    OpenDeck("LINK=data.csv\n");
    ASSERT_EQ(Deck().Cards, 2);
    const QString text = Label(QStringLiteral("[TEXT]"));
    EXPECT_TRUE(text.contains(QStringLiteral("Hits"))) << text.toStdString();

    TfrmEditLink* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->grClient->model()->setData(editor->grClient->model()->index(1, 0), QStringLiteral("Elves"));
    editor->close();
    // On save, the quotes are dropped and the comma inside the field is written in escaped form.
    // Validation then reads the same [TEXT] as before.
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,text\nOrc,Hits\\44\\ then runs\nElves,Runs\n");
    main->actValidateExecute();
    EXPECT_EQ(Label(QStringLiteral("[TEXT]")), text);

    // Disabling row 0 removes one of the two cards at the next validation.
    editor->SelectRow(0);
    editor->DisableRow();
    main->actValidateExecute();
    EXPECT_EQ(Deck().Cards, 1);
}

TEST_F(LinkEditorsTest, DoubleClickBuildsTheCardOfTheRecord)
{
    WriteBytes(Path("data.csv"), "name\nA\nB\nC\n");
    OpenDeck("LINK=data.csv\n");
    main->actBuildExecute();
    TfrmEditLink* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectRow(1);
    editor->grClient->model()->setData(editor->grClient->currentIndex(), QStringLiteral("Bee"));
    EXPECT_TRUE(Deck().Modified);
    const QModelIndex cell = editor->grClient->currentIndex();
    const QPoint at = editor->grClient->visualRect(cell).center();
    // A double click is a press, a release and the double click.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick }) {
        QMouseEvent click(type, at, editor->grClient->viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->grClient->viewport(), &click);
    }

    // The double click saved the editor's change and built only record 2. The range is 2 to 2, and
    // the store is on card 2.
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name\nA\nBee\nC\n");
    EXPECT_EQ(Deck().RangeStart, 2);
    EXPECT_EQ(Deck().RangeEnd, 2);
    EXPECT_TRUE(Deck().Built);
    EXPECT_EQ(Deck().Store->CurrentCard(), 2);
}

TEST_F(LinkEditorsTest, NoToSavingPutsTheLinkedFileBack)
{
    WriteBytes(Path("data.csv"), "name\nA\nB\n");
    OpenDeck("LINK=data.csv\n");
    // The deck is saved first, so the disabled row is the only change that comes after.
    ASSERT_TRUE(main->SaveDeckFile(QString()));
    TfrmEditLink* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectRow(0);
    editor->DisableRow();
    // A disabled row is written with a leading ';' and marks the deck modified.
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name\n;A\nB\n");
    EXPECT_TRUE(Deck().Modified);

    // A second tab, so that the first may close; "No" restores the file and frees the editor.
    main->actTabAddExecute();
    // Tab 0 is made current so that actTabDelExecute closes the deck that owns the open editor.
    main->pcEdit->setCurrentIndex(0);
    main->actTabDelExecute();
    EXPECT_EQ(messages.Asked, QStringList { "Do you want to save changes?" });
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name\nA\nB\n");
    EXPECT_TRUE(Deck().CsvLinkEditors.empty());
}

// An editor kept after Close shows what another program wrote meanwhile; the script opened
// again gets editors of its own.
TEST_F(LinkEditorsTest, AKeptEditorShowsTheFileAsItIsNow)
{
    WriteBytes(Path("data.csv"), "name\nA\nB\n");
    OpenDeck("LINK=data.csv\n");
    TfrmEditLink* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->close();
    WriteBytes(Path("data.csv"), "name\nA\nB\nC\n");
    // The kept editor comes back as the same object, re-read with three rows, and no question is
    // asked.
    EXPECT_EQ(OpenEditor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->grClient->model()->rowCount(), 3);
    EXPECT_TRUE(messages.Asked.isEmpty());

    // Reopening the script discards its editors and backups, so the next editor reads the file as
    // it is now.
    ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
    EXPECT_TRUE(Deck().CsvLinkEditors.empty());
    EXPECT_TRUE(Deck().BackupSources.isEmpty());
    WriteBytes(Path("data.csv"), "name\nD\n");
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->grClient->model()->rowCount(), 1);
}

TEST_F(LinkEditorsTest, SheetEditorDisablesARecordOfALinkAdoScript)
{
    // The fixture is copied and given owner read and write permissions so the editor can write to
    // the copy.
    QFile::copy(kFixtures + QStringLiteral("cards.xlsx"), Path("cards.xlsx"));
    QFile::setPermissions(Path("cards.xlsx"), QFile::ReadOwner | QFile::WriteOwner);
    OpenDeck("LINKADO=ON\nLINK=cards.xlsx\n");
    ASSERT_EQ(Deck().Cards, 3);
    TfrmEditLink* editor = OpenEditor();
    // With LINKADO=ON, the xlsx opens in a TfrmEditADO editor.
    ASSERT_NE(dynamic_cast<TfrmEditADO*>(editor), nullptr);
    editor->SelectRow(0);
    editor->DisableRow();
    main->actValidateExecute();
    EXPECT_EQ(Deck().Cards, 2);
}

} // namespace
