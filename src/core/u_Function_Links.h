// Row lists of linked data: refilling ragged rows, dropping trailing empty rows, cutting a cell
// into segments and reading one column of a format list; and the versions of linked data.
//
// A row list holds one text line per row, its cells joined by a separator character. Nothing
// here reports errors.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// The rows after the first (the header) joined into one stream of cells and cut again into rows
// as wide as the header. Each row first loses its trailing separators; with columns above 0, a
// row that has fewer cells than columns (trailing separators counted) is first made that wide
// with empty cells. A last, shorter row is kept when it holds anything. A list of one row or
// none is left as it is.
void RefillLinkRows(QStringList& rows, int32_t columns, QChar separator);

// Removes the last rows while they hold nothing but the separator (an empty row included) and
// returns the number of rows left.
int32_t TrimTrailingSeparatorRows(QStringList& rows, QChar separator);

// The cell cut into pieces of at most length characters, joined by "|". The character codes of
// the standard three and of extra are decoded first (in the cell and in the word separator) and
// written as codes again in the result. With words, a piece ends before the last word separator
// that starts within length characters of the piece's start (the separator is dropped), or at
// length when there is none. An empty word separator means a blank. A length below 1 gives the
// cell unchanged.
QString SplitIntoSegments(
    QStringView cell, QStringView wordSeparator, QStringView extra, bool words, int32_t length);

// The cells of one column (0-based, rows split at tabs) of every row after the first, joined by
// "|"; a row without that cell adds nothing. With limit >= 0 only rows before that index count.
QString FormatColumnSequence(const QStringList& rows, int32_t column, int32_t limit);

// ---- Versions of linked data ----------------------------------------------------------------
// A version text holds one line per field: its name, "=" and the values of the cards joined by
// "|". Values are split at every "|" (quotes are ordinary characters here) and keep their blanks.

// The positions k (1-based) of a's values that differ from value ((k - 1) mod n) + 1 of the n
// values of every line of b that begins with the same name (the text before a's first "=") and
// holds "=", compacted as a range ("1-3,8"); empty when nothing differs. Lines without "=" and
// lines of b with no values take no part.
QString ChangedSequenceItems(const QString& a, const QString& b);

// The text with every line that holds "=" reduced to the name, "=" and the values at the
// positions of the range (RangeToList, in its order; positions beyond the values are skipped),
// joined by "|". Lines without "=" are kept as they are.
QString FilterSequenceItems(const QString& text, const QString& range);

// The version as the rows of a sheet: first the field names (without their square brackets),
// then one row per card with one cell per field; a field with fewer values than the longest
// leaves its cell empty. Values are read as sequences (a value quoted as a whole loses its
// quotes). An empty text gives no rows.
QList<QStringList> VersionSheetRows(const QString& text);
