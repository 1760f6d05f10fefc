// xlsx and xlsm workbooks of the sheet document: the worksheet's XML is patched where a cell or
// row changes, and only that part of the package is written anew.
#include "input/u_SheetDocument_p.h"

#include "core/u_Function_Convert.h"

#include <QLocale>

#include <cstring>
#include <map>
#include <tuple>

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
    QString InsertRowCopy(int64_t afterRow, int64_t sourceRow) override;
    QString RemoveRow(int64_t row) override;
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
    // Calls visit(row, column, cell) for every cell element, at the place the reader gives it.
    void ForEachCell(const std::function<void(int64_t, int64_t, pugi::xml_node)>& visit) const;
    // Gives every cell of a shared formula (of group si, or of every group when si is empty)
    // its own formula, so that no cell depends on where another one stands.
    void UnshareFormulas(const std::string& si);
    // Empty when the rows may move; else what refers to them from outside the sheet's part.
    QString RowsLockedBy();
    QString OutsideReference(const sheetread::ZipPackage& package);
    // Moves the rows after row by delta, with every reference the sheet's part holds to them.
    void ShiftRowsAfter(int64_t row, int64_t delta);
    void ShiftReferences(const RowShift& shift);
    void ClearValue(pugi::xml_node cell);
    std::string N(const char* local) const { return m_prefix + local; }

    QString m_fileName;
    QString m_sheetName;
    std::optional<QString> m_rowsLockedBy;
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
    m_fileName = fileName;
    m_sheetName = names[index];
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
    m_prefix = ns.Name("");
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
    const pugi::xml_node formula = cell.child(m_f.c_str());
    if (formula.attribute("ref") && std::strcmp(formula.attribute("t").value(), "shared") == 0)
        UnshareFormulas(formula.attribute("si").value());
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

void XlsxFormat::ForEachCell(const std::function<void(int64_t, int64_t, pugi::xml_node)>& visit) const
{
    for (const RowNode& row : RowNodes()) {
        int64_t next = 0;
        for (pugi::xml_node c = row.Node.child(m_c.c_str()); c; c = c.next_sibling(m_c.c_str())) {
            const pugi::xml_attribute ref = c.attribute("r");
            const int64_t column = std::max(next, ref ? ColumnOf(ref.value()) : next);
            visit(row.Index, column, c);
            next = column + 1;
        }
    }
}

void XlsxFormat::UnshareFormulas(const std::string& si)
{
    struct Master {
        int64_t Row = 0;
        int64_t Column = 0;
        std::string Text;
    };
    std::map<std::string, Master> masters;
    std::vector<std::tuple<int64_t, int64_t, pugi::xml_node>> shared;
    ForEachCell([&](int64_t row, int64_t column, pugi::xml_node c) {
        const pugi::xml_node f = c.child(m_f.c_str());
        if (std::strcmp(f.attribute("t").value(), "shared") != 0 || (!si.empty() && si != f.attribute("si").value()))
            return;
        shared.emplace_back(row, column, f);
        if (f.attribute("ref"))
            masters[f.attribute("si").value()] = { row, column, f.text().get() };
    });
    for (const auto& [row, column, f] : shared) {
        const auto master = masters.find(f.attribute("si").value());
        if (master == masters.end())
            continue; // a group without its master is left as found
        const int64_t rows = row - master->second.Row;
        const int64_t columns = column - master->second.Column;
        const std::string text = RewriteFormula(master->second.Text, m_sheetName,
            [&](RefArea& area) { return MoveArea(rows, columns, area); });
        pugi::xml_node own = f;
        own.text().set(text.c_str());
        for (const char* name : { "t", "ref", "si" })
            own.remove_attribute(name);
    }
}

QString XlsxFormat::OutsideReference(const sheetread::ZipPackage& package)
{
    const pugi::xml_node root = m_sheet.document_element();
    if (root.child(N("tableParts").c_str()).first_child())
        return QStringLiteral("the sheet holds a table");
    for (const pugi::xpath_node& found : root.select_nodes("//*[@t='dataTable']"))
        if (found.node().name() == m_f)
            return QStringLiteral("the sheet holds a data table");
    // Formats and validations written as extensions keep their areas where this code does not look.
    if (const pugi::xml_node extensions = root.child(N("extLst").c_str())) {
        for (const pugi::xpath_node& found : extensions.select_nodes(".//*"))
            if (std::string_view(found.node().name()).ends_with("sqref"))
                return QStringLiteral("the sheet holds extended conditional formats or validations");
    }
    // A pivot table standing on the sheet keeps its place in its own part.
    const qsizetype slash = m_part.lastIndexOf(u'/') + 1;
    const QString relations = m_part.left(slash) + u"_rels/" + m_part.mid(slash) + u".rels";
    if (pugi::xml_document links; package.Has(relations) && LoadPart(package, relations, links).isEmpty()) {
        for (const pugi::xpath_node& link : links.select_nodes("//*[@Type]"))
            if (std::string_view(link.node().attribute("Type").value()).ends_with("/pivotTable"))
                return QStringLiteral("the sheet holds a pivot table");
    }
    for (const QString& part : package.PartNames()) {
        if (part == m_part || !part.endsWith(u".xml") || part.endsWith(u"sharedStrings.xml") || part.startsWith(u"docProps/"))
            continue;
        pugi::xml_document document;
        if (!LoadPart(package, part, document).isEmpty())
            continue; // a part that cannot be read cannot refer to the sheet for any reader either
        bool named = false;
        for (const pugi::xpath_node& found : document.select_nodes("//node()[not(*)] | //@*")) {
            if (const pugi::xml_attribute attribute = found.attribute()) {
                const bool source = std::string_view(found.parent().name()).ends_with("worksheetSource")
                    && std::strcmp(attribute.name(), "sheet") == 0;
                named = source ? QString::fromUtf8(attribute.value()).compare(m_sheetName, Qt::CaseInsensitive) == 0
                               : FormulaNamesSheet(attribute.value(), m_sheetName);
            } else if (found.node().type() == pugi::node_pcdata || found.node().type() == pugi::node_cdata) {
                named = FormulaNamesSheet(found.node().value(), m_sheetName);
            }
            if (named)
                return QStringLiteral("%1 refers to sheet %2").arg(part, m_sheetName);
        }
    }
    return {};
}

