// The sheet document: edits patch the file in place and read back through the sheet reader.
#include "input/u_SheetDocument.h"

#include "input/u_SheetDocument_p.h"

#include "ProjectPaths.h"
#include "ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fixtures folder comes from a build-time macro, joined with the subfolder as one literal.
const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

// A copy of a fixture in a fresh folder.
QString CopyFixture(const QTemporaryDir& dir, const QString& name)
{
    const QString copy = dir.filePath(name);
    QFile::copy(kFixtures + name, copy);
    // The owner gets read and write, so Save can rewrite the copy whatever mode the fixture file
    // had.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// The lines the sheet reader reads, cells joined by "|".
QStringList ReadBack(const QString& fileName, const QString& sheet)
{
    // The separate sheet reader is the yardstick: each row is one string with cells joined by "|"
    // and in-cell line breaks shown as backslash-n.
    SheetLists lists;
    SheetReadOptions options;
    options.FileName = fileName;
    options.SheetName = sheet;
    options.Separator = QStringLiteral("|");
    options.LineBreak = QStringLiteral("\\n");
    // An empty string means the read succeeded; EXPECT rather than ASSERT lets the helper still
    // return whatever lines were read.
    EXPECT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
    return lists.Values;
}

TEST(SheetDocument, XlsxEditsPatchOnlyTheSheetAndReadBack)
{
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.xlsx"));
    const auto before = ZipEntries(file);
    SheetDocument document;
    // The sheet is opened as "cards" but read back as "Cards", so matching the sheet name ignores
    // case.
    ASSERT_EQ(document.Open(file, QStringLiteral("cards")), QString());
    ASSERT_TRUE(document.HasSheet());
    ASSERT_EQ(document.RowCount(), 4);
    EXPECT_EQ(document.CellText(1, 0), QStringLiteral("Épée du Roi"));
    EXPECT_EQ(document.CellKind(1, 5), SheetCellKind::Date);
    EXPECT_EQ(document.CellKind(1, 1), SheetCellKind::Number);

    // Surrounding spaces and the underscore sequence must come back exactly as typed, not trimmed
    // or turned into another character.
    EXPECT_TRUE(document.SetCell(1, 4, QStringLiteral(" axe_x0041_.png ")));
    EXPECT_TRUE(document.SetCell(2, 3, QStringLiteral("2"))); // an integer raised
    EXPECT_EQ(document.CellKind(2, 3), SheetCellKind::Number);
    // After the edits, the copy of row 1 lands at row 2 and the old row 2 moves to row 3; removing
    // row 4 drops the last of the five rows, leaving four.
    EXPECT_TRUE(document.InsertRowCopy(1, 1));
    EXPECT_TRUE(document.RemoveRow(4));
    // Row 9 lies past the rows, so SetCell refuses instead of adding rows.
    EXPECT_FALSE(document.SetCell(9, 0, QStringLiteral("past the rows")));
    ASSERT_EQ(document.Save(), QString());

    const QStringList lines = ReadBack(file, QStringLiteral("Cards"));
    ASSERT_EQ(lines.size(), 4);
    // Rows 1 and 2 are the edited row and its copy, and row 3 is the old row 2, which carries the
    // raised integer in column 3.
    EXPECT_EQ(lines[1], QStringLiteral("Épée du Roi|3|Deal 2 damage|2| axe_x0041_.png |2026-03-14|6"));
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_EQ(lines[3], QStringLiteral("Drachen – Ω|2.5|He said \\34\\hi\\34\\\\44\\ then left|2|||5"));
    // Only columns 0, 1, 3 and 4 are compared, so the date column and column 6 need not match the
    // reader's text.
    for (int r = 0; r < lines.size(); ++r)
        for (int c : { 0, 1, 3, 4 })
            EXPECT_EQ(lines[r].split(u'|').value(c), document.CellText(r, c)) << r << ' ' << c;

    // The archive keeps the same entries and every one except the edited worksheet stays byte for
    // byte.
    const auto after = ZipEntries(file);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name != "xl/worksheets/sheet1.xml") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    // The second sheet must still read back after the archive was rewritten.
    EXPECT_EQ(ReadBack(file, QStringLiteral("Tokens")).value(1), QStringLiteral("Gold|5"));
}

