// The link editors offscreen: the CSV editor on small files written here, the sheet editor on a
// copy of the linked-data workbook. Files are read back as bytes, workbooks with libzip and the
// sheet reader; keys and clicks go to the grid as events.
#include "app/u_frmEditADO.h"
#include "app/u_frmEditLinkAdd.h"
#include "app/u_frmEditLinkDel.h"

#include "ProjectPaths.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "ZipEntries.h"
#include "deck/ScopedSettingsFolder.h"
#include "core/u_Function_Settings.h"
#include "input/u_DMExcelADO.h"
#include "input/u_DMExcelOEX.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <memory>

namespace {

const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

void SendKey(QWidget& target, int key, QEvent::Type type)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
}

void PressAndRelease(QWidget& target, int key)
{
    SendKey(target, key, QEvent::KeyPress);
    SendKey(target, key, QEvent::KeyRelease);
}

// A mouse event on the cell of the grid.
void MouseOnCell(QTableView& grid, int row, int column, QEvent::Type type)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &event);
}

void ClickCell(QTableView& grid, int row, int column)
{
    MouseOnCell(grid, row, column, QEvent::MouseButtonPress);
    MouseOnCell(grid, row, column, QEvent::MouseButtonRelease);
}

void ClickTitle(QTableView& grid, int column)
{
    QHeaderView& header = *grid.horizontalHeader();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, header.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header.viewport(), &event);
    }
}

class EditLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid() && m_dir.isValid());
        m_previousRunner = SetDialogRunner([this](QDialog& dialog) {
            Dialogs.append(dialog.windowTitle());
            Answer(dialog);
            return dialog.result() == QDialog::Accepted;
        });
        for (QAction* action : { &validate, &build, &validateBuild })
            QObject::connect(action, &QAction::triggered, [this, action] { Calls.append(action->text()); });
    }
    void TearDown() override { SetDialogRunner(m_previousRunner); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    EditLinkHooks Hooks()
    {
        EditLinkHooks hooks;
        hooks.Validate = &validate;
        hooks.Build = &build;
        hooks.ValidateBuild = &validateBuild;
        hooks.SelectDeck = [this] { Calls.append(QStringLiteral("select")); };
        hooks.SetRangeCard = [this](int32_t card) { Calls.append(QStringLiteral("range %1").arg(card)); };
        hooks.DeckChanged = [this] { ++DeckChanges; };
        hooks.RtfEditor = [this] { return RtfEditor; };
        hooks.LogLine = [this](const QString& line) { Logged.append(line); };
        return hooks;
    }

    // A CSV editor opened on the bytes as the main window opens it.
    std::unique_ptr<TfrmEditLink> OpenCsv(const QByteArray& bytes, const QStringList& fields = {})
    {
        WriteBytes(Path("data.csv"), bytes);
        auto editor = std::make_unique<TfrmEditLink>(Hooks());
        editor->SetFileName(Path("data.csv"));
        editor->SetSeparator(u',');
        for (const QString& field : fields)
            editor->AddFieldName(field);
        editor->LoadFile();
        editor->SetModified(false);
        editor->show();
        DeckChanges = 0;
        return editor;
    }

    static QString Shown(const TfrmEditLink& editor, int row, int column)
    {
        return editor.grClient->model()->index(row, column).data().toString();
    }

    RecordedMessages messages { MessageAnswer::Yes };
    QAction validate { QStringLiteral("&Validate") };
    QAction build { QStringLiteral("&Build deck") };
    QAction validateBuild { QStringLiteral("Validate+B&uild") };
    QStringList Calls;
    QStringList Dialogs;
    QStringList Logged;
    int DeckChanges = 0;
    QString RtfEditor;
    std::function<void(QDialog&)> Answer = [](QDialog& dialog) { dialog.reject(); };

private:
    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    DialogRunner m_previousRunner;
};

