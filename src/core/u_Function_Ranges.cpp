/*
 * Reads card-range texts and rewrites them. A range is a comma list whose items are single cards,
 * "a-b" spans in either direction, "a#n" counted spans, or other text such as braced expressions.
 * Items are walked with commatext::ForEachItem and read into CardSpan values. These are then
 * tested, expanded into RangeCard lists capped at RangeExpansionLimit, or merged into sorted runs
 * and written back as compact text. A "$" suffix names a letter pattern that reorders the expanded
 * cards first. CardInRange keeps the matched spans of long or patterned texts in a per-thread
 * cache, so one line can be tested against every card of a deck without reading it again.
 */
#include "u_Function_Ranges.h"

#include "u_Function_Convert.h"
#include "u_Function_Search.h" // UpperAscii
#include "u_Function_Text.h" // WithoutBlanks
#include "u_RecentTexts_p.h"
#include "u_TStringListD_p.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Cards from First to Last in the order the range writes them.
struct CardSpan {
    int64_t first = 0;
    int64_t last = 0;

    // first may exceed last ("9-5"), so every test goes through Low and High; Size of 9-5 is 5.
    int64_t Low() const { return std::min(first, last); }
    int64_t High() const { return std::max(first, last); }
    bool Holds(int64_t card) const { return card >= Low() && card <= High(); }
    int64_t Size() const { return High() - Low() + 1; }
};

std::optional<CardSpan> ReadSpanAt(QStringView item, qsizetype split, bool counted)
{
    // Both sides must read as integers; a leading "-" splits at index 0 and leaves an empty left
    // side to read.
    const auto a = TryStrToInt(item.left(split));
    const auto b = TryStrToInt(item.mid(split + 1));
    if (!a || !b)
        return std::nullopt;
    // A counted span starts at a and covers b cards: "5#3" is 5 to 7, added in 64 bits.
    if (counted)
        return CardSpan { *a, int64_t(*a) + *b - 1 };
    return CardSpan { *a, *b };
}

// An item holding "#" is always a counted span, else one holding "-" a span; both sides must
// be integers, so expressions in braces are never spans.
std::optional<CardSpan> ReadSpan(QStringView item)
{
    if (const qsizetype hash = item.indexOf(u'#'); hash >= 0)
        return ReadSpanAt(item, hash, true);
    if (const qsizetype dash = item.indexOf(u'-'); dash >= 0)
        return ReadSpanAt(item, dash, false);
    return std::nullopt;
}

bool ItemHoldsCard(QStringView item, int32_t card)
{
    // Any item with "#" or "-" is judged only as a span, so one that fails to read as a span holds
    // no card and is not tried as a number.
    if (item.contains(u'#') || item.contains(u'-')) {
        const auto span = ReadSpan(item);
        return span && span->Holds(card);
    }
    const auto number = TryStrToInt(item);
    return number && *number == card;
}

// The numeric cards of a range as spans in range order: spans, and items that read as
// integers. Expressions and other text are left out.
std::vector<CardSpan> NumericSpans(QStringView range)
{
    std::vector<CardSpan> spans;
    // Returning false keeps the walk going over every item. Unlike MatchedSpans, an item with "-"
    // that is no span is still tried as an integer, so "-1" can arrive here as a negative span
    // that Normalized later drops.
    commatext::ForEachItem(range, [&](QStringView item) {
        if (const auto span = ReadSpan(item))
            spans.push_back(*span);
        else if (const auto number = TryStrToInt(item); number)
            spans.push_back({ *number, *number });
        return false;
    });
    return spans;
}

// Sorted, disjoint, non-adjacent spans holding the same cards.
std::vector<CardSpan> Merged(std::vector<CardSpan> spans)
{
    // Spans are made ascending first so that sorting and merging can compare first and last
    // directly.
    for (CardSpan& s : spans)
        s = { s.Low(), s.High() };
    std::sort(spans.begin(), spans.end(), [](const CardSpan& a, const CardSpan& b) { return a.first < b.first; });
    std::vector<CardSpan> merged;
    for (const CardSpan& s : spans) {
        // Overlapping and touching spans join: 1-3, 4-6 and 9 give 1-6 and 9.
        if (!merged.empty() && s.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, s.last);
        else
            merged.push_back(s);
    }
    return merged;
}

// Merged spans of the non-negative cards: negative numbers are no cards.
std::vector<CardSpan> Normalized(std::vector<CardSpan> spans)
{
    std::vector<CardSpan> cards;
    for (const CardSpan& s : spans)
        if (s.High() >= 0)
            cards.push_back({ std::max<int64_t>(s.Low(), 0), s.High() });
    return Merged(std::move(cards));
}

