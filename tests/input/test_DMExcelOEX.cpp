// Reading worksheets of xlsx, ods, xls and CSV files into the five line lists.
#include "input/u_DMExcelOEX.h"
#include "input/u_DMExcelOEX_p.h"

#include "ProjectPaths.h"
#include "SheetFiles.h"
#include "TestFiles.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <string>

namespace {

using sheetfiles::OdsParts;
using sheetfiles::WriteZip;
using sheetfiles::XlsxParts;

const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

// Options as the link pass sets them by default: tab-separated cells, line breaks as \13\.
SheetReadOptions Options(const QString& file)
{
    SheetReadOptions options;
    options.FileName = file;
    options.Separator = QStringLiteral("\t");
    options.LineBreak = QStringLiteral("\\13\\");
    // A tab inside a cell becomes a blank, so it can't be mistaken for the tab separator.
    options.Tab = QStringLiteral(" ");
    return options;
}

QStringList Read(const SheetReadOptions& options, QString* error = nullptr)
{
    SheetLists lists;
    const QString message = TDMExcelOEX::ReadSheet(lists, options);
    if (error)
        *error = message;
    else
        EXPECT_EQ(message, QString());
    // Every read must give one line in each format list per value line, whatever the file type.
    for (const QStringList* formats : { &lists.BackgroundColors, &lists.FontColors, &lists.FontNames, &lists.FontSizes })
        EXPECT_EQ(formats->size(), lists.Values.size());
    return lists.Values;
}

// Encoding 2 is UTF-8 and ',' the separator, as CsvEncodings shows.
QStringList CsvRows(const QByteArray& bytes, int32_t encoding = 2, int32_t separator = ',', QString* error = nullptr)
{
    // The directory and its file live until the function returns, after Read has used them.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.csv"));
    WriteBytes(file, bytes);
    SheetReadOptions options = Options(file);
    options.CsvMode = true;
    options.CsvEncoding = encoding;
    options.CsvSeparator = separator;
    return Read(options, error);
}

class TempPackage {
public:
    QString Write(const char* name, const sheetfiles::Parts& parts)
    {
        const QString file = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteZip(file, parts));
        return file;
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};

} // namespace

// The same workbook saved by a spreadsheet program in every format reads the same.
TEST(DMExcelOEX, FixturesReadAlikeInEveryFormat)
{
    struct Case {
        const char* file;
        bool csv;
        int32_t encoding;
        const char16_t* dragonName;
    };
    // Every format must give the same four lines; only the dragon name may differ, and the cp1252
    // file is expected with a '?' as its last character.
    const Case cases[] = {
        { "cards.xlsx", false, 0, u"Drachen – Ω" },
        { "cards.ods", false, 0, u"Drachen – Ω" },
        { "cards.csv", true, 2, u"Drachen – Ω" },
        { "cards.csv", true, 0, u"Drachen – Ω" }, // valid UTF-8 is taken as such
        { "cards-utf16.csv", true, 3, u"Drachen – Ω" },
        { "cards-utf16.csv", true, 0, u"Drachen – Ω" }, // the byte-order mark decides
        { "cards-cp1252.csv", true, 0, u"Drachen – ?" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " encoding " + std::to_string(c.encoding));
        SheetReadOptions options = Options(kFixtures + QString::fromLatin1(c.file));
        options.CsvMode = c.csv;
        options.CsvEncoding = c.encoding;
        const QStringList expected = {
            QStringLiteral("Name\tCost\tText\tQty\tImage\tReleased\tDouble"),
            QString::fromUtf16(u"Épée du Roi\t3\tDeal 2 damage\t2\tsword.png\t2026-03-14\t6"),
            QString::fromUtf16(c.dragonName) + QStringLiteral("\t2.5\tHe said \\34\\hi\\34\\\\44\\ then left\t1\t\t\t5"),
            QStringLiteral("Two lines\t0\tfirst line\\13\\second\\59\\ line\t3\tshield.png\t\t0"),
        };
        EXPECT_EQ(Read(options), expected);
    }
}

// freexl gives no values for formula cells, so the last column (formulas) stays empty.
TEST(DMExcelOEX, XlsFixtureReadsWithoutFormulaResults)
{
    // Without the formula column the data lines end at their last non-empty cell, so each is
    // shorter than the header.
    EXPECT_EQ(Read(Options(kFixtures + "cards.xls")),
        QStringList({ QStringLiteral("Name\tCost\tText\tQty\tImage\tReleased\tDouble"),
            QString::fromUtf16(u"Épée du Roi\t3\tDeal 2 damage\t2\tsword.png\t2026-03-14"),
            QString::fromUtf16(u"Drachen – Ω\t2.5\tHe said \\34\\hi\\34\\\\44\\ then left\t1"),
            QStringLiteral("Two lines\t0\tfirst line\\13\\second\\59\\ line\t3\tshield.png") }));
}