QString XlsxFormat::RowsLockedBy()
{
    if (m_rowsLockedBy)
        return *m_rowsLockedBy;
    sheetread::ZipPackage package;
    QString fault = package.Open(m_fileName);
    if (fault.isEmpty())
        fault = OutsideReference(package);
    else
        return fault; // perhaps for the moment only: asked again next time
    if (!fault.isEmpty())
        fault += QStringLiteral(", which would not follow the rows");
    m_rowsLockedBy = fault;
    return fault;
}

void XlsxFormat::ShiftRowsAfter(int64_t row, int64_t delta)
{
    for (const RowNode& node : RowNodes())
        if (node.Index > row)
            SetRowNumber(node.Node, node.Index + delta);
}

void XlsxFormat::ShiftReferences(const RowShift& shift)
{
    UnshareFormulas({});
    const AreaEdit edit = [&](RefArea& area) { return ShiftArea(shift, area); };
    // A merge left with one cell is no merge.
    const AreaEdit mergeEdit = [&](RefArea& area) {
        return ShiftArea(shift, area) && area.Range
            && (area.First.Row != area.Last.Row || area.First.Column != area.Last.Column);
    };
    auto rewriteFormula = [&](pugi::xml_node node) {
        if (pugi::xml_node text = node.first_child(); text.type() == pugi::node_pcdata)
            text.set_value(RewriteFormula(text.value(), m_sheetName, edit).c_str());
    };
    // An area list that loses every area takes its element along.
    auto rewriteAreas = [&](pugi::xml_node node, const char* attributeName, const AreaEdit& areaEdit) {
        pugi::xml_attribute attribute = node.attribute(attributeName);
        if (!attribute)
            return true;
        const std::string areas = RewriteAreaList(attribute.value(), areaEdit);
        attribute.set_value(areas.c_str());
        return !areas.empty();
    };
    ForEachCell([&](int64_t, int64_t, pugi::xml_node c) {
        if (pugi::xml_node f = c.child(m_f.c_str())) {
            rewriteFormula(f);
            rewriteAreas(f, "ref", edit);
        }
    });
    pugi::xml_node root = m_sheet.document_element();
    struct Listed {
        const char* List;
        const char* Item;
        const char* Areas;
        const AreaEdit& Edit;
    };
    for (const Listed& listed : { Listed { "mergeCells", "mergeCell", "ref", mergeEdit }, Listed { "hyperlinks", "hyperlink", "ref", edit },
             Listed { "dataValidations", "dataValidation", "sqref", edit } }) {
        pugi::xml_node list = root.child(N(listed.List).c_str());
        for (pugi::xml_node item = list.child(N(listed.Item).c_str()), next; item; item = next) {
            next = item.next_sibling(N(listed.Item).c_str());
            if (!rewriteAreas(item, listed.Areas, listed.Edit)) {
                list.remove_child(item);
                continue;
            }
            for (pugi::xml_node formula : item.children())
                rewriteFormula(formula);
        }
        if (pugi::xml_attribute count = list.attribute("count"))
            count.set_value(std::distance(list.children(N(listed.Item).c_str()).begin(), list.children(N(listed.Item).c_str()).end()));
        if (list && !list.child(N(listed.Item).c_str()))
            root.remove_child(list);
    }
    // Named: the range keeps the name's pointer while the loop runs.
    const std::string formulaElement = N("formula");
    for (pugi::xml_node format = root.child(N("conditionalFormatting").c_str()), next; format; format = next) {
        next = format.next_sibling(N("conditionalFormatting").c_str());
        if (!rewriteAreas(format, "sqref", edit)) {
            root.remove_child(format);
            continue;
        }
        for (pugi::xml_node rule : format.children())
            for (pugi::xml_node formula : rule.children(formulaElement.c_str()))
                rewriteFormula(formula);
    }
    rewriteAreas(root.child(N("autoFilter").c_str()), "ref", edit);
    if (pugi::xml_node dimension = root.child(N("dimension").c_str()); !rewriteAreas(dimension, "ref", edit))
        dimension.attribute("ref").set_value("A1");
}

QString XlsxFormat::InsertRowCopy(int64_t afterRow, int64_t sourceRow)
{
    if (QString fault = RowsLockedBy(); !fault.isEmpty())
        return fault;
    const pugi::xml_node source = RowElement(sourceRow, false);
    ShiftReferences({ afterRow + 1, 1 });
    ShiftRowsAfter(afterRow, 1);
    if (!source)
        return {}; // an empty row is one the file leaves out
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
    return {};
}

QString XlsxFormat::RemoveRow(int64_t row)
{
    if (QString fault = RowsLockedBy(); !fault.isEmpty())
        return fault;
    // First, while a shared formula's first cell may still stand in the row.
    ShiftReferences({ row, -1 });
    if (const pugi::xml_node node = RowElement(row, false))
        m_data.remove_child(node);
    ShiftRowsAfter(row, -1);
    return {};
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
