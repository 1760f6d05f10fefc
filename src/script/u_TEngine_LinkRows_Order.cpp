// The rows of one linked source cell by cell: splitting, field columns, filters, sorting and
// shuffling.
#include "u_TEngine_Link_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_Random.h"
#include "core/u_TStringListD.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// The comparison operators of a filter, the first one found deciding.
constexpr std::array<QStringView, 9> kFilterOperators { u"<>", u">=", u"<=", u"==", u"=", u">", u"<", u"@",
    u"#" };

// Below 0, 0 or above 0 as cell compares to value: as integers when both are, else as
// decimals when both are, else as texts (ordinal, case-sensitive).
int CompareFilterValues(const QString& cell, const QString& value)
{
    // Gives -1, 0 or 1 using only operator<, so the same lambda serves both the int32_t and the
    // double comparisons below.
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    const std::optional<int32_t> cellInt = TryStrToInt(cell);
    // Integers are tried first so that "10" against "9" gives 1 by value, where a text comparison
    // would put "10" first.
    const std::optional<int32_t> valueInt = TryStrToInt(value);
    if (cellInt && valueInt)
        return order(*cellInt, *valueInt);
    // Reached when either side is not an integer: "1.5" against "2" compares as decimals, and
    // "abc" against "2" falls through to the text comparison.
    const std::optional<double> cellFloat = TryStrToFloat(cell);
    const std::optional<double> valueFloat = TryStrToFloat(value);
    if (cellFloat && valueFloat)
        return order(*cellFloat, *valueFloat);
    return cell.compare(value, Qt::CaseSensitive);
}

// "@": the cell's text occurs in the value's; an empty cell never occurs.
bool CellOccursIn(const QString& cell, const QString& value)
{
    // An empty string is contained in every text, so without the emptiness test an empty cell
    // would pass every "@" filter and fail every "#" filter.
    return !cell.isEmpty() && value.contains(cell);
}

// Counts of the positions still free, so that the k-th of them is found in logarithmic time
// while the positions keep their order.
class FreePositions {
public:
    // A Fenwick tree over positions 1..n, with slot 0 unused; each position starts with a count of
    // 1, meaning free.
    explicit FreePositions(qsizetype n)
        : m_tree(size_t(n) + 1, 0)
    {
        for (qsizetype i = 1; i <= n; ++i)
            Add(i, 1);
    }
    // Takes the k-th free position (0-based) and returns it (0-based).
    qsizetype Take(qsizetype k)
    {
        // Walks down from the largest power of two below the tree size, so Take costs O(log n).
        // Example with 4 free positions: Take(2) returns 2, and a second Take(2) then returns 3.
        qsizetype pos = 0;
        qsizetype step = 1;
        while (step * 2 < qsizetype(m_tree.size()))
            step *= 2;
        for (; step > 0; step /= 2)
            if (pos + step < qsizetype(m_tree.size()) && m_tree[size_t(pos + step)] <= k) {
                pos += step;
                k -= m_tree[size_t(pos)];
            }
        // pos ends as the 1-based index just before the wanted slot, so pos+1 is the slot to mark
        // taken and pos is its 0-based position.
        Add(pos + 1, -1);
        return pos;
    }

private:
    void Add(qsizetype i, qsizetype delta)
    {
        // Adding the lowest set bit climbs to every node whose range covers i.
        for (; i < qsizetype(m_tree.size()); i += i & -i)
            m_tree[size_t(i)] += delta;
    }
    std::vector<qsizetype> m_tree;
};

} // namespace