// Known gap: formula results of xls files need a reader of the FORMULA records, which freexl
// 1.0 skips.
TEST(DMExcelOEX, DISABLED_XlsFormulaResults)
{
    // The DISABLED_ prefix keeps gtest from running this test unless asked to.
    EXPECT_EQ(Read(Options(kFixtures + "cards.xls"))[1].section(u'\t', 6, 6), QStringLiteral("6"));
}

TEST(DMExcelOEX, SheetNamesOfEveryFormatInOrder)
{
    for (const char* file : { "cards.xlsx", "cards.ods", "cards.xls" }) {
        const QString name = kFixtures + QString::fromLatin1(file);
        QStringList names;
        EXPECT_EQ(TDMExcelOEX::ReadSheetNames(name, names), QString()) << file;
        EXPECT_EQ(names, QStringList({ "Cards", "Tokens" })) << file;
        // SheetNamesText joins entries of the form file!sheet with '|', in workbook order.
        EXPECT_EQ(SheetNamesText(name), name + "!Cards|" + name + "!Tokens") << file;
    }
    // A CSV file has no worksheets; a missing or damaged file gives nothing but its message.
    EXPECT_EQ(SheetNamesText(kFixtures + "cards.csv"), QString());
    EXPECT_EQ(SheetNamesText(kFixtures + "none.xlsx"), QString());
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.xls");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    file.close();
    QStringList names;
    // A damaged xls returns a message and leaves names empty.
    EXPECT_TRUE(TDMExcelOEX::ReadSheetNames(broken, names).startsWith("Unable to read sheet file <"));
    EXPECT_TRUE(names.isEmpty());
}

TEST(DMExcelOEX, SheetChosenByNameInAnyCaseOrFirst)
{
    for (const char* file : { "cards.xlsx", "cards.ods", "cards.xls" }) {
        SCOPED_TRACE(file);
        SheetReadOptions options = Options(kFixtures + QString::fromLatin1(file));
        options.SheetName = QStringLiteral("tOKENS");
        // "tOKENS" matches Tokens; an unknown name gives no lines and, since Read checks the
        // message, no fault either.
        EXPECT_EQ(Read(options), QStringList({ "Token\tValue", "Gold\t5", "Silver\t1" }));
        options.SheetName = QStringLiteral("Nope");
        EXPECT_EQ(Read(options), QStringList());
    }
}

TEST(DMExcelOEX, FindSheetTakesTheLastMatchOrTheFirstSheet)
{
    const QStringList names = { "Alpha", "Beta", "BETA" };
    // Every name is compared and the last case-insensitive match wins: "beta" matches both Beta
    // and BETA, giving index 2.
    EXPECT_EQ(TDMExcelOEX::FindSheet(names, u"beta"), 2);
    EXPECT_EQ(TDMExcelOEX::FindSheet(names, u"alpha"), 0);
    // An empty name picks the first sheet, but an empty list gives −1 even then.
    EXPECT_EQ(TDMExcelOEX::FindSheet(names, u""), 0);
    EXPECT_EQ(TDMExcelOEX::FindSheet(names, u"Gamma"), -1);
    EXPECT_EQ(TDMExcelOEX::FindSheet({}, u""), -1);
}

// Typed values: rich-text runs become style tags after the header row, non-ASCII becomes
// character references (whose ";" the cell escaping then writes as \59\).
TEST(DMExcelOEX, TypedValuesMarkRunsOfTheFixtures)
{
    for (const char* file : { "cards.xlsx", "cards.ods" }) {
        SCOPED_TRACE(file);
        SheetReadOptions options = Options(kFixtures + QString::fromLatin1(file));
        options.TypedValues = true;
        const QStringList rows = Read(options);
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0], QStringLiteral("Name\tCost\tText\tQty\tImage\tReleased\tDouble"));
        EXPECT_EQ(rows[1],
            QStringLiteral("&#xC9\\59\\p&#xE9\\59\\e du Roi\t3\tDeal <b>2</b> damage\t2\tsword.png\t2026-03-14\t6"));
        EXPECT_EQ(rows[2].section(u'\t', 0, 2),
            QStringLiteral("Drachen &#x2013\\59\\ &#x3A9\\59\\\t2.5\tHe said \\34\\hi\\34\\\\44\\ then <i>left</i>"));
    }
}

