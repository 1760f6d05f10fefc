/*
 * Picks items out of delimited parameter texts and '|' sequences, filters text through bit masks,
 * rewrites rectangle parameter lists, and reshapes tab-separated rows under a header. Every
 * function is stateless; most split their input through StrictList, and the index-based ones share
 * ItemByIndexText, which reads a 1-based index and wraps it around the list. Indexes differ by
 * function: CommaItem and the TokenItem family count from 0, while DelimitedItem, FindAngleParam
 * and index sequences count from 1. MarkSizeUnset writes the mark that HasSizeUnsetMark looks for.
 */
#include "u_Function_Items.h"

#include "u_Function_Convert.h"
#include "u_Function_Search.h"
#include "u_Function_Sequences.h"
#include "u_Function_Text.h"
#include "u_Function_Text_p.h"
#include "u_TStringListD.h"
#include "u_TStringListD_p.h"

#include <algorithm>
#include <optional>

namespace {

constexpr QChar kTab = u'\t';

// No linked sheet is wider than a spreadsheet's 16384 columns; the cap keeps a huge LINKFILL
// value from padding lines without end.
constexpr int32_t kMaxFillColumns = 16384;

TStringListD StrictList(QStringView text, QChar delimiter)
{
    TStringListD list;
    list.Delimiter = delimiter;
    list.SetDelimitedText(text);
    return list;
}

// The platform string list's comma-text writer: an item holding a blank, a control character,
// a comma or a double quote (before any NUL) is quoted with its quotes doubled.
QString WriteCommaText(const QStringList& items)
{
    // A single empty item is written as two quotes, so that it does not read back as an empty
    // list.
    if (items.size() == 1 && items.first().isEmpty())
        return QString(2, kQuote);
    const auto needsQuotes = [](QStringView item) {
        for (QChar c : item) {
            // Scanning stops at a NUL, so a quote, comma or blank after it does not force quoting:
            // "a\0 b" is written bare.
            if (c.unicode() == 0)
                return false;
            if (commatext::IsBlank(c) || c == kQuote || c == u',')
                return true;
        }
        return false;
    };
    QStringList written;
    written.reserve(items.size());
    for (QString item : items) {
        if (needsQuotes(item))
            item.replace(kQuote, QStringLiteral("\"\"")).prepend(kQuote).append(kQuote);
        written.append(item);
    }
    return written.join(u',');
}

// Item column (0-based) of the row read as platform list text at delimiter; none when the row
// has fewer items.
std::optional<QString> PlatformListItem(QStringView row, int32_t column, QChar delimiter)
{
    std::optional<QString> found;
    int32_t index = 0;
    commatext::ForEachItem(
        row,
        [&](QStringView item) {
            // Items before the wanted column are passed over by returning false; the callback
            // returns true once it has taken one.
            if (index++ < column)
                return false;
            found = item.toString();
            return true;
        },
        delimiter);
    return found;
}

// Item (v - 1) mod count for an integer index text v, the remainder taken non-negative; empty
// for any other index text and for a list without items.
QString ItemByIndexText(const TStringListD& items, QStringView indexText)
{
    const std::optional<int32_t> v = TryStrToInt(TrimBlanks(indexText));
    if (!v || items.isEmpty())
        return QString();
    const int64_t count = items.size();
    // The arithmetic is done in 64 bits, so v - 1 cannot overflow at the low end of int32. With 3
    // items, v = 0 gives ((-1 % 3) + 3) % 3 = 2, the last item, and v = 5 gives 4 % 3 = 1, the
    // second.
    const int64_t position = ((int64_t { *v } - 1) % count + count) % count;
    return items.at(position);
}

bool MaskApplies(QStringView selector, int32_t index)
{
    const std::optional<int32_t> rule = TryStrToInt(selector);
    // Selector 0 matches every index, and any other integer matches the 1-based index; the 64-bit
    // sum keeps index + 1 from overflowing.
    return rule && (*rule == 0 || *rule == int64_t { index } + 1);
}

// Keeps a "1" of combined only where mask also has "1".
void IntersectMask(QString& combined, QStringView mask)
{
    // Positions past the end of mask count as "0", while combined keeps the length of the first
    // mask that applied.
    for (qsizetype j = 0; j < combined.size(); ++j)
        if (combined[j] == u'1' && !(j < mask.size() && mask[j] == u'1'))
            combined[j] = u'0';
}

bool IsFillLine(QStringView line, QChar fill)
{
    // An empty line also counts as a fill line, because all_of holds on no characters.
    return std::all_of(line.begin(), line.end(), [fill](QChar c) { return c == fill; });
}

QString WithoutTrailingTabs(QStringView line)
{
    while (line.endsWith(kTab))
        line.chop(1);
    return line.toString();
}

} // namespace

QString CommaItem(QStringView text, int32_t n)
{
    const TStringListD items = StrictList(text, u',');
    // n is 0-based; out of range it gives an empty string.
    return n >= 0 && n < items.size() ? items.at(n) : QString();
}

