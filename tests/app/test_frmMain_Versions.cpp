// The version list of linked data offscreen: versions kept once, a tick freezing the data,
// differences of two versions and the spreadsheet export.
#include "app/u_frmMain.h"

#include "FileModes.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "input/u_DMExcelOEX.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray kScript = "CARDSIZE=1,1\nDPI=50\nLINK=data.csv\n";
const QByteArray kData = "name,cost\nOrc,1\nElf,2\nImp,3\n";

class VersionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        WriteBytes(Path("data.csv"), kData);
        WriteBytes(Path("deck.txt"), kScript);
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
    }
    void TearDown() override { main.reset(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    TDeck& Deck() const { return *main->CurrentDeck(); }
    QListWidget& List() const { return *main->clbVerList; }

    void Validate()
    {
        main->actValidateExecute();
        ASSERT_TRUE(Deck().Validated) << main->LogText().toStdString();
    }
    // The label line of the linked field name as the validation left it (labels upper-cased).
    QString NameLine() const { return Deck().WorkLines.filter(QStringLiteral("[NAME]=")).value(0); }
    void Tick(int32_t row) { List().item(row)->setCheckState(Qt::Checked); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(VersionsTest, UnchangedDataAddsOneVersionAndAChangedCellAnother)
{
    Validate();
    Validate();
    EXPECT_EQ(List().count(), 1);
    EXPECT_EQ(List().item(0)->text(), Deck().LinkVersionCaptions[0]);
    WriteBytes(Path("data.csv"), "name,cost\nOrc,1\nElf,5\nImp,3\n");
    Validate();
    EXPECT_EQ(Deck().LinkVersions.size(), 2);
    EXPECT_EQ(List().count(), 2);
    EXPECT_EQ(main->ActiveVersion(), -1);
}

TEST_F(VersionsTest, ATickedVersionFreezesTheLinkedData)
{
    Validate();
    const QString frozen = NameLine();
    ASSERT_EQ(frozen, QStringLiteral("[NAME]=Orc|Elf|Imp"));
    Tick(0);
    EXPECT_EQ(main->CheckedLinkVersion, 0);
    WriteBytes(Path("data.csv"), "name,cost\nOrc,1\nGob,2\nImp,3\n");
    Validate();
    EXPECT_EQ(NameLine(), frozen);
    EXPECT_EQ(List().count(), 1);
    // Unticking reads the file again.
    List().item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(main->CheckedLinkVersion, -1);
    Validate();
    EXPECT_EQ(NameLine(), QStringLiteral("[NAME]=Orc|Gob|Imp"));
    EXPECT_EQ(List().count(), 2);
}

TEST_F(VersionsTest, OneTickAtATime)
{
    Deck().AddLinkVersion("[a]=1", false);
    Deck().AddLinkVersion("[a]=2", false);
    Deck().AddLinkVersion("[a]=3", false);
    ASSERT_EQ(List().count(), 3);
    Tick(0);
    Tick(2);
    EXPECT_EQ(List().item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(main->ActiveVersion(), 2);
    EXPECT_EQ(main->CheckedLinkVersion, 2);
    // A new version keeps the tick where it was.
    Deck().AddLinkVersion("[a]=4", false);
    EXPECT_EQ(main->ActiveVersion(), 2);
    main->CheckVersion(7);
    EXPECT_EQ(main->ActiveVersion(), 2);
}

TEST_F(VersionsTest, TheDifferenceIsAddedOnceAndTickedTheSecondTime)
{
    Deck().AddLinkVersion("[name]=Orc|Elf|Imp\n[cost]=1|2|3", false);
    Deck().AddLinkVersion("[name]=Orc|Elf|Gob\n[cost]=1|5|3", false);
    Tick(0);
    main->clbVerListMouseDown(List().visualItemRect(List().item(1)).center());
    EXPECT_EQ(main->SelectedVersion, 1);
    main->popVersion->hide();

    main->actVersionDiff->trigger();
    ASSERT_EQ(Deck().LinkVersions.size(), 3);
    EXPECT_EQ(Deck().LinkVersions[2], QStringLiteral("[name]=Elf|Gob\n[cost]=5|3"));
    EXPECT_EQ(List().count(), 3);
    EXPECT_EQ(main->ActiveVersion(), 0);

    main->actVersionDiff->trigger();
    EXPECT_EQ(Deck().LinkVersions.size(), 3);
    EXPECT_EQ(main->ActiveVersion(), 2);
    EXPECT_EQ(main->CheckedLinkVersion, 2);
}

TEST_F(VersionsTest, MissingChoicesAreReported)
{
    RecordedMessages messages;
    main->actVersionDiff->trigger();
    main->actVersionExport->trigger();
    Deck().AddLinkVersion("[a]=1", false);
    Deck().AddLinkVersion("[a]=2", false);
    main->clbVerListMouseDown(QPoint(-5, -5));
    EXPECT_EQ(main->SelectedVersion, -1);
    main->SetSelectedVersion(1);
    main->actVersionDiff->trigger();
    Tick(1);
    main->actVersionDiff->trigger();
    EXPECT_EQ(messages.Shown,
        QStringList({ "You must select a version.", "You must select a version.",
            "You must have activated a version.",
            "You must select a different version than the active one." }));
    EXPECT_EQ(Deck().LinkVersions.size(), 2);
}

TEST_F(VersionsTest, ExportWritesTheVersionBesideTheScript)
{
    // A value with a comma is quoted as a whole; one with quotes and a comma keeps both; the
    // shorter field leaves its cell empty.
    Deck().AddLinkVersion("[name]=\"Orc|Elf, tall|Imp\"\n[cost]=1|2|Say \"hi\", then go", false);
    Deck().LinkVersionCaptions[0] = QStringLiteral("10:05:07");
    main->RefreshVersionList();
    main->SetSelectedVersion(0);
    const QString file = Path("deck_10_05_07.xlsx");
    {
        RecordedMessages messages;
        const ScopedUmask mask(027);
        main->actVersionExport->trigger();
        EXPECT_EQ(messages.Shown, QStringList { QStringLiteral("Exported spreadsheet: ") + file });
    }
    EXPECT_EQ(FileMode(file), 0640);
    SheetLists lists;
    SheetReadOptions options;
    options.FileName = file;
    options.SheetName = QStringLiteral("10_05_07");
    options.Separator = QStringLiteral("\t");
    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
    EXPECT_EQ(lists.Values,
        QStringList(
            { "name\tcost", "Orc\t1", "Elf\\44\\ tall\t2", "Imp\tSay \\34\\hi\\34\\\\44\\ then go" }));

    // An existing file is replaced only when the question is answered Yes.
    Deck().LinkVersions[0] = QStringLiteral("[name]=Gob");
    {
        RecordedMessages messages;
        main->actVersionExport->trigger();
        EXPECT_EQ(messages.Asked, QStringList { "Spreadsheet already exists, do you want to overwrite it?" });
        EXPECT_TRUE(messages.Shown.isEmpty());
    }
    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
    EXPECT_EQ(lists.Values.size(), 4);
    EXPECT_EQ(FileMode(file), 0640);
    {
        RecordedMessages messages(MessageAnswer::Yes);
        main->actVersionExport->trigger();
        EXPECT_EQ(messages.Asked.size(), 1);
    }
    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
    EXPECT_EQ(lists.Values, QStringList({ "name", "Gob" }));
}

} // namespace
