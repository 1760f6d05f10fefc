// The link editor's table: lines and files read and written back without losing a cell, in
// their own encoding and line ends, and the column edits.
#include "input/u_LinkFileTable.h"

#include "ProjectPaths.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folder of linked-data fixture files.
const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

// Empty fieldNames means the first line is the header; given names make every line a record and no
// header is written.
LinkFileTable Loaded(const QStringList& lines, QChar separator = u',', const QStringList& fieldNames = {},
    const QString& memoField = {})
{
    LinkFileTable table;
    table.Load(lines, separator, fieldNames, memoField);
    return table;
}

// Saves every record in the order it was loaded.
QStringList Saved(const LinkFileTable& table)
{
    return table.SaveLines(table.NaturalOrder());
}

} // namespace

TEST(LinkFileTable, AQuotedCommaIsEncodedAndSavedWithoutQuotes)
{
    // The quotes are dropped when the line is read, and the comma inside the cell is stored as
    // \44\, its character code, so the cell needs no quotes when saved.
    const LinkFileTable table = Loaded({ "name,text", "\"Orc\",\"Hits, then runs\"" });
    EXPECT_EQ(table.ColumnNames(), QStringList({ "name", "text" }));
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.Cell(0, 1), "Hits\\44\\ then runs");
    EXPECT_EQ(Saved(table), QStringList({ "name,text", "Orc,Hits\\44\\ then runs" }));
}

TEST(LinkFileTable, EncodingKeepsOnlyTheDisabledMarkAndChangesNothingTwice)
{
    struct Case {
        QString text;
        bool firstCell;
        QString encoded;
    };
    const Case cases[] = {
        { ";Orc", true, ";Orc" },
        { ";Orc", false, "\\59\\Orc" },
        { ";;a", true, ";\\59\\a" },
        { "a\"b;c,d", true, "a\\34\\b\\59\\c\\44\\d" },
        { "\";x", true, "\\34\\\\59\\x" },
        { "plain", false, "plain" },
    };
    for (const Case& c : cases) {
        const QString encoded = LinkFileTable::EncodeCell(c.text, c.firstCell);
        EXPECT_EQ(encoded, c.encoded) << c.text.toStdString();
        EXPECT_EQ(LinkFileTable::EncodeCell(encoded, c.firstCell), encoded) << c.text.toStdString();
    }
}

TEST(LinkFileTable, LinesRoundTripWithTheirRecordsAsTheyAre)
{
    struct Case {
        const char* what;
        QStringList lines;
        QChar separator;
        QStringList saved;
    };
    // With ';' as the separator, the disabled record's first cell is saved in quotes while a ';'
    // inside another cell is encoded. A quoted empty cell stays quoted so it is not read as an
    // empty line, and no lines at all save as one empty line.
    const Case cases[] = {
        { "disabled record", { "name,text", ";Orc,x" }, u',', { "name,text", ";Orc,x" } },
        { "disabled record, separator ;", { "name;text", "\";Orc\";\"a;b\"" }, u';',
            { "name;text", "\";Orc\";a\\59\\b" } },
        { "cells beyond the columns, short records", { "a,b", "1,2,3,4", "5", "6,7" }, u',',
            { "a,b", "1,2,3,4", "5", "6,7" } },
        { "empty line in the middle", { "a", "1", "", "2" }, u',', { "a", "1", "", "2" } },
        { "single empty cell", { "a,b", "\"\"", "," }, u',', { "a,b", "\"\"", "," } },
        { "tab separator, quoted tab", { "a\tb", "\"x\ty\"\tz" }, u'\t', { "a\tb", "\"x\ty\"\tz" } },
        { "header only", { "a,b" }, u',', { "a,b" } },
        { "no lines", {}, u',', { "" } },
    };
    for (const Case& c : cases) {
        const LinkFileTable table = Loaded(c.lines, c.separator);
        EXPECT_EQ(Saved(table), c.saved) << c.what;
        // Saving, loading again and saving once more gives the same lines.
        EXPECT_EQ(Saved(Loaded(Saved(table), c.separator)), c.saved) << c.what;
    }
    const LinkFileTable table = Loaded({ "a,b", "1,2,3,4", "5", "", "6" });
    // Records keep every cell as read, whether they run past the columns or fall short, with no
    // padding.
    EXPECT_EQ(table.Record(0), QStringList({ "1", "2", "3", "4" }));
    EXPECT_EQ(table.Record(1), QStringList({ "5" }));
    // An empty line is a record with no cells.
    EXPECT_TRUE(table.Record(2).isEmpty());
    // Reading past the end of a short record gives empty text.
    EXPECT_EQ(table.Cell(1, 1), "");
    EXPECT_EQ(Loaded({}).ColumnCount(), 0);
    EXPECT_EQ(Loaded({}).RecordCount(), 0);
}

