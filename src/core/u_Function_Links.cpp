/*
 * Reshapes row lists of linked data, reads one column of them, cuts a cell into segments, and
 * compares, filters and tabulates version texts. RefillLinkRows and TrimTrailingSeparatorRows
 * change the caller's list in place, while the others build and return new values.
 * ChangedSequenceItems and FilterSequenceItems share ReadVersionLine, which splits a line at its
 * first "=" and its values at every "|". VersionSheetRows reads values through SplitSequence
 * instead. Nothing is kept between calls.
 */
#include "u_Function_Links.h"

#include "u_Function_Html.h"
#include "u_Function_Ranges.h"
#include "u_Function_Sequences.h"
#include "u_Function_Small.h"
#include "u_Function_Text.h"
#include "u_TStringListD.h"

#include <algorithm>
#include <optional>

namespace {

// The row without the separators at its end.
QStringView WithoutTrailingSeparators(QStringView row, QChar separator)
{
    qsizetype end = row.size();
    while (end > 0 && row[end - 1] == separator)
        --end;
    return row.first(end);
}

bool HoldsOnlySeparators(QStringView row, QChar separator)
{
    return WithoutTrailingSeparators(row, separator).isEmpty();
}

} // namespace

void RefillLinkRows(QStringList& rows, int32_t columns, QChar separator)
{
    if (rows.size() <= 1)
        return;
    // The header's cell count sets the width of every refilled row; a header without separators
    // gives width 1.
    const qsizetype width = rows.first().count(separator) + 1;
    QStringList stream;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringView row = rows[r];
        // Cells come from the row without its trailing separators, but asRead counts them, so
        // padding makes up only the difference from columns. With columns 5, "a\tb" becomes five
        // cells while "a\tb\t\t" (asRead 4) becomes three.
        QStringList cells = WithoutTrailingSeparators(row, separator).toString().split(separator);
        const qsizetype asRead = row.count(separator) + 1;
        if (columns > 0 && asRead < columns)
            cells.resize(cells.size() + (columns - asRead));
        stream += cells;
    }
    QStringList refilled { rows.first() };
    // The stream is cut into chunks of width cells, and mid clips the last one: width 3 and seven
    // cells give rows of 3, 3 and 1 cells.
    for (qsizetype start = 0; start < stream.size(); start += width) {
        const QString row = stream.mid(start, width).join(separator);
        const bool shortLast = start + width > stream.size();
        // Only a last chunk shorter than width is dropped, and only when all its cells are empty;
        // full chunks stay even when empty.
        if (!shortLast || !HoldsOnlySeparators(row, separator))
            refilled.append(row);
    }
    rows = refilled;
}

int32_t TrimTrailingSeparatorRows(QStringList& rows, QChar separator)
{
    // An empty row counts as holding only separators, so a list of empty rows ends empty and 0 is
    // returned.
    while (!rows.isEmpty() && HoldsOnlySeparators(rows.last(), separator))
        rows.removeLast();
    return int32_t(rows.size());
}

QString SplitIntoSegments(
    QStringView cell, QStringView wordSeparator, QStringView extra, bool words, int32_t length)
{
    // A length below 1 returns the raw cell, without the decoding and encoding the other path
    // does.
    if (length < 1)
        return cell.toString();
    const QString text = UnescapeCharCodes(cell, extra, true, true);
    QString separator = UnescapeCharCodes(wordSeparator, extra, true, true);
    if (separator.isEmpty())
        separator = QStringLiteral(" ");
    QStringList pieces;
    qsizetype pos = 0;
    // Cutting continues while more than length characters remain; the rest becomes the last piece.
    while (text.size() - pos > length) {
        // lastIndexOf from pos + length finds a separator starting at most length characters after
        // pos. One found before pos is ignored, and the cut then falls at length. With "aaa bbb
        // ccc" and length 5 the pieces are "aaa", "bbb" and "ccc".
        const qsizetype cut = words ? text.lastIndexOf(separator, pos + length) : -1;
        if (cut >= pos) {
            pieces.append(text.sliced(pos, cut - pos));
            // Skipping the separator drops it from the pieces and, the separator being non-empty,
            // always moves pos forward.
            pos = cut + separator.size();
        } else {
            pieces.append(text.sliced(pos, length));
            pos += length;
        }
    }
    pieces.append(text.sliced(pos));
    return EscapeCharCodes(pieces.join(u'|'), extra, true, true);
}

