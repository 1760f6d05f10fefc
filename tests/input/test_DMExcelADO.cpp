// Reading Excel worksheets as tables: field names first, every record as wide as the sheet.
#include "input/u_DMExcelADO.h"
#include "input/u_DMExcelOEX.h"
#include "input/u_SheetDocument.h"

#include "ProjectPaths.h"
#include "SheetFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

using sheetfiles::WriteZip;
using sheetfiles::XlsxParts;

// Fixture workbooks are read from the fixtures directory set at build time.
const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

QStringList ReadTable(const QString& file, const QString& sheet, QString* error = nullptr)
{
    // The list starts non-empty, so each test also shows that ReadSheet replaces the list rather
    // than appending to it.
    QStringList list { QStringLiteral("left over") };
    const QString message = TDMExcelADO::ReadSheet(list, file, sheet, QStringLiteral("\\13\\"),
        QStringLiteral("\t"), QStringLiteral("[]{}"), true, true);
    // Without an error pointer any message fails the test at once; with one the caller checks it.
    if (error)
        *error = message;
    else
        EXPECT_EQ(message, QString());
    return list;
}

std::string InlineCell(const std::string& ref, const std::string& text)
{
    // xml:space="preserve" keeps blanks at either end of the text.
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
}

class WorkbookFile {
public:
    // One workbook whose sheets are given as (name, sheetData content).
    explicit WorkbookFile(const std::map<std::string, std::string>& sheets)
        : m_file(m_dir.filePath(QStringLiteral("book.xlsx")))
    {
        EXPECT_TRUE(WriteZip(m_file, XlsxParts(sheets)));
    }
    const QString& File() const { return m_file; }

private:
    // m_dir is declared before m_file, so the directory is built before the constructor takes
    // m_file's path from it; swapping the two fields would use an unbuilt directory.
    QTemporaryDir m_dir;
    QString m_file;
};

} // namespace

// A sheet name finds its table with or without "$" and in any case; an empty name reads the
// first worksheet; a name of no worksheet gives nothing and no fault.
TEST(DMExcelADO, SheetNamesChooseTablesInXlsxAndXls)
{
    // Every lookup below, with a trailing "$" or in any case, must give this same table.
    const QStringList tokens { QStringLiteral("Token\tValue"), QStringLiteral("Gold\t5"),
        QStringLiteral("Silver\t1") };
    for (const char* workbook : { "cards.xlsx", "cards.xls" }) {
        SCOPED_TRACE(workbook);
        const QString file = kFixtures + QString::fromLatin1(workbook);
        for (const char* sheet : { "Tokens", "tokens", "Tokens$", "TOKENS$" })
            EXPECT_EQ(ReadTable(file, QString::fromLatin1(sheet)), tokens) << sheet;
        const QStringList cards = ReadTable(file, QString());
        ASSERT_EQ(cards.size(), 4);
        EXPECT_EQ(cards[0], QStringLiteral("Name\tCost\tText\tQty\tImage\tReleased\tDouble"));
        // Every record has a cell per field, empty ones included.
        EXPECT_EQ(cards[2].count(u'\t'), 6);
        EXPECT_TRUE(cards[2].contains(QStringLiteral("He said \\34\\hi\\34\\\\44\\ then left")));
        EXPECT_TRUE(
            cards[3].startsWith(QStringLiteral("Two lines\t0\tfirst line\\13\\second\\59\\ line\t3")));
        // Only one trailing "$" is dropped, and a shorter or longer name matches no worksheet.
        for (const char* sheet : { "Tokens$$", "Token", "Cards Tokens" })
            EXPECT_EQ(ReadTable(file, QString::fromLatin1(sheet)), QStringList()) << sheet;
    }
}

