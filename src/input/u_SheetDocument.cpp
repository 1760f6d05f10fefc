/*
 * Holds one sheet of a spreadsheet in memory as rows of typed cells and routes every edit through
 * a Format chosen by the file's extension. The helpers shared by the formats collect the rows a
 * sheet reader produces, load and save XML parts, and replace one part inside a zip package. A row
 * edit is first applied to the file's own structure by the Format and mirrored in m_rows only when
 * that succeeds. Save hands m_rows back to the same Format. A failed Open resets the document so
 * that no edit or save can run.
 */
#include "input/u_SheetDocument.h"

#include "input/u_SheetDocument_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Zip.h" // ZipErrorText

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace sheetdoc {

void CellCollector::KeepCells(int64_t gap, const sheetread::SheetCell& cell, int64_t repeat)
{
    // Default-constructed cells fill the gap of skipped columns, then the cell is added repeat
    // times. For example, gap 2 and repeat 3 add five cells.
    m_row.resize(m_row.size() + size_t(gap));
    m_row.insert(m_row.end(), size_t(repeat), Cell { cell.Kind, cell.Text });
}

void CellCollector::KeepRow(int64_t emptyRows)
{
    // Skipped rows become empty rows before the finished row. m_row is cleared after the move so
    // the next row starts from a defined empty state.
    m_rows.resize(m_rows.size() + size_t(emptyRows));
    m_rows.push_back(std::move(m_row));
    m_row.clear();
}

bool StaysNumber(const Cell& old, const QString& text, double& number)
{
    // Only a cell that already holds a number can stay one. number is 0 when the text does not
    // parse, and the return value says whether it parsed.
    if (old.Kind != SheetCellKind::Number)
        return false;
    const std::optional<double> value = TryStrToFloat(text);
    number = value.value_or(0);
    return value.has_value();
}

QString ReplaceZipPart(const QString& fileName, const QString& partName, const QByteArray& bytes)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), 0, &code);
    if (!archive)
        return QStringLiteral("not a writable zip package (%1)").arg(ZipErrorText(code));
    const zip_int64_t index = zip_name_locate(archive, partName.toUtf8().constData(), 0);
    // The buffer is not owned by libzip (last argument 0), and zip_close reads it. So bytes must
    // stay alive until the close below, which it does as a parameter of this call.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (index < 0 || !source || zip_file_replace(archive, zip_uint64_t(index), source, 0) < 0) {
        const QString fault = QString::fromUtf8(zip_strerror(archive));
        zip_source_free(source);
        // zip_discard closes without writing, so the package on disk is left as it was.
        zip_discard(archive);
        return QStringLiteral("part %1 cannot be replaced (%2)").arg(partName, fault);
    }
    // zip_close writes a temporary file beside the package and renames it over the old one.
    if (zip_close(archive) != 0) {
        const QString fault = QString::fromUtf8(zip_strerror(archive));
        // After a failed zip_close the archive is still open and must still be released.
        zip_discard(archive);
        return fault;
    }
    return {};
}

QString LoadPart(const sheetread::ZipPackage& package, const QString& partName, pugi::xml_document& document)
{
    QByteArray bytes;
    if (QString fault = package.Read(partName, bytes); !fault.isEmpty())
        return fault;
    const pugi::xml_parse_result result
        = document.load_buffer(bytes.constData(), size_t(bytes.size()), kKeepAllParse, pugi::encoding_utf8);
    if (!result)
        return QStringLiteral("part %1 is not well-formed XML (%2 at byte %3)")
            .arg(partName, QString::fromLatin1(result.description()))
            .arg(result.offset);
    return {};
}

QByteArray SavedXml(const pugi::xml_document& document)
{
    struct Writer final : pugi::xml_writer {
        QByteArray Bytes;
        // Every chunk pugixml writes is appended, so Bytes ends up holding the whole document.
        void write(const void* data, size_t size) override { Bytes.append(static_cast<const char*>(data), qsizetype(size)); }
    } writer;
    // The declaration read is kept as a node; no second one is added.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.Bytes;
}

namespace {

using SheetReader = QString (*)(const QString&, const QString&, sheetread::SheetCellSink&);
using NamesReader = QString (*)(const QString&, QStringList&);

// A format read but never written (xls: freexl only reads): the document refuses every change.
class ReadOnlyFormat final : public Format {
public:
    ReadOnlyFormat(SheetReader readSheet, NamesReader readNames, QString reason)
        : m_readSheet(readSheet)
        , m_readNames(readNames)
        , m_reason(std::move(reason))
    {
    }
    QString Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found) override
    {
        QStringList names;
        // The names are read first so that a missing sheet sets found to false instead of failing
        // the load.
        if (QString fault = m_readNames(fileName, names); !fault.isEmpty())
            return fault;
        found = TDMExcelOEX::FindSheet(names, sheetName) >= 0;
        CellCollector cells(rows);
        return m_readSheet(fileName, sheetName, cells);
    }
    // The old cell is returned, so the document's copy of the row stays as it was.
    Cell SetCell(int64_t, int64_t, const QString&, const Cell& old) override { return old; }
    QString InsertRowCopy(int64_t, int64_t) override { return m_reason; }
    QString RemoveRow(int64_t) override { return m_reason; }
    QString Save(const QString&, const Rows&) override { return m_reason; }

private:
    SheetReader m_readSheet;
    NamesReader m_readNames;
    QString m_reason;
};

} // namespace

std::unique_ptr<Format> MakeXlsFormat()
{
    // These are the freexl-based readers, paired with the refusal text that row edits and Save
    // return.
    return std::make_unique<ReadOnlyFormat>(&sheetread::ReadXlsSheet, &sheetread::ReadXlsSheetNames,
        QStringLiteral("xls files are only read"));
}

} // namespace sheetdoc

