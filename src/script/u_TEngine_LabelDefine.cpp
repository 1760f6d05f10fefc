// Label definitions: the "%" forms (only when new, conditional, repeated over a list or a span of
// numbers), and the flags, count and filters that build a value by repetition, combinations,
// permutations or windows, shuffled or sorted.
#include "u_TEngine_Labels_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Random.h"
#include "core/u_TComboSet.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "frames/u_FrameDefinitions.h"
#include "frames/u_FrameFunctions.h"
#include "input/u_Download.h" // HasUnpairedChars
#include "script/u_TEngine.h"

#include <algorithm>
#include <optional>
#include <vector>

// A definition's left side read: flags, name, count and filters.
struct LabelPassRun::LabelLeft {
    // The bracketed part including its brackets, up to the end when no "]" follows, or the whole
    // text when there is no "[".
    QString Name;
    bool Bracketed = false;
    // Read from the first ";" item after "]", 1 when that is not an integer; a negative count
    // keeps the first elements in BuildSimple.
    int32_t Count = 1;
    QString Kind; // C, CR, P, PR, E, ER, F, B; empty for the simple path
    // Set when the flags left after the others are removed are not one of the eight kinds, for
    // example "CQ".
    bool Invalid = false;
    bool Shuffle = false; // N
    bool SortUp = false; // A
    bool SortDown = false; // Z
    bool Irreducible = false; // I
    bool Vanishing = false; // O
    bool Distinct = false; // D
    bool Pattern = false; // S
    // Each X raises the step of the rotation test: X checks every rotation, XX every second one.
    int32_t Rotation = 0; // X letters
    // Present with 0 when T appears without a readable number.
    std::optional<int64_t> Draws; // T
    std::optional<int64_t> Keep; // K
    std::vector<std::pair<QString, QString>> Filters; // key and range
    // Set by a "SPOT:a,b" item: SpotA is the piece size, SpotB the most pieces a result may share.
    bool Spot = false;
    int32_t SpotA = 1;
    int32_t SpotB = 1;
};

// What the tests of a combination label remember of the results kept so far.
struct LabelPassRun::BuildState {
    // The kept results joined by "|".
    QString Value;
    int64_t KeptCount = 0;
    QSet<QString> Kept; // for the X test
    // The distinct-character recodings of the kept results, for the S test.
    QSet<QString> Patterns;
    // One piece set per result that passed the SPOT test.
    std::vector<QSet<QString>> SpotPieces;
    // The accumulated cost of the D and SPOT tests, bounded by LabelTestWorkLimit in Append.
    int64_t Work = 0;
    // Set once Append hits a bound; every build loop stops on it.
    bool TooLarge = false;
};

