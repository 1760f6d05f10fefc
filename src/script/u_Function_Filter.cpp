/*
 * Filters a sequence by keys. The first item carries flag characters, a header of rule characters,
 * the elements and one optional tail setting. The other items are file-mask patterns to include or
 * exclude, or MASK= items. For each element, KeyMaker runs the rules in order to build a key; some
 * rules compare against elements accepted earlier. The key is matched against the patterns, and
 * the element or its key is kept. Padding and the keep or drop character sets are applied at the
 * end. If a permutation or the output would pass the bounds in u_Function_Bounds.h, the result is
 * no value.
 */
#include "u_Function_Filter.h"

#include "core/u_FileMask.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_TComboSet.h"
#include "core/u_TStringListD.h"
#include "u_Function_Bounds.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Flag characters are removed wherever they stand in the first item. They mean: keep the key
// instead of the element, invert the selection, skip zero-padding, join permutations without "|",
// and count the permutation size by repetition.
constexpr char16_t kUseKey = 0x00A7; // §
constexpr char16_t kNot = 0x00AC; // ¬
constexpr char16_t kNoPad = 0x00E7; // ç
constexpr char16_t kNoPipe = 0x00AA; // ª
constexpr char16_t kPermutationSize = 0x00B9; // ¹
constexpr char16_t kStraight = 0x00A3; // £
constexpr char16_t kPadding = 0x00A2; // ¢

// A run of one rule character in the header becomes one rule, and the run length becomes its group
// size: ">>" sorts 2-character groups.
struct Rule {
    QChar Kind;
    int32_t Size = 1;
};

// Filled completely by ReadFirstItem and ReadFilter before any key is made. KeyMaker keeps a
// reference to it, so it must outlive the KeyMaker.
struct FilterSetup {
    bool UseKey = false;
    bool Reverse = false;
    bool EmptySlots = false;
    bool Pad = true;
    bool PipeJoin = true;
    int32_t PermutationSize = 0;
    std::vector<Rule> Rules;
    QString KeepSet;
    QString DropSet;
    QString StraightOrder;
    QString ReplacePairs;
    QString DistanceText;
    TStringListD Elements;
    QStringList Masks;
    QStringList MaskRules;
    QStringList Include;
    QStringList Exclude;
};

// Space is a rule character that KeyMaker skips. It only breaks a run, so "> >" gives two
// 1-character sorts, not one 2-character sort.
bool IsRuleChar(QChar c) { return QStringView(u"><+=^~$\u00A3?& .:").contains(c); }

// Removes every c from text; true when there was one.
bool TakeFlag(QString& text, QChar c)
{
    const qsizetype before = text.size();
    text.remove(c);
    return text.size() != before;
}

void ReadHeader(QString& text, FilterSetup& setup)
{
    // Only leading characters are read: the header stops at the first non-rule character, and the
    // rest stays for the tail and the elements.
    qsizetype p = 0;
    for (; p < text.size() && IsRuleChar(text[p]); ++p) {
        if (!setup.Rules.empty() && setup.Rules.back().Kind == text[p])
            ++setup.Rules.back().Size;
        else
            setup.Rules.push_back({text[p], 1});
    }
    text.remove(0, p);
}

// The one tail setting, the first of "@#°%!" that stands in the text; the text keeps what is
// before it.
void ReadTail(QString& text, FilterSetup& setup)
{
    // The marks are tried in this fixed order, not by position in the text. In "a#x@y", "@" is
    // taken with tail "y", and "a#x" remains as element text.
    for (QChar mark : QStringView(u"@#\u00B0%!")) {
        const qsizetype at = text.indexOf(mark);
        if (at < 0)
            continue;
        qsizetype after = at + 1;
        if (mark == u'%') {
            while (after < text.size() && text[after] == u'%')
                ++after;
            // "%%" becomes one replacement rule with group size 2. Since this runs after the
            // header, "%" and "!" rules always come last in key making.
            setup.Rules.push_back({mark, int32_t(after - at)});
        } else if (mark == u'!') {
            setup.Rules.push_back({mark, 1});
        }
        const QString tail = text.mid(after);
        // The array is indexed by the mark's position in the same mark string, so the two orders
        // must stay aligned.
        QString* const target[] = {&setup.KeepSet, &setup.DropSet, &setup.StraightOrder, &setup.ReplacePairs, &setup.DistanceText};
        *target[QStringView(u"@#\u00B0%!").indexOf(mark)] = tail;
        text.truncate(at);
        return;
    }
}

