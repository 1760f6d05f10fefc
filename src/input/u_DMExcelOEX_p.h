// Private parts of the sheet reader: the cell model every format reader fills, the row writer
// that turns cells into the five line lists, and the format readers themselves.
#pragma once

#include "input/u_DMExcelOEX.h"

#include "core/u_Function_Colors.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace sheetread {

inline constexpr TColor White = 0xFFFFFF;
inline constexpr TColor Black = 0x000000;

enum class VerticalPosition : uint8_t { Normal, Superscript, Subscript };

struct CellFont {
    QString Name;
    int32_t Size = 10; // points
    TColor Color = Black;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    VerticalPosition Position = VerticalPosition::Normal;
    friend bool operator==(const CellFont&, const CellFont&) = default;
};

// A stretch of a cell's text from Start (a QString index) up to the next run's start.
struct FontRun {
    int32_t Start = 0;
    CellFont Font;
};

// Font is null for formats that carry no styles (CSV, xls): such cells write empty format parts.
struct CellStyle {
    const CellFont* Font = nullptr;
    TColor Background = White;
};

using CellKind = SheetCellKind;

struct SheetCell {
    CellKind Kind = CellKind::Empty;
    // What the sheet shows: for numbers the general number text or, in ods, the stored display
    // text; "True" or "False" for booleans; dates as yyyy-mm-dd, hh:mm:ss or both.
    QString Text;
    double Number = 0;
    // Every stretch of the text with its font, as the file has them; the writer decides which
    // of them count as runs.
    std::vector<FontRun> Runs;
    CellStyle Style;
};

// What a format reader fills, cell by cell and row by row. Every method returns false once a
// limit is exceeded; Error() then names it.
class SheetCellSink {
public:
    virtual ~SheetCellSink() = default;
    virtual bool AddCell(const SheetCell& cell, int64_t repeat = 1) = 0;
    virtual bool EndRow() = 0;
    // Rows without any value (gaps, or rows the file repeats).
    virtual bool AddEmptyRows(int64_t count) = 0;
    // The index the next row gets, counting rows held back.
    virtual int64_t NextRow() const = 0;
    // Cells of the current row so far, counting cells held back.
    virtual int64_t ColumnCount() const = 0;
    virtual const QString& Error() const = 0;
};

// Keeps the cells a format reader delivers within the limits of u_DMExcelOEX.h: cells without a
// value at the end of a row and rows without one at the end of the sheet are held back and
// dropped unless a value follows. The derived class stores what is kept.
class TrimmedCellSink : public SheetCellSink {
public:
    bool AddCell(const SheetCell& cell, int64_t repeat = 1) override;
    bool EndRow() override;
    bool AddEmptyRows(int64_t count) override;
    int64_t NextRow() const override { return KeptRows() + m_pendingRows; }
    int64_t ColumnCount() const override { return KeptCells() + m_pendingCells; }
    const QString& Error() const override { return m_error; }

protected:
    // With rowCostsCell each kept row counts one cell more against the cell limit.
    explicit TrimmedCellSink(bool rowCostsCell)
        : m_rowCostsCell(rowCostsCell)
    {
    }
    ~TrimmedCellSink() override = default;
    virtual int64_t KeptRows() const = 0;
    // Cells kept in the current row.
    virtual int64_t KeptCells() const = 0;
    // Appends gap empty cells, then repeat copies of cell, to the current row.
    virtual void KeepCells(int64_t gap, const SheetCell& cell, int64_t repeat) = 0;
    // Appends emptyRows empty rows, then the current row, and starts a new one.
    virtual void KeepRow(int64_t emptyRows) = 0;

private:
    bool Fail(const QString& what, int64_t limit);

    bool m_rowCostsCell;
    int64_t m_pendingCells = 0;
    int64_t m_pendingRows = 0;
    int64_t m_cellBudgetUsed = 0;
    QString m_error;
};