TEST(DMExcelADO, HeaderNamesAndCellTexts)
{
    struct Case {
        const char* what;
        std::string rows;
        QStringList expected;
    };
    // Header cells lose brackets and braces and turn blanks into underscores, and a missing title
    // becomes F plus its column number; in the third case row 2 reaches column C, so the header
    // gets F3 and the missing row 3 reads as two tabs; in the fourth, "&amp;lt;" is XML-decoded to
    // "&lt;" and then to "<", and \r\n becomes a single \13\.
    const Case cases[] = {
        { "blanks become underscores, brackets go, an empty title gets its column number",
            "<row r=\"1\">" + InlineCell("A1", "Card [name] one") + InlineCell("C1", "x{;}") + "</row>",
            { QStringLiteral("Card_name_one\tF2\tx") } },
        { "a header row without records gives one line",
            "<row r=\"1\">" + InlineCell("A1", "Only") + "</row>", { QStringLiteral("Only") } },
        { "empty cells and rows inside the table keep their place; the widest row sets the width",
            "<row r=\"1\">" + InlineCell("A1", "A") + InlineCell("B1", "B") + "</row><row r=\"2\">"
                + InlineCell("A2", "a") + InlineCell("C2", "c") + "</row><row r=\"4\">"
                + InlineCell("B4", "b") + "</row>",
            { QStringLiteral("A\tB\tF3"), QStringLiteral("a\t\tc"), QStringLiteral("\t\t"),
                QStringLiteral("\tb\t") } },
        { "a comma, a line break, the extra characters, entities and a tab are encoded",
            "<row r=\"1\">" + InlineCell("A1", "T") + "</row><row r=\"2\">"
                + InlineCell("A2", "1,2\r\nnext [x] &amp;lt;b&amp;gt;\tz") + "</row>",
            { QStringLiteral("T"), QStringLiteral("1\\44\\2\\13\\next \\91\\x\\93\\ <b>\\9\\z") } },
        { "a first cell opening with a semicolon keeps it; every other semicolon is encoded",
            "<row r=\"1\">" + InlineCell("A1", "N") + InlineCell("B1", "V") + "</row><row r=\"2\">"
                + InlineCell("A2", ";off;") + InlineCell("B2", ";x") + "</row><row r=\"3\">"
                + InlineCell("A3", "on;") + "</row>",
            { QStringLiteral("N\tV"), QStringLiteral(";off\\59\\\t\\59\\x"), QStringLiteral("on\\59\\\t") } },
    };
    // Each case writes its own workbook with one sheet named "Data", read back by its lower-case
    // name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorkbookFile book({ { "Data", c.rows } });
        EXPECT_EQ(ReadTable(book.File(), QStringLiteral("data")), c.expected);
    }
}

// A worksheet whose name holds a blank is found by its bare name.
TEST(DMExcelADO, SheetNameWithBlank)
{
    const WorkbookFile book({ { "First", "<row r=\"1\">" + InlineCell("A1", "one") + "</row>" },
        { "My Sheet", "<row r=\"1\">" + InlineCell("A1", "two") + "</row>" } });
    // The blank stays part of the name; only case is ignored.
    EXPECT_EQ(ReadTable(book.File(), QStringLiteral("my sheet")), QStringList({ QStringLiteral("two") }));
    // An empty name reads the first worksheet, which is "First" because the parts map orders
    // sheets by name.
    EXPECT_EQ(ReadTable(book.File(), QString()), QStringList({ QStringLiteral("one") }));
}

// The sheet editor writes an edit of Records[r] to the sheet's row r + 1, so every record must be
// that row's cells exactly as the sheet document reads them, whatever rows are empty.
void ExpectRecordsAreSheetRows(const QString& file, const QString& sheet)
{
    TAdoTable table;
    ASSERT_EQ(TDMExcelADO::ReadTable(table, file, sheet), QString());
    SheetDocument document;
    ASSERT_EQ(document.Open(file, table.Worksheet), QString());
    ASSERT_TRUE(document.HasSheet());
    // One line of field names plus the records equals the document's row count; a document of no
    // rows still counts one line, the header.
    ASSERT_EQ(int64_t(table.Records.size()) + 1, std::max<int64_t>(document.RowCount(), 1));
    // Records[r] is compared with document row r + 1, because row 0 holds the field names.
    for (size_t r = 0; r < table.Records.size(); ++r) {
        ASSERT_EQ(table.Records[r].size(), table.FieldNames.size()) << r;
        for (qsizetype c = 0; c < table.FieldNames.size(); ++c)
            EXPECT_EQ(table.Records[r][c], document.CellText(int64_t(r) + 1, c)) << r << ", " << c;
    }
}