// At 2 with count 1 means a row inserted before 0-based row 2, which is row 3 in A1 terms, so B3
// becomes B4 and B2 stays. Absolute rows shift too, ranges that span the insert grow, and whole
// columns like A:A never change. References qualified by another sheet, text inside string
// literals, function names such as LOG10, the number 1E3 and the bracketed table column are all
// left alone. With count -1, a reference to the removed row becomes #REF!, references below move
// up one, and ranges shrink or collapse to #REF! when they lay wholly in that row.
TEST(SheetDocument, FormulaReferencesFollowTheRows)
{
    using sheetdoc::RefArea;
    struct Case {
        int64_t at;
        int64_t count; // rows inserted before row at (from 0), or removed from it when negative
        const char* formula;
        const char* expected;
    };
    const Case cases[] = {
        { 2, 1, "B3*2", "B4*2" },
        { 2, 1, "B2*2", "B2*2" },
        { 2, 1, "$B$3+B$10-$C11", "$B$4+B$11-$C12" },
        { 2, 1, "SUM(A2:B3)+SUM(3:5)+SUM(A:A)", "SUM(A2:B4)+SUM(4:6)+SUM(A:A)" },
        { 2, 1, "Other!B3+'My sheet'!B3+Cards!B3+'cards'!$B3", "Other!B3+'My sheet'!B3+Cards!B4+'cards'!$B4" },
        { 2, 1, "\"B3 \"\"B3\"\"\"&B3&LOG10(B3)&1E3&Tbl[B3]", "\"B3 \"\"B3\"\"\"&B4&LOG10(B4)&1E3&Tbl[B3]" },
        { 2, 1, "IF(ISERROR(B3),#N/A,#REF!)", "IF(ISERROR(B4),#N/A,#REF!)" },
        { 2, -1, "B3*2+B4", "#REF!*2+B3" },
        { 2, -1, "SUM(A2:B4)+SUM(A3:B3)+SUM(B3:B5)", "SUM(A2:B3)+SUM(#REF!)+SUM(B3:B4)" },
        { 2, -1, "Cards!B3+Other!B4+SUM(3:5)", "Cards!#REF!+Other!B4+SUM(3:4)" },
    };
    for (const Case& c : cases) {
        // RewriteFormula hands each reference area to the callback, which adjusts it; Cards is the
        // sheet whose own and qualified references are the ones that move.
        const sheetdoc::RowShift shift { c.at, c.count };
        EXPECT_EQ(sheetdoc::RewriteFormula(c.formula, QStringLiteral("Cards"), [&](RefArea& area) { return sheetdoc::ShiftArea(shift, area); }),
            c.expected)
            << c.formula;
    }
    // MoveArea shifts only the relative parts: in the first check $B$2 stays, B$2 gains a column,
    // $B2 gains a row and the range moves both ways; moving A1 up one row leaves the sheet, so it
    // becomes #REF!, while A$1 keeps its fixed row.
    const auto moved = [](const char* formula, int64_t rows, int64_t columns) {
        return sheetdoc::RewriteFormula(formula, QStringLiteral("Cards"), [&](RefArea& area) { return sheetdoc::MoveArea(rows, columns, area); });
    };
    EXPECT_EQ(moved("$B$2+B$2+$B2+SUM(B2:C3)", 1, 1), "$B$2+C$2+$B3+SUM(C3:D4)");
    EXPECT_EQ(moved("A1+A$1", -1, 0), "#REF!+A$1");
    const sheetdoc::RowShift removed { 2, -1 };
    // In a space-separated area list, areas lying wholly in removed row 3 (A3 and D3:E3) drop out,
    // B2:C5 shrinks to B2:C4, and the unparsable "bad" is kept as it stands.
    EXPECT_EQ(sheetdoc::RewriteAreaList("A3 B2:C5 D3:E3 bad", [&](RefArea& area) { return sheetdoc::ShiftArea(removed, area); }), "B2:C4 bad");
    struct OdsCase {
        int64_t at;
        int64_t count;
        const char* formula;
        const char* expected;
    };
    // Spreadsheet formulas use bracketed references: [.B3] is the own table, [$Cards.$B$3] names
    // it and moves, [$Other.B3] and ['My t'.B3] name other tables and stay, and "[.B3]" inside
    // quotes is text.
    for (const OdsCase& c : { OdsCase { 2, 1, "of:=[.B3]*2", "of:=[.B4]*2" },
             OdsCase { 2, 1, "of:=SUM([.B2:.B3])+[$Other.B3]+[$Cards.$B$3]&\"[.B3]\"", "of:=SUM([.B2:.B4])+[$Other.B3]+[$Cards.$B$4]&\"[.B3]\"" },
             OdsCase { 2, -1, "of:=[.B3]*2+['My t'.B3]+[.B4]", "of:=#REF!*2+['My t'.B3]+[.B3]" } }) {
        const sheetdoc::RowShift shift { c.at, c.count };
        EXPECT_EQ(sheetdoc::RewriteOdsFormula(c.formula, QStringLiteral("Cards"), [&](RefArea& area) { return sheetdoc::ShiftArea(shift, area); }),
            c.expected)
            << c.formula;
    }
    // The text counts as naming table Cards when an address is qualified by it, case aside and
    // quotes included, even as one item of a list; a bare table name, an own-table reference, a
    // string literal or a number does not.
    for (const char* naming : { "$Cards.$A$1:.$B$4", "of:=[$Cards.A1]", "$'cards'.A1", "$Other.A1 Cards.B2" })
        EXPECT_TRUE(sheetdoc::OdsTextNamesTable(naming, QStringLiteral("Cards"))) << naming;
    for (const char* other : { "Other.A1", "of:=[.A1]&\"[Cards.A1]\"", "Cards", "1.5" })
        EXPECT_FALSE(sheetdoc::OdsTextNamesTable(other, QStringLiteral("Cards"))) << other;
    // A sheet-span reference is expected to count as naming the sheet; the name must match whole,
    // so CardsX does not, and a quoted string or an unqualified cell never does.
    for (const char* naming : { "Cards!$A$1", "SUM('cards'!A1)", "Sheet1:Sheet3!A1" })
        EXPECT_TRUE(sheetdoc::FormulaNamesSheet(naming, QStringLiteral("Cards"))) << naming;
    for (const char* other : { "Other!A1", "\"Cards!A1\"", "CardsX!A1", "A1" })
        EXPECT_FALSE(sheetdoc::FormulaNamesSheet(other, QStringLiteral("Cards"))) << other;
}

