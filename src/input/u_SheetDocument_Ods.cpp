// ods spreadsheets of the sheet document: the table's rows and cells in content.xml are patched
// where a cell or row changes (repeated rows and cells split only there), and only that part of
// the package is written anew.
#include "input/u_SheetDocument_p.h"

#include "core/u_Function_Convert.h"

#include <QLocale>

#include <array>
#include <cstring>

namespace sheetdoc {

namespace {

// Load builds every element and attribute name from these namespaces, so the names compared later
// carry the document's own prefixes rather than fixed ones.
const char* const kTableUri = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char* const kOfficeUri = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char* const kTextUri = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Repeat counts are clamped to between 1 and 2^40, so a zero, negative or absurd count can neither
// drop an element nor push the running row or column index toward int64 overflow.
constexpr int64_t kHugeRepeat = int64_t(1) << 40;

// What a cell's value is made of, in any namespace (office, calcext, table:formula).
bool IsValueAttribute(const char* name)
{
    // Only the local name counts, so "office:value", "calcext:value-type" and "table:formula" all
    // match, and a name with no colon is compared whole.
    const char* colon = std::strchr(name, ':');
    const char* local = colon ? colon + 1 : name;
    for (const char* value : { "value-type", "value", "date-value", "time-value", "boolean-value", "string-value", "currency", "formula" })
        if (std::strcmp(local, value) == 0)
            return true;
    return false;
}

// Keeps content.xml parsed in m_content after Load. SetCell, InsertRowCopy and RemoveRow edit that
// tree in place, and Save writes it back, so Load must succeed before any other call.
class OdsFormat final : public Format {
public:
    QString Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found) override;
    Cell SetCell(int64_t row, int64_t column, const QString& text, const Cell& old) override;
    QString InsertRowCopy(int64_t afterRow, int64_t sourceRow) override;
    QString RemoveRow(int64_t row) override;
    QString Save(const QString& fileName, const Rows& rows) override;

private:
    // An element standing for Count rows (or cells) from Start.
    struct Span {
        int64_t Start = 0;
        int64_t Count = 1;
        pugi::xml_node Node;
    };
    // Rebuilt from the tree on every call, so indices always reflect the splits and inserts made
    // so far.
    std::vector<Span> RowSpans() const;
    void CollectRows(pugi::xml_node group, std::vector<Span>& spans, int64_t& next, int depth) const;
    std::vector<Span> CellSpans(pugi::xml_node row) const;
    void SetRepeat(pugi::xml_node node, const std::string& attribute, int64_t count) const;
    // The element of index alone, split out of a repeated one; made (after filler for the gap)
    // when the spans end before index.
    pugi::xml_node Isolated(const std::vector<Span>& spans, int64_t index, const std::string& repeatAttribute,
        pugi::xml_node parent, const std::string& elementName);
    // May split a repeated row or append rows, so it changes the tree even when it is only asked
    // for a row.
    pugi::xml_node RowElement(int64_t row) { return Isolated(RowSpans(), row, m_rowsRepeated, m_table, m_row); }
    pugi::xml_node CellElement(pugi::xml_node row, int64_t column)
    {
        return Isolated(CellSpans(row), column, m_columnsRepeated, row, m_cell);
    }
    void WriteText(pugi::xml_node cell, const QString& text);
    QString RowsLockedBy();
    QString OutsideReference(const sheetread::ZipPackage& package) const;
    bool InTable(pugi::xml_node node) const;
    void ShiftFormulas(const RowShift& shift);
    // Rows past the sheet's limit are dropped from a repeated last row, so the table keeps its size.
    void TrimRowsPastLimit();