TEST_F(EditLinkTest, QuotedCommaShowsEncodedAndAnEditedTableIsWrittenSo)
{
    const QByteArray bytes = "name,text\n\"Orc\",\"Hits, then runs\"\n";
    auto editor = OpenCsv(bytes);
    EXPECT_EQ(editor->windowTitle(), "Edit link file");
    EXPECT_TRUE(editor->HeaderInFile());
    EXPECT_EQ(Shown(*editor, 0, 1), "Hits\\44\\ then runs");
    EXPECT_EQ(editor->grClient->columnWidth(1), 128);
    EXPECT_EQ(editor->btnSetRange->text(), "Set range 1");
    // Closing without an edit writes nothing, even after keys that only moved.
    ClickCell(*editor->grClient, 0, 1);
    PressAndRelease(*editor->grClient, Qt::Key_Left);
    EXPECT_TRUE(editor->Modified());
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ReadBytes(Path("data.csv")), bytes);
    EXPECT_FALSE(editor->Modified());

    editor->ShowEditor();
    editor->grClient->model()->setData(editor->grClient->model()->index(0, 0), QStringLiteral("Ork"));
    editor->close();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,text\nOrk,Hits\\44\\ then runs\n");
    EXPECT_FALSE(editor->Modified());
}

// An editor kept after Close shows the file as another program left it; edits not yet written
// give way only when the user agrees, and replace that program's change only after a Yes.
TEST_F(EditLinkTest, AnEditorShownAgainReadsTheFileAnotherProgramChanged)
{
    auto editor = OpenCsv("name\nOrc\nElf\n");
    editor->close();
    WriteBytes(Path("data.csv"), "name\nOrc\nElf\nGob\n");
    editor->ShowEditor();
    EXPECT_EQ(editor->grClient->model()->rowCount(), 3);
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(messages.Asked.isEmpty());

    editor->grClient->model()->setData(editor->grClient->model()->index(0, 0), QStringLiteral("Troll"));
    WriteBytes(Path("data.csv"), "name\nDwarf\n");
    {
        RecordedMessages keep(MessageAnswer::No);
        editor->ShowEditor();
        ASSERT_EQ(keep.Asked.size(), 1);
        EXPECT_TRUE(
            keep.Asked[0].startsWith("The file <" + Path("data.csv") + "> was changed by another program"));
        EXPECT_EQ(Shown(*editor, 0, 0), "Troll");
        editor->close();
        EXPECT_EQ(keep.Asked.size(), 2);
        EXPECT_EQ(ReadBytes(Path("data.csv")), "name\nDwarf\n");
    }
    editor->ShowEditor();
    EXPECT_EQ(messages.Asked.size(), 1);
    EXPECT_EQ(editor->grClient->model()->rowCount(), 1);
    EXPECT_EQ(Shown(*editor, 0, 0), "Dwarf");
    EXPECT_FALSE(editor->WrittenFileDigest());
    editor->grClient->model()->setData(editor->grClient->model()->index(0, 0), QStringLiteral("Dwarves"));
    editor->Save();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name\nDwarves\n");
    EXPECT_TRUE(editor->WrittenFileDigest());
}

// The box under the grid shows the current cell as it is after every change.
TEST_F(EditLinkTest, TheCellEditorFollowsTheCurrentCellAfterEveryChange)
{
    auto editor = OpenCsv("name,cost\nOats,2\nBarley,1\n");
    ClickCell(*editor->grClient, 1, 0);
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "Barley");
    editor->grClient->edit(editor->grClient->currentIndex());
    auto* box = editor->grClient->findChild<QComboBox*>(QStringLiteral("cellEditor"));
    ASSERT_NE(box, nullptr);
    box->setCurrentText(QStringLiteral("Barley NEW"));
    PressAndRelease(*box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(*editor, 1, 0), "Barley NEW");
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "Barley NEW");

    editor->dbmEdit->moveCursor(QTextCursor::End);
    editor->dbmEdit->insertPlainText(QStringLiteral("!"));
    editor->PostPending();
    EXPECT_EQ(Shown(*editor, 1, 0), "Barley NEW!");

    editor->DisableRow();
    EXPECT_EQ(editor->dbmEdit->toPlainText(), ";Barley NEW!");
    // Moving to another column shows that column's cell.
    PressAndRelease(*editor->grClient, Qt::Key_Right);
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "1");
    editor->InsertRecord();
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "");
}

TEST_F(EditLinkTest, OpeningAndClosingLosesNothing)
{
    // Extra cells, a disabled record, CRLF line ends and field names given by the link line.
    auto editor = OpenCsv(";Orc,1,extra\r\nElf,2\r\n", { "name", "cost" });
    EXPECT_FALSE(editor->HeaderInFile());
    EXPECT_EQ(editor->grClient->model()->columnCount(), 2);
    EXPECT_EQ(Shown(*editor, 0, 0), ";Orc");
    editor->grClient->model()->setData(editor->grClient->model()->index(1, 1), QStringLiteral("3"));
    editor->close();
    EXPECT_EQ(ReadBytes(Path("data.csv")), ";Orc,1,extra\r\nElf,3\r\n");
}

