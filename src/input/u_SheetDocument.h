// One worksheet of a linked spreadsheet held for editing cell by cell and saved back in place.
#pragma once

#include "input/u_DMExcelOEX.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace sheetdoc {
class Format;
struct Cell;
} // namespace sheetdoc

class SheetDocument {
public:
    SheetDocument();
    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;
    ~SheetDocument();

    // Reads the file (the extension decides: .xlsx, .xlsm, .ods, .xls, .csv, .txt) and the sheet
    // whose name equals sheetName without regard to case (the last such; empty: the first). CSV
    // files use csvSeparator and the encoding their bytes show, which a save keeps. Returns an
    // empty text, or a message naming the file; a sheet name that nothing matches is no fault
    // (HasSheet() is then false). Cells read as the sheet reader reads them.
    QString Open(const QString& fileName, const QString& sheetName, QChar csvSeparator = u',');

    const QString& FileName() const { return m_fileName; }
    bool HasSheet() const { return m_hasSheet; }
    // xls files are read but never written: every edit is refused and Save() says so.
    bool ReadOnly() const { return m_readOnly; }

    // Rows up to the last one holding a value; cells of a row up to its last value.
    int64_t RowCount() const;
    int64_t ColumnCount(int64_t row) const;
    // Empty text and SheetCellKind::Empty outside the cells read.
    QString CellText(int64_t row, int64_t column) const;
    SheetCellKind CellKind(int64_t row, int64_t column) const;

    // The edits return false, changing nothing, when the document is read-only, has no sheet, or
    // a row or column lies outside the rows read or the sheet's limits.
    // A cell that held a number and gets a number text stays a number; any other text becomes a
    // text cell, and an empty text empties the cell.
    bool SetCell(int64_t row, int64_t column, const QString& text);
    // Inserts after afterRow a copy of sourceRow (both counted before the insertion): every cell
    // with its kind, value and format; a formula is copied as its value.
    // In a workbook the references to the rows that move follow them: formulas of the sheet,
    // merged cells, hyperlinks, conditional formats and validations; a reference to a removed row
    // becomes "#REF!". When something the sheet's part does not hold refers to its rows (a
    // defined name, another sheet, a chart or pivot table, a table on the sheet), the row edit is
    // refused, nothing changes, and LastError() says why.
    bool InsertRowCopy(int64_t afterRow, int64_t sourceRow);
    bool RemoveRow(int64_t row);
    // Why the last InsertRowCopy or RemoveRow was refused by the file, naming it; empty after one
    // that succeeded or was refused for its bounds.
    const QString& LastError() const { return m_lastError; }

    // Writes the file back: in a workbook only the sheet's own part (an ods file's content.xml) changes, every other part is
    // copied unchanged; the old file is replaced atomically, so a failure leaves it whole. Returns
    // an empty text, or a message naming the file.
    QString Save();

private:
    bool Editable(int64_t row) const;
    bool RowsMoved(const QString& fault);

    QString m_fileName;
    QString m_lastError;
    bool m_hasSheet = false;
    bool m_readOnly = false;
    std::vector<std::vector<sheetdoc::Cell>> m_rows;
    std::unique_ptr<sheetdoc::Format> m_format;
};