TEST(DMExcelADO, TableRecordsAreTheSheetsRowsUnchanged)
{
    const QString cards = kFixtures + QStringLiteral("cards.xlsx");
    ExpectRecordsAreSheetRows(cards, QString());
    ExpectRecordsAreSheetRows(cards, QStringLiteral("tokens$"));

    // Sheets are numbered by name: First, Headless, then My Sheet.
    const WorkbookFile book({ { "First", "<row r=\"1\">" + InlineCell("A1", "one") + "</row>" },
        { "My Sheet",
            "<row r=\"1\">" + InlineCell("A1", "Card name") + InlineCell("B1", "Text") + "</row><row r=\"2\">"
                + InlineCell("A2", ";off") + InlineCell("B2", "1,2\r\nnext &amp;lt;b&amp;gt;")
                + "</row><row r=\"5\">" + InlineCell("C5", "far") + "</row>" },
        { "Headless", "<row r=\"3\">" + InlineCell("B3", "low") + "</row>" } });
    ExpectRecordsAreSheetRows(book.File(), QStringLiteral("my sheet"));
    ExpectRecordsAreSheetRows(book.File(), QStringLiteral("Headless"));

    TAdoTable table;
    // "MY SHEET$" is found and the table keeps the worksheet's own spelling of the name.
    ASSERT_EQ(TDMExcelADO::ReadTable(table, book.File(), QStringLiteral("MY SHEET$")), QString());
    EXPECT_EQ(table.Worksheet, QStringLiteral("My Sheet"));
    EXPECT_EQ(table.FieldNames, QStringList({ "Card_name", "Text", "F3" }));
    ASSERT_EQ(table.Records.size(), 4u);
    // Records keep the cell text raw: the leading ";" stays, \r\n becomes one \n, and "&lt;" is
    // not decoded a second time, unlike in ReadSheet's lines.
    EXPECT_EQ(table.Records[0], QStringList({ ";off", "1,2\nnext &lt;b&gt;", "" }));
    // Rows 2 to 5 give 4 records; the missing row 3 is kept as three empty fields.
    EXPECT_EQ(table.Records[1], QStringList({ "", "", "" }));
    EXPECT_EQ(table.Records[3], QStringList({ "", "", "far" }));

    ASSERT_EQ(TDMExcelADO::ReadTable(table, book.File(), QStringLiteral("Headless")), QString());
    // Without a row 1 every title comes from its column number, and B3 makes the table two columns
    // wide.
    EXPECT_EQ(table.FieldNames, QStringList({ "F1", "F2" }));
    // Rows 2 and 3 are records, the first one empty.
    ASSERT_EQ(table.Records.size(), 2u);
    EXPECT_EQ(table.Records[1], QStringList({ "", "low" }));
}

// A name of no worksheet leaves the table as empty as a fault does, but without a message.
TEST(DMExcelADO, TableOfNoWorksheetIsEmpty)
{
    const WorkbookFile book({ { "Data", "<row r=\"1\">" + InlineCell("A1", "one") + "</row>" } });
    const struct {
        QString File;
        QString Sheet;
        bool Fault;
    } cases[] = {
        { book.File(), QStringLiteral("Other"), false },
        { book.File() + QStringLiteral(".none.xlsx"), QString(), true },
    };
    for (const auto& c : cases) {
        // The table starts filled, so each case shows that the call clears every member.
        TAdoTable table { QStringLiteral("left over"), { QStringLiteral("F1") },
            { { QStringLiteral("x") } } };
        // A missing worksheet returns an empty message, while a missing file returns one.
        EXPECT_EQ(TDMExcelADO::ReadTable(table, c.File, c.Sheet).isEmpty(), !c.Fault);
        EXPECT_EQ(table.Worksheet, QString());
        EXPECT_EQ(table.FieldNames, QStringList());
        EXPECT_TRUE(table.Records.empty());
    }
}

TEST(DMExcelADO, FaultsLeaveTheListEmpty)
{
    QTemporaryDir dir;
    const QString conn = dir.filePath(QStringLiteral("source.conn"));
    QFile file(conn);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file of connection settings is turned down with a message, not opened.
    file.write("Provider=Microsoft.Ace.OLEDB.12.0;Data Source=x.xlsx\n");
    file.close();
    QString error;
    EXPECT_EQ(ReadTable(conn, QString(), &error), QStringList());
    EXPECT_EQ(error, QStringLiteral("Unable to read <source.conn>: database connections are not available"));

    // This reader takes Excel workbooks only, so an ods file is turned down.
    EXPECT_EQ(ReadTable(kFixtures + "cards.ods", QString(), &error), QStringList());
    EXPECT_TRUE(error.endsWith(QStringLiteral(": not an Excel workbook"))) << error.toStdString();

    const QString missing = dir.filePath(QStringLiteral("none.xlsx"));
    EXPECT_EQ(ReadTable(missing, QString(), &error), QStringList());
    EXPECT_EQ(error, QStringLiteral("Sheet file not found <%1>").arg(missing));

    // Two far-apart cells make a table whose every line is as wide as the sheet: over the limit.
    const WorkbookFile wide({ { "Data",
        "<row r=\"1\">" + InlineCell("XFD1", "far") + "</row><row r=\"300\">" + InlineCell("A300", "low")
            + "</row>" } });
    // XFD is the last column, so 300 rows of that width are 300 × 16384 = 4915200 cells, well past
    // MaxSheetCells.
    EXPECT_EQ(ReadTable(wide.File(), QString(), &error), QStringList());
    EXPECT_EQ(error,
        QStringLiteral("Unable to read sheet file <%1>: more than %2 cells in the sheet")
            .arg(wide.File())
            .arg(MaxSheetCells));
}