int32_t LinkFieldList::IndexOf(QStringView name) const
{
    // Searching from the end makes the last of several fields with the same name win.
    for (qsizetype i = Names.size() - 1; i >= 0; --i)
        if (Names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}

int32_t LinkFieldList::ColumnOf(QStringView name) const
{
    const int32_t index = IndexOf(name);
    // Columns is indexed in parallel with Names, so it must be at least as long.
    return index < 0 ? -1 : Columns[size_t(index)];
}

QStringList SplitLinkRow(const QString& row, QChar separator)
{
    TStringListD cells;
    cells.Delimiter = separator;
    cells.SetDelimitedText(row);
    return cells;
}

bool HasUnclosedQuote(QStringView row, QChar separator)
{
    // With a pipe or double-quote separator the row is never reported as holding an open quote.
    if (separator == u'|' || separator == u'"')
        return false;
    qsizetype pos = 0;
    while (pos < row.size()) {
        // Skips blanks and control characters before a cell, but never the separator itself, so a
        // tab separator still ends an empty cell.
        while (pos < row.size() && row[pos].unicode() <= 32 && row[pos] != separator)
            ++pos;
        if (pos < row.size() && row[pos] == u'"') {
            // A quote followed by another quote is a doubled quote: both are skipped and the
            // search goes on. Example: in "a""b",c the quotes at 2 and 3 pair up, and the quote at
            // 5 closes the cell.
            for (++pos;; pos += 2) {
                pos = row.indexOf(u'"', pos);
                if (pos < 0)
                    return true;
                if (pos + 1 >= row.size() || row[pos + 1] != u'"')
                    break;
            }
        }
        // Searches on from the closing quote, or from the cell start for an unquoted cell, so
        // separators inside quotes are never taken as cell ends.
        pos = row.indexOf(separator, pos);
        if (pos < 0)
            return false;
        ++pos;
    }
    // Reached when the row ends right after a separator, leaving a last cell that is empty.
    return false;
}

bool LinkRowMatchesFilter(const QStringList& cells, const QString& condition, const LinkFieldList& fields)
{
    // Operators are tried in list order, not by position in the text. Two-character operators come
    // before their one-character prefixes, and "x=a<>b" therefore splits at "<>", with "x=a" as
    // the field.
    for (QStringView op : kFilterOperators) {
        const qsizetype at = condition.indexOf(op);
        if (at < 0)
            continue;
        const int32_t column = fields.ColumnOf(TrimKeepMarkers(QStringView(condition).left(at)));
        if (column < 0)
            return false;
        const QString value = StripQuotes(TrimKeepMarkers(QStringView(condition).mid(at + op.size())));
        // A row with fewer cells gives an empty cell here, not an error.
        const QString cell = StripQuotes(cells.value(column));
        if (op == u"@")
            return CellOccursIn(cell, value);
        if (op == u"#")
            return !CellOccursIn(cell, value);
        const int c = CompareFilterValues(cell, value);
        if (op == u"<>")
            return c != 0;
        if (op == u">=")
            return c >= 0;
        if (op == u"<=")
            return c <= 0;
        if (op == u">")
            return c > 0;
        if (op == u"<")
            return c < 0;
        // Both "==" and "=" end here.
        return c == 0;
    }
    return false;
}

LinkRowOrder SortLinkRows(
    const QStringList& rows, QChar separator, int32_t column, bool descending, bool numeric)
{
    LinkRowOrder order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    // A header plus at most one row has nothing to reorder.
    if (rows.size() < 3)
        return order;
    QStringList keys;
    std::vector<std::optional<double>> numbers;
    // keys[r-1] and numbers[r-1] belong to row r, since the first row is never keyed.
    double minimum = 2147483647.0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList cells = SplitLinkRow(rows[r], separator);
        // Rows shorter than column use their first cell; a row with no cells gives an empty key.
        keys.append(column < cells.size() ? cells[column] : cells.value(0));
        std::optional<double> number = TryStrToFloat(keys.last());
        // Infinities and NaN are treated as non-numbers, so they keep their text key.
        if (number && !std::isfinite(*number))
            number.reset();
        if (number)
            minimum = std::min(minimum, *number);
        numbers.push_back(number);
    }
    // Each number becomes round((x − minimum) × 1000), padded to 15 digits. Example: 2.5 and 10
    // with minimum 2.5 give "000000000000000" and "000000000007500". The minimum is never above
    // any number, so no minus sign enters a key, and collating the texts orders the numbers by
    // value.
    if (numeric)
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (numbers[size_t(i)])
                keys[i]
                    = PadLeft(QString::number(std::nearbyint((*numbers[size_t(i)] - minimum) * 1000), 'f', 0),
                        15, u'0');
    // One collation key per row: comparing keys is far cheaper than collating texts each time.
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(size_t(keys.size()));
    for (const QString& key : keys)
        sortKeys.push_back(collator.sortKey(key));
    // Sorting from begin()+1 keeps row 0 first; stable_sort keeps rows with equal keys in their
    // read order in both directions.
    std::stable_sort(order.begin() + 1, order.end(), [&](qsizetype a, qsizetype b) {
        const int c = sortKeys[size_t(a - 1)].compare(sortKeys[size_t(b - 1)]);
        return descending ? c > 0 : c < 0;
    });
    return order;
}

LinkRowOrder ShuffleLinkRows(qsizetype rowCount)
{
    LinkRowOrder order;
    // No rows gives an empty order, not even the first row.
    if (rowCount <= 0)
        return order;
    order.push_back(0);
    FreePositions remaining(rowCount - 1);
    // Each drawn value is used as the rank among the positions still free, and a taken position
    // leaves the pool, so rows 1..rowCount-1 each appear once. Example with 4 rows: draws 1, 1, 0
    // give 0, 2, 3, 1.
    for (qsizetype left = rowCount - 1; left > 0; --left)
        order.push_back(1 + remaining.Take(ScriptRandom::Process().Next(int32_t(left))));
    return order;
}

void ApplyLinkRowOrder(QStringList& list, const LinkRowOrder& order)
{
    QStringList ordered;
    ordered.reserve(qsizetype(order.size()));
    for (const qsizetype index : order)
        ordered.append(list.value(index));
    list = ordered;
}