QString FormatColumnSequence(const QStringList& rows, int32_t column, int32_t limit)
{
    QStringList cells;
    // Row 0 is always skipped, so a limit of 0 or 1 gives an empty text and a negative limit takes
    // all rows.
    const qsizetype end = limit >= 0 ? std::min<qsizetype>(limit, rows.size()) : rows.size();
    for (qsizetype r = 1; r < end; ++r) {
        const QStringList row = rows[r].split(u'\t');
        if (column >= 0 && column < row.size())
            cells.append(row[column]);
    }
    return cells.join(u'|');
}

namespace {

// A version line's name and values, or nothing for a line without "=".
struct VersionLine {
    QString Name;
    QStringList Values;
};

std::optional<VersionLine> ReadVersionLine(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    // Only the first "=" splits the line; values are split at every "|" with empty ones kept, so a
    // line ending in "=" has one empty value.
    return VersionLine { line.left(equals), line.mid(equals + 1).split(u'|') };
}

} // namespace

QString ChangedSequenceItems(const QString& a, const QString& b)
{
    const QStringList linesB = SplitTextLines(b);
    QStringList changed;
    for (const QString& lineA : SplitTextLines(a)) {
        const std::optional<VersionLine> fieldA = ReadVersionLine(lineA);
        if (!fieldA)
            continue;
        for (const QString& lineB : linesB) {
            // The name is matched as a prefix, so name "A" also takes a line "AB=..." of b, and
            // each matching line adds its positions on its own.
            if (!lineB.startsWith(fieldA->Name))
                continue;
            const std::optional<VersionLine> fieldB = ReadVersionLine(lineB);
            if (!fieldB)
                continue;
            const qsizetype countB = fieldB->Values.size();
            // Values of b wrap around: with a "X=1|2|3" and b "X=1|5", value 3 is compared with 1,
            // and positions 2 and 3 are passed to CompactRange.
            for (qsizetype k = 0; k < fieldA->Values.size(); ++k)
                if (fieldA->Values[k] != fieldB->Values[k % countB])
                    changed.append(QString::number(k + 1));
        }
    }
    return CompactRange(changed.join(u','));
}

QString FilterSequenceItems(const QString& text, const QString& range)
{
    const QStringList positions = RangeToList(range, false);
    QStringList lines;
    for (const QString& line : SplitTextLines(text)) {
        const std::optional<VersionLine> field = ReadVersionLine(line);
        if (!field) {
            lines.append(line);
            continue;
        }
        QStringList kept;
        for (const QString& position : positions) {
            bool isNumber = false;
            // Positions are texts from RangeToList; one that is no integer or lies outside
            // 1..count is skipped, and a repeated position repeats its value.
            const qsizetype k = position.toLongLong(&isNumber);
            if (isNumber && k >= 1 && k <= field->Values.size())
                kept.append(field->Values[k - 1]);
        }
        lines.append(field->Name + u'=' + kept.join(u'|'));
    }
    // The lines are rejoined with "\n".
    return lines.join(u'\n');
}

QList<QStringList> VersionSheetRows(const QString& text)
{
    QStringList names;
    std::vector<TStringListD> columns;
    qsizetype cards = 0;
    for (const QString& line : SplitTextLines(text)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        names.append(StripBrackets(QStringView(line).left(equals)));
        columns.push_back(SplitSequence(QStringView(line).mid(equals + 1)));
        // cards is the value count of the longest field, the number of card rows after the names.
        cards = std::max(cards, columns.back().size());
    }
    if (names.isEmpty())
        return {};
    QList<QStringList> rows { names };
    for (qsizetype card = 0; card < cards; ++card) {
        // value() gives an empty cell where a field has fewer values than cards.
        QStringList cells;
        for (const TStringListD& values : columns)
            cells.append(values.value(card));
        rows.append(cells);
    }
    return rows;
}