TEST_F(EditLinkTest, RowsAreDisabledAndEnabledInTheFile)
{
    auto editor = OpenCsv("name\nA\nB\nC\n");
    const auto file = [this] { return ReadBytes(Path("data.csv")); };
    editor->SelectRow(1);
    editor->DisableRow();
    EXPECT_EQ(file(), "name\nA\n;B\nC\n");
    EXPECT_EQ(editor->CurrentRow(), 1);
    EXPECT_FALSE(editor->Modified());
    editor->EnableRow();
    EXPECT_EQ(file(), "name\nA\nB\nC\n");
    editor->DisableAllRows();
    EXPECT_EQ(file(), "name\n;A\n;B\n;C\n");
    editor->SelectRow(2);
    editor->EnableOnlyCurrent();
    EXPECT_EQ(file(), "name\n;A\n;B\nC\n");
    EXPECT_EQ(editor->CurrentRow(), 2);
    editor->EnableAllRows();
    EXPECT_EQ(file(), "name\nA\nB\nC\n");
}

TEST_F(EditLinkTest, TitleClicksSortAndDisablingDropsTheSort)
{
    auto editor = OpenCsv("name,cost\nb,1\nC,2\na,3\n");
    ClickTitle(*editor->grClient, 0);
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(Shown(*editor, 0, 0), "a");
    editor->Save();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,cost\na,3\nb,1\nC,2\n");
    ClickTitle(*editor->grClient, 0);
    EXPECT_EQ(Shown(*editor, 0, 0), "C");
    editor->Save();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,cost\nC,2\nb,1\na,3\n");

    // "b" is shown second; disabling it drops the sort and keeps it current.
    ClickCell(*editor->grClient, 1, 1);
    editor->DisableRow();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,cost\n;b,1\nC,2\na,3\n");
    EXPECT_EQ(editor->CurrentRow(), 0);
    EXPECT_EQ(editor->CurrentPosition(), 1);
}

TEST_F(EditLinkTest, KeysInTheGridAndTheCellEditorMarkTheEditorModified)
{
    auto editor = OpenCsv("name,text\nOrc,x\nElf,y\n");
    ClickCell(*editor->grClient, 0, 1);
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "x");
    SendKey(*editor->grClient, Qt::Key_Down, QEvent::KeyPress);
    EXPECT_FALSE(editor->Modified());
    SendKey(*editor->grClient, Qt::Key_Down, QEvent::KeyRelease);
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(DeckChanges, 1);
    EXPECT_EQ(editor->btnSetRange->text(), "Set range 2");
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "y");

    // The cell editor writes its column of the current record.
    editor->Save();
    editor->dbmEdit->selectAll();
    editor->dbmEdit->insertPlainText(QStringLiteral("long\ntext"));
    editor->PostPending();
    EXPECT_EQ(Shown(*editor, 1, 1), "long\ntext");
    EXPECT_TRUE(editor->Modified());
    editor->ToggleEditor();
    EXPECT_EQ(editor->btnHideEditor->text(), "Show editor");
    EXPECT_FALSE(editor->dbmEdit->isVisible());
}