TEST(LinkFileTable, GivenFieldNamesMakeEveryLineARecordAndWriteNoHeader)
{
    // With given names no line is a header, so both lines are records.
    const LinkFileTable table = Loaded({ "1,2", "3" }, u',', { "x", "y" });
    EXPECT_FALSE(table.HeaderInFile());
    EXPECT_EQ(table.ColumnNames(), QStringList({ "x", "y" }));
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(Saved(table), QStringList({ "1,2", "3" }));
    // No records and no header give no lines at all.
    EXPECT_TRUE(Saved(Loaded({}, u',', { "x" })).isEmpty());
}

TEST(LinkFileTable, SavesRecordsInTheOrderGiven)
{
    const LinkFileTable table = Loaded({ "n", "a", "b", "c" });
    // The indices pick records in the order given; the header always comes first, and an empty
    // order leaves only the header.
    EXPECT_EQ(table.SaveLines({ 2, 0, 1 }), QStringList({ "n", "c", "a", "b" }));
    EXPECT_EQ(table.SaveLines({}), QStringList({ "n" }));
}

TEST(LinkFileTable, MemoColumnsByCellLengthAsEncodedOrByTheMemoField)
{
    // A cell of exactly StringColumnSize characters is not memo; one more character makes it memo.
    const QString longest(LinkFileTable::StringColumnSize, u'x');
    const QString withComma = QString(LinkFileTable::StringColumnSize - 3, u'x') + u',';
    // The memo field "TEXT" matches the header "text" without regard to case.
    LinkFileTable table = Loaded({ "short,long,comma,text", longest + u',' + longest + u"x,\"" + withComma + u"\",t" },
        u',', {}, "TEXT");
    EXPECT_FALSE(table.IsMemoColumn(0));
    EXPECT_TRUE(table.IsMemoColumn(1));
    EXPECT_TRUE(table.IsMemoColumn(2));
    EXPECT_TRUE(table.IsMemoColumn(3));
    // There is no column 4.
    EXPECT_FALSE(table.IsMemoColumn(4));
    // The new memo field replaces the old one.
    table.SetMemoField("Short");
    EXPECT_TRUE(table.IsMemoColumn(0));
    EXPECT_FALSE(table.IsMemoColumn(3));
    // Cells beyond the columns count for no column.
    EXPECT_FALSE(Loaded({ "a", "x," + longest + u'x' }).IsMemoColumn(0));
}

TEST(LinkFileTable, AddedColumnsGetAFreeNameAndKeepExtraCellsAfterTheLastColumn)
{
    struct Case {
        QStringList names;
        QString added;
        QString given;
    };
    // A name that clashes, without regard to case, gets the smallest free number: "value" gives
    // "Value1", and with "VALUE1" taken it gives "Value2"; an existing "x2" does not stop "X1".
    const Case cases[] = {
        { { "a" }, "b", "b" },
        { { "value" }, "Value", "Value1" },
        { { "value", "VALUE1" }, "Value", "Value2" },
        { { "x2", "x" }, "X", "X1" },
    };
    for (const Case& c : cases) {
        LinkFileTable table = Loaded({ c.names.join(u',') });
        EXPECT_EQ(table.AddColumn(c.added), c.given);
        EXPECT_EQ(table.ColumnNames().back(), c.given);
    }

    LinkFileTable table = Loaded({ "a,b", "1,2,3", "4,5", "6" });
    EXPECT_EQ(table.AddColumn("c"), "c");
    // The new column's empty cell goes in after the last named column and pushes the extra cell
    // right; short records are not padded.
    EXPECT_EQ(Saved(table), QStringList({ "a,b,c", "1,2,,3", "4,5", "6" }));
    // Without a header the names are the field names.
    LinkFileTable named = Loaded({ "1" }, u',', { "a" });
    named.AddColumn("A");
    // The clash is checked against the field names, and the save still writes no header.
    EXPECT_EQ(named.ColumnNames(), QStringList({ "a", "A1" }));
    EXPECT_EQ(Saved(named), QStringList({ "1" }));
}

