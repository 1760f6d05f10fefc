/*
 * Selects and combines card ranges: each worker expands its range texts into card lists with
 * RangeToList, works on those lists and joins its result by ",". Where a worker promises "-1" for
 * no card, it comes from CardsOrNone or Compacted. InsertIntoRange, MergeRangeCards and
 * RepeatRanges instead give no value when ResultFits rejects the expected card count. Intersection
 * and removal compare cards by their upper-cased texts.
 */
#include "u_Function_RangeCalls.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_TStringListD.h"
#include "u_Function_Bounds.h"
#include "u_Function_ValueTest.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

QString CardsOrNone(const QStringList& cards) { return cards.isEmpty() ? QStringLiteral("-1") : cards.join(u','); }

// Collapses the cards with CompactRange; an empty compacted range becomes "-1".
QString Compacted(const QStringList& cards)
{
    const QString range = CompactRange(cards.join(u','));
    return range.isEmpty() ? QStringLiteral("-1") : range;
}

// The cards of every range that holds one.
std::vector<QStringList> NonEmptyLists(const QStringList& ranges, qsizetype from)
{
    // The first from ranges are skipped; dropping empty ranges keeps the callers' modulo by a list
    // size from dividing by zero.
    std::vector<QStringList> lists;
    for (qsizetype i = from; i < ranges.size(); ++i) {
        QStringList cards = RangeToList(ranges[i], false);
        if (!cards.isEmpty())
            lists.push_back(std::move(cards));
    }
    return lists;
}

} // namespace

QString LabelRangeWorker(QStringView sequence, QStringView value, int32_t offset, int32_t count)
{
    const TStringListD elements = SplitSequence(sequence);
    const ValueTest test = ValueTest::FromPrefixedValue(value);
    // The elements cycle: sequence a|b, count 5 and offset 10 test a, b, a, b, a for cards 11 to
    // 15.
    const int32_t cards = count == 0 ? int32_t(elements.size()) : count;
    QStringList selected;
    for (int32_t i = 1; i <= cards; ++i)
        if (test.Passes(elements[(i - 1) % elements.size()]))
            selected.append(QString::number(int64_t(offset) + i));
    return CardsOrNone(selected);
}

std::optional<QString> InsertIntoRange(QStringView range, int32_t position, QStringView insert, int32_t times, int32_t rotate)
{
    if (position < 1)
        return QString();
    const QStringList cards = RangeToList(range, false);
    const QStringList inserted = RangeToList(insert, false);
    // Insertions go only after full blocks of position cards, so 7 cards with position 3 allow at
    // most 2; a negative times means up to the card count, which the block count never exceeds.
    const qsizetype insertions = std::min<qsizetype>(cards.size() / position, times < 0 ? cards.size() : times);
    // Only the card count is checked; 0 stands for the text length.
    if (!ResultFits(cards.size() + insertions * inserted.size(), 0))
        return std::nullopt;
    QStringList out;
    out.reserve(cards.size() + insertions * inserted.size());
    qsizetype made = 0;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        out.append(cards[i]);
        // With position 3 the inserted cards follow cards 3 and 6, never a partial block.
        if ((i + 1) % position == 0 && made < insertions) {
            out += inserted;
            ++made;
        }
    }
    if (!out.isEmpty() && rotate > 0) {
        // Rotation is to the right and taken modulo the size: cards a to e rotated 7 times turn
        // twice, giving d, e, a, b, c.
        const qsizetype turns = rotate % out.size();
        std::rotate(out.begin(), out.end() - turns, out.end());
    }
    return out.join(u',');
}

QString IntersectRanges(const QStringList& ranges)
{
    // With no ranges at all the first range is empty.
    QStringList cards = RangeToList(ranges.value(0), false);
    for (qsizetype i = 1; i < ranges.size(); ++i) {
        QSet<QString> present;
        for (const QString& card : RangeToList(ranges[i], false))
            present.insert(card.toUpper());
        // removeIf keeps the first range's order and repetitions; a card stays only if every later
        // range holds it.
        cards.removeIf([&](const QString& card) { return !present.contains(card.toUpper()); });
    }
    return CardsOrNone(cards);
}

std::optional<QString> MergeRangeCards(const QStringList& ranges)
{
    const std::vector<QStringList> lists = NonEmptyLists(ranges, 0);
    qsizetype longest = 0;
    for (const QStringList& list : lists)
        longest = std::max(longest, list.size());
    if (!ResultFits(longest * qsizetype(lists.size()), 0))
        return std::nullopt;
    QStringList out;
    out.reserve(longest * qsizetype(lists.size()));
    // Ranges a,b,c and x give a,x,b,x,c,x.
    for (qsizetype p = 0; p < longest; ++p)
        for (const QStringList& list : lists)
            out.append(list[p % list.size()]);
    return out.join(u',');
}

std::optional<QString> RepeatRanges(const QStringList& items)
{
    QStringList out;
    qsizetype length = 0;
    // Items are read as (range, count) pairs; a trailing item without its count is ignored.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const int32_t count = TryStrToInt(items[i + 1]).value_or(0);
        if (count <= 0)
            continue;
        // The bound is checked with the pair's copies before they are appended.
        length += (items[i].size() + 1) * qsizetype(count);
        if (!ResultFits(out.size() + count, length))
            return std::nullopt;
        for (int32_t c = 0; c < count; ++c)
            out.append(items[i]);
    }
    return out.join(u',');
}

QString RemoveFromRange(const QStringList& ranges)
{
    const QStringList cards = RangeToList(ranges.value(0), false);
    // Positions are pushed from the end, so back() is always the earliest occurrence not yet
    // removed.
    QHash<QString, std::vector<qsizetype>> positions; // each card's positions, last first
    for (qsizetype i = cards.size() - 1; i >= 0; --i)
        positions[cards[i].toUpper()].push_back(i);
    std::vector<bool> removed(size_t(cards.size()), false);
    for (qsizetype r = 1; r < ranges.size(); ++r)
        for (const QString& card : RangeToList(ranges[r], false)) {
            const auto found = positions.find(card.toUpper());
            if (found == positions.end() || found->empty())
                continue;
            // Each later card removes one occurrence: 1,2,1 less 1 gives 2,1, and less 1,1 gives
            // 2.
            removed[size_t(found->back())] = true;
            found->pop_back();
        }
    QStringList kept;
    kept.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i)
        if (!removed[size_t(i)])
            kept.append(cards[i]);
    return Compacted(kept);
}

QString FillRangeGaps(const QStringList& ranges)
{
    QStringList cards = RangeToList(ranges.value(0), false);
    // Fillers work in turn, and a filled gap is no longer "-1" unless its filler card was:
    // "-1,5,-1" with filler 7,8 gives 7,5,7.
    for (const QStringList& filler : NonEmptyLists(ranges, 1))
        for (qsizetype i = 0; i < cards.size(); ++i)
            if (cards[i] == u"-1")
                cards[i] = filler[i % filler.size()];
    // The result is not compacted, so card positions stay as they were.
    return cards.join(u',');
}