void ReadFirstItem(QString text, FilterSetup& setup)
{
    // The flags come out before the header is read, so they may stand anywhere in the item. The
    // permutation size is the count of its character: two of them give 2.
    setup.UseKey = TakeFlag(text, kUseKey);
    setup.Reverse = TakeFlag(text, kNot);
    setup.EmptySlots = TakeFlag(text, u'_');
    setup.Pad = !TakeFlag(text, kNoPad);
    setup.PipeJoin = !TakeFlag(text, kNoPipe);
    setup.PermutationSize = int32_t(text.count(QChar(kPermutationSize)));
    text.remove(QChar(kPermutationSize));
    ReadHeader(text, setup);
    ReadTail(text, setup);
    setup.Elements = SplitSequence(text);
}

// The patterns of one filter item: "a-bFOR=tail" stands for the tail with every "-" replaced by
// each counter value from a to b.
QStringList FilterPatterns(const QString& item)
{
    // "FOR=" is found in any letter case. "1-3FOR=a-b" gives "a1b", "a2b" and "a3b". Without valid
    // numbers before FOR=, the tail is the only pattern.
    const qsizetype forAt = UpperAscii(item).indexOf(u"FOR=");
    if (forAt < 0)
        return {item};
    const QString tail = item.mid(forAt + 4);
    const qsizetype dash = item.indexOf(u'-');
    if (dash < 0 || dash >= forAt)
        return { tail };
    const std::optional<int32_t> from = TryStrToInt(QStringView(item).left(dash));
    const std::optional<int32_t> to = TryStrToInt(QStringView(item).mid(dash + 1, forAt - dash - 1));
    if (!from || !to)
        return {tail};
    if (*to < *from)
        return {QString(tail).remove(u'-')};
    QStringList patterns;
    // The span is capped at ResultElementLimit patterns. It is computed in int64_t so the cap
    // itself cannot overflow.
    const int32_t last = int32_t(std::min<int64_t>(*to, int64_t(*from) + ResultElementLimit - 1));
    for (int32_t i = *from; i <= last; ++i)
        patterns.append(QString(tail).replace(u'-', QString::number(i)));
    return patterns;
}

void ReadFilter(QString item, FilterSetup& setup)
{
    // Round brackets become square ones before the item is used as a mask or pattern.
    item.replace(u'(', u'[').replace(u')', u']');
    const qsizetype maskAt = UpperAscii(item).indexOf(u"MASK=");
    if (maskAt >= 0) {
        setup.Masks.append(item.mid(maskAt + 5));
        // The text before MASK= names the rules the mask applies to; "0" is used when nothing
        // precedes it. MASK= items never become patterns.
        setup.MaskRules.append(maskAt == 0 ? QStringLiteral("0") : item.left(maskAt));
        return;
    }
    // "¬" anywhere in an item turns its patterns into exclusions.
    const bool exclude = TakeFlag(item, kNot);
    (exclude ? setup.Exclude : setup.Include) += FilterPatterns(item);
}

QStringList Groups(QStringView text, int32_t size)
{
    QStringList groups;
    // The last group may be shorter: "abcde" in size 2 gives ab, cd, e. Rule sizes are at least 1,
    // so the loop always advances.
    for (qsizetype p = 0; p < text.size(); p += size)
        groups.append(text.mid(p, size).toString());
    return groups;
}

bool CaseLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

QString SortedGroups(QStringList groups, bool descending)
{
    // The sort is stable and ignores case. Descending reverses the sorted list, so groups that are
    // equal apart from case end up in reverse of their original order.
    std::stable_sort(groups.begin(), groups.end(), CaseLess);
    if (descending)
        std::reverse(groups.begin(), groups.end());
    return groups.join(QString());
}

int64_t GroupSum(const QStringList& groups)
{
    // Groups that are not integers add 0: "1234" in groups of 2 sums to 12 + 34 = 46.
    int64_t sum = 0;
    for (const QString& g : groups)
        sum += TryStrToInt(g).value_or(0);
    return sum;
}

int32_t SamePlaces(const QStringList& groups, const std::vector<QString>& accepted, int32_t size)
{
    // For each accepted element, counts the positions whose groups are equal. The best count is
    // kept, so with nothing accepted yet the result is 0.
    int32_t best = 0;
    for (const QString& other : accepted) {
        const QStringList theirs = Groups(other, size);
        int32_t same = 0;
        for (qsizetype i = 0; i < groups.size() && i < theirs.size(); ++i)
            same += groups[i] == theirs[i] ? 1 : 0;
        best = std::max(best, same);
    }
    return best;
}

int32_t SharedGroups(const QStringList& groups, const std::vector<QString>& accepted)
{
    int32_t best = 0;
    for (const QString& other : accepted) {
        // Every group is counted each time it stands in the element, so repeated groups add up
        // again.
        int32_t sum = 0;
        for (const QString& g : groups)
            sum += CountTextOccurrences(g, other);
        best = std::max(best, sum);
    }
    return best;
}

