#include "input/u_DMExcelADO.h"

#include "input/u_DMExcelOEX.h"
#include "input/u_DMExcelOEX_p.h"

#include "core/u_Function_Files.h"
#include "core/u_Function_Html.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

using sheetread::SheetCell;

// The cell texts of a worksheet row by row, as a table: rows keep their cells up to their last
// value, and rows without a value after the last one with a value are not kept. The sheet
// reader's limits hold for what is read.
class TableSink final : public sheetread::TrimmedCellSink {
public:
    TableSink()
        : TrimmedCellSink(false)
    {
    }

    // Every line carries a cell per column, so the whole table counts against the cell limit.
    bool FitsCellLimit() const
    {
        return int64_t(std::max<size_t>(m_rows.size(), 1)) * std::max<qsizetype>(m_width, 1) <= MaxSheetCells;
    }

    std::vector<QStringList> TakeRows() { return std::move(m_rows); }
    // A sheet without cells still has one field.
    qsizetype Width() const { return std::max<qsizetype>(m_width, 1); }

private:
    int64_t KeptRows() const override { return int64_t(m_rows.size()); }
    int64_t KeptCells() const override { return m_row.size(); }

    void KeepCells(int64_t gap, const SheetCell& cell, int64_t repeat) override
    {
        m_row.resize(m_row.size() + gap);
        for (int64_t i = 0; i < repeat; ++i)
            m_row.append(cell.Text);
    }

    void KeepRow(int64_t emptyRows) override
    {
        m_rows.resize(m_rows.size() + size_t(emptyRows));
        m_width = std::max(m_width, m_row.size());
        m_rows.push_back(std::move(m_row));
        m_row = QStringList();
    }

    std::vector<QStringList> m_rows;
    QStringList m_row;
    qsizetype m_width = 0;
};

struct CellTextRules {
    QString LineBreak;
    QString Encoded;
    bool DecodeLt;
    bool DecodeGt;

    QString Normalized(QStringView text) const
    {
        return NormalizeCellText(text, LineBreak, Encoded, DecodeLt, DecodeGt);
    }
};

// The index of the worksheet whose table name the sheet name gives, or -1.
qsizetype TableIndex(const QStringList& sheetNames, const QString& sheetName)
{
    if (sheetName.isEmpty())
        return sheetNames.isEmpty() ? -1 : 0;
    const QString wanted = (sheetName.endsWith(u'$') ? sheetName : sheetName + u'$').toUpper();
    for (qsizetype i = 0; i < sheetNames.size(); ++i)
        if ((sheetNames[i] + u'$').toUpper() == wanted)
            return i;
    return -1;
}

// One name per column: the title cleaned, "F" and the column number for a title that cleans to
// nothing.
QStringList FieldNames(const QStringList& titles, qsizetype width)
{
    QStringList names;
    names.reserve(width);
    for (qsizetype c = 0; c < width; ++c) {
        const QString name = SanitizeFieldName(titles.value(c));
        names.append(name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name);
    }
    return names;
}

QString RecordLine(const QStringList& cells, const QString& separator, const CellTextRules& rules)
{
    QStringList texts;
    texts.reserve(cells.size());
    for (qsizetype c = 0; c < cells.size(); ++c) {
        const QString& cell = cells[c];
        // The mark of a disabled record: encoded, it would make the record an enabled one.
        const bool disabled = c == 0 && cell.startsWith(u';');
        texts.append(
            disabled ? u';' + rules.Normalized(QStringView(cell).sliced(1)) : rules.Normalized(cell));
    }
    return texts.join(separator);
}

QString ReadWorksheet(const QString& fileName, const QString& worksheet, TableSink& table)
{
    if (IsXlsxFileName(fileName))
        return sheetread::ReadXlsxSheet(fileName, worksheet, table);
    return sheetread::ReadXlsSheet(fileName, worksheet, table);
}

} // namespace

QString TDMExcelADO::ReadTable(TAdoTable& table, const QString& fileName, const QString& sheetName)
{
    table = TAdoTable();
    if (IsConnFileName(fileName))
        return QStringLiteral("Unable to read <%1>: database connections are not available")
            .arg(QFileInfo(fileName).fileName());
    if (!IsExcelFileName(fileName))
        return QStringLiteral("Unable to read sheet file <%1>: not an Excel workbook").arg(fileName);
    QStringList sheetNames;
    if (QString failure = TDMExcelOEX::ReadSheetNames(fileName, sheetNames); !failure.isEmpty())
        return failure;
    const qsizetype index = TableIndex(sheetNames, sheetName);
    if (index < 0)
        return {};
    TableSink sink;
    QString fault = ReadWorksheet(fileName, sheetNames[index], sink);
    if (fault.isEmpty() && !sink.FitsCellLimit())
        fault = QStringLiteral("more than %1 cells in the sheet").arg(MaxSheetCells);
    if (!fault.isEmpty())
        return QStringLiteral("Unable to read sheet file <%1>: %2").arg(fileName, fault);

    std::vector<QStringList> rows = sink.TakeRows();
    const qsizetype width = sink.Width();
    table.Worksheet = sheetNames[index];
    table.FieldNames = FieldNames(rows.empty() ? QStringList() : rows.front(), width);
    table.Records.reserve(rows.empty() ? 0 : rows.size() - 1);
    for (size_t r = 1; r < rows.size(); ++r) {
        rows[r].resize(width);
        table.Records.push_back(std::move(rows[r]));
    }
    return {};
}

QString TDMExcelADO::ReadSheet(QStringList& list, const QString& fileName, const QString& sheetName,
    const QString& lineBreakText, const QString& separator, const QString& extraChars, bool decodeLt,
    bool decodeGt)
{
    list.clear();
    TAdoTable table;
    if (QString fault = ReadTable(table, fileName, sheetName); !fault.isEmpty())
        return fault;
    // A worksheet always has a field; none means that sheetName named no worksheet.
    if (table.FieldNames.isEmpty())
        return {};
    // Cells are never quoted, so a separator inside a cell is encoded like the other characters.
    const CellTextRules rules { lineBreakText, extraChars + separator, decodeLt, decodeGt };
    list.reserve(qsizetype(table.Records.size()) + 1);
    list.append(table.FieldNames.join(separator));
    for (const QStringList& record : table.Records)
        list.append(RecordLine(record, separator, rules));
    return {};
}