TEST_F(EditLinkTest, TypingInACellAndDeletingAndInsertingRecords)
{
    auto editor = OpenCsv("name,text\nOrc,x\nElf,y\n");
    ClickCell(*editor->grClient, 1, 0);
    editor->UpdateLists();
    editor->grClient->edit(editor->grClient->currentIndex());
    auto* box = editor->grClient->findChild<QComboBox*>(QStringLiteral("cellEditor"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "Elf");
    box->setCurrentText(QStringLiteral("Dwarf, old"));
    PressAndRelease(*box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(*editor, 1, 0), "Dwarf, old");
    EXPECT_TRUE(editor->Modified());

    editor->InsertRecord();
    EXPECT_EQ(editor->grClient->model()->rowCount(), 3);
    EXPECT_EQ(Shown(*editor, 1, 0), "");
    editor->DeleteRecord();
    EXPECT_EQ(messages.Asked, QStringList { "Delete record?" });
    editor->SelectRow(0);
    editor->DeleteRecord();
    editor->Save();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,text\nDwarf\\44\\ old,y\n");
}

TEST_F(EditLinkTest, ColumnDialogsChangeTheColumns)
{
    auto editor = OpenCsv("Value,text\n1,x\n");
    Answer = [](QDialog& dialog) {
        auto& add = dynamic_cast<TfrmEditLinkAdd&>(dialog);
        add.edtName->setText(QStringLiteral("value"));
        add.speSize->setValue(10);
        add.btnConfirm->click();
    };
    editor->AddColumn();
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->Table().ColumnNames(), QStringList({ "Value", "text", "value1" }));
    EXPECT_EQ(Dialogs, QStringList { "Column parameters" });

    QString chosen = QStringLiteral("TEXT");
    Answer = [&chosen](QDialog& dialog) {
        if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
            EXPECT_EQ(input->labelText(), "Column name");
            EXPECT_EQ(input->textValue(), "text");
            input->setTextValue(QStringLiteral("body"));
            input->accept();
            return;
        }
        auto& chooser = dynamic_cast<TfrmEditLinkDel&>(dialog);
        const QList<QListWidgetItem*> items = chooser.lstColumns->findItems(chosen, Qt::MatchFixedString);
        ASSERT_EQ(items.size(), 1);
        chooser.lstColumns->setCurrentItem(items.front());
        chooser.btnConfirm->click();
    };
    editor->Save();
    editor->RenameColumn();
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(Dialogs.mid(1), QStringList({ "Rename column", "Rename column" }));
    chosen = QStringLiteral("Value");
    editor->DeleteColumn();
    editor->Save();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "body,value1\nx\n");

    // Renaming to the old name (or cancelling the name) still reloads and marks the editor.
    Answer = [](QDialog& dialog) {
        if (auto* chooser = dynamic_cast<TfrmEditLinkDel*>(&dialog)) {
            chooser->lstColumns->setCurrentRow(0);
            chooser->btnConfirm->click();
        } else {
            dialog.reject();
        }
    };
    editor->RenameColumn();
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->Table().ColumnNames(), QStringList({ "body", "value1" }));
}