// The worksheet part of a workbook, parsed.
void LoadSheetXml(const QString& file, const char* part, pugi::xml_document& xml)
{
    // If the part is missing, the map lookup yields an empty string, the load fails and the ASSERT
    // ends only this helper, so callers then see an empty document.
    const std::string bytes = ZipEntries(file)[part];
    ASSERT_TRUE(xml.load_buffer(bytes.data(), bytes.size())) << part;
}

// Each formula cell's reference and formula text; a shared formula shows as "shared".
std::map<std::string, std::string> SheetFormulas(const QString& file, const char* part = "xl/worksheets/sheet1.xml")
{
    pugi::xml_document xml;
    LoadSheetXml(file, part, xml);
    std::map<std::string, std::string> formulas;
    // local-name() matches cells and formulas whatever namespace prefix they carry; each formula
    // is keyed by its parent cell's r address.
    for (const pugi::xpath_node& f : xml.select_nodes("//*[local-name()='c']/*[local-name()='f']"))
        formulas[f.parent().attribute("r").value()] = f.node().attribute("t") ? "shared" : f.node().text().get();
    return formulas;
}

// The areas of every listed element: "mergeCell A8:B9", "hyperlink F3", ...
std::set<std::string> SheetAreas(const QString& file)
{
    pugi::xml_document xml;
    LoadSheetXml(file, "xl/worksheets/sheet1.xml", xml);
    std::set<std::string> areas;
    // Any element with ref or sqref is listed as its name plus the area, except formula elements,
    // whose ref is a shared formula's span; the dimension element is included.
    for (const pugi::xpath_node& node : xml.select_nodes("//*[@ref or @sqref]")) {
        const pugi::xml_node element = node.node();
        if (std::string(element.name()) != "f")
            areas.insert(std::string(element.name()) + ' ' + (element.attribute("ref") ? element.attribute("ref") : element.attribute("sqref")).value());
    }
    return areas;
}