    QString m_fileName;
    QString m_tableName;
    std::optional<QString> m_rowsLockedBy;
    pugi::xml_document m_content;
    pugi::xml_node m_table;
    // Set once in Load with the document's prefixes and compared as strings against child.name().
    std::string m_row, m_cell, m_coveredCell, m_rowsRepeated, m_columnsRepeated, m_rowsSpanned, m_formula;
    std::string m_valueType, m_value, m_textPrefix, m_p, m_s, m_c, m_tab;
    // Rows inside these three grouping elements count in sequence with the table's direct rows.
    std::array<std::string, 3> m_rowGroups;
};

// Fills rows through the sheet reader first. It then reopens the package to parse content.xml for
// editing, so what is shown and what is edited come from the same file. A missing sheet gives
// found false and an empty result.
QString OdsFormat::Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found)
{
    QStringList names;
    if (QString fault = sheetread::ReadOdsSheetNames(fileName, names); !fault.isEmpty())
        return fault;
    // The same index picks the table element below, so this relies on the reader numbering tables
    // in document order.
    const int32_t index = TDMExcelOEX::FindSheet(names, sheetName);
    found = index >= 0;
    if (!found)
        return {};
    CellCollector cells(rows);
    if (QString fault = sheetread::ReadOdsSheet(fileName, sheetName, cells); !fault.isEmpty())
        return fault;
    sheetread::ZipPackage package;
    if (QString fault = package.Open(fileName); !fault.isEmpty())
        return fault;
    if (QString fault = LoadPart(package, QStringLiteral("content.xml"), m_content); !fault.isEmpty())
        return fault;
    m_fileName = fileName;
    m_tableName = names[index];
    const pugi::xml_node root = m_content.document_element();
    const sheetread::XmlNamespace table(root, { kTableUri }, "table:");
    const sheetread::XmlNamespace office(root, { kOfficeUri }, "office:");
    const sheetread::XmlNamespace text(root, { kTextUri }, "text:");
    m_row = table.Name("table-row");
    m_cell = table.Name("table-cell");
    m_coveredCell = table.Name("covered-table-cell");
    m_rowsRepeated = table.Name("number-rows-repeated");
    m_columnsRepeated = table.Name("number-columns-repeated");
    m_rowsSpanned = table.Name("number-rows-spanned");
    m_formula = table.Name("formula");
    m_rowGroups = { table.Name("table-row-group"), table.Name("table-rows"), table.Name("table-header-rows") };
    m_valueType = office.Name("value-type");
    m_value = office.Name("value");
    // The bare prefix, which SetCell uses to recognise every text-namespace child of a cell.
    m_textPrefix = text.Name("");
    m_p = text.Name("p");
    m_s = text.Name("s");
    m_c = text.Name("c");
    m_tab = text.Name("tab");
    // The reader found the table by the same names in the same order.
    const pugi::xml_node spreadsheet = root.child(office.Name("body").c_str()).child(office.Name("spreadsheet").c_str());
    // Named: the range keeps the name's pointer while the loop runs.
    const std::string tableElement = table.Name("table");
    int32_t at = 0;
    for (pugi::xml_node node : spreadsheet.children(tableElement.c_str()))
        if (at++ == index)
            m_table = node;
    // Fails when the spreadsheet holds fewer table elements than the reader listed names.
    return m_table ? QString() : QStringLiteral("table %1 is missing").arg(m_tableName);
}

// Numbers rows in document order. next carries across groups, so rows inside a group continue the
// count of the rows before it.
void OdsFormat::CollectRows(pugi::xml_node group, std::vector<Span>& spans, int64_t& next, int depth) const
{
    // The reader refuses deeper nesting, so the document never gets here with it.
    if (depth > 32)
        return;
    for (pugi::xml_node child : group.children()) {
        if (m_row == child.name()) {
            // A missing attribute reads as 1 through the as_llong default.
            const int64_t count = std::clamp<int64_t>(child.attribute(m_rowsRepeated.c_str()).as_llong(1), 1, kHugeRepeat);
            spans.push_back({ next, count, child });
            next += count;
        } else if (std::find(m_rowGroups.begin(), m_rowGroups.end(), child.name()) != m_rowGroups.end()) {
            CollectRows(child, spans, next, depth + 1);
        }
    }
}

