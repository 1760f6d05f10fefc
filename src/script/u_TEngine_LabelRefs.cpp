// Label references ("[name]", with part selectors, prefixes and suffixes) and frame references
// ("<name, anchor, sizes>") in the parameters of working lines.
#include "u_TEngine_Labels_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The bracket pair to expand first: the innermost pairs of the greatest depth, of these the one
// whose label has the most elements, the first on a tie. Positions are 0-based.
struct BracketPair {
    qsizetype Open = -1;
    qsizetype Close = -1;
    bool Unbalanced = false;
};

int32_t LabelLengthOfPair(QStringView inner, const LabelList& labels)
{
    const qsizetype colon = inner.indexOf(u':');
    const QString name = u'[' + (colon < 0 ? inner : inner.left(colon)).toString() + u']';
    const QString* value = labels.Find(name);
    return value ? SequenceLength(*value) : 1;
}

BracketPair FindBestLabelBrackets(const QString& text, const LabelList& labels)
{
    std::vector<qsizetype> opens;
    bool innermost = false;
    BracketPair best;
    qsizetype bestDepth = -1;
    int32_t bestLength = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'[') {
            opens.push_back(i);
            innermost = true;
            continue;
        }
        if (text[i] != u']')
            continue;
        if (opens.empty())
            return { -1, -1, true };
        const qsizetype depth = qsizetype(opens.size());
        const qsizetype open = opens.back();
        opens.pop_back();
        if (innermost && depth >= bestDepth) {
            const int32_t length = LabelLengthOfPair(QStringView(text).mid(open + 1, i - open - 1), labels);
            if (depth > bestDepth || length > bestLength) {
                best = { open, i, false };
                bestDepth = depth;
                bestLength = length;
            }
        }
        innermost = false;
    }
    if (!opens.empty())
        return { -1, -1, true };
    return best;
}

// A part selector ":from" or ":from,length" (numeric expressions rounded with halves to even;
// length 1 when absent).
struct PartSelector {
    bool Present = false;
    int32_t From = 0;
    int32_t Length = 1;
};

int32_t SelectorNumber(QStringView text)
{
    TarCounters context = DefaultCounters();
    const double value = EvalExpression(text, context);
    return std::isfinite(value) && std::abs(value) < 1e9 ? int32_t(RoundHalfEven(value)) : 0;
}

PartSelector ReadSelector(QStringView text)
{
    const qsizetype comma = text.indexOf(u',');
    PartSelector selector { true, SelectorNumber(comma < 0 ? text : text.left(comma)), 1 };
    if (comma >= 0)
        selector.Length = SelectorNumber(text.mid(comma + 1));
    return selector;
}

// An item "name:selector" split into its name and its selector.
struct SelectedName {
    QString Name;
    PartSelector Selector;
};

SelectedName ParseSubstringSuffix(const QString& item)
{
    const qsizetype colon = item.indexOf(u':');
    if (colon < 0)
        return { item, {} };
    return { item.left(colon), ReadSelector(QStringView(item).mid(colon + 1)) };
}

// The part of the element the selector takes: from 0 the whole, from above 0 length characters
// from that position, from below 0 the last characters. Guillemets around it go first.
QString SubstringOfElement(const QString& element, const PartSelector& selector)
{
    QString text = element;
    if (text.size() > 1 && text.startsWith(u'«') && text.endsWith(u'»'))
        text = text.mid(1, text.size() - 2);
    if (selector.From == 0)
        return text;
    if (selector.From < 0)
        return text.right(-qsizetype(selector.From));
    return text.mid(selector.From - 1, std::max(selector.Length, 0));
}

QString ApplySubstringSuffix(const QString& element, const QString& suffix)
{
    return SubstringOfElement(element, ReadSelector(QStringView(suffix).mid(1)));
}

// A prefix or suffix list may not read as a parameter list.
bool IsAffixList(const QString& affix)
{
    return !affix.isEmpty() && !(affix.contains(u',') && !affix.contains(u':'));
}