// The formulas of the conditional formats' rules.
std::set<std::string> ConditionFormulas(const QString& file)
{
    pugi::xml_document xml;
    LoadSheetXml(file, "xl/worksheets/sheet1.xml", xml);
    std::set<std::string> formulas;
    // A cell-value rule stores its compared value as its formula, so the greater-than format shows
    // up as "3".
    for (const pugi::xpath_node& f : xml.select_nodes("//*[local-name()='cfRule']/*[local-name()='formula']"))
        formulas.insert(f.node().text().get());
    return formulas;
}

// Which reference from outside the sheet MakeFormulaWorkbook adds, to test the cases where row
// edits must be refused.
enum class Extra { None, DefinedName, OtherSheetRefers, Table };

// A workbook whose sheet "Data" holds formulas, a shared formula over D2:D4, merged ranges, a
// hyperlink, a validation and two conditional formats, one by a formula; extra adds a reference
// from outside the sheet.
void MakeFormulaWorkbook(const QString& file, Extra extra)
{
    // libxlsxwriter counts rows and columns from 0, so the loop fills A2:B6 with names r2..r6 and
    // the numbers 2..6.
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* data = workbook_add_worksheet(book, "Data");
    lxw_worksheet* other = workbook_add_worksheet(book, "Other");
    worksheet_write_string(data, 0, 0, "name", nullptr);
    worksheet_write_string(data, 0, 1, "value", nullptr);
    for (lxw_row_t row = 1; row <= 5; ++row) {
        worksheet_write_string(data, row, 0, ("r" + std::to_string(row + 1)).c_str(), nullptr);
        worksheet_write_number(data, row, 1, row + 1, nullptr);
    }
    // C2..C5 hold the formulas the tests shift, and D2..D4 each add 1 to column B of their own
    // row.
    worksheet_write_formula(data, 1, 2, "=B3*2", nullptr);
    worksheet_write_formula(data, 2, 2, "=SUM(B2:B5)", nullptr);
    worksheet_write_formula(data, 3, 2, "=$B$6+Other!B3", nullptr);
    worksheet_write_formula(data, 4, 2, "=\"B3\"&B3", nullptr);
    for (lxw_row_t row = 1; row <= 3; ++row)
        worksheet_write_formula(data, row, 3, ("=B" + std::to_string(row + 1) + "+1").c_str(), nullptr);
    // Two merges, A8:B9 and E3:E4; the hyperlink lands at F3, and the validation and both formats
    // cover B2:B6.
    worksheet_merge_range(data, 7, 0, 8, 1, "merged", nullptr);
    worksheet_merge_range(data, 2, 4, 3, 4, "two rows", nullptr);
    worksheet_write_url(data, 2, 5, "https://example.com/", nullptr);
    lxw_data_validation validation {};
    validation.validate = LXW_VALIDATION_TYPE_INTEGER;
    validation.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    validation.minimum_number = 1;
    validation.maximum_number = 10;
    worksheet_data_validation_range(data, 1, 1, 5, 1, &validation);
    lxw_conditional_format format {};
    format.type = LXW_CONDITIONAL_TYPE_CELL;
    format.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
    format.value = 3;
    format.format = workbook_add_format(book);
    worksheet_conditional_format_range(data, 1, 1, 5, 1, &format);
    lxw_conditional_format byFormula {};
    byFormula.type = LXW_CONDITIONAL_TYPE_FORMULA;
    // A writable array, because the format struct's value_string field is a non-const char
    // pointer.
    char rule[] = "=$B2<$B3";
    byFormula.value_string = rule;
    byFormula.format = format.format;
    worksheet_conditional_format_range(data, 1, 1, 5, 1, &byFormula);
    // Other!B3 holds 42, which ReadBack checks as "|42" on row 2 after each edit.
    worksheet_write_number(other, 2, 1, 42, nullptr);
    if (extra == Extra::DefinedName)
        workbook_define_name(book, "Values", "=Data!$B$2:$B$6");
    if (extra == Extra::OtherSheetRefers)
        worksheet_write_formula(other, 0, 0, "='Data'!B2", nullptr);
    if (extra == Extra::Table)
        worksheet_add_table(data, 10, 0, 12, 1, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    // libxlsxwriter writes no shared formulas: D2:D4 become one.
    std::string sheet = ZipEntries(file)["xl/worksheets/sheet1.xml"];
    // The ASSERT returns only from the lambda; the first match is replaced, and each search text
    // occurs once.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = sheet.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        sheet.replace(at, from.size(), to);
    };
    // D2 becomes the shared formula's first cell, with the span and index 0; D3 and D4 keep only
    // the index and no text.
    replace("<f>B2+1</f>", "<f t=\"shared\" ref=\"D2:D4\" si=\"0\">B2+1</f>");
    replace("<f>B3+1</f>", "<f t=\"shared\" si=\"0\"/>");
    replace("<f>B4+1</f>", "<f t=\"shared\" si=\"0\"/>");
    // The patched worksheet replaces the one in the archive; an empty string means the write
    // worked.
    ASSERT_EQ(sheetdoc::ReplaceZipPart(file, QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray::fromStdString(sheet)), QString());
}

