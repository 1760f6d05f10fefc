/*
 * Tests hand values against patterns: counts ranked against counts, and gaps between sorted
 * integer values against a list of differences. DiffsMatch chains AllIntegers, IntMinMax and
 * ZeroPadIntegers so that a plain text sort puts the numbers in numeric order;
 * DiffsMatchWithAliases retries it with values renamed.
 */
#include "u_HandTests.h"

#include "u_Function_Convert.h"
#include "u_Function_Numbers.h"

#include <algorithm>
#include <limits>

void SortByCountDesc(CountedTexts& list)
{
    // A stable sort keeps items of equal count in their order.
    std::stable_sort(list.begin(), list.end(),
        [](const CountedText& a, const CountedText& b) { return a.Count > b.Count; });
}

bool AllIntegers(const QStringList& list)
{
    return std::all_of(
        list.begin(), list.end(), [](const QString& item) { return TryStrToInt(item).has_value(); });
}

std::pair<int32_t, int32_t> IntMinMax(const QStringList& list)
{
    int32_t smallest = std::numeric_limits<int32_t>::max();
    // Starting at 0, negative items never lower the largest, so an all-negative list pads to width
    // 1.
    int32_t largest = 0;
    for (const QString& item : list) {
        if (const auto value = TryStrToInt(item)) {
            smallest = std::min(smallest, *value);
            largest = std::max(largest, *value);
        }
    }
    return { smallest, largest };
}

void ZeroPadIntegers(QStringList& list, int32_t width)
{
    for (QString& item : list)
        if (const auto value = TryStrToInt(item))
            item = PadLeft(QString::number(*value), width, u'0');
}

bool CountsCover(CountedTexts pattern, CountedTexts hand)
{
    // Both lists are copies, so the caller's order is untouched. Example: pattern counts (2, 1)
    // against hand (3, 1, 1) pass; against (2) rank 1 is missing and they fail.
    SortByCountDesc(pattern);
    SortByCountDesc(hand);
    for (size_t rank = 0; rank < pattern.size(); ++rank)
        if (rank >= hand.size() || hand[rank].Count < pattern[rank].Count)
            return false;
    return true;
}

QString SplitAtLast(QString text, QStringView separator, QStringList& list)
{
    // An empty separator is found at the end of any text and would never shorten it, so the loop
    // is skipped.
    if (separator.isEmpty())
        return text;
    for (qsizetype at = text.lastIndexOf(separator); at >= 0; at = text.lastIndexOf(separator)) {
        list.append(text.mid(at + separator.size()));
        text.truncate(at);
    }
    return text;
}

bool DiffsMatch(const QStringList& pattern, QStringList values)
{
    if (!AllIntegers(pattern) || !AllIntegers(values))
        return false;
    // Example: values 12, 9, 10 pad to "12", "09", "10" and sort to 09, 10, 12; unpadded, "10"
    // would sort before "9".
    ZeroPadIntegers(values, int32_t(QString::number(IntMinMax(values).second).size()));
    values.sort();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Each pattern item needs a neighbour pair, so a pattern as long as the values fails.
        if (i + 1 >= values.size())
            return false;
        // A padded negative number ("0-5") is no number any more, and so no difference.
        const auto next = TryStrToInt(values[i + 1]);
        const auto previous = TryStrToInt(values[i]);
        // The difference is taken in 64 bits so that extreme values cannot overflow; the pattern
        // item is known to be an integer from the check above.
        if (!next || !previous || int64_t(*next) - *previous != *TryStrToInt(pattern[i]))
            return false;
    }
    return true;
}

bool DiffsMatchWithAliases(const QStringList& pattern, const QStringList& values, const QStringList& aliases)
{
    if (DiffsMatch(pattern, values))
        return true;
    for (const QString& alias : aliases) {
        const qsizetype arrow = alias.indexOf(u'>');
        if (arrow < 0)
            continue;
        const QString from = alias.left(arrow);
        const QString to = alias.mid(arrow + 1);
        // Each alias works on a fresh copy of the original values, so two aliases never act
        // together. Example: values 1, 12, 13 with "1>14" become 14, 12, 13, sorted 12, 13, 14,
        // which passes pattern 1, 1.
        QStringList replaced = values;
        for (QString& value : replaced)
            if (value == from)
                value = to;
        if (DiffsMatch(pattern, replaced))
            return true;
    }
    return false;
}