TEST(LinkFileTable, RemovingAndRenamingColumnsByNameWithoutRegardToCase)
{
    LinkFileTable table = Loaded({ "a,b,c", "1,2,3,4", "5", "6,7" });
    EXPECT_FALSE(table.RemoveColumn("zz"));
    // Names match without regard to case; each record that has a cell at the removed column loses
    // it, and the cells after it shift left.
    EXPECT_TRUE(table.RemoveColumn("B"));
    EXPECT_EQ(Saved(table), QStringList({ "a,c", "1,3,4", "5", "6" }));
    // A removed column can no longer be renamed.
    EXPECT_FALSE(table.RenameColumn("b", "x"));
    EXPECT_TRUE(table.RenameColumn("C", "Cost"));
    EXPECT_EQ(table.ColumnNames(), QStringList({ "a", "Cost" }));

    LinkFileTable memo = Loaded({ "a,b", "1,2" }, u',', {}, "text");
    // Renaming a column to the memo field's name makes it memo; once "a" is removed the memo
    // column moves to index 0.
    EXPECT_TRUE(memo.RenameColumn("b", "Text"));
    EXPECT_TRUE(memo.IsMemoColumn(1));
    EXPECT_TRUE(memo.RemoveColumn("a"));
    EXPECT_TRUE(memo.IsMemoColumn(0));
}

TEST(LinkFileTable, CellEditsPadShortRecordsAndRecordsComeAndGo)
{
    LinkFileTable table = Loaded({ "a,b,c", "1" });
    // Setting a cell past the end of a short record pads it with empty cells.
    table.SetCell(0, 2, "x");
    EXPECT_EQ(table.Record(0), QStringList({ "1", "", "x" }));
    // A cell longer than StringColumnSize makes its column memo at once.
    table.SetCell(0, 0, QString(LinkFileTable::StringColumnSize + 1, u'y'));
    EXPECT_TRUE(table.IsMemoColumn(0));
    // Inserts before the given index; passing the record count appends at the end.
    table.InsertRecord(0);
    table.InsertRecord(table.RecordCount());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_TRUE(table.Record(0).isEmpty());
    table.RemoveRecord(0);
    // Once the inserted record is removed, the edited record is back at index 0 and the appended
    // one is at index 1.
    EXPECT_EQ(table.Cell(0, 2), "x");
    EXPECT_EQ(table.Cell(1, 0), "");
}

TEST(LinkFileTable, DistinctTextsPerColumnSortedWithoutRegardToCase)
{
    const LinkFileTable table = Loaded({ "a,b", "b,1", "A", "a,1", "B,2", "b,2" });
    // One list per column.
    const std::vector<QStringList> texts = table.DistinctTexts();
    ASSERT_EQ(texts.size(), 2u);
    // Sorted without regard to case; here "A" comes before "a" and "B" before "b".
    EXPECT_EQ(texts[0], QStringList({ "A", "a", "B", "b" }));
    // The short record's empty cell is one of the column's texts.
    EXPECT_EQ(texts[1], QStringList({ "", "1", "2" }));
}

