/*
 * Reads a linked file into rows of cells under the deck's LINK settings. LinkReadModeOf picks the
 * reader from the file's extension and the deck, and ReadLinkFileRows dispatches to it. The reader
 * is plain lines, the table reader under LinkAdo, or the sheet reader fed by LinkSheetOptions.
 * Each reader fills rows through its parameter and returns an empty text on success or a failure
 * message naming the file.
 */
#include "u_LinkFileRows.h"

#include "core/u_Function_Files.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Small.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "input/u_DMExcelADO.h"

#include <QFileInfo>

LinkReadMode LinkReadModeOf(const TDeck& deck, const QString& file)
{
    // Excel extensions are checked before ODS; a LinkCsvEncoding of 0 leaves every other file to
    // be read as plain lines.
    if (IsExcelFileName(file))
        return deck.LinkAdo ? LinkReadMode::Ado : LinkReadMode::Sheet;
    if (IsOdsFileName(file))
        return LinkReadMode::Sheet;
    return deck.LinkCsvEncoding != 0 ? LinkReadMode::SheetCsv : LinkReadMode::CsvLines;
}

SheetReadOptions LinkSheetOptions(const TDeck& deck, const QString& file, const QString& sheet, bool csvMode)
{
    SheetReadOptions options;
    options.FileName = file;
    options.SheetName = sheet;
    options.LineBreak = deck.LinkNewLine;
    options.Tab = deck.LinkTab;
    // Cells always come back joined by a tab; the deck's separator only splits the CSV input.
    options.Separator = QStringLiteral("\t");
    options.ExtraEscape = deck.LinkEncode;
    options.TrueWord = deck.LinkTrue;
    options.FalseWord = deck.LinkFalse;
    options.TypedValues = deck.LinkUni;
    options.FontTags = deck.LinkFont;
    options.CsvMode = csvMode;
    options.CsvSeparator = deck.LinkSeparator.unicode();
    options.CsvEncoding = deck.LinkCsvEncoding;
    options.Tags.Tags = deck.LinkStyleTags;
    return options;
}

QString ReadLinkCsvLines(const TDeck& deck, const QString& file, QStringList& rows)
{
    const QString failure = QStringLiteral("Unable to read linked file <") + QFileInfo(file).fileName() + u'>';
    // The size is checked before reading, so an oversized file is never loaded.
    if (QFileInfo(file).size() > MaxSheetPartBytes)
        return failure + QStringLiteral(": larger than %1 bytes").arg(MaxSheetPartBytes);
    DecodedText decoded;
    if (!ReadTextFile(file, decoded))
        return failure;
    rows = SplitTextLines(decoded.text);
    if (rows.size() > MaxSheetRows) {
        // Rows are cleared so the caller gets no cut-off file along with the failure.
        rows.clear();
        return failure + QStringLiteral(": more than %1 rows").arg(MaxSheetRows);
    }
    if (!deck.LinkEncodeCsv.isEmpty())
        for (QString& row : rows)
            row = EscapeCharCodes(row, deck.LinkEncodeCsv, false, true);
    return {};
}

QString ReadLinkAdoRows(const TDeck& deck, const QString& file, const QString& sheet, QStringList& rows,
    bool decodeLt, bool decodeGt)
{
    return TDMExcelADO::ReadSheet(
        rows, file, sheet, deck.LinkNewLine, QStringLiteral("\t"), deck.LinkEncode, decodeLt, decodeGt);
}

QString ReadLinkFileRows(const TDeck& deck, const QString& file, const QString& sheet, QStringList& rows,
    QChar& separator)
{
    const LinkReadMode mode = LinkReadModeOf(deck, file);
    if (mode == LinkReadMode::CsvLines) {
        separator = deck.LinkSeparator;
        return ReadLinkCsvLines(deck, file, rows);
    }
    // The separator is set before reading, so it is set even when the read fails.
    separator = u'\t';
    if (mode == LinkReadMode::Ado)
        return ReadLinkAdoRows(deck, file, sheet, rows, true, true);
    SheetLists lists;
    const QString failure
        = TDMExcelOEX::ReadSheet(lists, LinkSheetOptions(deck, file, sheet, mode == LinkReadMode::SheetCsv));
    // Rows take whatever the sheet reader filled, even when it reports a failure.
    rows = lists.Values;
    return failure;
}
