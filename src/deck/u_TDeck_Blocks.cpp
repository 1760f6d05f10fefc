// The deck's conditional blocks (IF and SELECT states), the evaluation of conditions and
// comparisons, CALC's per-element marking and the FOR ... NEXT step.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"

#include <algorithm>
#include <optional>

namespace {

// Comparisons are written back into the condition text as these words, so the enclosing
// parentheses can then be reduced as pure booleans.
const QString kTrue = QStringLiteral("_TRUE_");
const QString kFalse = QStringLiteral("_FALSE_");
const QString kNot = QStringLiteral("_NOT_");
const QString kAnd = QStringLiteral("_AND_");
const QString kOr = QStringLiteral("_OR_");

QString TruthText(bool value)
{
    return value ? kTrue : kFalse;
}

// Replaces the innermost level's character; nothing without an open level.
template <typename Rule> void ChangeTop(QString& state, Rule rule)
{
    if (!state.isEmpty())
        state.back() = rule(state.back());
}

// An empty state counts as all matching, so with no open level the test is true.
bool AllChars(const QString& state, QChar wanted)
{
    return std::all_of(state.begin(), state.end(), [wanted](QChar c) { return c == wanted; });
}

// The truth value that ends just before end, or begins at start; none when other text stands
// there.
std::optional<bool> ValueEndingAt(QStringView text, qsizetype end)
{
    const QStringView left = text.left(end);
    if (left.endsWith(kTrue))
        return true;
    if (left.endsWith(kFalse))
        return false;
    return std::nullopt;
}

std::optional<bool> ValueStartingAt(QStringView text, qsizetype start)
{
    const QStringView right = text.mid(start);
    if (right.startsWith(kTrue))
        return true;
    if (right.startsWith(kFalse))
        return false;
    return std::nullopt;
}

// Replaces one "_NOT_ value" by the opposite value; false when there is none left to replace.
bool ReduceOneNot(QString& text)
{
    // A _NOT_ that has no value right after it is skipped, so "_NOT__NOT__TRUE_" first becomes
    // "_NOT__FALSE_" and then "_TRUE_".
    for (qsizetype at = text.indexOf(kNot); at >= 0; at = text.indexOf(kNot, at + 1)) {
        const auto value = ValueStartingAt(text, at + kNot.size());
        if (!value)
            continue;
        // The length covers the word and the value text, which is 6 characters for _TRUE_ and 7
        // for _FALSE_.
        text.replace(at, kNot.size() + TruthText(*value).size(), TruthText(!*value));
        return true;
    }
    return false;
}

// Replaces the leftmost "value connective value" by its result.
template <typename Op> bool ReduceOneBinary(QString& text, const QString& connective, Op op)
{
    for (qsizetype at = text.indexOf(connective); at >= 0; at = text.indexOf(connective, at + 1)) {
        const auto left = ValueEndingAt(text, at);
        const auto right = ValueStartingAt(text, at + connective.size());
        if (!left || !right)
            continue;
        // The left value ends at the connective, so its start lies its own length before it.
        const qsizetype start = at - TruthText(*left).size();
        const qsizetype length = TruthText(*left).size() + connective.size() + TruthText(*right).size();
        text.replace(start, length, TruthText(op(*left, *right)));
        return true;
    }
    return false;
}

// A pure boolean text reduced as far as it goes: NOT, then AND, then OR. Every step shortens
// the text, so the sweeps end; a malformed text simply stops short of one value.
QString ReduceBoolean(QString text)
{
    // Removing spaces lets "_TRUE_ _AND_ _FALSE_" match, because a value must touch its
    // connective.
    text.remove(u' ');
    while (ReduceOneNot(text)) { }
    // The sweep order gives NOT over AND over OR: "_TRUE__OR__FALSE__AND__FALSE_" reduces its AND
    // first and then gives _TRUE_.
    while (ReduceOneBinary(text, kAnd, [](bool a, bool b) { return a && b; })) { }
    while (ReduceOneBinary(text, kOr, [](bool a, bool b) { return a || b; })) { }
    return text;
}

// The pair around an operand holding parentheses of its own ("len(x)") is the one enclosing it:
// the nearest unmatched "(" to its left and ")" to its right. Unchanged when there is none.
PairPositions EnclosingPair(QStringView text, PairPositions pair)
{
    // Positions in pair are 1-based, so pair.open - 2 is the 0-based index just left of the inner
    // "(" and pair.close the index just right of its ")".
    qsizetype open = -1;
    for (qsizetype i = pair.open - 2, depth = 0; i >= 0 && open < 0; --i) {
        if (text[i] == u')')
            ++depth;
        else if (text[i] == u'(' && depth-- == 0)
            open = i;
    }
    qsizetype close = -1;
    for (qsizetype i = pair.close, depth = 0; i < text.size() && close < 0; ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')' && depth-- == 0)
            close = i;
    }
    if (open < 0 || close < 0)
        return pair;
    // Converted back to 1-based positions: for "(len(x)=3)" the inner "(x)" widens to the outer
    // pair holding "len(x)=3".
    return { int32_t(open + 1), int32_t(close + 1) };
}