// The text after an opener in before that no closer follows; its start, or nothing.
std::optional<qsizetype> TextAfterOpenMark(const QString& before, QChar open, QChar close)
{
    const qsizetype at = before.lastIndexOf(open);
    if (at < 0 || before.indexOf(close, at) >= 0 || !IsAffixList(before.mid(at + 1)))
        return std::nullopt;
    return at + 1;
}

// The text before a closer in after that comes before any opener; its length, or nothing.
std::optional<qsizetype> TextBeforeCloseMark(const QString& after, QChar close, QChar open)
{
    const qsizetype at = after.indexOf(close);
    const qsizetype opener = after.indexOf(open);
    if (at < 0 || (opener >= 0 && opener < at) || !IsAffixList(after.left(at)))
        return std::nullopt;
    return at;
}

QStringList Prefixed(const QStringList& prefixes, const QStringList& elements)
{
    QStringList out;
    out.reserve(prefixes.size() * elements.size());
    for (const QString& p : prefixes)
        for (const QString& e : elements)
            out.append(p + e);
    return out;
}

QStringList Suffixed(const QStringList& elements, const QStringList& suffixes)
{
    QStringList out;
    out.reserve(elements.size() * suffixes.size());
    for (const QString& e : elements)
        for (const QString& s : suffixes)
            out.append(s.startsWith(u':') ? ApplySubstringSuffix(e, s) : e + s);
    return out;
}

QString JoinWithBraces(const QStringList& elements)
{
    QString out;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            out += u'|';
        out += u'{' + elements[i] + u'}';
    }
    return out;
}

// Only digits, ".", ",", blanks and "|", with both "," and "|".
bool IsNumberListText(const QString& text)
{
    for (const QChar ch : text)
        if (!ch.isDigit() && ch != u'.' && ch != u',' && ch != u' ' && ch != u'|')
            return false;
    return text.contains(u',') && text.contains(u'|');
}

QString Grouped(const QString& before, const QString& value, const QString& after)
{
    return before + GroupOpenMarker + value + GroupCloseMarker + after;
}

// B and A around a reference in one pair of double quotes, with no other quote in them.
bool IsSoleQuotedContext(const QString& before, const QString& after)
{
    return before.startsWith(u'"') && after.endsWith(u'"') && !before.mid(1).contains(u'"')
        && !after.chopped(1).contains(u'"');
}

// The quoted form of step 7: each element in the quoted text, or the reference's later
// occurrences in the text after it taking the following elements in turn.
QString QuotedExpansion(
    const QString& before, const QStringList& elements, QString after, const QString& reference)
{
    const QString b = before.mid(1);
    after.chop(1);
    if (!after.contains(u'|')) {
        QStringList parts;
        parts.reserve(elements.size());
        for (const QString& e : elements)
            parts.append(b + StripQuotes(e) + after);
        return u'"' + parts.join(u'|') + u'"';
    }
    QString out = b + elements.first();
    qsizetype next = 1;
    qsizetype from = 0;
    for (qsizetype at = after.indexOf(reference); at >= 0; at = after.indexOf(reference, from)) {
        out += after.mid(from, at - from) + elements[next++ % elements.size()];
        from = at + reference.size();
    }
    return u'"' + out + after.mid(from) + u'"';
}

// The values a bracket pair takes: each "|" item's label value, or the item kept for the build
// in guillemets; the selector of the last item. Unknown names the first label that is not known
// and may not wait (no brace in it, no selector in the last item, no "%" definition).
struct ReferenceValues {
    QString Value;
    PartSelector Selector;
    QString Unknown;
};

