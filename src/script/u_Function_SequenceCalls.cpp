/*
 * Works on "|" sequences: each worker splits its inputs with SplitSequence, pairs elements by
 * index with the shorter list cycling through Cyclic, and joins its result by "|".
 * Case-insensitive matching uses case-folded or upper-cased keys in hash tables that keep each
 * key's first position. ProductSequences and SchemaSequence check ResultFits as they grow and give
 * no value past the bounds. FillSchemaTemplate is the filler SchemaSequence applies to its header,
 * each body and its footer.
 */
#include "u_Function_SequenceCalls.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_TStringListD.h"
#include "u_Function_Bounds.h"
#include "u_Function_ValueTest.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Takes the index modulo the size, so the list must hold at least one element.
const QString& Cyclic(const TStringListD& list, qsizetype i) { return list[i % list.size()]; }

// GROUP's entry of one distinct element.
struct GroupEntry {
    QString Key; // the sort key: integers padded to 8 digits
    int32_t Count = 0;
    // The zeros that padding put in front of an integer, cut off again on output.
    int32_t PadLength = 0;
};

constexpr int32_t kGroupKeyWidth = 8;

// Case folding gives the hash key for matching elements that differ only in case.
QString CaseKey(const QString& text) { return text.toCaseFolded(); }

// A JOINIF test: "@" and "#" compare texts; numeric tests fail for an element that is no number.
bool JoinIfTest(const QString& tested, const QString& condition, const QString& value)
{
    return ValueTest(ConditionKind(condition), value, false).Passes(tested);
}

} // namespace

QString JoinSequences(QStringView a, QStringView b)
{
    const TStringListD left = SplitSequence(a);
    const TStringListD right = SplitSequence(b);
    const qsizetype count = std::max(left.size(), right.size());
    QStringList out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out.append(Cyclic(left, i) + Cyclic(right, i));
    return out.join(u'|');
}

std::optional<QString> ProductSequences(QStringView a, QStringView b)
{
    const TStringListD left = SplitSequence(a);
    const TStringListD right = SplitSequence(b);
    const qsizetype count = left.size() * right.size();
    // Each input's whole text, separators included, is counted once per element of the other, plus
    // one separator per result; this never falls below the real length.
    const qsizetype length = a.size() * right.size() + b.size() * left.size() + count;
    if (!ResultFits(count, length))
        return std::nullopt;
    QStringList out;
    out.reserve(count);
    for (const QString& x : left)
        for (const QString& y : right)
            out.append(x + y);
    return out.join(u'|');
}

QString JoinIfSequences(QStringView sequence, QStringView value1, QStringView condition, QStringView value2,
    QStringView whenTrue, QStringView whenFalse, JoinIfFlags flags)
{
    TStringListD elements = SplitSequence(sequence);
    const TStringListD v1 = SplitSequence(value1);
    const TStringListD conditions = SplitSequence(condition);
    const TStringListD v2 = SplitSequence(value2);
    const TStringListD yes = SplitSequence(whenTrue);
    const TStringListD no = SplitSequence(whenFalse);
    const qsizetype spread = std::max(v1.size(), v2.size());
    // A single element is spread over the longer value sequence: "a" with value1 "1|2|3" becomes
    // three "a" elements, each tested with its own value.
    if (elements.size() == 1 && spread > 1)
        static_cast<QStringList&>(elements) = QStringList(spread, elements[0]);
    QStringList out;
    for (qsizetype g = 0; g < elements.size(); ++g) {
        const QString& tested = Cyclic(v1, g);
        if (!flags.Multi) {
            // Without Multi each element gets one test; with Drop only elements whose test held
            // are kept.
            const bool holds = JoinIfTest(tested, Cyclic(conditions, g), Cyclic(v2, g));
            if (holds || !flags.Drop)
                out.append(elements[g] + (holds ? Cyclic(yes, g) : Cyclic(no, g)));
            continue;
        }
        QString suffix;
        // With Multi every value2 element is tested against the same value1, conditions and texts
        // cycling with it; Drop then removes elements whose gathered suffix is empty.
        for (qsizetype i = 0; i < v2.size(); ++i)
            suffix += JoinIfTest(tested, Cyclic(conditions, i), v2[i]) ? Cyclic(yes, i) : Cyclic(no, i);
        if (!flags.Drop || !suffix.isEmpty())
            out.append(elements[g] + suffix);
    }
    return out.join(u'|');
}