QStringView PairContent(QStringView text, PairPositions pair)
{
    // With 1-based positions the text between the parentheses starts at index open and ends before
    // index close - 1.
    return text.mid(pair.open, pair.close - pair.open - 1);
}

bool IsFound(PairPositions pair)
{
    // Searches report zero or negative positions when no pair exists.
    return pair.open > 0 && pair.close > 0;
}

PairPositions WidenPlainOperand(QStringView text, PairPositions pair)
{
    if (!IsFound(pair))
        return pair;
    const QStringView content = PairContent(text, pair);
    // Only a plain operand such as "x" in "len(x)" is widened; a comparison or a boolean is
    // reduced where it stands.
    if (HasOperatorChar(content) || TDeck::IsPureBoolean(content))
        return pair;
    return EnclosingPair(text, pair);
}

PairPositions InnermostUnquotedPair(QStringView text)
{
    return FindInnermostPairOutsideQuotes(text, u'(', u')', u'"', u'"');
}

// Three-way comparison as integers, else as numbers, else as texts.
int CompareSides(const QString& left, const QString& right)
{
    // Gives -1, 0 or 1 for any ordered type.
    const auto three = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    const auto leftInt = TryStrToInt(left);
    const auto rightInt = TryStrToInt(right);
    // "10" against "9" compares as 10 > 9 here, whereas as texts "10" would sort first.
    if (leftInt && rightInt)
        return three(*leftInt, *rightInt);
    const auto leftNumber = TryStrToFloat(left);
    const auto rightNumber = TryStrToFloat(right);
    if (leftNumber && rightNumber)
        return three(*leftNumber, *rightNumber);
    // Texts compare case-sensitively.
    return three(QString::compare(left, right, Qt::CaseSensitive), 0);
}

bool Compares(const QString& left, const QString& right, int32_t code)
{
    // Code 7 (@) holds when the left side occurs in the right, code 8 (#) when it does not; codes
    // 1 to 6 follow the order of OperatorText.
    if (code == 7)
        return right.contains(left);
    if (code == 8)
        return !right.contains(left);
    const int order = CompareSides(left, right);
    switch (code) {
    case 1:
        return order == 0;
    case 2:
        return order != 0;
    case 3:
        return order > 0;
    case 4:
        return order < 0;
    case 5:
        return order >= 0;
    case 6:
        return order <= 0;
    default:
        return false;
    }
}

QString OperatorText(int32_t code)
{
    static const QStringList texts { QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
        QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("@"),
        QStringLiteral("#") };
    // Codes outside 1 to 8 give an empty text.
    return texts.value(code - 1);
}

// Decides whether CASE text brings its own operator or needs "=" put in front.
bool StartsWithComparison(QStringView text)
{
    static const QStringList operators { QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral("@"), QStringLiteral("#") };
    // "==", "<>", ">=" and "<=" begin with one of these.
    return std::any_of(
        operators.begin(), operators.end(), [text](const QString& op) { return text.startsWith(op); });
}

// The counter of the FOR entry's letter (A to J), or nullptr.
TarCounter* LoopCounter(TarCounters& counters, QStringView letter)
{
    if (letter.isEmpty())
        return nullptr;
    // Only the first character counts and case is ignored, so "b" and "B1" both pick counter B at
    // index 1.
    const QChar upper = UpperAscii(letter.left(1)).front();
    if (upper < u'A' || upper > u'J')
        return nullptr;
    return &counters.Counters[size_t(upper.unicode() - u'A')];
}

} // namespace

// ---- IF and SELECT ------------------------------------------------------------------------

void TDeck::ClearSelectState()
{
    SelectState.clear();
    SelectValues.clear();
}