QString RunText(const CardSpan& run, bool singleAsRun)
{
    if (run.first == run.last && !singleAsRun)
        return QString::number(run.first);
    return QString::number(run.first) + u'-' + QString::number(run.last);
}

QString JoinRuns(const std::vector<CardSpan>& runs, bool singleAsRun)
{
    QString out;
    for (const CardSpan& run : runs) {
        if (!out.isEmpty())
            out += u',';
        out += RunText(run, singleAsRun);
    }
    return out;
}

// The canvas (card 0) survives compaction only when it is the only card.
QString CompactSpans(std::vector<CardSpan> spans)
{
    std::vector<CardSpan> runs = Normalized(std::move(spans));
    // After merging, a front run ending at 0 is card 0 alone and is dropped when other cards
    // follow ("0,3-4" gives 3-4); a run 0-5 becomes 1-5; "0" alone stays "0".
    if (runs.size() > 1 && runs.front().last == 0)
        runs.erase(runs.begin());
    else if (!runs.empty() && runs.front().first == 0 && runs.front().last > 0)
        runs.front().first = 1;
    return JoinRuns(runs, false);
}

// One item of an expanded range: a card number, or the text of an item that is no span. Long
// ranges are reordered as numbers: a string for each of a million cards cost most of the time.
struct RangeCard {
    int64_t Number = 0;
    // Items that are no span keep their text here, integer items included, so only expanded span
    // cards are numbers.
    QString Text; // null for a number
};

void AppendSpan(std::vector<RangeCard>& out, const CardSpan& span, bool ascending)
{
    const int64_t from = ascending ? span.Low() : span.first;
    const int64_t to = ascending ? span.High() : span.last;
    // In written order a span may run downwards: 5-3 gives 5, 4, 3, or 3, 4, 5 when ascending.
    const int64_t step = from <= to ? 1 : -1;
    // The end test comes after the push, so to itself is included and the loop never steps past
    // it; the limit counts the whole list, not this span alone.
    for (int64_t card = from;; card += step) {
        if (qsizetype(out.size()) >= RangeExpansionLimit)
            return;
        out.push_back({ card, {} });
        if (card == to)
            return;
    }
}

std::vector<RangeCard> RangeCards(QStringView range, bool ascending)
{
    std::vector<RangeCard> out;
    // RangeListCount is the expanded size; the cap keeps a huge span from reserving past the
    // limit.
    out.reserve(size_t(std::min(RangeListCount(range), RangeExpansionLimit)));
    commatext::ForEachItem(range, [&](QStringView item) {
        // Returning true ends the walk once the limit is reached.
        if (qsizetype(out.size()) >= RangeExpansionLimit)
            return true;
        if (const auto span = ReadSpan(item))
            AppendSpan(out, *span, ascending);
        else
            out.push_back({ 0, item.toString() });
        return false;
    });
    return out;
}

void AppendCard(QString& out, const RangeCard& card)
{
    if (!card.Text.isNull()) {
        out += card.Text;
        return;
    }
    // 24 characters hold any int64 in decimal, sign included.
    char digits[24];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), card.Number);
    out += QLatin1StringView(digits, written.ptr - digits);
}

QString CardText(const RangeCard& card)
{
    QString text;
    AppendCard(text, card);
    return text;
}

// The cards a range text matches, as merged spans, exactly as ItemHoldsCard reads its items.
std::vector<CardSpan> MatchedSpans(QStringView range)
{
    std::vector<CardSpan> spans;
    // Same rule as ItemHoldsCard: an item with "#" or "-" counts only as a span, so the cached and
    // item-by-item paths of CardInRange agree.
    commatext::ForEachItem(range, [&](QStringView item) {
        if (item.contains(u'#') || item.contains(u'-')) {
            if (const auto span = ReadSpan(item))
                spans.push_back(*span);
        } else if (const auto number = TryStrToInt(item)) {
            spans.push_back({ *number, *number });
        }
        return false;
    });
    return Merged(std::move(spans));
}

// Long ranges (reordered ones, or lists of many cards) are tested once per card of the deck
// for the same line: their matched cards are kept per thread for the last few texts.
const std::vector<CardSpan>& CachedMatchedSpans(QStringView range)
{
    thread_local RecentTexts<std::vector<CardSpan>> cache;
    // Each thread has its own cache keyed by the range text; a "$" pattern is applied before
    // matching, so the spans are those of the reordered cards.
    return cache.Get(range, [](QStringView text) {
        return MatchedSpans(text.contains(u'$') ? ApplyRangePattern(text) : text.toString());
    });
}