ReferenceValues TakeReferenceValues(const QString& reference, const LabelList& labels, bool mayWait)
{
    const QStringList items = reference.mid(1, reference.size() - 2).split(u'|');
    QStringList taken;
    ReferenceValues values;
    for (const QString& item : items) {
        const SelectedName selected = ParseSubstringSuffix(item);
        values.Selector = selected.Selector;
        if (const QString* value = labels.Find(QString(u'[' + selected.Name + u']'))) {
            taken.append(*value);
            continue;
        }
        if (!item.contains(u'{') && !items.last().contains(u':') && !mayWait) {
            values.Unknown = selected.Name;
            return values;
        }
        taken.append(BracketsToGuillemets(QString(u'[' + item + u']')));
    }
    values.Value = taken.join(u'|');
    return values;
}

// The expanded value between the texts before and after it: a several-element value outside
// square brackets becomes a group (its elements unquoted and the whole quoted when needed,
// number lists with ";" for ","), unless it stands inside a quoted text.
QString ComposeExpansion(const QString& before, QString value, const QString& after)
{
    const bool enclosed = IsEnclosedBy(
        QString(before + after), int32_t(before.size()) + 1, int32_t(before.size()), u']', u'[');
    if (!value.contains(u'|') || enclosed)
        return before + value + after;
    if (CountChar(before, u'"') % 2 == 1 && CountChar(after, u'"') % 2 == 1)
        return Grouped(before, value, after);
    if (IsNumberListText(value))
        return Grouped(before, value.replace(u',', u';'), after);
    QStringList elements = value.split(u'|');
    for (QString& e : elements)
        if (IsQuoted(e))
            e = StripQuotes(e);
    return Grouped(before, QuoteIfNeeded(elements.join(u'|')), after);
}

// Items between angle brackets: the anchor groups' item counts and their syntax messages.
bool FrameItemCountFits(int32_t group, qsizetype count)
{
    switch (group) {
    case 1:
        return count == 4;
    case 2:
    case 3:
        return count == 3;
    case 4:
        return count == 2 || count == 3;
    default:
        return count == 2;
    }
}

QString FrameSyntaxMessage(int32_t group)
{
    static const char16_t* const syntax[] = { u"<name, type, width, height>", u"<name, type, width>",
        u"<name, type, height>", u"<name, type (, type)>", u"<name, type>", u"<name, type>" };
    return QStringLiteral("Invalid frame reference, syntax: ") + QString::fromUtf16(syntax[group - 1]);
}

// The brace expression of a reference: from its first "{" to the "}" that closes it.
std::optional<std::pair<qsizetype, qsizetype>> BraceSpan(const QString& text)
{
    const qsizetype open = text.indexOf(u'{');
    if (open < 0)
        return std::nullopt;
    int32_t depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return std::make_pair(open, i);
    }
    return std::nullopt;
}

// Stand-ins while references are expanded: "<>" comparisons and references kept as text.
const QString kNotEqualStandIn = QString(QChar(0x1C)) + QChar(0x1D);
QString LiteralStandIn(qsizetype n)
{
    return QChar(0x1E) + QString::number(n) + QChar(0x1F);
}

} // namespace

