// Backups of linked files: taken from the open grid editors, put back on discard, deleted after
// a save; and the image cache dropping entries of changed files.
#include "deck/u_TDeck.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_Function_Crc.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_ImageCache.h"
#include "deck/u_TDeck_Links.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// This editor reports its file and the CRC32 of what it last wrote. The digest stays empty until
// Write is called, so the deck can tell the editor's own writes apart from outside changes.
class FakeEditor final : public TDeck::LinkFileEditor {
public:
    explicit FakeEditor(QString file) : m_file(std::move(file)) { }
    QString EditedFileName() const override { return m_file; }
    std::optional<uint32_t> WrittenFileDigest() const override { return m_written; }
    // The editor writes the bytes to its file.
    void Write(const QByteArray& bytes)
    {
        WriteBytes(m_file, bytes);
        m_written = FileContentCrc32(m_file);
    }

private:
    QString m_file;
    std::optional<uint32_t> m_written;
};

class DeckBackupsTest : public ::testing::Test {
protected:
    // Every test needs both a usable settings folder and a usable temporary directory.
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid() && m_dir.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    TDeck deck;
};

TEST_F(DeckBackupsTest, NoPutsTheSavedLinkedFilesBack)
{
    const QString csv = Write("cards.csv", "a,b\n1,2\n");
    const QString sheet = Write("cards.xlsx", "sheet v1");
    FakeEditor csvEditor(csv);
    // A second editor on the same file checks that a file is backed up only once.
    const FakeEditor twice(csv);
    FakeEditor sheetEditor(sheet);
    deck.CsvLinkEditors = { &csvEditor, &twice };
    deck.SheetLinkEditors = { &sheetEditor };

    // Without LINKADO the spreadsheet editors are not backed up; a file is backed up once.
    deck.BackupEditedFiles();
    // While LinkAdo is false, only the CSV editors' files are backed up.
    ASSERT_EQ(deck.BackupSources, QStringList { csv });
    deck.LinkAdo = true;
    // The second call adds only the spreadsheet, because the CSV file already has a copy.
    deck.BackupEditedFiles();
    ASSERT_EQ(deck.BackupSources, (QStringList { csv, sheet }));
    ASSERT_EQ(deck.BackupCopies.size(), 2);

    csvEditor.Write("a,b\n9,9\n");
    sheetEditor.Write("sheet v2");
    const QStringList copies = deck.BackupCopies;
    // Restoring writes each copy back over its file, deletes the copies and empties both lists.
    deck.RestoreBackups();
    EXPECT_EQ(ReadBytes(csv), "a,b\n1,2\n");
    EXPECT_EQ(ReadBytes(sheet), "sheet v1");
    EXPECT_TRUE(deck.BackupSources.isEmpty());
    EXPECT_TRUE(deck.BackupCopies.isEmpty());
    for (const QString& copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << qPrintable(copy);
}

// Discarding changes takes back only what the program's editors wrote, and a later change of
// another program only when the user agrees.
TEST_F(DeckBackupsTest, OnlyFilesTheEditorsWroteGoBackAndANewerChangeOnlyAfterYes)
{
    // Each case says whether the editor wrote the file and whether it changed elsewhere
    // afterwards. It also gives the answer to any question, the expected final content and how
    // many questions must be asked.
    struct Case {
        const char* name;
        bool editorWrote;
        bool changedElsewhere;
        MessageAnswer answer;
        QByteArray expected;
        int questions;
    };
    // A change made only elsewhere is kept without asking. A change made only by the editor is
    // undone without asking. An outside change after the editor's write asks once: No keeps
    // "outside" and Yes restores "saved".
    const Case cases[] = {
        { "changed elsewhere only", false, true, MessageAnswer::Yes, "outside", 0 },
        { "written by the editor", true, false, MessageAnswer::No, "saved", 0 },
        { "changed elsewhere after the editor, No", true, true, MessageAnswer::No, "outside", 1 },
        { "changed elsewhere after the editor, Yes", true, true, MessageAnswer::Yes, "saved", 1 },
    };
    const QString csv = m_dir.filePath("data.csv");
    FakeEditor editor(csv);
    deck.CsvLinkEditors = { &editor };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor for each case clears the digest written in the previous case.
        editor = FakeEditor(csv);
        Write("data.csv", "saved");
        ASSERT_TRUE(deck.BackupLinkedFile(csv));
        if (c.editorWrote)
            editor.Write("edited");
        if (c.changedElsewhere)
            Write("data.csv", "outside");
        // Questions shown during the restore get c.answer and are recorded in Asked.
        RecordedMessages messages(c.answer);
        deck.RestoreBackups();
        EXPECT_EQ(ReadBytes(csv), c.expected);
        EXPECT_EQ(messages.Asked.size(), c.questions) << messages.Asked.join(u'\n').toStdString();
        EXPECT_TRUE(deck.BackupSources.isEmpty());
    }
}

