// Reading one Excel worksheet as a database table: field names on the first line, then one line
// per record, without formats.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One worksheet as a database table, its cells as the sheet holds them.
struct TAdoTable {
    // The worksheet's own name, as the workbook spells it.
    QString Worksheet;
    // One per column of the sheet's widest row (at least one): the first row's texts cleaned by
    // SanitizeFieldName, "F" and the column number for an empty one.
    QStringList FieldNames;
    // Records[r] is the sheet's row r + 1, with one cell per field name.
    std::vector<QStringList> Records;
};

class TDMExcelADO {
public:
    // Reads the worksheet that sheetName names as a table (the rules of ReadSheet) into table
    // (cleared first), its cells unchanged. A sheet name that names no worksheet leaves the
    // table empty (no Worksheet) and is no fault. Returns an empty text, or the message
    // ReadSheet gives, with the table empty.
    static QString ReadTable(TAdoTable& table, const QString& fileName, const QString& sheetName);

    // Fills list (cleared first) from the worksheet of an .xls, .xlsx or .xlsm workbook that
    // sheetName names as a table: the worksheet's name with "$" appended, upper-cased ("Data"
    // and "data$" both find the table DATA$); an empty sheetName reads the first worksheet. The
    // first line holds the field names (the first row's texts cleaned by SanitizeFieldName, "F"
    // and the column number for an empty one), then one line per further row; every line has one
    // cell per column of the sheet's widest row, joined by separator. A cell is its text through
    // NormalizeCellText with lineBreakText, extraChars (and the separator), decodeLt and
    // decodeGt; an empty cell gives nothing. A ";" opening a record's first cell stays as it is,
    // so that the record reads as disabled. A sheet name that names no worksheet leaves list
    // empty and is no fault. Returns an empty text, or a message naming the file and the fault
    // (missing, damaged, over a limit, a connection file, not an Excel workbook) with list empty.
    static QString ReadSheet(QStringList& list, const QString& fileName, const QString& sheetName,
        const QString& lineBreakText, const QString& separator, const QString& extraChars, bool decodeLt,
        bool decodeGt);
};