namespace {

const QString kValidFlags = QStringLiteral("C/CR/P/PR/E/ER/F/B (DXS) N (AZ) (IO) TK");

// Surrounding blanks are ignored: " 3 " gives 3, "x" gives the fallback.
int32_t IntOr(const QString& text, int32_t fallback)
{
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Removes every occurrence of the letter; whether there was one.
bool TakeFlag(QString& flags, QChar letter)
{
    const bool found = flags.contains(letter);
    flags.remove(letter);
    return found;
}

// The number after the letter, up to the other letter when it follows.
std::optional<int64_t> FlagNumber(const QString& flags, QChar letter, QChar other)
{
    const qsizetype at = flags.indexOf(letter);
    if (at < 0)
        return std::nullopt;
    const qsizetype next = flags.indexOf(other, at);
    bool ok = false;
    // With "CT50K10", T reads "50" up to K and K reads "10" to the end; a letter without digits
    // gives 0.
    const int64_t value = flags.mid(at + 1, next < 0 ? -1 : next - at - 1).toLongLong(&ok);
    return ok ? value : 0;
}

// Each chosen element differs from the element standing at its position in the value.
bool NoElementInPlace(const TStringListD& elements, const std::vector<int32_t>& positions)
{
    // Positions are 1-based; positions beyond the element count are not compared. With A, B, C and
    // positions 2, 1, 3, the third position holds C in both places and fails.
    for (size_t i = 0; i < positions.size(); ++i)
        if (qsizetype(i) < elements.size() && elements[positions[i] - 1] == elements[qsizetype(i)])
            return false;
    return true;
}

QString Rotated(const QString& text, qsizetype by)
{
    // Rotated("ABCD", 1) is "BCDA".
    return text.mid(by) + text.left(by);
}

bool IsRotationSeen(const QString& result, int32_t step, const QSet<QString>& kept)
{
    // An empty result is still tested once, unrotated.
    for (qsizetype by = 0; by < qMax<qsizetype>(result.size(), 1); by += step)
        if (kept.contains(Rotated(result, by)))
            return true;
    return false;
}

bool IsRotationPatternSeen(const QString& result, int32_t step, const QSet<QString>& patterns)
{
    for (qsizetype by = 0; by < qMax<qsizetype>(result.size(), 1); by += step)
        if (patterns.contains(RecodeDistinctChars(Rotated(result, by))))
            return true;
    return false;
}

QSet<QString> Pieces(const QString& text, int32_t size)
{
    QSet<QString> pieces;
    for (qsizetype i = 0; i < text.size(); i += size)
        pieces.insert(text.mid(i, size));
    return pieces;
}

QString ShuffleElements(const QString& value)
{
    const bool quoted = IsQuoted(value);
    // Quotes are stripped before splitting and restored after; each drawn element is removed, so
    // every element appears once.
    QStringList left = (quoted ? StripQuotes(value) : value).split(u'|');
    QStringList out;
    out.reserve(left.size());
    ScriptRandom& random = ScriptRandom::Process();
    while (!left.isEmpty())
        out.append(left.takeAt(random.Next(int32_t(left.size()))));
    const QString joined = out.join(u'|');
    return quoted ? AddQuotes(joined) : joined;
}

QString SortElements(const QString& value, bool descending)
{
    if (value.isEmpty())
        return value;
    QStringList elements = value.split(u'|');
    // Stable sort: elements equal when case is ignored keep their order.
    std::stable_sort(elements.begin(), elements.end(), [descending](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return descending ? order > 0 : order < 0;
    });
    return elements.join(u'|');
}

// "[NAME]" of a left side, or the left side itself without brackets.
QString BracketedPart(const QString& left)
{
    // "N[NAME]3" gives "[NAME]".
    const qsizetype open = left.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : left.indexOf(u']', open);
    return close < 0 ? left : left.mid(open, close - open + 1);
}

// E shares plain permutations with P; ER and any other text fall to permutations with repetition.
ComboKind ComboKindOf(const QString& kind)
{
    if (kind == u"C")
        return ComboKind::Combinations;
    if (kind == u"CR")
        return ComboKind::CombinationsWithRepetition;
    if (kind == u"P" || kind == u"E")
        return ComboKind::Permutations;
    return ComboKind::PermutationsWithRepetition;
}

// Elements of a sequence read for positions 1, 2, ...: split once when the text has no groups.
class ElementReader {
public:
    ElementReader(const QString& text, int32_t count)
        : m_text(text)
        , m_range(QStringLiteral("1-") + QString::number(count))
        , m_grouped(text.contains(GroupOpenMarker) || text.contains(GroupCloseMarker))
    {
        // Ungrouped text without "|" keeps no elements, so every position reads the whole text.
        if (!m_grouped && text.contains(u'|'))
            m_elements = SplitSequence(text);
    }

    QString At(int32_t position) const
    {
        if (m_grouped)
            return ResolveSequenceForCard(m_range, m_text, position, false);
        if (m_elements.isEmpty())
            return m_text;
        // Positions cycle: with three elements, position 5 reads the second.
        return m_elements[(position - 1) % m_elements.size()];
    }

private:
    QString m_text;
    QString m_range;
    bool m_grouped;
    TStringListD m_elements;
};

int32_t FindConditionOperator(QStringView text)
{
    // Operators are tried in list order, two-character ones before their one-character parts; the
    // result is the 1-based position of the first operator found, or 0.
    static const char16_t* const operators[] = { u"<>", u">=", u"<=", u"==", u"=", u">", u"<", u"@", u"#" };
    for (const char16_t* op : operators)
        if (const qsizetype at = text.indexOf(QStringView(op)); at >= 0)
            return int32_t(at) + 1;
    return 0;
}

// Several conditions joined by "|" with each comparison's left side made a group, so that every
// position takes its own comparison.
QString GroupConditionSides(QString text)
{
    // Codes 3 to 6 mark parentheses already handled so FindInnermostPair does not find them again;
    // afterwards 3 and 4 become the group marks and 5 and 6 real parentheses.
    const QChar open(1), close(2), innerOpen(3), innerClose(4), parenOpen(5), parenClose(6);
    const auto dropDoubledQuotes = [](QString s) { return s.remove(QStringLiteral("\"\"")); };
    if (text.contains(u'(') && text.contains(u')')) {
        text = text.mid(1, text.size() - 2);
        bool innerOperator = false;
        // Pair positions are 1-based; the loop ends when either is 0.
        for (PairPositions pair = FindInnermostPair(text, u"(", u")"); pair.open > 0 && pair.close > 0;
             pair = FindInnermostPair(text, u"(", u")")) {
            QString inside = text.mid(pair.open, pair.close - pair.open - 1);
            const int32_t op = FindConditionOperator(inside);
            // The left side of a comparison inside parentheses is wrapped in the inner marks once.
            if (!inside.contains(innerOpen) && !inside.contains(innerClose) && op > 0) {
                inside = dropDoubledQuotes(innerOpen + inside.left(op - 1) + innerClose + inside.mid(op - 1));
                innerOperator = true;
            }
            text = text.left(pair.open - 1) + parenOpen + inside + parenClose + text.mid(pair.close);
        }
        text.replace(innerOpen, open)
            .replace(innerClose, close)
            .replace(parenOpen, u'(')
            .replace(parenClose, u')');
        // When no parenthesised comparison was wrapped, the left side of the whole text's operator
        // is.
        if (const int32_t op = FindConditionOperator(text); !innerOperator && op > 0)
            text = dropDoubledQuotes(open + text.left(op - 1) + close + text.mid(op - 1));
        return text;
    }
    // A trailing close mark is moved to just before the operator.
    if (text.endsWith(close)) {
        const QString body = text.chopped(1);
        if (const int32_t op = FindConditionOperator(body); op > 0)
            text = dropDoubledQuotes(body.left(op - 1) + close + body.mid(op - 1));
    }
    return text;
}

void ReadFlags(QString flags, LabelPassRun::LabelLeft& left)
{
    left.Shuffle = TakeFlag(flags, u'N');
    left.SortUp = TakeFlag(flags, u'A');
    left.SortDown = TakeFlag(flags, u'Z');
    left.Irreducible = TakeFlag(flags, u'I');
    left.Vanishing = TakeFlag(flags, u'O');
    if (flags.isEmpty())
        return;
    left.Distinct = TakeFlag(flags, u'D');
    left.Pattern = TakeFlag(flags, u'S');
    left.Rotation = int32_t(flags.count(u'X'));
    flags.remove(u'X');
    left.Draws = FlagNumber(flags, u'T', u'K');
    left.Keep = FlagNumber(flags, u'K', u'T');
    const qsizetype t = flags.indexOf(u'T');
    const qsizetype k = flags.indexOf(u'K');
    // The text from the first T or K on is cut off so the numbers do not join the kind: "CRT20"
    // leaves "CR".
    if (t >= 0 || k >= 0)
        flags.truncate(t < 0 ? k : (k < 0 ? t : std::min(t, k)));
    static const QStringList kinds { "C", "CR", "P", "PR", "E", "ER", "F", "B" };
    left.Kind = flags;
    left.Invalid = !kinds.contains(flags);
}

LabelPassRun::LabelLeft ReadLeft(const QString& text)
{
    LabelPassRun::LabelLeft left;
    // A left side without "[" has no flags, count or filters.
    const qsizetype open = text.indexOf(u'[');
    if (open < 0) {
        left.Name = text;
        return left;
    }
    const qsizetype close = text.indexOf(u']', open);
    left.Bracketed = true;
    left.Name = close < 0 ? text.mid(open) : text.mid(open, close - open + 1);
    const QString suffix = close < 0 ? QString() : text.mid(close + 1);
    // After "]" come the count and then ";" items "key:range" or "SPOT:a,b", for example
    // "[W]3;A:1-2;SPOT:2,1".
    const QStringList items = SplitOutsideQuotes(suffix, u';');
    left.Count = IntOr(items.first(), 1);
    for (qsizetype i = 1; i < items.size(); ++i) {
        const qsizetype colon = items[i].indexOf(u':');
        const QString key = colon < 0 ? items[i] : items[i].left(colon);
        const QString range = colon < 0 ? QString() : items[i].mid(colon + 1);
        // SPOT is recognised in any letter case.
        if (UpperAscii(key) != u"SPOT") {
            left.Filters.emplace_back(key, range);
            continue;
        }
        const qsizetype comma = range.indexOf(u',');
        left.Spot = true;
        left.SpotA = IntOr(comma < 0 ? range : range.left(comma), 1);
        // "SPOT:2" gives a piece size of 2 and at most 1 shared piece.
        left.SpotB = comma < 0 ? 1 : IntOr(range.mid(comma + 1), 1);
    }
    // Flags are the letters before "[".
    ReadFlags(text.left(open), left);
    return left;
}

} // namespace

void LabelPassRun::ReportTooLarge(const QString& what, const QString& name, const QString& value)
{
    Fail(QStringLiteral("Label too large (%1): ").arg(what) + name + u'=' + ShortenedForMessage(value));
}

void LabelPassRun::DefineLabel(
    const QString& left, const QString& value, const QString& key, bool hasVariants)
{
    // Without a "%" the left side goes straight to CreateLabel; otherwise the text after "%" is a
    // comma list of a condition, then optionally a pattern and either a "|" list or from, to and
    // step.
    const qsizetype percent = left.indexOf(u'%');
    if (percent < 0) {
        CreateLabel(left, value, key, hasVariants);
        return;
    }
    const QString name = left.left(percent);
    const QString rest = left.mid(percent + 1);
    TStringListD items;
    if (!rest.isEmpty())
        items.SetCommaText(rest);
    // A bare "%" defines the label only when no label of that bracketed name exists yet.
    if (items.isEmpty()) {
        if (!m_deck.Labels.Find(BracketedPart(name)))
            CreateLabel(name, value, key, hasVariants);
        return;
    }
    // Two items, or more than five, define nothing and report nothing.
    if (items.size() == 2 || items.size() > 5)
        return;
    for (QString& item : items)
        if (item.contains(u'[') || item.contains(u']'))
            item = ExpandLabelRefs(item);

    // "&" as the condition selects collect mode, in which every position takes the loop value's
    // element whatever the condition.
    const bool collect = items[0] == u"&";
    const QString results = ConditionResults(items[0]);
    // The pattern exists only with three or more items and is compared in upper case.
    const QString pattern = items.size() >= 3 ? UpperAscii(items[1]) : QString();
    const std::optional<QStringList> loop = LoopValues(items, left, value);
    if (!loop)
        return;
    const QStringList& values = *loop;
    if (!pattern.isEmpty()) {
        // Any loop value that itself contains the pattern fails the whole definition before
        // anything is stored.
        for (const QString& t : values) {
            if (t.contains(pattern, Qt::CaseInsensitive)) {
                Fail(QStringLiteral("Label loop value <") + t + QStringLiteral("> holds its pattern <")
                    + pattern + QStringLiteral(">: ") + left);
                return;
            }
        }
    }

    // The label name has the pattern replaced by the upper-cased loop value, then any braces in it
    // expanded.
    const auto leftFor = [&](const QString& t) {
        QString l = name;
        if (!pattern.isEmpty())
            l.replace(pattern, UpperAscii(t));
        if (HasBraces(l))
            l = UpperAscii(ExpandTextExpressions(l, m_deck.Counters, &m_deck.Labels, false));
        return l;
    };
    // One condition result outside collect mode: "0" defines nothing, "1" defines one label per
    // loop value.
    if (results.size() == 1 && !collect) {
        if (results != u"1")
            return;
        for (const QString& t : values)
            CreateLabel(leftFor(t), LoopDefinitionValue(value, pattern, t), key, hasVariants);
        return;
    }

    // Several positions, or collect mode: one element per position and loop value.
    const int32_t positions = int32_t(results.size());
    // Each value is split once; position p then reads its element directly.
    std::vector<ElementReader> readers;
    readers.reserve(size_t(values.size()));
    for (const QString& t : values) {
        QString v = LoopDefinitionValue(value, pattern, t);
        // Function calls are expanded per loop value before the readers split it.
        if (HasFunctionCall(v, true))
            v = StripQuotes(m_engine.ExpandFunctions(m_deck, v));
        readers.emplace_back(v, positions);
    }
    // Positions whose condition is false keep the element the label already holds, or an empty one
    // when it has none.
    const QString* oldValue = m_deck.Labels.Find(BracketedPart(name));
    const ElementReader old(oldValue ? *oldValue : QString(), positions);
    QString collected;
    for (int32_t p = 1; p <= positions; ++p) {
        for (const ElementReader& reader : readers) {
            // Elements interleave by position: results "101", one value a|b|c and old value x|y|z
            // give a|y|c; with two loop values position 1 takes one element from each before
            // position 2 starts.
            collected += (collect || results[p - 1] == u'1') ? reader.At(p) : old.At(p);
            collected += u'|';
            // The size is checked after every element, so an oversized build stops early and
            // stores nothing.
            if (collected.size() > LabelValueLimit) {
                ReportTooLarge(QStringLiteral("more than %1 characters").arg(LabelValueLimit), left, value);
                return;
            }
        }
    }
    collected.chop(1);
    // The label is named after the last loop value; collect mode quotes the joined result when
    // needed.
    CreateLabel(leftFor(values.last()), collect ? QuoteIfNeeded(collected) : collected, key, hasVariants);
}

QString LabelPassRun::ConditionResults(const QString& condition)
{
    // An empty condition or "&" always counts as one true result.
    if (condition.isEmpty() || condition == u"&")
        return QStringLiteral("1");
    // Counters the condition uses advance from one card's test to the next, never beyond it.
    TarCounters counters = DefaultCounters();
    // A condition without "|" gives a single result character.
    if (!condition.contains(u'|'))
        return m_deck.EvalCondition(condition, counters) ? QStringLiteral("1") : QStringLiteral("0");
    const QString grouped = GroupConditionSides(condition);
    // Each position k resolves its own grouped condition; one counters object is shared across all
    // evaluations.
    const int32_t count = SequenceLengthGrouped(grouped);
    const QString range = QStringLiteral("1-") + QString::number(count);
    QString results;
    for (int32_t k = 1; k <= count; ++k) {
        const QString cardCondition = ResolveSequenceForCard(range, grouped, k, false);
        results += m_deck.EvalCondition(cardCondition, counters) ? u'1' : u'0';
    }
    return results;
}

std::optional<QStringList> LabelPassRun::LoopValues(
    const TStringListD& items, const QString& left, const QString& value)
{
    // Three items: the third is the loop list, with group markers and double quotes removed before
    // splitting on "|".
    if (items.size() == 3)
        return RemoveGroupMarkers(items[2]).remove(u'"').split(u'|');
    // A single item gives one empty loop value, so the label is defined once.
    if (items.size() < 4)
        return QStringList { QString() };
    const auto number = [this](const QString& item) {
        QString text
            = HasFunctionCall(item, true) ? StripQuotes(m_engine.ExpandFunctions(m_deck, item)) : item;
        text = ExpandTextExpressions(text, m_deck.Counters, &m_deck.Labels, false);
        // A bound that does not read as an integer after expansion counts as 1.
        return IntOr(text, 1);
    };
    const int64_t from = number(items[2]);
    const int64_t to = number(items[3]);
    int64_t step = items.size() == 5 ? number(items[4]) : 1;
    // A zero step would never end the loop, so it becomes 1.
    if (step == 0)
        step = 1;
    // The first value is always taken, even when it lies beyond the end.
    QStringList values;
    for (int64_t t = from;; t += step) {
        if (values.size() == LabelLoopLimit) {
            ReportTooLarge(QStringLiteral("more than %1 loop values").arg(LabelLoopLimit), left, value);
            return std::nullopt;
        }
        values.append(QString::number(t));
        // From 1 to 10 step 4 gives 1, 5, 9, since 9 + 4 exceeds 10; from 5 to 1 step 1 gives only
        // 5.
        if (step > 0 ? t + step > to : t + step < to)
            return values;
    }
}

QString LabelPassRun::LoopDefinitionValue(const QString& value, const QString& pattern, const QString& t)
{
    // Without the pattern in it the value is returned untouched.
    if (pattern.isEmpty() || !value.contains(pattern, Qt::CaseInsensitive))
        return value;
    QString v = value;
    v.replace(pattern, t, Qt::CaseInsensitive);
    // Card and frame numbers are known only at the build; their expressions wait for it.
    constexpr int32_t expandRounds = 100;
    // Expansion repeats until no braces remain or one of the two tested marker characters appears;
    // a round that changes nothing, or the hundredth round, fails.
    for (int32_t round = 0; HasBraces(v) && !v.contains(QChar(167)) && !v.contains(QChar(176)); ++round) {
        const QString next = ExpandTextExpressions(v, m_deck.Counters, &m_deck.Labels, false);
        if (next == v || round == expandRounds) {
            Fail(QStringLiteral("Label value does not expand: <") + ShortenedForMessage(v) + u'>');
            break;
        }
        v = next;
    }
    if (HasBrackets(v))
        v = ExpandLabelRefs(v);
    // Guillemets become brackets and are expanded only when reporting or for a frame function
    // call.
    if (v.contains(u'«') && v.contains(u'»') && (Reporting() || IsFrameFunctionCall(v)))
        v = ExpandLabelRefs(GuillemetsToBrackets(v));
    return v;
}

void LabelPassRun::CreateLabel(
    const QString& text, const QString& value, const QString& key, bool hasVariants)
{
    const LabelLeft left = ReadLeft(text);
    // While reporting, a bracketed shuffled or drawn label that already exists keeps its stored
    // value, so its random choice is not redone.
    const bool keepsStepOneValue
        = Reporting() && (left.Shuffle || left.Draws) && left.Bracketed && m_deck.Labels.Find(left.Name);
    QString built;
    if (left.Invalid) {
        Fail(QStringLiteral("Invalid label flag <") + left.Kind + QStringLiteral(">, only ") + kValidFlags
            + QStringLiteral(" are accepted"));
    } else if (keepsStepOneValue) {
        return;
    } else if (!left.Kind.isEmpty()) {
        built = BuildCombinations(left, value);
    } else {
        built = BuildSimple(left, value, hasVariants);
    }
    // Shuffling comes first and sorting after; with both A and Z the descending sort runs last and
    // decides the order.
    if (left.Shuffle)
        built = ShuffleElements(built);
    if (left.SortUp)
        built = SortElements(built, false);
    if (left.SortDown)
        built = SortElements(built, true);
    // A value containing its own bracketed name, compared case-insensitively, has every occurrence
    // of the name removed after a message.
    if (left.Bracketed && UpperAscii(built).contains(UpperAscii(left.Name))) {
        Tell(QStringLiteral("Label definition is recursive: ") + left.Name + u'=' + built);
        built.remove(left.Name, Qt::CaseInsensitive);
    }
    StoreLabel(left, built, value);
    // Unbracketed definitions are recorded with their key so that ApplyDeferredLabelLines can put
    // them back into the working lines.
    if (!left.Bracketed) {
        m_deferredTexts.append(left.Name + u'=' + built);
        m_deferredKeys.append(key);
    }
}

void LabelPassRun::StoreLabel(const LabelLeft& left, const QString& value, const QString& definition)
{
    // A value given on the command line overrides the script's for the whole run.
    if (DMBase().HasLabelSwitch(left.Name))
        return;
    // IndexOf gives a negative index when the label is new.
    const qsizetype at = m_deck.Labels.IndexOf(left.Name);
    if (at < 0) {
        // A new label is added unless merging is on outside reporting.
        if (!(m_deck.LabelMerge && !Reporting()))
            m_deck.Labels.Add(left.Name, value);
        return;
    }
    // Outside reporting an existing label is overwritten unless merging is on.
    if (!Reporting()) {
        if (!m_deck.LabelMerge)
            m_deck.Labels.SetValue(at, value);
        return;
    }
    // While reporting, shuffled, drawn and frame-function labels keep their value; the others are
    // replaced, or extended after a "|" when merging.
    if (left.Shuffle || left.Draws || IsFrameFunctionCall(definition))
        return;
    m_deck.Labels.SetValue(at, m_deck.LabelMerge ? m_deck.Labels.Value(at) + u'|' + value : value);
}

QString LabelPassRun::BuildSimple(const LabelLeft& left, const QString& value, bool hasVariants)
{
    // Quotes are stripped for the expansion and put back around the result.
    const bool quoted = IsQuoted(value);
    QString v = m_engine.ExpandFunctions(m_deck, quoted ? StripQuotes(value) : value);
    // The frame function is evaluated except while reporting a definition without variants.
    if (!Reporting() || hasVariants)
        v = EvalFrameFunction(m_engine, m_deck, left.Name, v);
    QString out;
    // A negative count keeps the first elements: count -2 on a|b|c gives a|b.
    if (left.Count < 0) {
        QStringList elements = v.split(u'|');
        out = elements.mid(0, qMin<qsizetype>(-qsizetype(left.Count), elements.size())).join(u'|');
    } else if (int64_t(left.Count) * (v.size() + 1) > LabelValueLimit) {
        ReportTooLarge(QStringLiteral("more than %1 characters").arg(LabelValueLimit), left.Name, value);
        return QString();
    } else if (v.contains(u'|')) {
        out = QStringList(left.Count, v).join(u'|');
    } else {
        out = v.repeated(left.Count);
    }
    return quoted ? AddQuotes(out) : out;
}

QString LabelPassRun::BuildCombinations(const LabelLeft& left, const QString& value)
{
    QString v = m_engine.ExpandFunctions(m_deck, value);
    bool requote = false;
    if (IsQuotedGroup(v)) {
        v = StripQuotesInGroup(v);
        requote = true;
    } else if (IsQuoted(v)) {
        v = StripQuotes(v);
        requote = true;
    }
    TStringListD elements;
    // Elements are split on both "|" and ",", since every "|" becomes a comma first.
    elements.SetCommaText(v.replace(u'|', u','));
    const qsizetype n = elements.size();
    // Counts below 1 are taken as 1 here.
    const int32_t count = std::max(left.Count, 1);
    BuildState state;
    const auto finish = [&] { return requote ? AddQuotes(state.Value) : state.Value; };
    if (n == 0)
        return finish();

    // F and B take every cyclic window of count elements; with A, B, C and count 2, F gives AB,
    // BC, CA and B starts at 0, 2, 1, giving AB, CA, BC.
    if (left.Kind == u"F" || left.Kind == u"B") {
        if (int64_t(count) * n > LabelValueLimit) {
            ReportTooLarge(QStringLiteral("more than %1 characters").arg(LabelValueLimit), left.Name, value);
            return QString();
        }
        for (qsizetype s = 0; s < n && !state.TooLarge; ++s) {
            const qsizetype start = left.Kind == u"F" || s == 0 ? s : n - s;
            QString window;
            for (int32_t i = 0; i < count; ++i)
                window += elements[(start + i) % n];
            // Windows pass only the D test.
            TryKeep(state, left, window, true);
        }
        return finish();
    }

    // Every result holds count elements: a count beyond the value bound cannot give one.
    if (count > LabelValueLimit) {
        ReportTooLarge(QStringLiteral("more than %1 characters").arg(LabelValueLimit), left.Name, value);
        return QString();
    }
    const ComboKind kind = ComboKindOf(left.Kind);
    const bool withoutRepetition = kind == ComboKind::Combinations || kind == ComboKind::Permutations;
    // Ordered kinds and repetitions grow too fast to use more than the first elements.
    const int32_t used = int32_t(kind == ComboKind::Combinations ? n : std::min<qsizetype>(n, 100));
    TComboSet set;
    // Without repetition the result size cannot exceed the number of elements used.
    set.Setup(withoutRepetition ? std::min(count, used) : count, used, kind);
    // The total is checked up front only when neither T nor K bounds the loop.
    if (!left.Draws && !left.Keep && set.Count() > uint64_t(LabelResultLimit)) {
        ReportTooLarge(QStringLiteral("more than %1 results").arg(LabelResultLimit), left.Name, value);
        return QString();
    }
    // E and ER enumerate permutations but keep only results in which no chosen element equals the
    // element at that position of the value.
    const bool exclusive = left.Kind == u"E" || left.Kind == u"ER";
    int64_t produced = 0;
    int64_t kept = 0;
    // The loop ends on a work bound, when K results are kept, when T draws are made, or when the
    // set is exhausted.
    while (!state.TooLarge && (!left.Keep || kept < *left.Keep) && (!left.Draws || produced < *left.Draws)) {
        // T draws random results; without it the set steps through them in order.
        if (!(left.Draws ? set.Random(ScriptRandom::Process()) : set.Next()))
            break;
        if (produced == LabelResultLimit) {
            ReportTooLarge(QStringLiteral("more than %1 results").arg(LabelResultLimit), left.Name, value);
            break;
        }
        ++produced;
        QString result;
        // Positions are 1-based indices into the elements.
        for (const int32_t position : set.Positions())
            result += elements[position - 1];
        if ((!exclusive || NoElementInPlace(elements, set.Positions()))
            && TryKeep(state, left, result, false))
            ++kept;
        // Progress is logged every 100000 produced results.
        if (produced % 100000 == 0)
            m_log.AddLine(QStringLiteral("Creating label ") + left.Name + QStringLiteral(" (")
                + FormatThousands(double(kept)) + u'/' + FormatThousands(double(produced))
                + QStringLiteral(")..."));
    }
    return finish();
}

bool LabelPassRun::TryKeep(BuildState& state, const LabelLeft& left, const QString& result, bool onlyDistinct)
{
    // D rejects a result found anywhere in the joined value so far, even inside another result or
    // across a "|"; each scan adds the value's length to the work.
    if (left.Distinct) {
        state.Work += state.Value.size();
        if (state.Value.contains(result))
            return false;
    }
    if (onlyDistinct)
        return Append(state, left, result);
    // X rejects a result when any rotation by a multiple of the step was kept: after "ABC", X
    // rejects "BCA".
    if (left.Rotation > 0 && IsRotationSeen(result, left.Rotation, state.Kept))
        return false;
    // S compares the distinct-character recoding, optionally of every rotation, with the recodings
    // already kept.
    if (left.Pattern) {
        const bool seen = left.Rotation > 0 ? IsRotationPatternSeen(result, left.Rotation, state.Patterns)
                                            : state.Patterns.contains(RecodeDistinctChars(result));
        if (seen)
            return false;
    }
    if ((left.Irreducible && !HasUnpairedChars(result)) || (left.Vanishing && HasUnpairedChars(result)))
        return false;
    const QString upper = UpperAscii(result);
    // Each filter counts its key in the upper-cased result, and the count must fall within its
    // range list.
    for (const auto& [filterKey, range] : left.Filters)
        if (!NumberInRangeList(range, CountSubstring(upper, filterKey)))
            return false;
    // SPOT cuts results into pieces of SpotA characters and rejects one that shares more than
    // SpotB pieces with any earlier result: with SPOT:2,1 after "ABCD", "ABCE" shares only AB and
    // is kept.
    if (left.Spot) {
        const int32_t size = std::max(left.SpotA, 1);
        const QSet<QString> own = Pieces(result, size);
        for (const QSet<QString>& pieces : state.SpotPieces) {
            state.Work += own.size();
            int32_t shared = 0;
            for (qsizetype i = 0; i < result.size(); i += size)
                shared += pieces.contains(result.mid(i, size)) ? 1 : 0;
            if (shared > left.SpotB)
                return false;
        }
        state.SpotPieces.push_back(own);
    }
    return Append(state, left, result);
}

bool LabelPassRun::Append(BuildState& state, const LabelLeft& left, const QString& result)
{
    // Either bound marks the whole build too large, and the loops check that flag to stop.
    if (state.Work > LabelTestWorkLimit || state.Value.size() + result.size() > LabelValueLimit) {
        ReportTooLarge(
            QStringLiteral("its tests or its value exceed the work bounds"), left.Name, state.Value);
        state.TooLarge = true;
        return false;
    }
    // A separator goes before every result except the first.
    if (state.KeptCount++ > 0)
        state.Value += u'|';
    state.Value += result;
    // The rotation and pattern sets are filled only when their tests are on.
    if (left.Rotation > 0)
        state.Kept.insert(result);
    if (left.Pattern)
        state.Patterns.insert(RecodeDistinctChars(result));
    return true;
}

void LabelPassRun::ApplyDeferredLabelLines()
{
    // Deferred definitions are grouped by key, keeping their order.
    QHash<QString, QStringList> byKey;
    for (qsizetype i = 0; i < m_deferredKeys.size(); ++i)
        byKey[m_deferredKeys[i]].append(m_deferredTexts[i]);
    NewWorkLines next;
    for (qsizetype i = 0; i < m_deck.WorkLines.size(); ++i) {
        const QString line = m_deck.WorkLines[i].trimmed();
        const QString& origin = m_deck.LineOrigins[i];
        // A work line whose key matches is replaced by every definition with that key under the
        // same origin; the other lines pass through trimmed.
        const auto found = byKey.constFind(LineKey(line, origin));
        if (found == byKey.constEnd()) {
            next.Append(line, origin);
            continue;
        }
        for (const QString& definition : *found)
            next.Append(definition, origin);
    }
    // Lines and origins are replaced together so that they stay aligned by index.
    m_deck.WorkLines = next.Lines;
    m_deck.LineOrigins = next.Origins;
}