std::vector<OdsFormat::Span> OdsFormat::RowSpans() const
{
    std::vector<Span> spans;
    int64_t next = 0;
    CollectRows(m_table, spans, next, 0);
    return spans;
}

std::vector<OdsFormat::Span> OdsFormat::CellSpans(pugi::xml_node row) const
{
    std::vector<Span> spans;
    int64_t next = 0;
    for (pugi::xml_node child : row.children()) {
        // Covered cells take up columns just as cells do; any other child takes up none.
        if (m_cell != child.name() && m_coveredCell != child.name())
            continue;
        const int64_t count = std::clamp<int64_t>(child.attribute(m_columnsRepeated.c_str()).as_llong(1), 1, kHugeRepeat);
        spans.push_back({ next, count, child });
        next += count;
    }
    return spans;
}

void OdsFormat::SetRepeat(pugi::xml_node node, const std::string& attribute, int64_t count) const
{
    // 1 is the default, so the attribute is removed rather than written as 1.
    if (count == 1) {
        node.remove_attribute(attribute.c_str());
        return;
    }
    pugi::xml_attribute repeat = node.attribute(attribute.c_str());
    if (!repeat)
        repeat = node.append_attribute(attribute.c_str());
    repeat.set_value(count);
}

// Example: a span with Start 5 and Count 4 covers rows 5 to 8. For index 7, before is 2, so a copy
// repeated twice (rows 5 and 6) goes in front. after is 1, so a copy with no repeat (row 8) goes
// behind. The node itself, stripped of its repeat, is row 7. Every copy keeps the original's
// content.
pugi::xml_node OdsFormat::Isolated(const std::vector<Span>& spans, int64_t index, const std::string& repeatAttribute,
    pugi::xml_node parent, const std::string& elementName)
{
    for (const Span& span : spans) {
        if (index < span.Start || index >= span.Start + span.Count)
            continue;
        pugi::xml_node node = span.Node;
        if (const int64_t before = index - span.Start; before > 0)
            SetRepeat(node.parent().insert_copy_before(node, node), repeatAttribute, before);
        if (const int64_t after = span.Start + span.Count - index - 1; after > 0)
            SetRepeat(node.parent().insert_copy_after(node, node), repeatAttribute, after);
        SetRepeat(node, repeatAttribute, 1);
        return node;
    }
    // The first index past every span; an index at or beyond it needs new elements.
    const int64_t end = spans.empty() ? 0 : spans.back().Start + spans.back().Count;
    pugi::xml_node last = spans.empty() ? pugi::xml_node() : spans.back().Node;
    auto append = [&]() {
        // Each new element goes right after the previous last one, inside that element's own
        // parent, which may be a group. Only an empty list appends to parent.
        last = last ? last.parent().insert_child_after(elementName.c_str(), last) : parent.append_child(elementName.c_str());
        return last;
    };
    // Example: with end 10 and index 13, a filler repeated 3 times covers indices 10 to 12, and
    // the element made next is index 13.
    if (index > end)
        SetRepeat(append(), repeatAttribute, index - end);
    pugi::xml_node made = append();
    if (elementName == m_row)
        made.append_child(m_cell.c_str()); // a row holds at least one cell
    return made;
}

// Example: "a  b" gives the run "a " (its first space follows a letter). The second space follows
// a space, so the run is flushed and counted as one blank. "b" then flushes that blank as a bare s
// element, giving "a ", s, "b".
void OdsFormat::WriteText(pugi::xml_node cell, const QString& text)
{
    // One paragraph a line; blanks the reader would fold (at a line's start, after another blank)
    // and tabs are written as elements.
    for (const QString& line : text.split(u'\n')) {
        pugi::xml_node paragraph = cell.append_child(m_p.c_str());
        QString run;
        int64_t spaces = 0;
        auto flush = [&]() {
            if (!run.isEmpty())
                paragraph.append_child(pugi::node_pcdata).set_value(run.toUtf8().constData());
            run.clear();
            if (spaces > 0) {
                pugi::xml_node s = paragraph.append_child(m_s.c_str());
                // A single blank needs no count attribute.
                if (spaces > 1)
                    s.append_attribute(m_c.c_str()).set_value(spaces);
            }
            spaces = 0;
        };
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u' ' && (i == 0 || line[i - 1] == u' ' || line[i - 1] == u'\t')) {
                if (!run.isEmpty())
                    flush();
                ++spaces;
            } else if (c == u'\t') {
                flush();
                paragraph.append_child(m_tab.c_str());
            } else if (c.unicode() >= 0x20 || c == u'\r') {
                if (spaces > 0)
                    flush();
                run += c == u'\r' ? u' ' : c;
            }
        }
        flush();
    }
}