TEST_F(EditLinkTest, RtfEditorTextComesBackOnOneLine)
{
    auto editor = OpenCsv("name,text\nOrc,plain\n");
    ClickCell(*editor->grClient, 0, 1);

    RtfEditor = Path("missing-editor");
    editor->EditInRtfEditor();
    EXPECT_EQ(messages.Shown, QStringList { "Editor RTF not found <" + RtfEditor + ">" });
    EXPECT_EQ(Logged, QStringList { "Choose the RTF editor in Config, tab Paths, \"Editor RTF\"" });
    EXPECT_FALSE(QFile::exists(TempFileName(QStringLiteral("temp.rtf"))));

    // The stand-in editor keeps what it was given and adds a paragraph, as an RTF editor writes it.
    RtfEditor = Path("rtf-editor.sh");
    WriteBytes(RtfEditor,
        "#!/bin/sh\n"
        "cp \"$1\" \"$1.given\"\n"
        "printf '{\\\\rtf1\\\\par\\r\\nHello %s}' \"$(cat \"$0.text\")\" > \"$1\"\n");
    QFile::setPermissions(RtfEditor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteBytes(RtfEditor + ".text", "world");
    editor->EditInRtfEditor();
    EXPECT_EQ(ReadBytes(TempFileName(QStringLiteral("temp.rtf.given"))), "{\\rtf1{plain}}");
    EXPECT_EQ(Shown(*editor, 0, 1), "{\\rtf1\\par Hello world}");
    EXPECT_EQ(editor->dbmEdit->toPlainText(), "{\\rtf1\\par Hello world}");
    EXPECT_FALSE(editor->Table().IsMemoColumn(1));

    // Above 255 characters the text is kept whole, in a memo column.
    const QByteArray longText(300, 'w');
    WriteBytes(RtfEditor + ".text", longText);
    editor->EditInRtfEditor();
    EXPECT_EQ(Shown(*editor, 0, 1), "{\\rtf1\\par Hello " + QString::fromLatin1(longText) + "}");
    EXPECT_TRUE(editor->Table().IsMemoColumn(1));
    editor->close();
    EXPECT_EQ(ReadBytes(Path("data.csv")), "name,text\nOrc,{\\rtf1\\par Hello " + longText + "}\n");
}

TEST_F(EditLinkTest, DoubleClickAndAutoBuildValidateAndBuildTheRecordsCard)
{
    auto editor = OpenCsv("name,text\nOrc,x\nElf,y\nGob,z\n");
    ClickCell(*editor->grClient, 2, 0);
    EXPECT_EQ(editor->btnSetRange->text(), "Set range 3");
    MouseOnCell(*editor->grClient, 2, 0, QEvent::MouseButtonDblClick);
    EXPECT_EQ(Calls, QStringList({ "select", "&Validate", "range 3", "&Build deck" }));

    // Auto build: on leaving a column and on the Enter key; not while unticked.
    Calls.clear();
    ClickCell(*editor->grClient, 2, 1);
    PressAndRelease(*editor->grClient, Qt::Key_Return);
    EXPECT_TRUE(Calls.isEmpty());
    editor->chkAutoBuild->setChecked(true);
    ClickCell(*editor->grClient, 1, 0);
    EXPECT_EQ(Calls, QStringList({ "select", "&Validate", "range 2", "&Build deck" }));
    Calls.clear();
    SendKey(*editor->grClient, Qt::Key_Return, QEvent::KeyRelease);
    EXPECT_EQ(Calls, QStringList({ "select", "&Validate", "range 2", "&Build deck" }));

    // The main window's actions run on the editor's deck.
    Calls.clear();
    for (QPushButton* button : editor->findChildren<QPushButton*>())
        if (button->text() == "Validate+B&uild")
            button->click();
    EXPECT_EQ(Calls, QStringList({ "select", "Validate+B&uild" }));
}

TEST_F(EditLinkTest, SettingsOfTheWindowAreKept)
{
    {
        auto editor = OpenCsv("a\n1\n");
        EXPECT_TRUE(editor->EditorVisible());
        EXPECT_FALSE(editor->chkAutoBuild->isChecked());
        editor->chkAutoBuild->setChecked(true);
        editor->ToggleEditor();
    }
    auto editor = OpenCsv("a\n1\n");
    EXPECT_TRUE(editor->chkAutoBuild->isChecked());
    EXPECT_FALSE(editor->EditorVisible());
    EXPECT_EQ(editor->btnHideEditor->text(), "Show editor");
}

TEST_F(EditLinkTest, FilesWithoutLinesOrUnreadableAreNeverWritten)
{
    auto empty = OpenCsv("");
    EXPECT_EQ(empty->grClient->model()->columnCount(), 0);
    empty->DisableRow();
    empty->InsertRecord();
    empty->close();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'\n').toStdString();

    auto gone = OpenCsv("a\n1\n");
    QFile::remove(Path("data.csv"));
    gone->LoadFile();
    EXPECT_EQ(messages.Shown.size(), 1);
    gone->close();
    EXPECT_FALSE(QFile::exists(Path("data.csv")));
}

// ---- The sheet editor -------------------------------------------------------------------------