TEST(DMExcelOEX, FormatListsOfTheFixtures)
{
    SheetLists lists;
    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, Options(kFixtures + "cards.xlsx")), QString());
    // Row 1 of the xlsx fixture is in Arial in all seven columns.
    EXPECT_EQ(lists.FontNames[1], QStringLiteral("Arial\tArial\tArial\tArial\tArial\tArial\tArial"));
    EXPECT_EQ(lists.FontSizes[1], QStringLiteral("10\t10\t10\t10\t10\t10\t10"));
    // The first two header cells are white with black text.
    EXPECT_EQ(lists.BackgroundColors[0].section(u'\t', 0, 1), QStringLiteral("#FFFFFF\t#FFFFFF"));
    EXPECT_EQ(lists.FontColors[0].section(u'\t', 0, 1), QStringLiteral("#000000\t#000000"));

    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, Options(kFixtures + "cards.ods")), QString());
    EXPECT_EQ(lists.FontNames[0].section(u'\t', 0, 1), QStringLiteral("Liberation Sans\tLiberation Sans"));
    EXPECT_EQ(lists.FontSizes[2], QStringLiteral("10\t10\t10\t10\t10\t10\t10"));

    // Neither CSV nor xls (through freexl) carries formats: only the separators remain.
    for (const char* file : { "cards.xls", "cards.csv" }) {
        SheetReadOptions options = Options(kFixtures + QString::fromLatin1(file));
        options.CsvMode = QByteArray(file).endsWith(".csv");
        ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
        // Six tabs separate seven empty cells, one per column.
        EXPECT_EQ(lists.FontNames[0], QStringLiteral("\t\t\t\t\t\t"));
        EXPECT_EQ(lists.BackgroundColors[0], QStringLiteral("\t\t\t\t\t\t"));
    }
}

namespace {

// Fonts: 0 Arial 10, 1 Arial 10 bold, 2 Arial 14, 3 Arial 10 italic underlined, 4 Arial 10 red
// superscript. Fills: 2 solid yellow, 3 theme accent1 darker. Cell formats: 0 plain, 1 bold on
// yellow, 2 italic underlined, 3 red superscript on the theme fill, 4 a date, 5 a time, 6 a
// date and time in a custom format.
const char* const kStyles = R"(<numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy\ hh:mm"/></numFmts>
<fonts>
 <font><sz val="10"/><name val="Arial"/></font>
 <font><b/><sz val="10"/><name val="Arial"/></font>
 <font><sz val="14"/><name val="Arial"/></font>
 <font><i val="1"/><u/><sz val="10"/><name val="Arial"/></font>
 <font><sz val="10"/><color rgb="FFFF0000"/><name val="Arial"/><vertAlign val="superscript"/></font>
</fonts>
<fills><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
 <fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/></patternFill></fill>
 <fill><patternFill patternType="solid"><fgColor theme="4" tint="-0.5"/></patternFill></fill></fills>
<cellXfs>
 <xf numFmtId="0" fontId="0" fillId="0"/><xf numFmtId="0" fontId="1" fillId="2"/>
 <xf numFmtId="0" fontId="3" fillId="0"/><xf numFmtId="0" fontId="4" fillId="3"/>
 <xf numFmtId="14" fontId="0" fillId="0"/><xf numFmtId="21" fontId="0" fillId="0"/>
 <xf numFmtId="164" fontId="0" fillId="0"/>
</cellXfs>)";

const char* const kTheme = R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">
<a:themeElements><a:clrScheme name="x">
 <a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>
 <a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2>
 <a:accent1><a:srgbClr val="4472C4"/></a:accent1>
</a:clrScheme></a:themeElements></a:theme>)";

// Shared strings: 0 header, 1 plain, an empty bold run, then an italic run, 2 runs of another size and colour,
// 3 a bold run in a bold cell, 4 text with an escaped carriage return.
const char* const kSharedStrings = R"(<si><t>Head</t></si>
<si><r><t>plain </t></r><r><rPr><b/></rPr><t></t></r><r><rPr><i/><sz val="10"/><rFont val="Arial"/></rPr><t>slanted</t></r></si>
<si><r><rPr><sz val="10"/><rFont val="Arial"/></rPr><t>a </t></r><r><rPr><sz val="14"/><rFont val="Arial"/></rPr><t>big</t></r><r><rPr><sz val="10"/><color rgb="FF0000FF"/><rFont val="Arial"/></rPr><t> blue</t></r></si>
<si><r><rPr><b/><sz val="10"/><rFont val="Arial"/></rPr><t>x</t></r><r><rPr><vertAlign val="superscript"/><b/><sz val="10"/><rFont val="Arial"/></rPr><t>2</t></r></si>
<si><t xml:space="preserve"> a_x000D_b </t></si>)";

} // namespace

