// How a linked-data file is read into rows under the deck's LINK settings: shared by the LINK
// directive and the functions that look at a linked file's header.
#pragma once

#include "input/u_DMExcelOEX.h"

#include <QChar>
#include <QString>
#include <QStringList>

class TDeck;

enum class LinkReadMode {
    Sheet, // a spreadsheet by its extension, cells joined by a tab
    Ado, // an Excel workbook under LINKADO, as a table: field names first, cells joined by a tab
    SheetCsv, // a CSV through the sheet reader, with the LINKCSV encoding and LINKSEP separator
    CsvLines, // the file's lines as they stand, cells joined by LINKSEP
};

// Spreadsheet extensions decide first (Excel workbooks as tables under LINKADO); other files go
// through the sheet reader when a LINKCSV encoding is set.
LinkReadMode LinkReadModeOf(const TDeck& deck, const QString& file);

// The sheet reader's options from the deck's LINK settings.
SheetReadOptions LinkSheetOptions(const TDeck& deck, const QString& file, const QString& sheet, bool csvMode);

// The file's lines (UTF-8 with a byte-order mark, else as the text reader decodes them) with
// LINKENCCSV's characters escaped; an empty text, or the failure naming the file.
QString ReadLinkCsvLines(const TDeck& deck, const QString& file, QStringList& rows);

// The rows of an Excel workbook read as a table under the deck's LINK settings, cells joined by
// a tab; "&lt;" and "&gt;" are decoded as decodeLt and decodeGt say. An empty text, or the failure.
QString ReadLinkAdoRows(const TDeck& deck, const QString& file, const QString& sheet, QStringList& rows,
    bool decodeLt, bool decodeGt);

// The rows of a file in the mode LinkReadModeOf gives, and the separator of their cells; an
// empty text, or the failure.
QString ReadLinkFileRows(const TDeck& deck, const QString& file, const QString& sheet, QStringList& rows,
    QChar& separator);