// Isolates the row and then the cell, so only that one grid position changes even inside repeated
// elements. An empty text leaves a cell with neither value nor text and returns an empty Cell.
Cell OdsFormat::SetCell(int64_t row, int64_t column, const QString& text, const Cell& old)
{
    pugi::xml_node cell = CellElement(RowElement(row), column);
    // Renamed to an ordinary cell so it can carry the new value.
    if (m_coveredCell == cell.name())
        cell.set_name(m_cell.c_str());
    for (pugi::xml_attribute attribute = cell.first_attribute(), next; attribute; attribute = next) {
        next = attribute.next_attribute();
        if (IsValueAttribute(attribute.name()))
            cell.remove_attribute(attribute);
    }
    // Notes and shapes anchored in the cell stay; its text goes.
    for (pugi::xml_node child = cell.first_child(), next; child; child = next) {
        next = child.next_sibling();
        // Text-namespace children and loose text are removed, which clears the old paragraphs
        // while other children stay.
        if (std::string_view(child.name()).starts_with(m_textPrefix) || child.type() == pugi::node_pcdata)
            cell.remove_child(child);
    }
    if (text.isEmpty())
        return {};
    double number = 0;
    // The value is stored in its shortest round-trip form. The shown text is FloatToGeneral of the
    // number, and that text is both written as the paragraph and returned.
    if (StaysNumber(old, text, number)) {
        cell.append_attribute(m_valueType.c_str()).set_value("float");
        cell.append_attribute(m_value.c_str()).set_value(QString::number(number, 'g', QLocale::FloatingPointShortest).toUtf8().constData());
        const QString shown = FloatToGeneral(number);
        WriteText(cell, shown);
        return { SheetCellKind::Number, shown };
    }
    cell.append_attribute(m_valueType.c_str()).set_value("string");
    WriteText(cell, text);
    // Follows WriteText's filtering so the returned text matches the written one: "a\rb" comes
    // back as "a b", and other control characters below 0x20 are dropped.
    QString kept;
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            kept += c;
        else if (c == u'\r')
            kept += u' ';
    return { SheetCellKind::Text, kept };
}

bool OdsFormat::InTable(pugi::xml_node node) const
{
    for (; node; node = node.parent())
        if (node == m_table)
            return true;
    return false;
}

// Row edits are refused when the table has a cell merged over more than one row, or when any
// attribute names the table: in content.xml (other than this table's cell formulas), or in any
// other .xml part that loads.
QString OdsFormat::OutsideReference(const sheetread::ZipPackage& package) const
{
    for (const pugi::xpath_node& found : m_table.select_nodes(".//@*")) {
        if (m_rowsSpanned == found.attribute().name() && found.attribute().as_llong(1) > 1)
            return QStringLiteral("the table has cells merged over several rows");
    }
    // The table's own cell formulas are moved; every other mention of the table is not.
    auto namesTable = [&](const pugi::xml_document& document, bool content) {
        for (const pugi::xpath_node& found : document.select_nodes("//@*")) {
            const pugi::xml_attribute attribute = found.attribute();
            // Exempt because ShiftFormulas rewrites exactly these attributes.
            const bool ownFormula = content && m_formula == attribute.name() && InTable(found.parent());
            if (!ownFormula && OdsTextNamesTable(attribute.value(), m_tableName))
                return true;
        }
        return false;
    };
    if (namesTable(m_content, true))
        return QStringLiteral("content.xml refers to table %1").arg(m_tableName);
    for (const QString& part : package.PartNames()) {
        if (part == u"content.xml" || !part.endsWith(u".xml"))
            continue;
        pugi::xml_document document;
        if (LoadPart(package, part, document).isEmpty() && namesTable(document, false))
            return QStringLiteral("%1 refers to table %2").arg(part, m_tableName);
    }
    return {};
}