TEST(DMExcelOEX, XlsxRunsAndCellFontsBecomeTags)
{
    TempPackage dir;
    // Row 2 holds: A2 and B2 with runs, C2 a bold cell with bold runs, D2 bold inline text, E2
    // italic underlined text, F2 a number in red superscript, and G2 text with an escaped
    // character.
    const std::string data = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1" t="s"><v>0</v></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" s="1" t="s"><v>3</v></c>
 <c r="D2" s="1" t="inlineStr"><is><t>whole</t></is></c><c r="E2" s="2" t="inlineStr"><is><t>both</t></is></c>
 <c r="F2" s="3"><v>7</v></c><c r="G2" t="s"><v>4</v></c></row>)";
    const QString file = dir.Write("runs.xlsx", XlsxParts({ { "Runs", data } }, kStyles, kSharedStrings, kTheme));
    SheetReadOptions options = Options(file);
    options.TypedValues = true;
    // Only the bold opening tag is replaced; the closing tag stays "</b>", as the expected cells
    // show.
    options.Tags.Tags[0] = QStringLiteral("<B>"); // the deck's own tags are used
    const QStringList rows = Read(options);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringLiteral("Head\tHead")); // the header row is never marked
    const QStringList cells = rows[1].split(u'\t');
    ASSERT_EQ(cells.size(), 7);
    // The empty bold run gives no tags, and the italic run in the cell's face gets <i>.
    EXPECT_EQ(cells[0], QStringLiteral("plain <i>slanted</i>"));
    // B2's runs differ only in size and colour, which typed values without font tags leave
    // unmarked.
    EXPECT_EQ(cells[1], QStringLiteral("a big blue")); // other faces give no style tags
    // A run in the cell's own font is no run; the cell's bold wraps only the text before the
    // first run, and the run carries its own bold.
    EXPECT_EQ(cells[2], QStringLiteral("<B>x</b><B><sup>2</b></sup>"));
    EXPECT_EQ(cells[3], QStringLiteral("<B>whole</b>"));
    // Underline is written outside italic.
    EXPECT_EQ(cells[4], QStringLiteral("<u><i>both</i></u>"));
    // The number takes its cell font's superscript; the red colour gives no tag without font tags.
    EXPECT_EQ(cells[5], QStringLiteral("<sup>7</sup>"));
    EXPECT_EQ(cells[6], QStringLiteral(" ab ")); // _x000D_ is a carriage return, then removed

    // With font tags, a run in another face names what differs.
    options.FontTags = true;
    // "a " in the cell's own size stays plain, while size 14 and the blue colour become <14> and
    // <#0000FF>.
    EXPECT_EQ(Read(options)[1].section(u'\t', 1, 1), QStringLiteral("a <14>big</14><#0000FF> blue</#0000FF>"));

    // Without typed values every cell is its plain text.
    options.TypedValues = false;
    // The runs of C2 flatten to "x2".
    EXPECT_EQ(Read(options)[1].section(u'\t', 0, 2), QStringLiteral("plain slanted\ta big blue\tx2"));
}

TEST(DMExcelOEX, XlsxCellFormatsGoToTheFormatLists)
{
    TempPackage dir;
    // C1 has no element between B1 and D1, so it reads as an empty cell.
    const std::string data = R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t>a</t></is></c>
 <c r="B1" s="3" t="inlineStr"><is><t>b</t></is></c><c r="D1" s="2" t="inlineStr"><is><t>d</t></is></c></row>)";
    const QString file = dir.Write("formats.xlsx", XlsxParts({ { "S", data } }, kStyles, {}, kTheme));
    SheetLists lists;
    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, Options(file)), QString());
    EXPECT_EQ(lists.Values, QStringList({ "a\tb\t\td" })); // C1 is missing: an empty cell
    // Theme colour 4 is accent1 #4472C4; a tint of -0.5 halves its lightness.
    EXPECT_EQ(lists.BackgroundColors, QStringList({ "#FFFF00\t#203864\t#FFFFFF\t#FFFFFF" }));
    // Only B1's format, with the red font, changes the font colour; the others use the default
    // black.
    EXPECT_EQ(lists.FontColors, QStringList({ "#000000\t#FF0000\t#000000\t#000000" }));
    EXPECT_EQ(lists.FontNames, QStringList({ "Arial\tArial\tArial\tArial" }));
    // Font 0, Arial 10, applies to every cell, the missing C1 included.
    EXPECT_EQ(lists.FontSizes, QStringList({ "10\t10\t10\t10" }));
}