// The insert case traced: the copy of row 2 goes in as row 3, so references to row 3 and below
// move down one (B3 to B4, $B$6 to $B$7, B2:B5 to B2:B6) while the copy, C3 and D3, keeps values
// and no formulas. The shared formula comes back as plain per-cell formulas. The remove case drops
// row 3: its merge, hyperlink and formulas vanish, and references to it become #REF!. Editing D2
// ends the shared formula, and D3 and D4 keep their own formulas.
TEST(SheetDocument, XlsxRowEditsMoveTheSheetsReferences)
{
    using Formulas = std::map<std::string, std::string>;
    using Areas = std::set<std::string>;
    struct Case {
        const char* name;
        std::function<bool(SheetDocument&)> edit;
        Formulas formulas;
        Areas areas;
        Areas conditions;
    };
    const Case cases[] = {
        { "insert", [](SheetDocument& d) { return d.InsertRowCopy(1, 1); },
            { { "C2", "B4*2" }, { "C4", "SUM(B2:B6)" }, { "C5", "$B$7+Other!B3" }, { "C6", "\"B3\"&B4" }, { "D2", "B2+1" },
                { "D4", "B4+1" }, { "D5", "B5+1" } },
            { "conditionalFormatting B2:B7", "dataValidation B2:B7", "dimension A1:F10", "hyperlink F4", "mergeCell A9:B10",
                "mergeCell E4:E5" },
            { "3", "$B2<$B4" } },
        { "remove", [](SheetDocument& d) { return d.RemoveRow(2); },
            { { "C2", "#REF!*2" }, { "C3", "$B$5+Other!B3" }, { "C4", "\"B3\"&#REF!" }, { "D2", "B2+1" }, { "D3", "B3+1" } },
            { "conditionalFormatting B2:B5", "dataValidation B2:B5", "dimension A1:F8", "mergeCell A7:B8" },
            { "3", "$B2<#REF!" } },
        { "edit the shared formula's first cell", [](SheetDocument& d) { return d.SetCell(1, 3, QStringLiteral("x")); },
            { { "C2", "B3*2" }, { "C3", "SUM(B2:B5)" }, { "C4", "$B$6+Other!B3" }, { "C5", "\"B3\"&B3" }, { "D3", "B3+1" },
                { "D4", "B4+1" } },
            { "conditionalFormatting B2:B6", "dataValidation B2:B6", "dimension A1:F9", "hyperlink F3", "mergeCell A8:B9",
                "mergeCell E3:E4" },
            { "3", "$B2<$B3" } },
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("formulas.xlsx"));
        MakeFormulaWorkbook(file, Extra::None);
        SheetDocument document;
        ASSERT_EQ(document.Open(file, QStringLiteral("Data")), QString());
        ASSERT_TRUE(c.edit(document)) << c.name << ": " << document.LastError().toStdString();
        ASSERT_EQ(document.Save(), QString());
        EXPECT_EQ(SheetFormulas(file), c.formulas) << c.name;
        EXPECT_EQ(SheetAreas(file), c.areas) << c.name;
        EXPECT_EQ(ConditionFormulas(file), c.conditions) << c.name;
        // The other sheet reads the same after every edit, since a reference from Data to Other
        // never moves anything in Other.
        EXPECT_EQ(ReadBack(file, QStringLiteral("Other")).value(2), QStringLiteral("|42")) << c.name;
    }

    // The linked-data fixture: the copied row holds the value, the rows below keep their own formulas.
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.xlsx"));
    SheetDocument document;
    // An empty sheet name opens the first sheet.
    ASSERT_EQ(document.Open(file, QString()), QString());
    ASSERT_TRUE(document.InsertRowCopy(1, 1)) << document.LastError().toStdString();
    ASSERT_EQ(document.Save(), QString());
    // The copy at row 3 holds a value and no formula, while the rows that moved down now refer to
    // their own new rows.
    EXPECT_EQ(SheetFormulas(file), (Formulas { { "G2", "B2*2" }, { "G4", "B4*2" }, { "G5", "B5*2" } }));
    EXPECT_EQ(ReadBack(file, QStringLiteral("Cards")).value(2).split(u'|').value(6), QStringLiteral("6"));
}