TEST(LinkFileTable, FilesKeepTheirEncodingLineEndsAndFinalBreak)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("cards.csv");
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray saved;
    };
    // Each file saves byte for byte as it was read: its encoding (UTF-8 with or without BOM,
    // Windows-1252, UTF-16LE), CRLF or LF, a final line end or none, and empty lines. Only the
    // quoted comma changes, to its encoded form.
    const Case cases[] = {
        { "quoted comma", "name,text\n\"Orc\",\"Hits, then runs\"\n", "name,text\nOrc,Hits\\44\\ then runs\n" },
        { "CRLF", "name,text\r\nOrc,1\r\n\r\nElf,2\r\n", "name,text\r\nOrc,1\r\n\r\nElf,2\r\n" },
        { "no final break", "name,text\nOrc,1", "name,text\nOrc,1" },
        { "UTF-8", "name\n\xC3\x89p\xC3\xA9\x65\n", "name\n\xC3\x89p\xC3\xA9\x65\n" },
        { "UTF-8 with BOM", "\xEF\xBB\xBFname\n\xC3\x89p\xC3\xA9\x65\n", "\xEF\xBB\xBFname\n\xC3\x89p\xC3\xA9\x65\n" },
        { "Windows-1252", "name\n\xC9p\xE9\x65\n", "name\n\xC9p\xE9\x65\n" },
        { "UTF-16LE", QByteArray("\xFF\xFEn\0\n\0x\0", 8), QByteArray("\xFF\xFEn\0\n\0x\0", 8) },
        { "empty", "", "" },
        { "one line end", "\n", "\n" },
    };
    for (const Case& c : cases) {
        WriteBytes(file, c.bytes);
        LinkFileTable table;
        // An empty string means success; otherwise the error message is returned.
        EXPECT_EQ(table.LoadFile(file, u',', {}), "") << c.what;
        EXPECT_EQ(table.SaveFile(file, table.NaturalOrder()), "") << c.what;
        EXPECT_EQ(ReadBytes(file), c.saved) << c.what;
    }

    // An empty last record needs the line end that the file did not have.
    for (const QStringList& fieldNames : { QStringList(), QStringList({ "a" }) }) {
        // Without field names the file is a header and one record with no final line end; with one
        // field name it is empty.
        WriteBytes(file, fieldNames.isEmpty() ? "a\n1" : "");
        LinkFileTable table;
        ASSERT_EQ(table.LoadFile(file, u',', fieldNames), "");
        const qsizetype records = table.RecordCount() + 1;
        table.InsertRecord(table.RecordCount());
        ASSERT_EQ(table.SaveFile(file, table.NaturalOrder()), "");
        // The appended empty record must be written as an empty line, so a line end goes after the
        // last record: "a\n1\n\n". With field names the single empty record is just "\n".
        EXPECT_EQ(ReadBytes(file), fieldNames.isEmpty() ? "a\n1\n\n" : "\n");
        ASSERT_EQ(table.LoadFile(file, u',', fieldNames), "");
        // Reloading finds the appended empty record again.
        EXPECT_EQ(table.RecordCount(), records);
    }
}

TEST(LinkFileTable, AWindows1252FileStaysWindows1252)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("cards.csv");
    ASSERT_TRUE(QFile::copy(kFixtures + "cards-cp1252.csv", file));
    // Makes the copy writable by its owner, so SaveFile can overwrite it whatever the fixture's
    // permissions.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    LinkFileTable table;
    ASSERT_EQ(table.LoadFile(file, u',', {}), "");
    EXPECT_EQ(table.ColumnNames().front(), "Name");
    EXPECT_EQ(table.Cell(0, 0), QString::fromUtf8("\xC3\x89p\xC3\xA9\x65 du Roi"));
    // The fixture's quotes and comma are encoded on load.
    EXPECT_EQ(table.Cell(1, 2), "He said \\34\\hi\\34\\\\44\\ then left");
    ASSERT_EQ(table.SaveFile(file, table.NaturalOrder()), "");
    const QByteArray saved = ReadBytes(file);
    // The accented text is written back as Windows-1252 bytes, with LF line ends only and a final
    // line end.
    EXPECT_TRUE(saved.contains("\n\xC9p\xE9\x65 du Roi,3,")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("He said \\34\\hi\\34\\\\44\\ then left")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("\r\n"));
    EXPECT_TRUE(saved.endsWith('\n'));
}

TEST(LinkFileTable, RefusedFilesLeaveTheTableEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("cards.csv");
    const QString missing = dir.filePath("missing.csv");
    LinkFileTable table = Loaded({ "a", "1" });
    // A failed load clears what the table held before.
    EXPECT_EQ(table.LoadFile(missing, u',', {}), "Link file <" + missing + "> could not be read");
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RecordCount(), 0);

    // One header cell and one more record cell than the limit allows.
    WriteBytes(file, "a\n" + QByteArray(LinkFileTable::MaxCells - 1, ','));
    EXPECT_EQ(table.LoadFile(file, u',', {}), "Link file <" + file + "> has more than 2000000 cells");
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RecordCount(), 0);
    // One comma fewer gives exactly MaxCells cells, which is accepted.
    WriteBytes(file, "a\n" + QByteArray(LinkFileTable::MaxCells - 2, ','));
    EXPECT_EQ(table.LoadFile(file, u',', {}), "");
    EXPECT_EQ(table.RecordCount(), 1);

    const QString unwritable = dir.filePath("no/such/folder.csv");
    // A folder that does not exist makes the save fail with a message naming the file.
    EXPECT_EQ(Loaded({ "a" }).SaveFile(unwritable, {}), "Link file <" + unwritable + "> could not be written");
}