bool SpansHold(const std::vector<CardSpan>& spans, int64_t card)
{
    // The spans are sorted and disjoint, so the last span starting at or before card is the only
    // one that can hold it: of 1-3 and 7-9, card 8 is held by 7-9, while card 5 finds 1-3, which
    // ends before it.
    const auto after = std::upper_bound(spans.begin(), spans.end(), card,
        [](int64_t c, const CardSpan& s) { return c < s.first; });
    return after != spans.begin() && std::prev(after)->Holds(card);
}

// Short ranges without a pattern are cheaper to read than to look up.
constexpr qsizetype kCachedRangeLength = 64;

} // namespace

bool CardInRange(QStringView range, int32_t card, int32_t cardCount)
{
    QString stripped;
    // stripped owns the blank-free text that range points to from here on.
    if (range.contains(u' ')) {
        stripped = WithoutBlanks(range);
        range = stripped;
    }
    // An empty range means every card from 1 to cardCount.
    if (range.isEmpty())
        return card >= 1 && card <= cardCount;
    // Texts over 64 characters or with a pattern use the cached spans; shorter ones are read item
    // by item, stopping at the first item that holds the card.
    if (range.size() > kCachedRangeLength || range.contains(u'$'))
        return SpansHold(CachedMatchedSpans(range), card);
    return commatext::ForEachItem(range, [card](QStringView item) { return ItemHoldsCard(item, card); });
}

QStringList RangeToList(QStringView range, bool ascending)
{
    const std::vector<RangeCard> cards = RangeCards(range, ascending);
    QStringList out;
    out.reserve(qsizetype(cards.size()));
    for (const RangeCard& card : cards)
        out.append(CardText(card));
    return out;
}

bool NumberInRangeList(QStringView range, int32_t number)
{
    const QString text = QString::number(number);
    return commatext::ForEachItem(range, [&](QStringView item) {
        if (const auto span = ReadSpan(item))
            return span->Holds(number);
        // Items that are no span are compared as text with the decimal number, so "-1" matches -1
        // but "07" does not match 7.
        return item.compare(text, Qt::CaseInsensitive) == 0;
    });
}

int32_t RangeListCount(QStringView range)
{
    // Spans add their size and other items 1, summed in 64 bits and clamped: "1-3,x,5#2" counts 6.
    int64_t count = 0;
    commatext::ForEachItem(range, [&](QStringView item) {
        const auto span = ReadSpan(item);
        count += span ? span->Size() : 1;
        return false;
    });
    return int32_t(std::min<int64_t>(count, INT32_MAX));
}

QString JoinWithCommas(const QStringList& items) { return items.join(u','); }

bool IsValidRangeText(QStringView range)
{
    if (range.isEmpty() || range == u"-1")
        return true;
    // Any brace or "$" accepts the text without checking the rest.
    if (range.contains(u'{') || range.contains(u'}') || range.contains(u'$'))
        return true;
    for (QChar c : range)
        if (!QStringView(u"1234567890,-# ").contains(c))
            return false;
    // Besides the allowed characters, the first "-" may be neither the first nor the last
    // character: "-5" and "5-" are refused.
    const qsizetype dash = range.indexOf(u'-');
    return dash != 0 && dash != range.size() - 1;
}

QString ReorderRangeByPattern(QStringView range, QStringView pattern)
{
    // Pattern letters are compared upper-cased; without ">" the range comes back unchanged, and
    // with an empty side the result is empty.
    const QString upper = UpperAscii(pattern);
    const qsizetype arrow = upper.indexOf(u'>');
    if (arrow < 0)
        return range.toString();
    const QStringView from = QStringView(upper).left(arrow).trimmed();
    const QStringView to = QStringView(upper).mid(arrow + 1).trimmed();
    if (from.isEmpty() || to.isEmpty())
        return QString();

    // Where each letter of FROM goes within a group of TO.
    std::vector<std::vector<qsizetype>> targets(from.size());
    // A FROM letter missing from TO drops its cards; one repeated in TO writes its card more than
    // once.
    for (qsizetype f = 0; f < from.size(); ++f)
        for (qsizetype t = 0; t < to.size(); ++t)
            if (to[t] == from[f])
                targets[f].push_back(t);

    const std::vector<RangeCard> cards = RangeCards(range, false);
    const qsizetype count = qsizetype(cards.size());
    // Every slot a group can fill, taken at once, each the index of its card (-1 for none).
    const qsizetype groups = (count + from.size() - 1) / from.size();
    // Groups starting at or past the limit are skipped, so every written slot index stays below
    // limit plus TO's length and within this vector.
    std::vector<qsizetype> slots(size_t(std::min<qsizetype>(groups * to.size(), RangeExpansionLimit + to.size())), -1);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype groupStart = (i / from.size()) * to.size();
        if (groupStart >= RangeExpansionLimit)
            break;
        for (qsizetype t : targets[i % from.size()])
            slots[size_t(groupStart + t)] = i;
    }
    QString joined;
    for (const qsizetype slot : slots) {
        const RangeCard* card = slot >= 0 ? &cards[size_t(slot)] : nullptr;
        // Empty slots and empty items are skipped.
        if (!card || (!card->Text.isNull() && card->Text.isEmpty()))
            continue;
        if (!joined.isEmpty())
            joined += u',';
        AppendCard(joined, *card);
    }
    return joined;
}