TEST(DMExcelOEX, XlsxNumbersBooleansAndDates)
{
    TempPackage dir;
    // Row 2 is absent; D3, E3 and F3 use the date, time and custom date-and-time formats, G3 is a
    // formula with a cached text, H3 an error and K3 an ISO date value.
    const std::string data = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>h</t></is></c></row>
<row r="3"><c r="A3"><v>3.5</v></c><c r="B3" t="b"><v>1</v></c><c r="C3" t="b"><v>0</v></c>
 <c r="D3" s="4"><v>46095</v></c><c r="E3" s="5"><v>0.75</v></c><c r="F3" s="6"><v>46095.5</v></c>
 <c r="G3" t="str"><f>A1</f><v>formula text</v></c><c r="H3" t="e"><v>#DIV/0!</v></c>
 <c r="I3"><v>1E+20</v></c><c r="J3" s="4"><v>59</v></c><c r="K3" t="d"><v>2024-02-29T00:00:00</v></c></row>)";
    const QString file = dir.Write("values.xlsx", XlsxParts({ { "S", data } }, kStyles));
    SheetReadOptions options = Options(file);
    const QString dates = QStringLiteral("2026-03-14\t18:00:00\t2026-03-14 12:00:00\tformula text\t#DIV/0!");
    // The missing row 2 reads as "", so later rows keep their places; 0.75 of a day is 18 hours,
    // the .5 of F3 is noon, booleans default to True and False, 1E+20 loses its "+", and a date
    // value at midnight drops its time.
    EXPECT_EQ(Read(options), QStringList({ "h", "", "3.5\tTrue\tFalse\t" + dates + "\t1E20\t1900-02-28\t2024-02-29" }));
    options.TypedValues = true;
    options.TrueWord = QStringLiteral("yes");
    options.FalseWord = QStringLiteral("no");
    // With typed values and both words set, the booleans read as those words.
    EXPECT_EQ(Read(options)[2].section(u'\t', 0, 3), QStringLiteral("3.5\tyes\tno\t2026-03-14"));
}

TEST(DMExcelOEX, IsoDatesAsText)
{
    using sheetread::IsoDateTimeText;
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("2026-03-14")), QStringLiteral("2026-03-14"));
    // A midnight time is dropped, leaving the date.
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("2026-03-14T00:00:00")), QStringLiteral("2026-03-14"));
    // A time that a daylight-saving change skips in some zones is kept as written.
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("2024-03-31T02:30:00.25Z")), QStringLiteral("2024-03-31 02:30:00"));
    // Text that is no date comes back unchanged.
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("soon")), QStringLiteral("soon"));
}

TEST(DMExcelOEX, OdsStylesRepeatsAndDisplayText)
{
    TempPackage dir;
    // ce2 takes ce1's background and bold through its parent and changes only the size to 9pt; T1
    // raises its text and T2 sets 14pt.
    const std::string styles = R"(<style:style style:name="ce1" style:family="table-cell">
 <style:table-cell-properties fo:background-color="#00FF00"/><style:text-properties fo:font-weight="bold" fo:color="#0000FF" style:font-name="Courier" fo:font-size="12pt"/></style:style>
<style:style style:name="ce2" style:family="table-cell" style:parent-style-name="ce1"><style:text-properties fo:font-size="9pt"/></style:style>
<style:style style:name="T1" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
<style:style style:name="T2" style:family="text"><style:text-properties fo:font-size="14pt"/></style:style>)";
    // Row 2 repeats twice, so it gives two equal lines; the trailing 1017 empty cells and 1048570
    // empty rows add nothing.
    const std::string table = R"(<table:table table:name="S"><table:table-column table:number-columns-repeated="1024"/>
