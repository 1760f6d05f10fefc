// Private parts of the sheet document: the cell model and the format that patches the file.
#pragma once

#include "input/u_DMExcelOEX.h"
#include "input/u_DMExcelOEX_p.h"
#include "input/u_DMExcelOEX_Zip_p.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetdoc {

struct Cell {
    SheetCellKind Kind = SheetCellKind::Empty;
    QString Text;
};

using Rows = std::vector<std::vector<Cell>>;

// Collects the cells a format reader delivers, within the reader's limits; cells without a value
// at the end of a row and rows without one at the end of the sheet are dropped, as the reader does.
// Each row counts one cell more, so that many empty rows still meet the cell limit.
class CellCollector final : public sheetread::TrimmedCellSink {
public:
    explicit CellCollector(Rows& rows)
        : TrimmedCellSink(true)
        , m_rows(rows)
    {
    }

private:
    int64_t KeptRows() const override { return int64_t(m_rows.size()); }
    int64_t KeptCells() const override { return int64_t(m_row.size()); }
    void KeepCells(int64_t gap, const sheetread::SheetCell& cell, int64_t repeat) override;
    void KeepRow(int64_t emptyRows) override;

    Rows& m_rows;
    std::vector<Cell> m_row;
};

// One file format. The document checks bounds before calling; faults are returned without the
// file name, which the document adds.
class Format {
public:
    virtual ~Format() = default;
    // Reads the sheet's cells into rows; found says whether the sheet exists.
    virtual QString Load(const QString& fileName, const QString& sheetName, Rows& rows, bool& found) = 0;
    // Patches the cell and returns what it now holds, as the reader would read it back.
    virtual Cell SetCell(int64_t row, int64_t column, const QString& text, const Cell& old) = 0;
    // The row edits return an empty text, or why the rows cannot move (nothing is changed then).
    virtual QString InsertRowCopy(int64_t afterRow, int64_t sourceRow) = 0;
    virtual QString RemoveRow(int64_t row) = 0;
    virtual QString Save(const QString& fileName, const Rows& rows) = 0;
};

std::unique_ptr<Format> MakeXlsxFormat();
std::unique_ptr<Format> MakeOdsFormat();
std::unique_ptr<Format> MakeCsvFormat(QChar separator);
std::unique_ptr<Format> MakeXlsFormat();

// A cell that held a number keeps being one when the new text reads as a number.
bool StaysNumber(const Cell& old, const QString& text, double& number);

// Replaces one part of a zip package in place: libzip writes the new package beside the old
// one and renames it over, copying every other entry's stored bytes unchanged.
QString ReplaceZipPart(const QString& fileName, const QString& partName, const QByteArray& bytes);

// The XML parse options that keep a part as written (declaration, comments, processing
// instructions, whitespace), and the matching save.
inline constexpr unsigned kKeepAllParse = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol
    | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments | pugi::parse_ws_pcdata | pugi::parse_doctype;
QString LoadPart(const sheetread::ZipPackage& package, const QString& partName, pugi::xml_document& document);
QByteArray SavedXml(const pugi::xml_document& document);

// A1-style references of formulas and area lists ("A1:B3 D5").
inline constexpr int64_t kSheetRowLimit = 1048576;
inline constexpr int64_t kSheetColumnLimit = 16384;

// One end of a reference; Column or Row is -1 when it gives none (whole rows, whole columns).
struct RefPoint {
    int64_t Column = -1;
    int64_t Row = -1;
    bool ColumnFixed = false; // written with "$"
    bool RowFixed = false;
};

struct RefArea {
    RefPoint First;
    RefPoint Last; // used when Range
    bool Range = false;
};

// Changes an area in place; false when the area no longer exists.
using AreaEdit = std::function<bool(RefArea&)>;

// Count rows inserted before row At (Count > 0), or Count rows from At removed (Count < 0).
struct RowShift {
    int64_t At = 0;
    int64_t Count = 0;
};

// Moves an area with the rows, fixed ("$") or not: a range over inserted rows grows, one over
// removed rows shrinks; false when every row of it is removed or pushed off the sheet.
bool ShiftArea(const RowShift& shift, RefArea& area);
// Moves the relative ends of an area by rows and columns, as a formula copied that far moves;
// false when an end leaves the sheet.
bool MoveArea(int64_t rows, int64_t columns, RefArea& area);
// The formula with every reference to this sheet (unqualified, or qualified with sheetName in
// any case) passed through edit; an area edit refuses becomes "#REF!". References to other
// sheets, texts in quotes, bracketed parts and function names stay as written.
std::string RewriteFormula(std::string_view formula, const QString& sheetName, const AreaEdit& edit);
// Whether a formula refers to the sheet by name, or to a range of sheets that may hold it.
bool FormulaNamesSheet(std::string_view formula, const QString& sheetName);
// An area of the sheet as written in a formula or list ("$A$1", "B2:C3", "3:5"; first and last
// are the texts before and after the colon, last empty for a single cell), and back to text.
std::optional<RefArea> ParseArea(std::string_view first, std::string_view last);
std::string AreaText(const RefArea& area);
// The same for OpenFormula texts ("of:=[.B2]*[$Other.C3]"): references in brackets without a
// table name or with tableName; a refused one becomes "#REF!".
std::string RewriteOdsFormula(std::string_view formula, const QString& tableName, const AreaEdit& edit);
// Whether a formula or an address list ("$Cards.$A$1:.$B$4") names the table.
bool OdsTextNamesTable(std::string_view text, const QString& tableName);
// The list with each area passed through edit; an area edit refuses is left out, so the result
// may be empty. Tokens that are no area stay as written.
std::string RewriteAreaList(std::string_view list, const AreaEdit& edit);

} // namespace sheetdoc
