// Reading one worksheet of a spreadsheet (xlsx, xlsm, ods, xls) or CSV file into line lists.
#pragma once

#include "core/u_Objects.h"
#include "core/u_THtmlTags.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

// Five parallel lists, one line per worksheet row, the cells of a line joined by the separator.
struct SheetLists {
    QStringList Values;
    QStringList BackgroundColors; // "#RRGGBB"; white for a cell without fill
    QStringList FontColors;       // "#RRGGBB"
    QStringList FontNames;
    QStringList FontSizes; // whole points
};

struct SheetReadOptions {
    QString FileName;
    // Empty: the first worksheet.
    QString SheetName;
    QString LineBreak;
    QString Tab;
    QString Separator;
    // Escaped as character codes besides the double quote, "," and ";".
    QString ExtraEscape;
    QString TrueWord = QStringLiteral("True");
    QString FalseWord = QStringLiteral("False");
    // Applied in order to every cell text, all occurrences.
    std::vector<std::pair<QString, TObjString>> Replacements;
    bool TypedValues = false;
    bool FontTags = false;
    bool CsvMode = false;
    // "&lt;" and "&gt;" in a cell become "<" and ">".
    bool DecodeLt = true;
    bool DecodeGt = true;
    int32_t CsvSeparator = 44;
    // 0 ANSI (Windows-1252 unless a byte-order mark or valid UTF-8 says otherwise), 1 UTF-7,
    // 2 UTF-8, 3 UTF-16 little endian, 4 UTF-16 big endian.
    int32_t CsvEncoding = 0;
    THtmlTags Tags;
};

// Limits that keep a damaged or hostile file from exhausting memory. Cells without a value at
// the end of a row, and rows without a value at the end of a sheet, are not read and do not count.
inline constexpr int64_t MaxSheetRows = 1048576;
inline constexpr int64_t MaxSheetColumns = 16384;
// Cells of the whole sheet, each row counting one more.
inline constexpr int64_t MaxSheetCells = 2000000;
// Uncompressed size of one part of a zip package, and size of a CSV file.
inline constexpr int64_t MaxSheetPartBytes = 128 * 1024 * 1024;

// What a cell holds, as the readers tell it apart.
enum class SheetCellKind : uint8_t { Empty, Text, Number, Boolean, Date };

class TDMExcelOEX {
public:
    // Fills the five lists from one worksheet; returns an empty text on success, else a message
    // naming the file and the fault (missing, unreadable, damaged, over a limit), with the lists
    // empty. In CSV mode the file is read as CSV with the options' separator and encoding and the
    // sheet name is not used; otherwise the extension decides (".xlsx", ".xlsm", ".ods", ".xls";
    // ".csv" and ".txt" as CSV with "," and encoding 0). A sheet name that no worksheet has
    // gives empty lists and no message. CSV and xls cells carry no formats: their parts of the
    // four format lists are empty.
    static QString ReadSheet(SheetLists& lists, const SheetReadOptions& options);

    // The names of the file's worksheets in order (by the extension, as ReadSheet decides; CSV
    // files have none); an empty text on success, else a message naming the file and the fault.
    static QString ReadSheetNames(const QString& fileName, QStringList& names);

    // Writes the rows of cells (numbers as numbers) as the one sheet sheetName of a new .xlsx
    // workbook that replaces fileName whole (with newFileOnly, a file that exists by then is left
    // alone and the write fails). The workbook keeps the permissions of the file it replaces, or
    // gets those of a new file. An empty text on success, else "Unable to write <fileName>" and
    // the fault; nothing is left behind.
    static QString WriteSheet(const QString& fileName, const QString& sheetName,
        const QList<QStringList>& rows, bool newFileOnly = false);

    // Index of the last name equal to name without regard to case; 0 for an empty name when
    // there is a sheet; -1 when nothing matches.
    static int32_t FindSheet(const QStringList& sheetNames, QStringView name);
};

// "file!sheet" for every worksheet of the spreadsheet in order, joined by "|"; empty when the
// file does not exist or cannot be read.
QString SheetNamesText(const QString& fileName);