// The result is cached, an empty one meaning rows may move. A package that cannot be opened is not
// cached.
QString OdsFormat::RowsLockedBy()
{
    if (m_rowsLockedBy)
        return *m_rowsLockedBy;
    sheetread::ZipPackage package;
    if (QString fault = package.Open(m_fileName); !fault.isEmpty())
        return fault; // perhaps for the moment only: asked again next time
    QString fault = OutsideReference(package);
    if (!fault.isEmpty())
        fault += QStringLiteral(", which would not follow the rows");
    m_rowsLockedBy = fault;
    return fault;
}

// Every cell formula in the table has its references to this table moved by the shift. A reference
// that ShiftArea rejects is written as "#REF!".
void OdsFormat::ShiftFormulas(const RowShift& shift)
{
    const AreaEdit edit = [&](RefArea& area) { return ShiftArea(shift, area); };
    for (const Span& row : RowSpans())
        for (const Span& cell : CellSpans(row.Node))
            if (pugi::xml_attribute formula = cell.Node.attribute(m_formula.c_str()))
                formula.set_value(RewriteOdsFormula(formula.value(), m_tableName, edit).c_str());
}

void OdsFormat::TrimRowsPastLimit()
{
    const std::vector<Span> spans = RowSpans();
    if (spans.empty())
        return;
    const Span& last = spans.back();
    // Example: with limit L, a last span starting at L-2 with count 5 ends at L+3, so over is 3
    // and the count becomes 2. The max keeps at least one row when a span starts past L.
    const int64_t over = last.Start + last.Count - std::max(kSheetRowLimit, last.Start + 1);
    if (over > 0)
        SetRepeat(last.Node, m_rowsRepeated, last.Count - over);
}

// Formulas are shifted before the copy exists. The source row is isolated before the row it goes
// after, and the copy lands right after that row in its parent. Trimming follows because the
// insert pushes the last row down by one.
QString OdsFormat::InsertRowCopy(int64_t afterRow, int64_t sourceRow)
{
    if (QString fault = RowsLockedBy(); !fault.isEmpty())
        return fault;
    ShiftFormulas({ afterRow + 1, 1 });
    const pugi::xml_node source = RowElement(sourceRow);
    const pugi::xml_node before = RowElement(afterRow);
    pugi::xml_node copy = before.parent().insert_copy_after(source, before);
    // Values are copied, not formulas: a formula copied unchanged would point at the old row.
    for (pugi::xml_node cell : copy.children())
        cell.remove_attribute(m_formula.c_str());
    TrimRowsPastLimit();
    return {};
}

QString OdsFormat::RemoveRow(int64_t row)
{
    if (QString fault = RowsLockedBy(); !fault.isEmpty())
        return fault;
    // A reference to the removed row alone becomes "#REF!". References below it move up one, and
    // ranges over it shrink.
    ShiftFormulas({ row, -1 });
    const pugi::xml_node node = RowElement(row);
    node.parent().remove_child(node);
    return {};
}

// The rows argument is ignored; only the edited content.xml replaces its part, and the other parts
// are left untouched.
QString OdsFormat::Save(const QString& fileName, const Rows&)
{
    return ReplaceZipPart(fileName, QStringLiteral("content.xml"), SavedXml(m_content));
}

} // namespace

std::unique_ptr<Format> MakeOdsFormat()
{
    return std::make_unique<OdsFormat>();
}

} // namespace sheetdoc