// A defined name or another sheet's formula pointing at Data, or a table on the sheet, would not
// follow moved rows, so both row edits must be refused with a message that names the file and the
// reason.
TEST(SheetDocument, XlsxRowEditsAreRefusedWhenOtherPartsReferToTheRows)
{
    struct Case {
        Extra extra;
        const char* reason;
    };
    for (const Case& c : { Case { Extra::DefinedName, "xl/workbook.xml refers to sheet Data" },
             Case { Extra::OtherSheetRefers, "xl/worksheets/sheet2.xml refers to sheet Data" },
             Case { Extra::Table, "the sheet holds a table" } }) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("refused.xlsx"));
        MakeFormulaWorkbook(file, c.extra);
        const auto before = ZipEntries(file);
        SheetDocument document;
        ASSERT_EQ(document.Open(file, QStringLiteral("Data")), QString());
        const int64_t rows = document.RowCount();
        EXPECT_FALSE(document.InsertRowCopy(1, 1));
        EXPECT_TRUE(document.LastError().startsWith(u"Cannot change the rows of <" + file + u">: ")) << document.LastError().toStdString();
        EXPECT_TRUE(document.LastError().contains(QLatin1StringView(c.reason))) << document.LastError().toStdString();
        EXPECT_FALSE(document.RemoveRow(2));
        // A refused edit must leave the row count and the cells exactly as they were.
        EXPECT_EQ(document.RowCount(), rows);
        EXPECT_EQ(document.CellText(2, 0), QStringLiteral("r3"));
        // Cell edits stay possible, and the refused row edits left nothing behind in the sheet.
        EXPECT_TRUE(document.SetCell(1, 0, QStringLiteral("edited")));
        // Saving after the refusals must change only the worksheet, showing that the refused edits
        // left nothing in other parts.
        ASSERT_EQ(document.Save(), QString());
        const QStringList lines = ReadBack(file, QStringLiteral("Data"));
        EXPECT_EQ(lines.size(), rows);
        EXPECT_TRUE(lines.value(1).startsWith(u"edited|2|")) << lines.value(1).toStdString();
        EXPECT_TRUE(lines.value(2).startsWith(u"r3|3|")) << lines.value(2).toStdString();
        const auto after = ZipEntries(file);
        for (const auto& [name, bytes] : before) {
            if (name != "xl/worksheets/sheet1.xml") {
                EXPECT_EQ(after.at(name), bytes) << name;
            }
        }
    }
}

// Each row's cell formulas in the first table of an ods file's content.xml, "" for a row without.
std::vector<std::string> OdsRowFormulas(const QString& file)
{
    const std::string bytes = ZipEntries(file)["content.xml"];
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_buffer(bytes.data(), bytes.size()));
    std::vector<std::string> rows;
    // Each table-row element counts once, so a row repeated by attribute is a single entry; its
    // cells' formula attributes are joined, and a row without any gives an empty string.
    for (const pugi::xpath_node& row : xml.select_nodes("(//table:table)[1]//table:table-row")) {
        std::string formulas;
        for (const pugi::xml_node cell : row.node().children())
            formulas += cell.attribute("table:formula").value();
        rows.push_back(formulas);
    }
    return rows;
}