<table:table-row><table:table-cell office:value-type="string"><text:p>Head</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:style-name="ce1" office:value-type="string"><text:p>m<text:span text:style-name="T1">2</text:span></text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="2"/><table:table-cell table:style-name="ce2" office:value-type="float" office:value="4"><text:p>4.00</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>1.00</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>  a <text:s text:c="2"/>b<text:tab/>c</text:p><text:p>d<text:span text:style-name="T2">e</text:span></text:p><office:annotation><text:p>note</text:p></office:annotation></table:table-cell>
 <table:table-cell table:number-columns-repeated="1017"/></table:table-row>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>)";
    const QString file = dir.Write("styled.ods", OdsParts(table, styles));
    SheetLists lists;
    ASSERT_EQ(TDMExcelOEX::ReadSheet(lists, Options(file)), QString());
    // Trailing empty cells and rows are not read; a number shown as 4.00 loses ".00", a text does not.
    const QString row = QStringLiteral("m2\t\t\t4\t1.00\ta   b c\\13\\de");
    EXPECT_EQ(lists.Values, QStringList({ "Head", row, row }));
    // Six cells: ce1 green, two empty white, ce2 green by inheritance, then two unstyled white.
    EXPECT_EQ(lists.BackgroundColors[1], QStringLiteral("#00FF00\t#FFFFFF\t#FFFFFF\t#00FF00\t#FFFFFF\t#FFFFFF"));
    EXPECT_EQ(lists.FontColors[1].section(u'\t', 0, 0), QStringLiteral("#0000FF"));
    EXPECT_EQ(lists.FontNames[1].section(u'\t', 0, 0), QStringLiteral("Courier"));
    // 12 comes from ce1, 10 is the default of the empty cells, 9 from ce2.
    EXPECT_EQ(lists.FontSizes[1].section(u'\t', 0, 3), QStringLiteral("12\t10\t10\t9"));

    SheetReadOptions options = Options(file);
    options.TypedValues = true;
    options.FontTags = true;
    const QStringList typed = Read(options);
    ASSERT_EQ(typed.size(), 3);
    // The span's font inherits the cell's bold, so the run carries it as well.
    EXPECT_EQ(typed[1].section(u'\t', 0, 0), QStringLiteral("<b>m</b><b><sup>2</b></sup>"));
    // ce2 inherits ce1's bold, so the number is wrapped in <b>.
    EXPECT_EQ(typed[1].section(u'\t', 3, 3), QStringLiteral("<b>4</b>"));
    // Only T2's size differs from the cell, so it alone becomes <14>.
    EXPECT_EQ(typed[1].section(u'\t', 5, 5), QStringLiteral("a   b c\\13\\d<14>e</14>"));
}

TEST(DMExcelOEX, CsvGrammar)
{
    struct Case {
        const char* bytes;
        QStringList rows;
    };
    // A quote in a quoted field is doubled; text after a closing quote is appended to the field; a
    // lone quote in an unquoted field is kept as \34\; an empty file gives no lines.
    const Case cases[] = {
        { "a,b\r\nc,d\r\n", { "a\tb", "c\td" } },
        { "a,b\nc", { "a\tb", "c" } },                       // LF rows, no final line break
        { "a\rb\r", { "a", "b" } },                          // CR rows
        { "\"x,y\",\"say \"\"hi\"\"\"\n", { "x\\44\\y\tsay \\34\\hi\\34\\" } },
        { "\"two\r\nlines\",z\n", { "two\\13\\lines\tz" } }, // CR removed, LF replaced
        { "a,b,c\nd\ne,f,g,h\n", { "a\tb\tc", "d", "e\tf\tg\th" } }, // ragged rows stay ragged
        { "a,\n,\n\nb", { "a\t", "\t", "", "b" } },
        { "\"q\"tail,x\n", { "qtail\tx" } },
        { "mid\"quote,x\n", { "mid\\34\\quote\tx" } },
        { "", {} },
    };
    // Each case goes through CsvRows with UTF-8 and a comma separator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CsvRows(c.bytes), c.rows);
    }
    // With ';' as separator a comma is ordinary text but is still written as \44\.
    EXPECT_EQ(CsvRows("a;b,c\n", 2, ';'), QStringList({ "a\tb\\44\\c" }));
}

TEST(DMExcelOEX, CsvUnclosedQuoteIsAnErrorNamingFileAndLine)
{
    QString error;
    // An unclosed quote throws away every line, even the good first one.
    EXPECT_EQ(CsvRows("a,b\n\"open,c\nd\n", 2, ',', &error), QStringList());
    EXPECT_TRUE(error.startsWith(u"Unable to read sheet file <")) << error.toStdString();
    EXPECT_TRUE(error.contains(u"data.csv>")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(u"quote opened in line 2 is never closed")) << error.toStdString();
}