void TDeck::PushIf(QStringView condition, TarCounters counters)
{
    // A condition holding "|" is taken as true without being evaluated when CardNumber is
    // negative.
    const bool perCardWhileValidating = condition.contains(u'|') && counters.CardNumber < 0;
    // IfState holds one character per open IF: '1' for the branch running, '0' while none has run
    // yet, '2' once an earlier branch has run.
    IfState += (perCardWhileValidating || EvalCondition(condition, counters)) ? u'1' : u'0';
}

void TDeck::ApplyElseIf(QStringView condition, TarCounters counters)
{
    if (IfState.isEmpty())
        return;
    // As in PushIf, an unevaluated "|" condition makes the branch run, even after an earlier one
    // has run.
    if (condition.contains(u'|') && counters.CardNumber < 0) {
        IfState.back() = u'1';
        return;
    }
    const bool holds = EvalCondition(condition, counters);
    // A level at '2' stays there; a holding condition turns '0' into '1' and '1' into '2'; a
    // failing one keeps '0' and turns '1' into '2'.
    ChangeTop(IfState, [holds](QChar top) {
        if (top == u'2')
            return top;
        if (holds)
            return top == u'0' ? QChar(u'1') : QChar(u'2');
        return top == u'0' ? top : QChar(u'2');
    });
}

void TDeck::ApplyElse()
{
    // ELSE runs only when nothing ran yet: '0' becomes '1', while '1' and '2' both become '0'.
    ChangeTop(IfState, [](QChar top) { return top == u'0' ? QChar(u'1') : QChar(u'0'); });
}

void TDeck::PopIf()
{
    // Chopping an empty state does nothing, so an extra ENDIF is harmless.
    IfState.chop(1);
}

bool TDeck::IsIfActive() const
{
    // Lines run only when every open level is '1'.
    return AllChars(IfState, u'1');
}

void TDeck::PushSelect(const QString& value)
{
    SelectValues.append(value);
    // SelectState holds '0' while no case has matched, '2' while the current case runs and '1'
    // after a matching case has ended.
    SelectState += u'0';
}

void TDeck::ApplyCase(QStringView caseText, TarCounters counters)
{
    if (SelectState.isEmpty() || SelectValues.isEmpty())
        return;
    // SELECT 5 with CASE ">3" gives "5>3", while CASE "5" gives "5=5".
    const QString condition = SelectValues.last()
        + (StartsWithComparison(caseText) ? QString() : QStringLiteral("=")) + caseText.toString();
    const bool matches = EvalCondition(condition, counters);
    ChangeTop(SelectState, [matches](QChar top) {
        // Any matching CASE runs, even after an earlier one matched.
        if (matches)
            return QChar(u'2');
        return top == u'2' ? QChar(u'1') : top;
    });
}

void TDeck::ApplyCaseElse()
{
    // CASEELSE runs only when no case matched; a running case ends here.
    ChangeTop(SelectState, [](QChar top) {
        if (top == u'0')
            return QChar(u'2');
        return top == u'2' ? QChar(u'1') : top;
    });
}

void TDeck::PopSelect()
{
    SelectState.chop(1);
    if (!SelectValues.isEmpty())
        SelectValues.removeLast();
}

bool TDeck::IsSelectActive() const
{
    // Lines run only when every open SELECT is in a running case.
    return AllChars(SelectState, u'2');
}

// ---- Conditions ---------------------------------------------------------------------------

bool TDeck::EvalCondition(QStringView condition, TarCounters& counters)
{
    // The added outer pair is reduced last, leaving only _TRUE_ or _FALSE_ for a well-formed
    // condition.
    QString text = u'(' + condition.toString() + u')';
    // With an odd number of quotes a quote is a character of an operand, not a delimiter.
    PairPositions pair
        = CountChar(text, u'"') % 2 == 1 ? FindInnermostPair(text, u"(", u")") : InnermostUnquotedPair(text);
    // Every round removes the pair's two parentheses and puts none back, so the loop ends.
    for (pair = WidenPlainOperand(text, pair); IsFound(pair);
         pair = WidenPlainOperand(text, InnermostUnquotedPair(text))) {
        const QString content = PairContent(text, pair).toString();
        QString part = TrimBlanks(content);
        // Braced parts are expanded before the part is classified.
        if (IsBraced(part))
            part = ExpandTextExpressions(part, counters, &Labels, false);
        QString replacement;
        // A boolean part is reduced, an operand without an operator is put back without its
        // parentheses, and a comparison is evaluated.
        if (IsPureBoolean(part))
            replacement = ReduceBoolean(part);
        else if (!HasOperatorChar(part))
            replacement = content;
        else
            replacement = TruthText(EvalComparison(part, counters));
        // Replaces from the "(" through the ")".
        text.replace(pair.open - 1, pair.close - pair.open + 1, replacement);
    }
    // Anything but exactly _TRUE_, including the leftover text of a malformed condition, is false.
    return text == kTrue;
}