QString LabelPassRun::ExpandLabelRefs(const QString& input)
{
    QString text = UpperCaseBracketed(input);
    for (int32_t round = 0;; ++round) {
        if (round == LabelExpandRounds || text.size() > LabelValueLimit) {
            Fail(QStringLiteral("Label expansion too large: <") + ShortenedForMessage(input) + u'>');
            return text;
        }
        const BracketPair pair = FindBestLabelBrackets(text, m_deck.Labels);
        if (pair.Unbalanced) {
            Fail(QStringLiteral("Label error: <") + text + u'>');
            return text;
        }
        if (pair.Open < 0)
            return text;
        const QString reference = text.mid(pair.Open, pair.Close - pair.Open + 1);
        QString before = text.left(pair.Open);
        QString after = text.mid(pair.Close + 1);

        const ReferenceValues values = TakeReferenceValues(reference, m_deck.Labels, m_definingWithPercent);
        if (!values.Unknown.isEmpty()) {
            m_deck.AddLinkField(values.Unknown);
            m_deck.AddMissingLabel(values.Unknown);
            Fail(QStringLiteral("Label unknown: <[") + values.Unknown + QStringLiteral("]>"));
            return text;
        }
        const PartSelector& selector = values.Selector;
        QString value = values.Value;

        // Prefixes and suffixes in enclosing brackets or braces combine with every element.
        const bool several = value.contains(u'|');
        const auto bracketPrefix = several ? TextAfterOpenMark(before, u'[', u']') : std::nullopt;
        const auto bracketSuffix = several ? TextBeforeCloseMark(after, u']', u'[') : std::nullopt;
        const auto bracePrefix = several ? TextAfterOpenMark(before, u'{', u'}') : std::nullopt;
        const auto braceSuffix = several ? TextBeforeCloseMark(after, u'}', u'{') : std::nullopt;
        const bool braceAffix = (bracePrefix && !bracketPrefix) || (braceSuffix && !bracketSuffix);
        bool colonSuffix = false;
        if (bracketPrefix || bracketSuffix || braceAffix) {
            QStringList elements = value.split(u'|');
            if (selector.Present)
                for (QString& e : elements)
                    e = SubstringOfElement(e, selector);
            const auto combine = [&](std::optional<qsizetype> prefix, std::optional<qsizetype> suffix) {
                if (prefix) {
                    elements = Prefixed(before.mid(*prefix).split(u'|'), elements);
                    before.truncate(*prefix);
                }
                if (suffix) {
                    const QStringList suffixes = after.left(*suffix).split(u'|');
                    colonSuffix = colonSuffix || suffixes.first().startsWith(u':');
                    elements = Suffixed(elements, suffixes);
                    after.remove(0, *suffix);
                }
            };
            combine(bracketPrefix, bracketSuffix);
            combine(bracePrefix && !bracketPrefix ? bracePrefix : std::nullopt,
                braceSuffix && !bracketSuffix ? braceSuffix : std::nullopt);
            value = elements.join(u'|');
        } else if (selector.Present) {
            QStringList elements = value.split(u'|');
            for (QString& e : elements)
                e = IsBracketed(e) ? u'[' + StripBrackets(e) + u':' + QString::number(selector.From) + u','
                        + QString::number(selector.Length) + u']'
                                   : SubstringOfElement(e, selector);
            value = elements.join(u'|');
        }
        if (colonSuffix && before.endsWith(u'[') && after.startsWith(u']')) {
            before.chop(1);
            after.remove(0, 1);
        }
        if (braceAffix) {
            if (before.endsWith(u'{'))
                before.chop(1);
            if (after.startsWith(u'}'))
                after.remove(0, 1);
            const std::optional<QString> expanded = ExpandLabelRefsPerElement(value);
            if (!expanded)
                return text;
            text = before + JoinWithBraces(expanded->split(u'|')) + after;
            continue;
        }
        if (value.contains(u'|') && IsSoleQuotedContext(before, after)) {
            text = QuotedExpansion(before, value.split(u'|'), after, reference);
            continue;
        }
        if (before.endsWith(u'[') && after.startsWith(u']')) {
            QStringList names = value.split(u'|');
            for (QString& n : names)
                n = u'[' + n + u']';
            const std::optional<QString> expanded = ExpandLabelRefsPerElement(names.join(u'|'));
            if (!expanded)
                return text;
            value = *expanded;
            before.chop(1);
            after.remove(0, 1);
        } else {
            const std::optional<QString> expanded = ExpandLabelRefsPerElement(value);
            if (!expanded)
                return text;
            value = *expanded;
            if (IsQuoted(value) && before.endsWith(u'"') && after.startsWith(u'"'))
                value = StripQuotes(value);
        }
        text = ComposeExpansion(before, value, after);
    }
}