TEST(SheetDocument, OdsEditsPatchOnlyTheContentAndReadBack)
{
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.ods"));
    const auto before = ZipEntries(file);
    const QStringList original = ReadBack(file, QStringLiteral("Cards"));
    ASSERT_EQ(original.size(), 4);
    SheetDocument document;
    // Opening as "cards" shows the name match ignores case here too, and the file must open
    // writable.
    ASSERT_EQ(document.Open(file, QStringLiteral("cards")), QString());
    ASSERT_FALSE(document.ReadOnly());
    // After the insert the rows are header, source, copy, old row 2 and old row 3; removing row 3
    // drops the old row 2.
    ASSERT_TRUE(document.InsertRowCopy(1, 1)) << document.LastError().toStdString();
    ASSERT_TRUE(document.RemoveRow(3));
    const QString spaced = QStringLiteral("  two  spaces\tand tab ");
    EXPECT_TRUE(document.SetCell(1, 4, spaced));
    EXPECT_TRUE(document.SetCell(2, 1, QStringLiteral("7")));
    EXPECT_EQ(document.CellKind(2, 1), SheetCellKind::Number);
    // Column 9 lies past the row's seven cells, so the row grows and the reader shows two empty
    // cells and then "far".
    EXPECT_TRUE(document.SetCell(3, 9, QStringLiteral("far")));
    EXPECT_TRUE(document.SetCell(1, 2, QStringLiteral("one\nsecond line")));
    ASSERT_EQ(document.Save(), QString());

    const QStringList lines = ReadBack(file, QStringLiteral("Cards"));
    ASSERT_EQ(lines.size(), 4);
    QStringList first = original[1].split(u'|');
    first[2] = QStringLiteral("one\\nsecond line");
    first[4] = QString(spaced).remove(u'\t'); // the line lists drop tabs
    EXPECT_EQ(lines[1], first.join(u'|'));
    QStringList copy = original[1].split(u'|');
    copy[1] = QStringLiteral("7");
    EXPECT_EQ(lines[2], copy.join(u'|'));
    EXPECT_EQ(lines[3], original[3] + u"|||far");
    // A fresh open of the saved file must give the same text for every cell in a 4 by 10 block,
    // the tab included, since only the reader drops it.
    SheetDocument again;
    ASSERT_EQ(again.Open(file, QStringLiteral("Cards")), QString());
    for (int64_t r = 0; r < 4; ++r)
        for (int64_t c = 0; c < 10; ++c)
            EXPECT_EQ(again.CellText(r, c), document.CellText(r, c)) << r << ' ' << c;
    EXPECT_EQ(again.CellText(1, 4), spaced);
    // The copy holds the value; the row moved up refers to its own row again.
    EXPECT_EQ(OdsRowFormulas(file), (std::vector<std::string> { "", "of:=[.B2]*2", "", "of:=[.B4]*2" }));

    // Only content.xml may change; the archive keeps the same entries.
    const auto after = ZipEntries(file);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name != "content.xml") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    EXPECT_EQ(ReadBack(file, QStringLiteral("Tokens")).value(1), QStringLiteral("Gold|5"));
    // Packaged spreadsheet files must start with a mimetype entry stored without compression, so
    // the rewrite has to keep it first and stored.
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, nullptr);
    ASSERT_TRUE(archive);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    EXPECT_STREQ(stat.name, "mimetype");
    EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
    zip_discard(archive);

    // A cell inside a repeated run of empty cells is split out of it; its neighbour stays empty.
    const QString second = dir.filePath(QStringLiteral("second.ods"));
    ASSERT_TRUE(QFile::copy(kFixtures + u"cards.ods", second));
    QFile::setPermissions(second, QFile::ReadOwner | QFile::WriteOwner);
    // One document object is reopened on a second file, so Open must replace everything from the
    // first.
    ASSERT_EQ(document.Open(second, QString()), QString());
    EXPECT_TRUE(document.SetCell(2, 5, QStringLiteral("F3")));
    ASSERT_EQ(document.Save(), QString());
    QStringList split = original[2].split(u'|');
    split[5] = QStringLiteral("F3");
    EXPECT_EQ(ReadBack(second, QStringLiteral("Cards")).value(2), split.join(u'|'));
}