// Turns cells into the five lists as the caller's options say. Cells without a value at the
// end of a row and rows without a value at the end of the sheet are held back and dropped
// unless a value follows; the limits of u_DMExcelOEX.h are checked before anything grows.
class SheetRowWriter final : public SheetCellSink {
public:
    SheetRowWriter(SheetLists& lists, const SheetReadOptions& options, bool odsFile);

    bool AddCell(const SheetCell& cell, int64_t repeat = 1) override;
    bool EndRow() override;
    bool AddEmptyRows(int64_t count) override;
    int64_t NextRow() const override { return m_rowsWritten + m_pendingRows; }
    int64_t ColumnCount() const override { return m_cellsInRow + PendingCellCount(); }
    const QString& Error() const override { return m_error; }

private:
    struct PendingCells {
        CellStyle Style;
        int64_t Count = 0;
    };
    bool Fail(const QString& what, int64_t limit);
    int64_t PendingCellCount() const;
    bool FlushPendingCells();
    void AppendCell(const SheetCell& cell, int64_t repeat);
    QString CellValueText(const SheetCell& cell) const;
    // The text with its runs and the cell font's styles as tags.
    QString MarkedText(const QString& text, const std::vector<FontRun>& stretches, const CellFont& cellFont) const;
    QString NormalizedText(const QString& text) const;
    // Background, font colour, font name and size texts of a style, made once per style.
    const std::array<QString, 4>& FormatParts(const CellStyle& style);

    SheetLists& m_lists;
    const SheetReadOptions& m_options;
    bool m_odsFile;
    QString m_row[5];
    int64_t m_cellsInRow = 0;
    bool m_rowHasValue = false;
    std::vector<PendingCells> m_pendingCells;
    std::map<std::pair<const CellFont*, TColor>, std::array<QString, 4>> m_formatParts;
    int64_t m_rowsWritten = 0;
    int64_t m_pendingRows = 0;
    int64_t m_cellBudgetUsed = 0;
    QString m_error;
};

// The format readers: each fills the writer from the sheet FindSheet picks and returns an empty
// text, or the fault (without the file name). A sheet name that matches nothing reads nothing.
QString ReadCsvSheet(const QString& fileName, QChar separator, int32_t encoding, SheetCellSink& out);
QString ReadXlsxSheet(const QString& fileName, const QString& sheetName, SheetCellSink& out);
QString ReadOdsSheet(const QString& fileName, const QString& sheetName, SheetCellSink& out);
QString ReadXlsSheet(const QString& fileName, const QString& sheetName, SheetCellSink& out);
// The names of the worksheets in order, or the fault.
QString ReadXlsxSheetNames(const QString& fileName, QStringList& names);
QString ReadOdsSheetNames(const QString& fileName, QStringList& names);
QString ReadXlsSheetNames(const QString& fileName, QStringList& names);
// The worksheets' names and their part names in the package, in order (a part name is empty when
// the workbook's relationships give none).
QString ReadXlsxSheetParts(const QString& fileName, QStringList& names, QStringList& parts);

// Text decoders of CSV files; a leading byte-order mark is removed.
QString DecodeUtf7(QByteArrayView bytes);
// encoding as SheetReadOptions::CsvEncoding; false for any other value.
bool DecodeCsvBytes(const QByteArray& bytes, int32_t encoding, QString& text);

// Reads CSV text into the writer: quoted fields may hold the separator, doubled quotes and line
// breaks; rows end at CR LF, LF or CR. An empty text gives no rows. Returns the fault, if any.
QString ParseCsvText(QStringView text, QChar separator, SheetCellSink& out);

// An ISO 8601 date or date and time ("2026-03-14", "2026-03-14T13:45:00.5Z") as yyyy-mm-dd,
// with " hh:mm:ss" when the time is not midnight; read as written, without time zones. Any other
// text is returned unchanged.
QString IsoDateTimeText(const QString& value);

// A date serial number of a workbook as text: yyyy-mm-dd, hh:mm:ss, or both joined by a blank
// (withDate and withTime say which); false for a serial outside the years 1899 to 9999.
bool SerialDateText(double serial, bool date1904, bool withDate, bool withTime, QString& text);

} // namespace sheetread