QString DelimitedItem(QStringView text, QChar delimiter, int32_t n)
{
    const TStringListD items = StrictList(text, delimiter);
    // Unlike CommaItem, n here is 1-based and the item comes back trimmed of blanks.
    return n >= 1 && n <= items.size() ? TrimBlanks(items.at(n - 1)) : QString();
}

int32_t FindAngleParam(QStringView text, int32_t from, int32_t to)
{
    TStringListD items;
    // A quote character that never occurs in a parameter makes double quotes ordinary.
    items.QuoteChar = QChar(255);
    items.SetCommaText(text);
    // from and to are 1-based and inclusive, and from is raised to at least 1. The return value is
    // the 0-based index of the first matching item, or -1 when nothing matches or the range is
    // empty.
    const int64_t last = std::min<int64_t>(to, items.size());
    for (int64_t i = std::max(from, 1); i <= last; ++i)
        if (IsAngleBracketed(TrimBlanks(items.at(i - 1))))
            return static_cast<int32_t>(i - 1);
    return -1;
}

bool ItemsAllDiffer(const QStringList& a, const QStringList& b)
{
    // Only the positions the two lists share are compared, so a list with no items differs from
    // any other.
    const qsizetype count = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i)
        if (a.at(i) == b.at(i))
            return false;
    return true;
}

QString JoinLoopEntry(QStringView counter, int32_t end, int32_t step, int32_t line)
{
    return counter + u'|' + QString::number(end) + u'|' + QString::number(step) + u'|' + QString::number(line);
}

QString TokenItem(QStringView text, QStringView defaultText, int32_t index, QChar delimiter)
{
    // Empty text gives an empty result even when a default is given.
    if (text.isEmpty())
        return QString();
    const TStringListD items = StrictList(text, delimiter);
    // Index -1 returns every item, joined with '|'.
    if (index == -1)
        return items.join(u'|');
    return index >= 0 && index < items.size() ? items.at(index) : defaultText.toString();
}

QString TokenItems(QStringView text, QStringView indexSequence, QChar delimiter)
{
    if (text.isEmpty())
        return QString();
    const TStringListD items = StrictList(text, delimiter);
    QStringList picked;
    for (const QString& indexText : SplitSequence(indexSequence))
        picked.append(ItemByIndexText(items, indexText));
    return picked.join(u'|');
}

QString TokenItemOfEach(QStringView sequence, QStringView defaultText, int32_t index, QChar delimiter)
{
    if (sequence.isEmpty())
        return QString();
    QStringList picked;
    for (const QString& element : SplitSequence(sequence)) {
        const TStringListD items = StrictList(element, delimiter);
        picked.append(index >= 0 && index < items.size() ? items.at(index) : defaultText.toString());
    }
    return QuoteIfNeeded(picked.join(u'|'));
}

QString TokenItemsOfEach(QStringView sequence, QStringView indexSequence, QChar delimiter)
{
    if (sequence.isEmpty())
        return QString();
    const TStringListD indexes = SplitSequence(indexSequence);
    const TStringListD elements = SplitSequence(sequence);
    QStringList picked;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // The indexes are reused in turn: element i takes index i mod their count. With no
        // indexes, every element gets an empty item.
        const QString indexText = indexes.isEmpty() ? QString() : indexes.at(i % indexes.size());
        picked.append(ItemByIndexText(StrictList(elements.at(i), delimiter), indexText));
    }
    return QuoteIfNeeded(picked.join(u'|'));
}