QString IndexSequences(QStringView substrings, QStringView strings, int32_t number)
{
    const TStringListD subs = SplitSequence(substrings);
    const TStringListD texts = SplitSequence(strings);
    const qsizetype count = std::max(subs.size(), texts.size());
    QStringList out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out.append(QString::number(FindOccurrence(Cyclic(subs, i), Cyclic(texts, i), number)));
    return out.join(u'|');
}

QString GroupSequence(QStringView sequence, bool count)
{
    std::vector<GroupEntry> entries;
    QHash<QString, size_t> index;
    for (const QString& element : SplitSequence(sequence)) {
        const bool integer = TryStrToInt(element).has_value();
        // Integers are padded to 8 digits so text order is numeric order, and "007" and "7" share
        // the key "00000007"; the group keeps the form met first.
        const QString key = integer ? PadLeft(element, kGroupKeyWidth, u'0') : element;
        const QString folded = CaseKey(key);
        auto it = index.find(folded);
        if (it == index.end()) {
            it = index.insert(folded, entries.size());
            // The max with 0 keeps the cut at zero for an integer longer than the key width.
            entries.push_back({key, 0, integer ? int32_t(std::max<qsizetype>(0, kGroupKeyWidth - element.size())) : 0});
        }
        ++entries[*it].Count;
    }
    // Digits sort before letters, so padded integers come before most texts; the keys are compared
    // case-insensitively.
    std::stable_sort(entries.begin(), entries.end(),
        [](const GroupEntry& a, const GroupEntry& b) { return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0; });
    QStringList out;
    out.reserve(qsizetype(entries.size()));
    for (const GroupEntry& entry : entries)
        out.append(count ? QString::number(entry.Count) : entry.Key.mid(entry.PadLength));
    return out.join(u'|');
}

QString LookupPositions(QStringView values, QStringView list)
{
    const TStringListD items = SplitSequence(list);
    QHash<QString, qsizetype> positions;
    positions.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (const QString key = CaseKey(items[i]); !positions.contains(key))
            positions.insert(key, i + 1);
    QStringList out;
    for (const QString& value : SplitSequence(values))
        out.append(QString::number(positions.value(CaseKey(value), 0)));
    return out.join(u'|');
}

QString FillSchemaTemplate(QStringView text, const QStringList& subElements, int32_t offset)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u"((", from);
        // An unmatched "((" ends the scan, and the rest of the text is copied as it stands.
        const qsizetype close = open < 0 ? -1 : text.indexOf(u"))", open + 2);
        if (close < 0)
            break;
        out += text.mid(from, open - from);
        const auto k = TryStrToInt(text.mid(open + 2, close - open - 2));
        // k is 1-based: offset 3 and "((2))" take sub-element index 4, the fifth.
        const int64_t at = k ? int64_t(offset) + *k - 1 : -1;
        if (at >= 0 && at < subElements.size())
            out += subElements[at];
        // Scanning resumes after "))", so inserted text is never read as a template.
        from = close + 2;
    }
    return out + text.mid(from);
}

std::optional<QString> SchemaSequence(
    QStringView sequence, const QString& header, const QString& footer, int32_t groupSize, const QStringList& bodies)
{
    const int32_t size = std::max(groupSize, 1);
    QStringList out;
    qsizetype length = 0;
    for (const QString& element : SplitSequence(sequence)) {
        // "_" becomes "|" so the element's sub-elements split like a sequence.
        const QStringList subs = SplitSequence(QString(element).replace(u'_', u'|'));
        // Groups are whole: 5 sub-elements with size 2 give 2 groups, and the fifth fills no body.
        const int32_t groups = int32_t(subs.size() / size);
        QString filled = FillSchemaTemplate(header, subs, 0);
        for (int32_t d = 0; d < groups && !bodies.isEmpty(); ++d) {
            // Body d gets offset size * d, so its "((1))" is the first sub-element of group d.
            filled += FillSchemaTemplate(bodies[d % bodies.size()], subs, size * d);
            if (!ResultFits(out.size() + 1, length + filled.size()))
                return std::nullopt;
        }
        // The footer reads from the last group; with no full group the offset is -size, so with
        // size 2 only "((3))" and above reach a sub-element.
        filled += FillSchemaTemplate(footer, subs, size * (groups - 1));
        // One more character is counted for the "|" the join adds.
        length += filled.size() + 1;
        if (!ResultFits(out.size() + 1, length))
            return std::nullopt;
        out.append(filled);
    }
    return out.join(u'|');
}