class EditSheetTest : public EditLinkTest {
protected:
    std::unique_ptr<TfrmEditADO> OpenSheet(const QString& fixture)
    {
        const QString file = Path(fixture);
        QFile::copy(kFixtures + fixture, file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        auto editor = std::make_unique<TfrmEditADO>(Hooks());
        editor->SetFileName(file);
        editor->SetSeparator(u',');
        editor->LoadFile();
        editor->SetModified(false);
        editor->show();
        return editor;
    }
    // The first sheet as the sheet editor's reader gives it.
    std::vector<QStringList> Records(const QString& file) const
    {
        TAdoTable table;
        EXPECT_EQ(TDMExcelADO::ReadTable(table, file, QString()), QString());
        return table.Records;
    }
};

TEST_F(EditSheetTest, DisableRowWritesIntoTheWorksheetOnly)
{
    auto editor = OpenSheet(QStringLiteral("cards.xlsx"));
    ASSERT_EQ(editor->grClient->model()->rowCount(), 3);
    EXPECT_EQ(editor->Table().ColumnNames().front(), "Name");
    EXPECT_EQ(Shown(*editor, 0, 0), QString::fromUtf8("Épée du Roi"));
    const std::map<std::string, std::string> before = ZipEntries(Path("cards.xlsx"));

    editor->SelectRow(0);
    editor->DisableRow();
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(Records(Path("cards.xlsx")).front().front(), QString::fromUtf8(";Épée du Roi"));
    const std::map<std::string, std::string> after = ZipEntries(Path("cards.xlsx"));
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        if (name != "xl/worksheets/sheet1.xml") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    EXPECT_NE(after.at("xl/worksheets/sheet1.xml"), before.at("xl/worksheets/sheet1.xml"));

    // A typed cell is posted into the workbook at once; sorting is not offered.
    ClickCell(*editor->grClient, 1, 4);
    editor->grClient->model()->setData(editor->grClient->currentIndex(), QStringLiteral("axe.png"));
    EXPECT_EQ(Records(Path("cards.xlsx"))[1][4], "axe.png");
    ClickTitle(*editor->grClient, 0);
    EXPECT_EQ(Shown(*editor, 0, 0), QString::fromUtf8(";Épée du Roi"));

    // The column commands change nothing in a sheet and say so.
    Answer = [](QDialog& dialog) {
        auto& add = dynamic_cast<TfrmEditLinkAdd&>(dialog);
        add.edtName->setText(QStringLiteral("More"));
        add.speSize->setValue(5);
        add.btnConfirm->click();
    };
    editor->AddColumn();
    EXPECT_EQ(editor->Table().ColumnCount(), 7);
    EXPECT_EQ(messages.Shown.size(), 1);
}

// The sheet editor, too, shows the workbook as another program left it, and posts over that
// program's later change only after a Yes.
TEST_F(EditSheetTest, AnEditorShownAgainReadsTheWorkbookAnotherProgramChanged)
{
    auto editor = OpenSheet(QStringLiteral("cards.xlsx"));
    editor->close();
    ASSERT_EQ(TDMExcelOEX::WriteSheet(Path("cards.xlsx"), QStringLiteral("Cards"), { { "Name" }, { "Axe" } }),
        QString());
    editor->ShowEditor();
    ASSERT_EQ(editor->grClient->model()->rowCount(), 1);
    EXPECT_EQ(Shown(*editor, 0, 0), "Axe");
    EXPECT_TRUE(messages.Asked.isEmpty());

    ASSERT_EQ(TDMExcelOEX::WriteSheet(Path("cards.xlsx"), QStringLiteral("Cards"), { { "Name" }, { "Bow" } }),
        QString());
    RecordedMessages keep(MessageAnswer::No);
    editor->grClient->model()->setData(editor->grClient->model()->index(0, 0), QStringLiteral("Club"));
    EXPECT_EQ(keep.Asked.size(), 1);
    EXPECT_EQ(Records(Path("cards.xlsx")).front().front(), "Bow");
}

TEST_F(EditSheetTest, RecordsAreInsertedAndDeletedInTheWorksheet)
{
    auto editor = OpenSheet(QStringLiteral("cards.xlsx"));
    editor->SelectRow(1);
    editor->DeleteRecord();
    std::vector<QStringList> records = Records(Path("cards.xlsx"));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1][0], "Two lines");
    editor->SelectRow(1);
    editor->InsertRecord();
    editor->grClient->model()->setData(editor->grClient->model()->index(1, 0), QStringLiteral("New"));
    records = Records(Path("cards.xlsx"));
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1], QStringList({ "New", "", "", "", "", "", "" }));
    EXPECT_EQ(records[2][0], "Two lines");
}

TEST_F(EditSheetTest, XlsOpensReadOnlyAndADamagedWorkbookEmpty)
{
    auto xls = OpenSheet(QStringLiteral("cards.xls"));
    EXPECT_EQ(xls->grClient->model()->rowCount(), 3);
    EXPECT_TRUE(xls->ReadOnly());
    ASSERT_EQ(messages.Shown.size(), 1);
    const QByteArray bytes = ReadBytes(Path("cards.xls"));
    xls->DisableRow();
    EXPECT_EQ(messages.Shown.size(), 2);
    EXPECT_EQ(ReadBytes(Path("cards.xls")), bytes);

    messages.Shown.clear();
    WriteBytes(Path("broken.xlsx"), "PK\x03\x04 not a workbook");
    auto broken = std::make_unique<TfrmEditADO>(Hooks());
    broken->SetFileName(Path("broken.xlsx"));
    broken->LoadFile();
    EXPECT_EQ(broken->grClient->model()->rowCount(), 0);
    broken->DisableRow();
    broken->close();
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