int64_t SharedDistinctGroups(const QStringList& groups, const std::vector<QString>& accepted)
{
    QHash<QString, int32_t> copies;
    for (const QString& g : groups)
        ++copies[g.toUpper()];
    int64_t best = 0;
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        int64_t total = 0;
        for (const QString& other : accepted)
            total += CountTextOccurrences(it.key(), other);
        best = std::max(best, total * it.value());
    }
    return best;
}

int32_t LargestEqualCount(const QStringList& groups)
{
    QHash<QString, int32_t> copies;
    int32_t best = 0;
    // The result is the size of the biggest set of equal groups: "aabab" in size 1 gives 3.
    for (const QString& g : groups)
        best = std::max(best, ++copies[g]);
    return best;
}

int32_t LongestStraight(const QStringList& groups, int32_t size, const QString& order)
{
    int32_t best = groups.isEmpty() ? 0 : 1;
    int32_t run = 1;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        // A run grows while each group equals the straight successor of the one before it, under
        // the tail's order, and restarts at 1 otherwise.
        run = groups[i] == NextInStraight(groups[i - 1], size, order) ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

int32_t DistinctGroups(const QStringList& groups, int32_t size)
{
    QString collector;
    // A group is added only when it is not already found in the collected text. The count is the
    // collected length divided by the size: "abca" in size 1 collects "abc" and gives 3.
    for (const QString& g : groups)
        if (!collector.contains(g))
            collector += g;
    return int32_t(collector.size() / size);
}

void ReplaceInKey(QString& key, const QString& pairs, int32_t size)
{
    // Pairs are consecutive blocks of size characters, first the text to find, then its
    // replacement, with "¢" padding removed. The pairs are applied in order, so later pairs see
    // the output of earlier ones. An empty search text is skipped.
    for (qsizetype p = 0; p < pairs.size(); p += 2 * qsizetype(size)) {
        const QString from = pairs.mid(p, size).remove(QChar(kPadding));
        const QString to = pairs.mid(p + size, size).remove(QChar(kPadding));
        if (!from.isEmpty())
            key.replace(from, to);
    }
}

class KeyMaker {
public:
    // Key must run before Accept for an element, so the comparing rules see only elements accepted
    // earlier.
    explicit KeyMaker(const FilterSetup& setup) : m_setup(setup), m_accepted(setup.Rules.size()) { }

    // The key of the element at 1-based position, or no value past the bounds.
    std::optional<QString> Key(const QString& element, int32_t position) const
    {
        if (m_setup.Rules.empty())
            return m_setup.Masks.isEmpty() ? element : ApplyFilterMasks(element, 0, m_setup.Masks, EveryRule());
        QString key = element;
        for (size_t l = 0; l < m_setup.Rules.size(); ++l) {
            const Rule& rule = m_setup.Rules[l];
            // "%" rewrites the key built so far. The other rules build from the masked element,
            // not from the key.
            if (rule.Kind == u'%') {
                ReplaceInKey(key, m_setup.ReplacePairs, rule.Size);
                continue;
            }
            if (rule.Kind == u' ')
                continue;
            const std::optional<QString> output = Output(rule, l, element, key, position);
            if (!output)
                return std::nullopt;
            // The first rule's output replaces the element, and later outputs are appended. If the
            // masks leave "31" unchanged, ">+" gives "13" and then "134", since 3 + 1 = 4.
            key = l == 0 ? *output : key + *output;
        }
        return key;
    }

    void Accept(const QString& element)
    {
        // Only rules that read accepted elements store them, each masked as that rule would see
        // it.
        for (size_t l = 0; l < m_setup.Rules.size(); ++l)
            if (ReadsAccepted(m_setup.Rules[l].Kind))
                m_accepted[l].push_back(Masked(element, l));
    }

private:
    static bool ReadsAccepted(QChar kind) { return kind == u'=' || kind == u'^' || kind == u'~'; }

    QStringList EveryRule() const { return QStringList(m_setup.Masks.size(), QStringLiteral("0")); }

    QString Masked(const QString& element, size_t l) const
    {
        return ApplyFilterMasks(element, int32_t(l), m_setup.Masks, m_setup.MaskRules);
    }

    std::optional<QString> Output(const Rule& rule, size_t l, const QString& element, const QString& key, int32_t position) const
    {
        // The element is masked for this rule index and cut into groups of the rule's size. "!"
        // alone looks at the current key.
        const QStringList groups = Groups(Masked(element, l), rule.Size);
        switch (rule.Kind.unicode()) {
        case u'>': return SortedGroups(groups, false);
        case u'<': return SortedGroups(groups, true);
        case u'+': return QString::number(GroupSum(groups));
        case u'=': return QString::number(SamePlaces(groups, m_accepted[l], rule.Size));
        case u'^': return QString::number(SharedGroups(groups, m_accepted[l]));
        case u'~': return QString::number(SharedDistinctGroups(groups, m_accepted[l]));
        case u'$': return QString::number(LargestEqualCount(groups));
        case kStraight: return QString::number(LongestStraight(groups, rule.Size, m_setup.StraightOrder));
        case u'?': return QString::number(DistinctGroups(groups, rule.Size));
        case u'&': return QString::number(position);
        // "." makes permutations and ":" makes combinations of the groups. A size of 0 takes all
        // of them. If the bounds are passed, this gives no value, which aborts the whole filter.
        case u'.': return FilterPermutations(groups.join(u'|'), m_setup.PermutationSize, true, m_setup.PipeJoin);
        case u':': return FilterPermutations(groups.join(u'|'), m_setup.PermutationSize, false, m_setup.PipeJoin);
        case u'!': return QString::number(DistanceBetweenCopies(key, m_setup.DistanceText));
        default: return key;
        }
    }

    const FilterSetup& m_setup;
    std::vector<std::vector<QString>> m_accepted; // per rule, the accepted elements masked for it
};

bool AnyMatches(const QStringList& patterns, const QString& key)
{
    return std::any_of(patterns.cbegin(), patterns.cend(), [&](const QString& p) { return MatchesFileMask(key, p); });
}

bool Included(const FilterSetup& setup, const QString& key)
{
    // With no include patterns, every key counts as included. Exclusions win over inclusions, and
    // the reverse flag then inverts the final answer.
    bool included = setup.Include.isEmpty() || AnyMatches(setup.Include, key);
    if (included && AnyMatches(setup.Exclude, key))
        included = false;
    return included != setup.Reverse;
}

QString FinishedOutput(const FilterSetup& setup, const QString& text, qsizetype keyLength)
{
    // Zero-padding to the longest key happens only when keys were output; otherwise keyLength
    // stays 0. A keep set takes precedence over a drop set.
    QString out = setup.Pad && keyLength > 0 ? PadLeft(text, int32_t(keyLength), u'0') : text;
    if (!setup.KeepSet.isEmpty())
        return KeepChars(out, setup.KeepSet);
    if (!setup.DropSet.isEmpty())
        return DropChars(out, setup.DropSet);
    return out;
}

} // namespace