bool TDeck::EvalComparison(QStringView comparison, TarCounters& counters)
{
    const ComparisonOperator op = FindComparisonOperator(comparison);
    // Code 0 means no comparison operator was found.
    if (op.Code == 0)
        return false;
    // The operator position is 1-based.
    const qsizetype at = op.Position - 1;
    const auto side = [&](QStringView text) {
        QString value = ExpandTextExpressions(TrimKeepMarkers(text), counters, &Labels, false);
        // A value with "|" is a sequence, reduced to its element for the current card; the range
        // covers Cards or, when Cards is zero, the sequence's own length.
        if (value.contains(u'|')) {
            const QString sequence = StripQuotes(RemoveGroupMarkers(value));
            const int32_t count = Cards > 0 ? Cards : SequenceLength(sequence);
            value = ResolveSequenceForCard(FormatRange(1, count), sequence, counters.CardNumber, false);
        }
        return StripQuotes(value);
    };
    const QString left = side(comparison.left(at));
    const QString right = side(comparison.mid(at + op.Text.size()));
    const bool result = Compares(left, right, op.Code);
    // Every evaluated comparison is logged, whatever its result.
    AddIfLog(comparison, left, result, counters.CardNumber, op.Code, right);
    return result;
}

bool TDeck::IsPureBoolean(QStringView text)
{
    QString rest = text.toString();
    for (const QString& word : { kTrue, kFalse, kNot, kAnd, kOr })
        rest.remove(word);
    rest.remove(u' ');
    // Empty or blank text also counts as pure boolean.
    return rest.isEmpty();
}

void TDeck::AddIfLog(
    QStringView condition, QStringView left, bool result, int32_t card, int32_t code, QStringView right)
{
    // An entry reads like "3) a=b ==> x = y ==> FALSE".
    IfLog.append(QString::number(card) + QStringLiteral(") ") + RemoveGroupMarkers(condition)
        + QStringLiteral(" ==> ") + RemoveGroupMarkers(left) + u' ' + OperatorText(code) + u' '
        + RemoveGroupMarkers(right) + QStringLiteral(" ==> ")
        + (result ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
}

void TDeck::AddLabelRangeLog(QStringView text) { LabelRangeLog.append(RemoveGroupMarkers(text)); }

// ---- CALC per-element conditions ----------------------------------------------------------

int32_t TDeck::MaxSequenceInText(const QString& text) const
{
    // The longest sequence among the label values found inside the text; a value equal to the
    // whole text is skipped, and 0 is returned when none is found.
    int32_t most = 0;
    for (const QString& value : Labels.Values())
        if (!value.isEmpty() && value != text && text.contains(value))
            most = std::max(most, SequenceLength(value));
    return most;
}

QString TDeck::MarkSequencesInText(const QString& text) const
{
    QString marked = text;
    for (const QString& value : Labels.Values())
        if (!value.isEmpty() && value != text)
            marked.replace(value, GroupOpenMarker + value + GroupCloseMarker);
    return marked;
}

// ---- FOR ... NEXT -------------------------------------------------------------------------

int32_t TDeck::NextLoop(int32_t n)
{
    if (LoopList.isEmpty())
        return n;
    // The last entry reads letter|end|step|line; when there is no entry or it is malformed, n is
    // returned unchanged.
    const QStringList items = LoopList.last().split(u'|');
    if (items.size() != 4)
        return n;
    const auto end = TryStrToInt(items[1]);
    const auto step = TryStrToInt(items[2]);
    const auto line = TryStrToInt(items[3]);
    TarCounter* counter = LoopCounter(Counters, items[0]);
    if (!end || !step || !line || !counter)
        return n;
    // Counters wrap at the int32 limits, as the script's integers do.
    counter->Value = int32_t(uint32_t(counter->Value) + uint32_t(*step));
    ++LoopSteps;
    // With step 1 and end 3, a counter reaching 4 ends the loop, its entry is dropped and n is
    // returned.
    const bool goesOn = *step >= 0 ? counter->Value <= *end : counter->Value >= *end;
    if (goesOn)
        return *line;
    LoopList.removeLast();
    return n;
}
