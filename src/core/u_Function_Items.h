// Picking items out of delimited texts: list items, TOKENIZE tokens, FILTER straights and masks,
// parameter texts of the visual editor, and the reshaping of linked-data rows.
//
// A "strict list" is a TStringListD read with the given delimiter: it splits only there, skips
// blanks in front of items and keeps a double-quoted item whole (with "|" a double quote is an
// ordinary character). A sequence is a "|"-separated text read with SplitSequence. Nothing here
// keeps state or reports errors.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Items

// Item n (0-based) of the text as a strict list at ","; empty when n is negative or beyond the
// last item.
QString CommaItem(QStringView text, int32_t n);

// Item n (1-based) of the text as a strict list at delimiter, trimmed of blanks; empty when n is
// below 1 or beyond the last item.
QString DelimitedItem(QStringView text, QChar delimiter, int32_t n);

// The 0-based index of the first item among items from..to (1-based; from below 1 counts as 1,
// to is limited to the item count) whose trimmed text IsAngleBracketed; -1 when none. The text is
// read as a strict list at "," in which double quotes are ordinary characters.
int32_t FindAngleParam(QStringView text, int32_t from, int32_t to);

// Whether the items at every index below the smaller count differ (exact comparison); true when
// either list is empty.
bool ItemsAllDiffer(const QStringList& a, const QStringList& b);

// Item i of a function's arguments read as a whole number; fallback when it is missing or no number.
int32_t IntItemOr(const QStringList& items, qsizetype i, int32_t fallback);

// The entry a FOR loop pushes on the loop stack: counter, end, step and line joined by "|".
QString JoinLoopEntry(QStringView counter, int32_t end, int32_t step, int32_t line);

// Tokens (indexes 0-based unless said otherwise)

// Empty for an empty text. Otherwise the text is a strict list at delimiter: index -1 gives all
// items joined by "|", an index below -1 or past the last item gives defaultText, any other the
// item.
QString TokenItem(QStringView text, QStringView defaultText, int32_t index, QChar delimiter);

// Empty for an empty text. Otherwise, for each element of indexSequence joined by "|": an
// integer v (blanks around it allowed) gives item (v - 1) mod count of the text as a strict list
// at delimiter, with the remainder taken non-negative so large numbers wrap and 0 gives the last
// item; any other element, or a text of no items, gives an empty element.
QString TokenItems(QStringView text, QStringView indexSequence, QChar delimiter);

// Empty for an empty sequence. Otherwise item index of each element of the sequence split as a
// strict list at delimiter, or defaultText where index is out of range, joined by "|" and then
// passed through QuoteIfNeeded.
QString TokenItemOfEach(QStringView sequence, QStringView defaultText, int32_t index, QChar delimiter);

// Empty for an empty sequence. Otherwise element i of the sequence takes element i mod count of
// indexSequence and picks its item as TokenItems does; joined by "|", then QuoteIfNeeded.
QString TokenItemsOfEach(QStringView sequence, QStringView indexSequence, QChar delimiter);

// FILTER

// The group after key in a straight. Without groups: key with its character at position width
// (1-based) replaced by the character of the next code; key itself when it has no such position.
// With groups: they are cut into pieces of width characters (a shorter last piece kept) and
// sorted without regard to case, duplicates kept; when key is found among them (without regard to
// case) and is not the last, the piece after its first match; otherwise the result without groups.
QString NextInStraight(QStringView key, int32_t width, QStringView groups);

// The characters of text selected by the masks that apply to rule index (0-based): mask i applies
// when selectors[i] is the integer 0 or index + 1. The combined mask is the first applicable one
// with each further one keeping its "1"s only where that mask also has "1" (a position past the
// end of a mask counts as "0"). Character p (1-based) is kept when the combined mask, repeated
// along the text, has "1" at position (p - 1) mod its length + 1. The text unchanged when no mask
// applies; empty when the combined mask is empty.
QString ApplyFilterMasks(
    QStringView text, int32_t index, const QStringList& masks, const QStringList& selectors);

// Parameter texts

// The parameters of a black RECTANGLE that stands for a content object in the visual editor:
// items 1, 3, 4, 5 and 6 (range, position and size) of the object's parameters as a strict list
// at ",", written back as a delimited text (an item holding a comma stays quoted), followed by
// ",#000000". Empty when the parameters have fewer than six items.
QString PlaceholderRectParams(QStringView params);

// The rectangle read as platform comma text with items 3 and 4 replaced by " 000 " and written
// back as platform comma text, which quotes them: "1,2,3,4" gives 1,2," 000 "," 000 ". The text
// unchanged when it has fewer than four items.
QString MarkSizeUnset(QStringView rect);

// " 000 " occurs exactly twice (non-overlapping).
bool HasSizeUnsetMark(QStringView text);

// Each "|"-separated element loses one leading and one trailing double quote, each end on its
// own (a lone quote becomes empty). Blanks are kept; a no-break space comes out as a blank. The
// list is written back as TStringListD writes it with "|" (a single empty element as "").
QString StripElementQuotes(QStringView sequence);

// Linked-data rows

// Deletes last lines while they are empty or made only of fill; returns the remaining count.
int32_t DropTrailingFillLines(QStringList& lines, QChar fill);

// A sequence of one column: for each row r from 1 (row 0 is the header) while limit is -1 or
// r < limit, item column (0-based) of the row read as the platform list text at delimiter (which
// also splits at blanks and control characters, runs of them counting as one delimiter, and keeps
// a double-quoted part whole), when the row has it, preceded by "|" unless r is 1.
QString ColumnOfRows(const QStringList& rows, int32_t column, int32_t limit, QChar delimiter);

// LINKFILL: straightens a record spread over several tab-separated rows into rows as wide as
// the header. The data lines, each without its trailing tabs and, when columns is not 0, padded
// with tabs to at least columns fields, are joined by tabs, read as a strict list at tab and cut
// into lines of the header's item count (at least 1); a last, shorter line is kept unless empty.
// The header stays line 0; a list of at most one line is left alone.
void ReflowTabRows(QStringList& lines, int32_t columns);