QString ApplyRangePattern(QStringView range)
{
    const qsizetype dollar = range.indexOf(u'$');
    if (dollar < 0)
        return range.toString();
    // Only the first "$" splits; everything after it is the pattern.
    return ReorderRangeByPattern(range.left(dollar), range.mid(dollar + 1));
}

QString MergeRanges(QStringView a, QStringView b)
{
    std::vector<CardSpan> spans = NumericSpans(a);
    const std::vector<CardSpan> more = NumericSpans(b);
    spans.insert(spans.end(), more.begin(), more.end());
    // Every run is written as a pair, even one card, and card 0 is kept: "1-3,5" and "4,9" give
    // 1-5,9-9.
    return JoinRuns(Normalized(std::move(spans)), true);
}

QString CompactRange(QStringView range) { return CompactSpans(NumericSpans(range)); }

QString FormatRange(int32_t from, int32_t to) { return QString::number(from) + u'-' + QString::number(to); }

QString RangeSlice(QStringView range, int32_t start, int32_t count)
{
    std::vector<int64_t> cards;
    for (const CardSpan& span : NumericSpans(range)) {
        // Cards below 0 are skipped and no card is added past RangeExpansionLimit; spans are not
        // merged, so overlapping items give a card twice and each copy takes a position.
        for (int64_t c = std::max<int64_t>(span.Low(), 0); c <= span.High(); ++c) {
            if (cards.size() >= size_t(RangeExpansionLimit))
                break;
            cards.push_back(c);
        }
    }
    std::sort(cards.begin(), cards.end());
    const int64_t first = std::max<int64_t>(start, 1);
    // Positions count from 1 after sorting, and count 0 takes everything from start on: "5-9" with
    // start 2 and count 2 gives 6-7, and a start past the end gives an empty text.
    const int64_t last = count == 0 ? int64_t(cards.size()) : std::min<int64_t>(int64_t(start) + count - 1, cards.size());
    std::vector<CardSpan> picked;
    for (int64_t pos = first; pos <= last; ++pos)
        picked.push_back({ cards[pos - 1], cards[pos - 1] });
    return CompactSpans(std::move(picked));
}

QString ShiftRange(QStringView range, int32_t offset)
{
    std::vector<CardSpan> shifted;
    commatext::ForEachItem(range, [&](QStringView item) {
        // This item is skipped before ReadSpan and TryStrToInt see it.
        if (item == u"-1")
            return false; // "no card" stays no card
        if (const auto span = ReadSpan(item))
            shifted.push_back({ span->first + offset, span->last + offset });
        else if (const auto number = TryStrToInt(item); number)
            shifted.push_back({ int64_t(*number) + offset, int64_t(*number) + offset });
        return false;
    });
    // Compaction drops cards pushed below 1: "1-3,7" shifted by -2 gives 1,5.
    return CompactSpans(std::move(shifted));
}

QString RangeFromFlags(QStringView flags)
{
    std::vector<CardSpan> set;
    // Position i, counted from 0, holding "1" is card i+1, so "0110" gives 2-3; any other
    // character counts as unset.
    for (qsizetype i = 0; i < flags.size(); ++i)
        if (flags[i] == u'1')
            set.push_back({ i + 1, i + 1 });
    if (set.empty())
        return QStringLiteral("-1");
    return CompactSpans(std::move(set));
}

// Every character other than "0" counts as set, and empty flags give true.
bool AllFlagsSet(QStringView flags) { return !flags.contains(u'0'); }

QStringList SplitCardRange(int32_t cardCount, int32_t parts)
{
    // parts is capped at cardCount so that no part is empty; 0 or fewer parts give an empty list.
    parts = std::min(parts, cardCount);
    if (parts <= 0)
        return {};
    const int32_t size = cardCount / parts;
    QStringList ranges;
    ranges.reserve(parts);
    for (int32_t i = 0; i < parts; ++i) {
        // Each part has cardCount / parts cards and the last also takes the remainder: 10 cards in
        // 3 parts give 1-3, 4-6 and 7-10.
        const int32_t last = i + 1 == parts ? cardCount : size * (i + 1);
        ranges.append(FormatRange(size * i + 1, last));
    }
    return ranges;
}