std::optional<QString> FilterPermutations(const QString& groups, int32_t size, bool permutations, bool pipeJoin)
{
    // The positions from TComboSet are 1-based. A setup that fails gives an empty text, not a
    // missing value.
    const QStringList parts = groups.split(u'|');
    const int32_t n = int32_t(parts.size());
    TComboSet combos;
    if (!combos.Setup(size == 0 ? n : size, n, permutations ? ComboKind::Permutations : ComboKind::Combinations))
        return QString();
    // The count is checked before any text is built, and the total length is checked during the
    // build. Either bound gives no value.
    if (combos.Count() > uint64_t(ResultElementLimit))
        return std::nullopt;
    QStringList selections;
    selections.reserve(qsizetype(combos.Count()));
    qsizetype length = 0;
    while (combos.Next()) {
        QString selection;
        for (int32_t position : combos.Positions())
            selection += parts[position - 1];
        // The added 1 counts each element's share of the separators.
        length += selection.size() + 1;
        if (!ResultFits(selections.size(), length))
            return std::nullopt;
        selections.append(selection);
    }
    return selections.join(pipeJoin ? QStringLiteral("|") : QString());
}

std::optional<QString> FilterSequence(const QStringList& items)
{
    if (items.isEmpty())
        return QString();
    FilterSetup setup;
    ReadFirstItem(items[0], setup);
    for (qsizetype i = 1; i < items.size(); ++i)
        ReadFilter(items[i], setup);
    // Elements are handled in order. Only included elements are accepted, so excluded or
    // empty-slot elements never affect later comparisons.
    KeyMaker keys(setup);
    QStringList output;
    output.reserve(setup.Elements.size());
    qsizetype maxKeyLength = 0;
    qsizetype length = 0;
    for (qsizetype k = 0; k < setup.Elements.size(); ++k) {
        const QString& element = setup.Elements[k];
        const std::optional<QString> key = keys.Key(element, int32_t(k + 1));
        if (!key)
            return std::nullopt;
        if (Included(setup, *key)) {
            output.append(setup.UseKey ? *key : element);
            if (setup.UseKey)
                maxKeyLength = std::max(maxKeyLength, key->size());
            keys.Accept(element);
        } else if (setup.EmptySlots) {
            output.append(QString());
        } else {
            continue;
        }
        length += output.back().size() + 1;
        if (!ResultFits(output.size(), length))
            return std::nullopt;
    }
    // Padding waits until the end, because the longest key is known only after the last element.
    for (QString& text : output)
        text = FinishedOutput(setup, text, maxKeyLength);
    return output.join(u'|');
}