TEST_F(DeckBackupsTest, AMissingFileOrCopyIsSkipped)
{
    // A file that does not exist gets no backup entry.
    deck.BackupLinkedFile(m_dir.filePath("none.csv"));
    EXPECT_TRUE(deck.BackupSources.isEmpty());

    const QString csv = Write("data.csv", "old");
    FakeEditor editor(csv);
    deck.CsvLinkEditors = { &editor };
    deck.BackupLinkedFile(csv);
    ASSERT_EQ(deck.BackupCopies.size(), 1);
    // With its copy deleted, the file keeps the editor's new content, yet the backup lists are
    // still emptied.
    QFile::remove(deck.BackupCopies.at(0));
    editor.Write("new");
    deck.RestoreBackups();
    EXPECT_EQ(ReadBytes(csv), "new");
    EXPECT_TRUE(deck.BackupSources.isEmpty());
}

TEST_F(DeckBackupsTest, DiscardDeletesTheCopiesAndKeepsTheFiles)
{
    const QString csv = Write("data.csv", "v1");
    deck.BackupLinkedFile(csv);
    const QString copy = deck.BackupCopies.value(0);
    EXPECT_EQ(ReadBytes(copy), "v1");
    // Discarding deletes the copy but does not write it back.
    deck.DiscardBackups();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(ReadBytes(csv), "v1");
    EXPECT_TRUE(deck.BackupCopies.isEmpty());
}

TEST_F(DeckBackupsTest, FilesOfOneNameInTwoFoldersEachGetTheirOwnContentBack)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("a") && QDir(m_dir.path()).mkpath("b"));
    const QString first = Write("a/cards.csv", "first");
    const QString second = Write("b/cards.csv", "second");
    FakeEditor one(first);
    FakeEditor two(second);
    // This editor points at a file that does not exist. BackupEditedFiles returns such files as a
    // list instead of backing them up.
    const FakeEditor gone(m_dir.filePath("c/none.csv"));
    deck.CsvLinkEditors = { &one, &two, &gone };
    // Both files are named cards.csv. Their copies must not overwrite each other, or one folder
    // would get the other's content back.
    EXPECT_EQ(deck.BackupEditedFiles(), QStringList { m_dir.filePath("c/none.csv") });
    one.Write("changed");
    two.Write("changed");
    deck.RestoreBackups();
    EXPECT_EQ(ReadBytes(first), "first");
    EXPECT_EQ(ReadBytes(second), "second");
}

TEST_F(DeckBackupsTest, PruneDropsCachedImagesOfChangedOrMissingFiles)
{
    const QString same = Write("same.png", "x");
    const QString changed = Write("changed.png", "x");
    const QString gone = Write("gone.png", "x");
    // Each cache entry is stamped with its file's current time and size. A negative timeShift
    // makes the stored time differ from the file, as if the file had changed.
    auto cache = [this](const QString& file, int64_t timeShift) {
        TCacheImg entry(true);
        entry.FileName = file;
        const FileStamp stamp = StampOfFile(file);
        entry.FileTime = stamp.ModifiedNs + timeShift;
        entry.FileSize = stamp.Size;
        entry.Bitmap = QImage(2, 2, QImage::Format_RGB32);
        deck.ImageCache->Add(entry);
    };
    cache(same, 0);
    cache(changed, -10);
    cache(gone, 0);
    ASSERT_TRUE(QFile::remove(gone));
    // Pruning keeps only entries whose file still exists and still matches the stored stamp. Here
    // only same.png passes.
    deck.PruneImageCache();
    ASSERT_EQ(deck.ImageCache->Count(), 1);
    EXPECT_NE(deck.ImageCache->Find(true, same, StampOfFile(same)), nullptr);
}

} // namespace
