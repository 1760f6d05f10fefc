// xlsx and xlsm workbooks of the sheet document: the worksheet's XML is patched where a cell or
// row changes, and only that part of the package is written anew.
#include "input/u_SheetDocument_p.h"

#include "core/u_Function_Convert.h"

#include <QLocale>

#include <cstring>

namespace sheetdoc {

namespace {

const char* const kMainUris[] = { "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "http://purl.oclc.org/ooxml/spreadsheetml/main" };

constexpr int64_t kHuge = int64_t(1) << 40;

// "A" for column 0, "AA" for 26.
std::string ColumnName(int64_t column)
{
    std::string name;
    for (int64_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

// Column (from 0) of a reference like "AB12", or -1 when it has no letters.
int64_t ColumnOf(const char* ref)
{
    int64_t column = 0;
    for (const char* p = ref; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p)
        column = std::min(column * 26 + ((*p | 0x20) - 'a' + 1), kHuge);
    return column - 1;
}

// Row (from 1) of a reference like "AB12", 0 when it gives none.
int64_t RowNumberOf(const char* ref)
{
    const char* p = ref;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
        ++p;
    int64_t row = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        row = std::min(row * 10 + (*p - '0'), kHuge);
    return row;
}

// Characters XML cannot hold are written as "_xHHHH_", and an underscore that would read as
// such an escape is escaped itself, so the reader gets the text back as typed.
QString EscapedText(const QString& text)
{
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        const bool lookalike = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_';
        if (control || c == 0xFFFE || c == 0xFFFF || lookalike)
            escaped += QStringLiteral("_x%1_").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
        else
            escaped += text[i];
    }
    return escaped;
}

class XlsxFormat final : public Format {
public:
    QString Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found) override;
    Cell SetCell(int64_t row, int64_t column, const QString& text, const Cell& old) override;
    void InsertRowCopy(int64_t afterRow, int64_t sourceRow) override;
    void RemoveRow(int64_t row) override;
    QString Save(const QString& fileName, const Rows& rows) override;

private:
    struct RowNode {
        int64_t Index = 0;
        pugi::xml_node Node;
    };
    // Every row element with the index the reader gives it.
    std::vector<RowNode> RowNodes() const;
    pugi::xml_node RowElement(int64_t row, bool create);
    pugi::xml_node CellElement(pugi::xml_node rowNode, int64_t row, int64_t column);
    void SetRowNumber(pugi::xml_node rowNode, int64_t row);
    // Moves the rows after row by delta.
    void ShiftRowsAfter(int64_t row, int64_t delta);
    void ShiftDimension(int64_t fromRow, int64_t delta);
    void ClearValue(pugi::xml_node cell);

    QString m_part;
    pugi::xml_document m_sheet;
    pugi::xml_node m_data;
    std::string m_row, m_c, m_v, m_f, m_is, m_t;
    std::string m_prefix;
};

QString XlsxFormat::Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found)
{
    QStringList names;
    QStringList parts;
    if (QString fault = sheetread::ReadXlsxSheetParts(fileName, names, parts); !fault.isEmpty())
        return fault;
    const int32_t index = TDMExcelOEX::FindSheet(names, sheetName);
    found = index >= 0;
    if (!found)
        return {};
    m_part = parts[index];
    CellCollector cells(rows);
    if (QString fault = sheetread::ReadXlsxSheet(fileName, sheetName, cells); !fault.isEmpty())
        return fault;
    sheetread::ZipPackage package;
    if (QString fault = package.Open(fileName); !fault.isEmpty())
        return fault;
    if (QString fault = LoadPart(package, m_part, m_sheet); !fault.isEmpty())
        return fault;
    pugi::xml_node root = m_sheet.document_element();
    const sheetread::XmlNamespace ns(root, { kMainUris[0], kMainUris[1] }, "");
    m_row = ns.Name("row");
    m_c = ns.Name("c");
    m_v = ns.Name("v");
    m_f = ns.Name("f");
    m_is = ns.Name("is");
    m_t = ns.Name("t");
    m_data = root.child(ns.Name("sheetData").c_str());
    if (!m_data)
        m_data = root.append_child(ns.Name("sheetData").c_str());
    return {};
}

std::vector<XlsxFormat::RowNode> XlsxFormat::RowNodes() const
{
    // As the reader: a number at or before the previous row's means the next row.
    std::vector<RowNode> nodes;
    int64_t next = 0;
    for (pugi::xml_node row = m_data.child(m_row.c_str()); row; row = row.next_sibling(m_row.c_str())) {
        const int64_t index = std::max(next, std::min<int64_t>(row.attribute("r").as_llong(), kHuge) - 1);
        nodes.push_back({ index, row });
        next = index + 1;
    }
    return nodes;
}

void XlsxFormat::SetRowNumber(pugi::xml_node rowNode, int64_t row)
{
    if (pugi::xml_attribute r = rowNode.attribute("r"))
        r.set_value(row + 1);
    for (pugi::xml_node c = rowNode.child(m_c.c_str()); c; c = c.next_sibling(m_c.c_str()))
        if (pugi::xml_attribute ref = c.attribute("r"))
            ref.set_value((ColumnName(ColumnOf(ref.value())) + std::to_string(row + 1)).c_str());
}

pugi::xml_node XlsxFormat::RowElement(int64_t row, bool create)
{
    pugi::xml_node before;
    for (const RowNode& node : RowNodes()) {
        if (node.Index == row)
            return node.Node;
        if (node.Index < row)
            before = node.Node;
    }
    if (!create)
        return {};
    pugi::xml_node made = before ? m_data.insert_child_after(m_row.c_str(), before) : m_data.prepend_child(m_row.c_str());
    made.append_attribute("r").set_value(row + 1);
    return made;
}

pugi::xml_node XlsxFormat::CellElement(pugi::xml_node rowNode, int64_t row, int64_t column)
{
    pugi::xml_node before;
    int64_t next = 0;
    for (pugi::xml_node c = rowNode.child(m_c.c_str()); c; c = c.next_sibling(m_c.c_str())) {
        const pugi::xml_attribute ref = c.attribute("r");
        const int64_t index = std::max(next, ref ? ColumnOf(ref.value()) : next);
        if (index == column)
            return c;
        if (index > column)
            break;
        before = c;
        next = index + 1;
    }
    pugi::xml_node made = before ? rowNode.insert_child_after(m_c.c_str(), before) : rowNode.prepend_child(m_c.c_str());
    made.append_attribute("r").set_value((ColumnName(column) + std::to_string(row + 1)).c_str());
    return made;
}

void XlsxFormat::ClearValue(pugi::xml_node cell)
{
    cell.remove_attribute("t");
    for (const std::string* name : { &m_v, &m_f, &m_is })
        while (cell.remove_child(name->c_str())) {
        }
}

Cell XlsxFormat::SetCell(int64_t row, int64_t column, const QString& text, const Cell& old)
{
    pugi::xml_node cell = CellElement(RowElement(row, true), row, column);
    ClearValue(cell);
    if (text.isEmpty())
        return {};
    double number = 0;
    if (StaysNumber(old, text, number)) {
        cell.append_child(m_v.c_str()).text().set(QString::number(number, 'g', QLocale::FloatingPointShortest).toUtf8().constData());
        return { SheetCellKind::Number, FloatToGeneral(number) };
    }
    cell.append_attribute("t").set_value("inlineStr");
    pugi::xml_node t = cell.append_child(m_is.c_str()).append_child(m_t.c_str());
    // Blanks at either end and line breaks are content, not layout.
    if (text.front().isSpace() || text.back().isSpace() || text.contains(u'\n'))
        t.append_attribute("xml:space").set_value("preserve");
    t.text().set(EscapedText(text).toUtf8().constData());
    return { SheetCellKind::Text, text };
}

void XlsxFormat::ShiftRowsAfter(int64_t row, int64_t delta)
{
    for (const RowNode& node : RowNodes())
        if (node.Index > row)
            SetRowNumber(node.Node, node.Index + delta);
    ShiftDimension(row + 1, delta);
}

void XlsxFormat::ShiftDimension(int64_t fromRow, int64_t delta)
{
    const std::string dimensionName = m_row.substr(0, m_row.size() - 3) + "dimension";
    pugi::xml_attribute ref = m_sheet.document_element().child(dimensionName.c_str()).attribute("ref");
    if (!ref)
        return;
    std::string text = ref.value();
    const size_t colon = text.find(':');
    auto shifted = [&](const std::string& corner) {
        const int64_t number = RowNumberOf(corner.c_str());
        if (number - 1 < fromRow || number + delta < 1)
            return corner;
        return corner.substr(0, corner.find_first_of("0123456789")) + std::to_string(number + delta);
    };
    text = colon == std::string::npos ? shifted(text) : shifted(text.substr(0, colon)) + ':' + shifted(text.substr(colon + 1));
    ref.set_value(text.c_str());
}

void XlsxFormat::InsertRowCopy(int64_t afterRow, int64_t sourceRow)
{
    const pugi::xml_node source = RowElement(sourceRow, false);
    ShiftRowsAfter(afterRow, 1);
    if (!source)
        return; // an empty row is one the file leaves out
    const pugi::xml_node before = RowElement(afterRow, false);
    pugi::xml_node copy;
    if (before) {
        copy = m_data.insert_copy_after(source, before);
    } else {
        // Rows before it are left out too: the copy goes before every later row.
        copy = m_data.prepend_copy(source);
    }
    if (!copy.attribute("r"))
        copy.append_attribute("r");
    SetRowNumber(copy, afterRow + 1);
    // Values are copied, not formulas: a formula copied unchanged would point at the old row.
    for (pugi::xml_node c = copy.child(m_c.c_str()); c; c = c.next_sibling(m_c.c_str()))
        while (c.remove_child(m_f.c_str())) {
        }
}

void XlsxFormat::RemoveRow(int64_t row)
{
    if (const pugi::xml_node node = RowElement(row, false))
        m_data.remove_child(node);
    ShiftRowsAfter(row, -1);
}

QString XlsxFormat::Save(const QString& fileName, const Rows&)
{
    return ReplaceZipPart(fileName, m_part, SavedXml(m_sheet));
}

} // namespace

std::unique_ptr<Format> MakeXlsxFormat()
{
    return std::make_unique<XlsxFormat>();
}

} // namespace sheetdoc