std::optional<QString> LabelPassRun::ExpandLabelRefsPerElement(const QString& value)
{
    if (!value.contains(u'['))
        return value;
    constexpr int32_t referencesPerElement = 1000;
    // Each label is split once: element k then takes element k of every label it names.
    QHash<QString, TStringListD> split;
    QStringList elements = value.split(u'|');
    bool replaced = false;
    for (qsizetype k = 0; k < elements.size(); ++k) {
        QString& element = elements[k];
        for (int32_t n = 0;; ++n) {
            const PairPositions pair = FindInnermostPair(element, u"[", u"]");
            if (pair.open == 0 || pair.close == 0)
                break;
            if (n == referencesPerElement) {
                Fail(QStringLiteral("Label expansion too large: <") + ShortenedForMessage(element) + u'>');
                return std::nullopt;
            }
            const QString name = UpperAscii(element.mid(pair.open - 1, pair.close - pair.open + 1));
            QString replacement;
            if (const QString* labelValue = m_deck.Labels.Find(name)) {
                auto it = split.find(name);
                if (it == split.end())
                    it = split.insert(name, SplitSequence(*labelValue));
                if (!it->isEmpty())
                    replacement = it->at(k % it->size());
            }
            element.replace(pair.open - 1, pair.close - pair.open + 1, replacement);
            replaced = true;
        }
    }
    return replaced ? elements.join(u'|') : value;
}

QString LabelPassRun::ExpandFrameRefs(const QString& input)
{
    QString text = input;
    text.replace(QStringLiteral("<>"), kNotEqualStandIn);
    QStringList literals;
    for (int32_t round = 0;; ++round) {
        const int32_t open = PosOutsideQuotes(u'<', text, u'"', 1);
        const int32_t close = open == 0 ? 0 : PosOutsideQuotes(u'>', text, u'"', open + 1);
        if (close == 0)
            break;
        if (round == LabelExpandRounds || text.size() > LabelValueLimit) {
            Fail(QStringLiteral("Label expansion too large: <") + ShortenedForMessage(input) + u'>');
            break;
        }
        QString reference = text.mid(open, close - open - 1);
        const QStringList items = ReadCommaText(reference);
        QString first = items.value(0);
        if (first.endsWith(u'%'))
            first.chop(1);
        QString replacement;
        if (!items.isEmpty() && m_deck.CountMatchingFrames(first) > 0) {
            if (items.size() >= 2) {
                const QString type = UpperAscii(items[1].trimmed());
                const int32_t group = FrameAnchorKind(type);
                if (group == 0) {
                    Tell(QStringLiteral("Invalid frame type: ") + type + QStringLiteral(", valid frame are: ")
                        + FrameAnchorNames());
                    m_engine.SetValid(false);
                    break;
                }
                if (!FrameItemCountFits(group, items.size())) {
                    Tell(FrameSyntaxMessage(group));
                    m_engine.SetValid(false);
                    break;
                }
            }
            m_deck.FrameRefExpr.clear();
            if (const auto braces = BraceSpan(reference)) {
                m_deck.FrameRefExpr = reference.mid(braces->first, braces->second - braces->first + 1);
                reference.replace(braces->first, braces->second - braces->first + 1, u'*');
            }
            replacement = m_deck.ExpandFrameRef(reference);
            m_deck.FrameRefExpr.clear();
            if (replacement.isEmpty()) {
                Tell(QStringLiteral("Invalid frame evaluation: ") + reference);
                m_engine.SetValid(false);
                break;
            }
            // A frame whose value names itself would grow the text until the bound above, each
            // round scanning it all again: stop at once.
            if (replacement.contains(text.mid(open - 1, close - open + 1))) {
                Fail(QStringLiteral("Label expansion too large: <") + ShortenedForMessage(input) + u'>');
                break;
            }
        } else if (reference.startsWith(u"0~") || reference.startsWith(u"0!")) {
            replacement = QStringLiteral("-999,-999,0.0000001,0.0000001");
        } else {
            replacement = LiteralStandIn(literals.size());
            literals.append(text.mid(open - 1, close - open + 1));
        }
        text.replace(open - 1, close - open + 1, replacement);
    }
    for (qsizetype n = literals.size() - 1; n >= 0; --n)
        text.replace(LiteralStandIn(n), literals[n]);
    return text.replace(kNotEqualStandIn, QStringLiteral("<>"));
}