// The fixture's empty named-expressions element is swapped for a named range covering A1:B2 of
// Cards, so any row edit would leave that range pointing at the wrong rows.
TEST(SheetDocument, OdsRowEditsAreRefusedWhenANamedRangeReferToTheRows)
{
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.ods"));
    std::string content = ZipEntries(file)["content.xml"];
    const std::string empty = "<table:named-expressions/>";
    ASSERT_NE(content.find(empty), std::string::npos);
    content.replace(content.find(empty), empty.size(),
        "<table:named-expressions><table:named-range table:name=\"Top\" table:base-cell-address=\"$Cards.$A$1\" "
        "table:cell-range-address=\"$Cards.$A$1:.$B$2\"/></table:named-expressions>");
    ASSERT_EQ(sheetdoc::ReplaceZipPart(file, QStringLiteral("content.xml"), QByteArray::fromStdString(content)), QString());
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    SheetDocument document;
    ASSERT_EQ(document.Open(file, QString()), QString());
    // The refusal comes before any change: the message names the file and the part, the row count
    // stays at 4, and the file keeps its bytes.
    EXPECT_FALSE(document.RemoveRow(1));
    EXPECT_EQ(document.LastError(),
        u"Cannot change the rows of <" + file + u">: content.xml refers to table Cards, which would not follow the rows");
    EXPECT_EQ(document.RowCount(), 4);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
}

TEST(SheetDocument, CsvKeepsItsEncoding)
{
    struct Case {
        const char* name;
        const char* prefix; // the first bytes the saved file must start with
    };
    // Each fixture is edited, saved and reopened; the saved bytes must begin with the listed
    // prefix, so the original encoding and any leading marker survive the save.
    for (const Case& c : { Case { "cards-utf16.csv", "\xFF\xFE" }, Case { "cards-cp1252.csv", "Name" } }) {
        QTemporaryDir dir;
        const QString file = CopyFixture(dir, QString::fromLatin1(c.name));
        SheetDocument document;
        ASSERT_EQ(document.Open(file, QString()), QString());
        const QString name = document.CellText(1, 0);
        // A comma and quotes in the text make the writer quote the cell, and reading it back must
        // give the same text.
        EXPECT_TRUE(document.SetCell(1, 4, QStringLiteral("a, \"b\"")));
        EXPECT_TRUE(document.InsertRowCopy(3, 1));
        ASSERT_EQ(document.Save(), QString());
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.startsWith(c.prefix)) << c.name;
        SheetDocument again;
        ASSERT_EQ(again.Open(file, QString()), QString());
        // One inserted copy brings the row count to five.
        EXPECT_EQ(again.RowCount(), 5);
        EXPECT_EQ(again.CellText(4, 0), name);
        EXPECT_EQ(again.CellText(1, 4), QStringLiteral("a, \"b\""));
        if (QByteArray(c.name).contains("cp1252")) {
            EXPECT_TRUE(bytes.contains("\xC9p\xE9") && !bytes.contains("\xC3")) << "Windows-1252 kept";
        }
    }
}

TEST(SheetDocument, XlsOpensReadOnlyAndRefusesToSaveNamingTheFile)
{
    SheetDocument document;
    ASSERT_EQ(document.Open(kFixtures + u"cards.xls", QString()), QString());
    EXPECT_TRUE(document.ReadOnly());
    EXPECT_EQ(document.CellText(1, 0), QStringLiteral("Épée du Roi"));
    EXPECT_FALSE(document.SetCell(1, 0, QStringLiteral("x")));
    EXPECT_FALSE(document.InsertRowCopy(1, 1));
    EXPECT_EQ(document.Save(), u"Cannot save <" + kFixtures + u"cards.xls>: xls files are only read");
}

TEST(SheetDocument, AFailedSaveLeavesTheOriginalWhole)
{
    // The superuser can write into a read-only folder, so the save would not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.xlsx"));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    SheetDocument document;
    ASSERT_EQ(document.Open(file, QString()), QString());
    EXPECT_TRUE(document.SetCell(1, 0, QStringLiteral("changed")));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
    const QString fault = document.Save();
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    EXPECT_TRUE(fault.contains(file)) << fault.toStdString();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
    // Hidden files are listed too, so no temporary file may be left beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("cards.xlsx") });
}

TEST(SheetDocument, AMissingSheetOrFileIsNoDocument)
{
    SheetDocument document;
    // An unknown sheet name is no open error: Open returns an empty string, but there is no sheet,
    // so edits are refused.
    EXPECT_EQ(document.Open(kFixtures + u"cards.xlsx", QStringLiteral("nope")), QString());
    EXPECT_FALSE(document.HasSheet());
    EXPECT_FALSE(document.SetCell(0, 0, QStringLiteral("x")));
    // A missing file is an error, and its message names the file.
    EXPECT_TRUE(document.Open(kFixtures + u"missing.xlsx", QString()).contains(u"missing.xlsx"));
}

} // namespace