QString NextInStraight(QStringView key, int32_t width, QStringView groups)
{
    QString next = key.toString();
    // The character at position width (1-based) is raised by one code, so "AB" with width 2 gives
    // "AC". The key stays as it is when width is out of range.
    if (width >= 1 && width <= next.size())
        next[width - 1] = QChar(static_cast<char16_t>(next[width - 1].unicode() + 1));
    if (groups.isEmpty() || width < 1)
        return next;
    QStringList pieces;
    // The groups are cut into pieces of width characters, and the last piece may be shorter. For
    // "A1C3B2" with width 2, sorting gives A1, B2, C3, and key "a1" yields "B2".
    for (qsizetype p = 0; p < groups.size(); p += width)
        pieces.append(groups.mid(p, width).toString());
    std::stable_sort(pieces.begin(), pieces.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const auto match = std::find_if(pieces.cbegin(), pieces.cend(),
        [key](const QString& piece) { return QStringView(piece).compare(key, Qt::CaseInsensitive) == 0; });
    // When the key is not among the pieces, or is the last of them, the incremented key is
    // returned instead.
    if (match == pieces.cend() || match + 1 == pieces.cend())
        return next;
    return *(match + 1);
}

QString ApplyFilterMasks(QStringView text, int32_t index, const QStringList& masks, const QStringList& selectors)
{
    QString combined;
    bool anyApplies = false;
    // Masks pair with selectors by position, up to the shorter list, and every mask that applies
    // narrows the combined mask.
    for (qsizetype i = 0; i < masks.size() && i < selectors.size(); ++i) {
        if (!MaskApplies(selectors.at(i), index))
            continue;
        if (anyApplies)
            IntersectMask(combined, masks.at(i));
        else
            combined = masks.at(i);
        anyApplies = true;
    }
    if (!anyApplies)
        return text.toString();
    QString kept;
    if (combined.isEmpty())
        return kept;
    // The mask repeats along the text: "abcdef" with mask "10" keeps "ace".
    for (qsizetype p = 0; p < text.size(); ++p)
        if (combined[p % combined.size()] == u'1')
            kept += text[p];
    return kept;
}

QString PlaceholderRectParams(QStringView params)
{
    const TStringListD items = StrictList(params, u',');
    // Item 1 is dropped and items 0 and 2 to 5 are kept; the colour "#000000" is added after them,
    // and anything beyond item 5 is ignored.
    if (items.size() < 6)
        return QString();
    TStringListD rect;
    rect << items.at(0) << items.at(2) << items.at(3) << items.at(4) << items.at(5);
    return rect.GetDelimitedText() + QStringLiteral(",#000000");
}

QString MarkSizeUnset(QStringView rect)
{
    QStringList items = ReadCommaText(rect);
    if (items.size() < 4)
        return rect.toString();
    // Blanks inside the mark make WriteCommaText quote both items, and HasSizeUnsetMark counts the
    // two marks in the result.
    items[2] = QStringLiteral(" 000 ");
    items[3] = QStringLiteral(" 000 ");
    return WriteCommaText(items);
}

bool HasSizeUnsetMark(QStringView text)
{
    // The count must be exactly two, so any further " 000 " elsewhere in the text hides the mark.
    return CountOccurrences(u" 000 ", text) == 2;
}

QString StripElementQuotes(QStringView sequence)
{
    // No-break spaces stand in for blanks while the list is read, so that leading blanks of an
    // element survive the reader.
    const QChar noBreakSpace(0xA0);
    QString text = sequence.toString();
    text.replace(u' ', noBreakSpace);
    TStringListD elements = StrictList(text, u'|');
    for (QString& element : elements) {
        // Each end on its own, so a lone quote is removed too (StripQuotes leaves it).
        if (element.startsWith(kQuote))
            element.remove(0, 1);
        if (element.endsWith(kQuote))
            element.chop(1);
    }
    QString result = elements.GetDelimitedText();
    result.replace(noBreakSpace, u' ');
    return result;
}

int32_t DropTrailingFillLines(QStringList& lines, QChar fill)
{
    while (!lines.isEmpty() && IsFillLine(lines.last(), fill))
        lines.removeLast();
    // Lines made only of the fill character are removed from the end, empty ones included, and the
    // number of lines left is returned.
    return static_cast<int32_t>(lines.size());
}

QString ColumnOfRows(const QStringList& rows, int32_t column, int32_t limit, QChar delimiter)
{
    QString result;
    if (column < 0)
        return result;
    // Row 0 is skipped. limit counts rows including row 0, so a limit of 3 reads rows 1 and 2.
    // Rows too short for the column add nothing.
    for (qsizetype r = 1; r < rows.size() && (limit == -1 || r < limit); ++r) {
        const std::optional<QString> item = PlatformListItem(rows.at(r), column, delimiter);
        if (!item)
            continue;
        // The separator depends on the row number: a '|' goes before the item of every row after
        // row 1.
        if (r != 1)
            result += u'|';
        result += *item;
    }
    return result;
}

void ReflowTabRows(QStringList& lines, int32_t columns)
{
    if (lines.size() <= 1)
        return;
    // A columns value of 0 or below adds no padding, because fields is always at least 1.
    const int32_t fillColumns = std::min(columns, kMaxFillColumns);
    QStringList data;
    data.reserve(lines.size() - 1);
    for (qsizetype r = 1; r < lines.size(); ++r) {
        QString line = WithoutTrailingTabs(lines.at(r));
        // Padding counts the fields left after the trailing tabs went, so a line that ended in
        // empty fields and one that omitted them give the same record.
        const int32_t fields = CountChar(line, kTab) + 1;
        if (columns != 0 && fields < fillColumns)
            line += QString(fillColumns - fields, kTab);
        data.append(line);
    }
    const QString header = lines.first();
    const qsizetype width = std::max<qsizetype>(1, StrictList(header, kTab).size());
    // All data fields are joined into one stream and cut again into records as wide as the header.
    // With header "A\tB", the lines "1\t2\t3" and "4" become "1\t2" and "3\t4".
    const TStringListD items = StrictList(data.join(kTab), kTab);
    lines = QStringList { header };
    for (qsizetype i = 0; i < items.size(); i += width) {
        const QString line = items.mid(i, width).join(kTab);
        // A short final record is kept only when it has some text.
        if (i + width <= items.size() || !line.isEmpty())
            lines.append(line);
    }
}

int32_t IntItemOr(const QStringList& items, qsizetype i, int32_t fallback)
{
    // An i out of range reads as an empty text instead of failing.
    return TryStrToInt(items.value(i)).value_or(fallback);
}