using sheetdoc::Cell;

namespace {

// Rows without a value at the end of the sheet are not read back.
void DropEmptyRowsAtEnd(sheetdoc::Rows& rows)
{
    // A row with no cells also counts as holding no value.
    auto valueLess = [](const std::vector<Cell>& row) {
        return std::all_of(row.begin(), row.end(), [](const Cell& cell) { return cell.Kind == SheetCellKind::Empty; });
    };
    while (!rows.empty() && valueLess(rows.back()))
        rows.pop_back();
}

} // namespace

SheetDocument::SheetDocument() = default;
SheetDocument::~SheetDocument() = default;

QString SheetDocument::Open(const QString& fileName, const QString& sheetName, QChar csvSeparator)
{
    // Every bit of state from a previous file is reset first, so each early return leaves an empty
    // document.
    m_fileName = fileName;
    m_hasSheet = false;
    m_readOnly = false;
    m_rows.clear();
    m_format.reset();
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("Sheet file not found <%1>").arg(fileName);
    const QString ext = LowerFileExt(fileName);
    if (ext == u".xlsx" || ext == u".xlsm")
        m_format = sheetdoc::MakeXlsxFormat();
    else if (ext == u".ods")
        m_format = sheetdoc::MakeOdsFormat();
    else if (ext == u".csv" || ext == u".txt")
        m_format = sheetdoc::MakeCsvFormat(csvSeparator);
    else if (ext == u".xls")
        m_format = sheetdoc::MakeXlsFormat();
    else
        return QStringLiteral("Unable to read sheet file <%1>: not a spreadsheet type <%2>").arg(fileName, ext);
    m_readOnly = ext == u".xls";
    const QString fault = m_format->Load(fileName, sheetName, m_rows, m_hasSheet);
    if (fault.isEmpty())
        return {};
    // After a failed load the document keeps no format, so Editable is false and Save reports that
    // nothing was read.
    m_rows.clear();
    m_hasSheet = false;
    m_format.reset();
    return QStringLiteral("Unable to read sheet file <%1>: %2").arg(fileName, fault);
}

int64_t SheetDocument::RowCount() const
{
    return int64_t(m_rows.size());
}

int64_t SheetDocument::ColumnCount(int64_t row) const
{
    // A row outside the rows read counts 0 columns, so CellText and CellKind check the row bound
    // through this call.
    return row >= 0 && row < RowCount() ? int64_t(m_rows[size_t(row)].size()) : 0;
}

QString SheetDocument::CellText(int64_t row, int64_t column) const
{
    return column >= 0 && column < ColumnCount(row) ? m_rows[size_t(row)][size_t(column)].Text : QString();
}

SheetCellKind SheetDocument::CellKind(int64_t row, int64_t column) const
{
    return column >= 0 && column < ColumnCount(row) ? m_rows[size_t(row)][size_t(column)].Kind
                                                    : SheetCellKind::Empty;
}

bool SheetDocument::Editable(int64_t row) const
{
    return m_format && m_hasSheet && !m_readOnly && row >= 0 && row < RowCount();
}

bool SheetDocument::SetCell(int64_t row, int64_t column, const QString& text)
{
    if (!Editable(row) || column < 0 || column >= MaxSheetColumns)
        return false;
    std::vector<Cell>& cells = m_rows[size_t(row)];
    const Cell old = column < int64_t(cells.size()) ? cells[size_t(column)] : Cell();
    // The Format decides the new cell's kind from the text and the old cell. A column past the
    // row's end starts from a default cell.
    const Cell now = m_format->SetCell(row, column, text, old);
    if (column >= int64_t(cells.size()))
        cells.resize(size_t(column) + 1);
    cells[size_t(column)] = now;
    // Cells without a value at the end of a row are not read back.
    while (!cells.empty() && cells.back().Kind == SheetCellKind::Empty)
        cells.pop_back();
    DropEmptyRowsAtEnd(m_rows);
    return true;
}

bool SheetDocument::RowsMoved(const QString& fault)
{
    m_lastError = fault.isEmpty() ? QString() : QStringLiteral("Cannot change the rows of <%1>: %2").arg(m_fileName, fault);
    return fault.isEmpty();
}

bool SheetDocument::InsertRowCopy(int64_t afterRow, int64_t sourceRow)
{
    m_lastError.clear();
    if (!Editable(afterRow) || sourceRow < 0 || sourceRow >= RowCount() || RowCount() >= MaxSheetRows)
        return false;
    // The file is changed first; m_rows is touched only when the Format accepted the move.
    if (!RowsMoved(m_format->InsertRowCopy(afterRow, sourceRow)))
        return false;
    // The row is copied before the insert because inserting can reallocate m_rows and invalidate a
    // reference into it.
    const std::vector<Cell> copy = m_rows[size_t(sourceRow)];
    m_rows.insert(m_rows.begin() + afterRow + 1, copy);
    return true;
}

bool SheetDocument::RemoveRow(int64_t row)
{
    m_lastError.clear();
    if (!Editable(row))
        return false;
    if (!RowsMoved(m_format->RemoveRow(row)))
        return false;
    m_rows.erase(m_rows.begin() + row);
    // Removing the last row that held a value can leave empty rows at the end, which are not read
    // back.
    DropEmptyRowsAtEnd(m_rows);
    return true;
}

QString SheetDocument::Save()
{
    if (!m_format)
        return QStringLiteral("Cannot save <%1>: nothing was read").arg(m_fileName);
    // The whole m_rows is handed over; the Format writes it into the file that was opened.
    const QString fault = m_format->Save(m_fileName, m_rows);
    return fault.isEmpty() ? QString() : QStringLiteral("Cannot save <%1>: %2").arg(m_fileName, fault);
}