TEST(DMExcelOEX, CsvEncodings)
{
    const QString text = QString::fromUtf16(u"Nom,Prix\nÉpée €,3\n😀,+\n");
    const QStringList rows = { "Nom\tPrix", QString::fromUtf16(u"Épée €\t3"), QString::fromUtf16(u"😀\t+") };
    auto encoded = [&](QStringConverter::Encoding encoding, bool bom) {
        QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    EXPECT_EQ(CsvRows(encoded(QStringConverter::Utf8, false), 2), rows);
    EXPECT_EQ(CsvRows(encoded(QStringConverter::Utf8, true), 2), rows);
    EXPECT_EQ(CsvRows(encoded(QStringConverter::Utf16LE, true), 3), rows);
    EXPECT_EQ(CsvRows(encoded(QStringConverter::Utf16LE, false), 3), rows);
    EXPECT_EQ(CsvRows(encoded(QStringConverter::Utf16BE, true), 4), rows);
    // Encoding 1 reads UTF-7, where "+-" stands for a literal plus.
    EXPECT_EQ(CsvRows("Nom,Prix\n+AMk-p+AOk-e +IKw-,3\n+2D3eAA-,+-\n", 1), rows);
    QByteArray cp1252 = "Nom,Prix\n\xC9p\xE9" "e \x80,3\n";
    // With encoding 0, bytes that are not valid UTF-8 must give the same first two lines; this
    // text has no third line, as an emoji has no single-byte form.
    EXPECT_EQ(CsvRows(cp1252, 0), QStringList(rows.mid(0, 2)));
    QString error;
    // Codes 0 to 4 are known; 5 is turned down with a message.
    CsvRows("a", 5, ',', &error);
    EXPECT_TRUE(error.endsWith(u"no CSV encoding <5>")) << error.toStdString();
}

TEST(DMExcelOEX, Utf7Decoder)
{
    struct Case {
        const char* bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        { "Hi Mom -+Jjo--!", u"Hi Mom -☺-!" }, // the "-" ending a shift is absorbed
        { "A+ImIDkQ.", u"A≢Α." },              // a shift ended by a non-base64 character
        { "+-+-", u"++" },
        { "+AGEAYgBj", u"abc" }, // a shift running to the end
        { "+2D3eAA-", u"😀" },   // a surrogate pair
        { "+/v8-x", u"x" },      // a leading byte-order mark is dropped
        { "caf\xE9", u"caf\uFFFD" },
    };
    // In the last case a byte above 0x7F is not UTF-7 and decodes to U+FFFD.
    for (const Case& c : cases)
        EXPECT_EQ(sheetread::DecodeUtf7(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
}

TEST(DMExcelOEX, CellTextPassesThroughReplacementsAndEscapes)
{
    SheetReadOptions options = Options(QString());
    options.Tab = QStringLiteral("<T>");
    // Only "[" joins the escaped characters, so "]" stays as written.
    options.ExtraEscape = QStringLiteral("[");
    // With DecodeGt off "&gt;" stays as written and its ';' is escaped to \59\, while "&lt;" still
    // decodes.
    options.DecodeGt = false;
    // Replacements apply in list order, each to the result of the ones before: foo becomes bar,
    // then baz; the pair with an empty key changes nothing.
    options.Replacements.emplace_back(QStringLiteral("foo"), TObjString(QStringLiteral("bar")));
    options.Replacements.emplace_back(QStringLiteral("bar"), TObjString(QStringLiteral("baz")));
    options.Replacements.emplace_back(QString(), TObjString(QStringLiteral("never")));
    SheetLists lists;
    // The writer puts lines into lists using options, and ParseCsvText feeds it the parsed cells.
    sheetread::SheetRowWriter out(lists, options, false);
    ASSERT_EQ(sheetread::ParseCsvText(u"\"a\tb &lt;x&gt; [1] foo\"\n", u',', out), QString());
    EXPECT_EQ(lists.Values, QStringList({ "a<T>b <x&gt\\59\\ \\91\\1] baz" }));
}

TEST(DMExcelOEX, MissingDamagedAndUnknownFilesGiveMessages)
{
    TempPackage dir;
    const QByteArray bytes = ReadBytes(kFixtures + "cards.xlsx");
    auto write = [&](const char* name, const QByteArray& content) {
        WriteBytes(dir.Path(name), content);
        return dir.Path(name);
    };
    // A byte inside the compressed data of the first sheet: inflating or its CRC fails.
    QByteArray flipped = bytes;
    // XOR with 0x55 changes one byte; the first match of the name is in the part's local header,
    // just before its compressed data.
    flipped[flipped.indexOf("xl/worksheets/sheet1.xml") + 100] ^= 0x55;
    // The row is never closed, so the part is not well-formed.
    std::string badXml = "<worksheet xmlns=\"" + std::string(sheetfiles::kXlsxMain) + "\"><sheetData><row>";
    auto broken = XlsxParts({ { "S", "" } });
    broken["xl/worksheets/sheet1.xml"] = badXml;
    struct Case {
        QString file;
        const char* fault;
    };
    // Half the bytes lose the zip's central directory at the end of the file; the type follows the
    // extension, and .pdf matches none.
    const Case cases[] = {
        { dir.Path("none.xlsx"), "Sheet file not found <" },
        { write("half.xlsx", bytes.left(bytes.size() / 2)), "not a readable zip package" },
        { write("flipped.xlsx", flipped), "is damaged" },
        { write("text.ods", "just text"), "not a readable zip package" },
        { write("text.xls", "just text"), "not a readable xls workbook" },
        { dir.Write("badxml.xlsx", broken), "is not well-formed XML" },
        { dir.Write("nocontent.ods", { { "mimetype", "x" } }), "part content.xml is missing" },
        { write("data.pdf", "%PDF"), "not a spreadsheet type <.pdf>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QString error;
        EXPECT_EQ(Read(Options(c.file), &error), QStringList());
        // Every message names the file in angle brackets.
        EXPECT_TRUE(error.contains(u'<' + c.file + u'>')) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.fault))) << error.toStdString();
    }
}

TEST(DMExcelOEX, LimitsStopHugeSheets)
{
    TempPackage dir;
    struct Case {
        QString file;
        const char* fault;
    };
    // 200 rows of 16000 cells are 3200000 cells, over the limit.
    const std::string bigRow = R"(<table:table-row table:number-rows-repeated="200">
<table:table-cell table:number-columns-repeated="16000" office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row>)";
    // XFE is column 16385, one past the last, and row 1048577 one past the last row.
    const Case cases[] = {
        { dir.Write("wide.xlsx", XlsxParts({ { "S", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)" } })),
            "more than 16384 columns" },
        { dir.Write("tall.xlsx", XlsxParts({ { "S", R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)" } })),
            "more than 1048576 rows" },
        { dir.Write("cells.ods", OdsParts("<table:table table:name=\"S\">" + bigRow + "</table:table>")),
            "more than 2000000 cells" },
        { dir.Write("rows.ods", OdsParts(R"(<table:table table:name="S"><table:table-row table:number-rows-repeated="2000000000">
<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row></table:table>)")),
            "more than 2000000 cells" }, // each row counts one more than its cell
        { dir.Write("spaces.ods", OdsParts(R"(<table:table table:name="S"><table:table-row>
<table:table-cell office:value-type="string"><text:p><text:s text:c="2000000000"/></text:p></table:table-cell></table:table-row></table:table>)")),
            "a run of 2000000000 spaces" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QString error;
        EXPECT_EQ(Read(Options(c.file), &error), QStringList());
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.fault))) << error.toStdString();
    }
    // Empty cells far out are no fault: they are simply not read.
    const QString sparse = dir.Write("sparse.xlsx",
        XlsxParts({ { "S", R"(<row r="1"><c r="A1"><v>1</v></c><c r="XFD1"/></row><row r="1048576"/>)" } }));
    // The empty XFD1 element and the empty last row lie within bounds and add nothing.
    EXPECT_EQ(Read(Options(sparse)), QStringList({ "1" }));
}

namespace {

// Counts what the limits let through; rowCostsCell as the sink under test says.
class CountingSink final : public sheetread::TrimmedCellSink {
public:
    // rowCostsCell goes to the base class unchanged.
    explicit CountingSink(bool rowCostsCell)
        : TrimmedCellSink(rowCostsCell)
    {
    }

private:
    // Report the counts that KeepCells and KeepRow build up.
    int64_t KeptRows() const override { return m_rows; }
    int64_t KeptCells() const override { return m_cells; }
    void KeepCells(int64_t gap, const sheetread::SheetCell&, int64_t repeat) override
    {
        // gap counts the empty cells skipped before the kept one, and repeat its copies.
        m_cells += gap + repeat;
    }
    void KeepRow(int64_t emptyRows) override
    {
        m_rows += emptyRows + 1;
        // m_cells counts only the current row, so it restarts at each row end.
        m_cells = 0;
    }

    int64_t m_rows = 0;
    int64_t m_cells = 0;
};

} // namespace

TEST(DMExcelOEX, TrimmedCellSinkCountsRowsAgainstTheCellLimitOnlyWhenAsked)
{
    // 121 full rows and 17536 one-cell rows hold exactly the cell limit.
    const int64_t fullRows = MaxSheetCells / MaxSheetColumns;
    const int64_t narrowRows = MaxSheetCells - fullRows * MaxSheetColumns;
    sheetread::SheetCell value;
    value.Kind = sheetread::CellKind::Text;
    value.Text = QStringLiteral("x");
    for (const bool rowCostsCell : { false, true }) {
        SCOPED_TRACE(rowCostsCell);
        CountingSink sink(rowCostsCell);
        bool fits = true;
        for (int64_t r = 0; r < fullRows && fits; ++r)
            fits = sink.AddCell(value, MaxSheetColumns) && sink.EndRow();
        for (int64_t r = 0; r < narrowRows && fits; ++r)
            fits = sink.AddCell(value) && sink.EndRow();
        // Without the row cost the cells fit and no message is set; with it every row end adds
        // one, which pushes the total past the limit.
        EXPECT_EQ(fits, !rowCostsCell);
        EXPECT_EQ(sink.Error(),
            rowCostsCell ? QStringLiteral("more than %1 cells in the sheet").arg(MaxSheetCells) : QString());
    }
}
