/*
 * Evaluates script expressions by rewriting their text. Each level removes blanks and replaces
 * parenthesised groups with their values by recursion. It then substitutes card and frame numbers,
 * named variables and counters; counters advance as they are used, and dice roll through RollDice.
 * Next it rewrites "^", then "*", "/", "#", "£", then "+" and "-", one operator at a time from the
 * left. Whatever text is left is read as a number. Each EvalExpressionText call opens an
 * EvaluationScope. All scopes on a thread share one EvaluationState, with its depth, work units
 * left, stop flag and problem text; only the outermost scope resets it.
 */
#include "u_Function_Expressions.h"

#include "u_DMBase.h"
#include "u_Function_Convert.h"
#include "u_Function_Dice.h"
#include "u_Function_Search.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr char16_t kPound = 0xA3; // integer division

// ---- Work bounds, shared by every level of the evaluation running on this thread.

struct EvaluationState {
    // Counts the open scopes. workLeft is shared by the whole outermost evaluation. Once stopped
    // is set, every level ends until the next outermost scope opens. problemCount is never reset,
    // so scopes can compare it.
    int32_t depth = 0;
    int32_t workLeft = 0;
    bool stopped = false;
    QString problem;
    uint32_t problemCount = 0; // changes whenever problem does
};

// Each thread evaluates under its own bounds.
thread_local EvaluationState t_state;

void SetProblem(const QString& problem)
{
    // The count rises even when the same message is set again, so NewProblem notices it.
    t_state.problem = problem;
    ++t_state.problemCount;
}

// ---- Texts

bool IsOperandChar(QChar c)
{
    // A run of these characters is one operand, so "12+3" splits at "+". The letters accepted are
    // A to J, in either case.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'%' || u == u'.' || (u >= u'A' && u <= u'J')
        || (u >= u'a' && u <= u'j');
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// An optional "-" and digits with at most one ".": such a text reads the same with or without
// the rewriting passes, so it skips them.
bool IsPlainNumber(QStringView text)
{
    // "-3.5" is plain; "-" and "." are not, having no digit; nor is "1.2.3".
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            digit = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Letters (counters, variables, other names) and the card and frame characters are what the
// substitution passes replace; a text without any of them skips those passes.
bool HoldsNamedValues(QStringView text)
{
    const QChar card = DMBase().CardNumberChar;
    const QChar frame = DMBase().FrameNumberChar;
    for (QChar c : text)
        if (IsAsciiLetter(c) || c == card || c == frame)
            return true;
    return false;
}

QString Spliced(QStringView before, QStringView middle, QStringView after)
{
    QString out;
    out.reserve(before.size() + middle.size() + after.size());
    out.append(before).append(middle).append(after);
    return out;
}

bool IsLetter(QChar c, QChar upper)
{
    // upper + 32 is the ASCII lower-case letter, so IsLetter('a', 'A') holds.
    return c == upper || c.unicode() == upper.unicode() + 32;
}

// Counter letters are found in either case: dice may put lower-case faces into the text.
qsizetype IndexOfLetter(QStringView text, QChar upper)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsLetter(text[i], upper))
            return i;
    return -1;
}

qsizetype IndexOfLetterPair(QStringView text, QChar upper)
{
    // The two letters may differ in case: "aA" is a pair.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (IsLetter(text[i], upper) && IsLetter(text[i + 1], upper))
            return i;
    return -1;
}

// The general number text "[-]d[.ddd]E[-]x" with the decimal point moved into place.
QString WithoutExponent(const QString& general)
{
    // "1.5E3": digits "15", point 4, giving "1500". "1.5E-3": point -2, giving "0.0015".
    // "1.2345E2": point 3, giving "123.45".
    const qsizetype e = general.indexOf(u'E');
    if (e < 0)
        return general;
    const bool negative = general.startsWith(u'-');
    QString digits = general.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(u'.');
    const qsizetype point = 1 + qsizetype(StrToIntDef(QStringView(general).mid(e + 1), 0));
    QString out = negative ? QStringLiteral("-") : QString();
    if (point <= 0)
        out += u"0." % QString(-point, u'0') % digits;
    else if (point >= digits.size())
        out += digits % QString(point - digits.size(), u'0');
    else
        out += digits.left(point) % u'.' % digits.mid(point);
    return out;
}

// ---- Counters

QChar CounterLetter(int index)
{
    // Index 0 is 'A' and index 3 is 'D'.
    return QChar(char16_t(u'A' + index));
}

int32_t WrappingAdd(int32_t a, int32_t b)
{
    // Adding as unsigned wraps modulo 2^32 instead of overflowing: 2147483647 + 1 gives
    // -2147483648. The double overload lets FinishUse serve both counter kinds.
    return int32_t(uint32_t(a) + uint32_t(b));
}
double WrappingAdd(double a, double b)
{
    return a + b;
}

// What every use of a counter ends with, after its value was written.
template <typename Number> void FinishUse(CounterRecord<Number>& counter, QStringView asGiven)
{
    // With Increment 1, Limit 10 and Reset 1, a value of 9 becomes 10, meets the limit, and goes
    // back to 1. A negative increment resets at or below the limit. The step also applies to dice
    // counters. FirstUse keeps the text of the first expression that used the counter.
    counter.Value = WrappingAdd(counter.Value, counter.Increment);
    const bool passed
        = counter.Increment >= 0 ? counter.Value >= counter.Limit : counter.Value <= counter.Limit;
    if (passed)
        counter.Value = counter.Reset;
    counter.Used = true;
    if (counter.FirstUse.isEmpty())
        counter.FirstUse = asGiven.toString();
}

double EvaluateOperand(QStringView operand, TarCounters& context)
{
    // An operand is a whole expression in its own scope. An empty one is 0, which for a die then
    // selects the counter's default.
    return operand.isEmpty() ? 0 : EvalExpressionText(operand, context);
}

QString CheckedNumberText(double value, const QString& what)
{
    // A non-finite result is reported and written as "0", so the rewriting goes on.
    if (!std::isfinite(value)) {
        EvaluationScope::Report(QStringLiteral("No finite value for ") + what);
        return QStringLiteral("0");
    }
    return ExpressionNumberText(value);
}

// A rewriting step copies the whole text, so it costs one unit more for every block of this
// many characters: a text that keeps growing (a die whose faces name the die again) then runs
// out of units before the copies add up to quadratic work.
constexpr qsizetype kCharactersPerUnit = 32;

bool SpendRewrite(QStringView text)
{
    // A 100-character text costs 1 + 3 = 4 units. The min keeps the cast within int32 for huge
    // texts.
    return EvaluationScope::Spend(int32_t(1 + std::min<qsizetype>(text.size() / kCharactersPerUnit, ExpressionWorkLimit)));
}

// "AA": the floating counter, its operands rounded and added before and after its value.
void UseFloatCounters(QString& text, int index, QStringView asGiven, TarCounters& context)
{
    TarCountfl& counter = context.CountersFl[index];
    const QChar letter = CounterLetter(index);
    // With the counter at 5, "2AA3" writes 7, and the counter becomes 10 before its increment. The
    // text is rebuilt each time, so the next search starts over.
    for (qsizetype at; (at = IndexOfLetterPair(text, letter)) >= 0 && SpendRewrite(text);) {
        const OperandSplit left = SplitLeftOperand(QStringView(text).left(at), true, context);
        const OperandSplit right = SplitRightOperand(QStringView(text).mid(at + 2), true, context);
        const int32_t a = RoundToInt32(EvaluateOperand(left.Operand, context));
        const int32_t b = RoundToInt32(EvaluateOperand(right.Operand, context));
        counter.Value += a;
        const QString value = CheckedNumberText(counter.Value, QString(2, letter));
        counter.Value += b;
        FinishUse(counter, asGiven);
        text = Spliced(left.Rest, value, right.Rest);
    }
}

// "A": the integer counter (its operands added before and after its value) or the die.
void UseIntegerCounters(QString& text, int index, QStringView asGiven, TarCounters& context)
{
    TarCounter& counter = context.Counters[index];
    const QChar letter = CounterLetter(index);
    // A die gets its operands, or its defaults where they are 0, so "0D" rolls as "D" does. A
    // plain counter writes its value between the two additions, as the floating one does. Under
    // PlainCounters its neighbours take no part and stay in the text.
    for (qsizetype at; (at = IndexOfLetter(text, letter)) >= 0 && SpendRewrite(text);) {
        // Dice always take their operands: "2D6" is two six-sided dice in either counter mode.
        const bool dice = counter.IsDice;
        const OperandSplit left = SplitLeftOperand(QStringView(text).left(at), !dice, context);
        const OperandSplit right = SplitRightOperand(QStringView(text).mid(at + 1), !dice, context);
        const int32_t a = RoundToInt32(EvaluateOperand(left.Operand, context));
        const int32_t b = RoundToInt32(EvaluateOperand(right.Operand, context));
        QString value;
        if (dice) {
            value = RollDice(QString(letter), counter.DiceRange, counter.DiceNumber, counter.DiceFlags,
                a != 0 ? a : counter.Default1, b != 0 ? b : counter.Default2, counter.Reroll, context);
        } else {
            counter.Value = WrappingAdd(counter.Value, a);
            value = QString::number(counter.Value);
            counter.Value = WrappingAdd(counter.Value, b);
        }
        FinishUse(counter, asGiven);
        text = Spliced(left.Rest, value, right.Rest);
    }
}

// ---- Substitution passes

QString Thousandths(int32_t value)
{
    // 1500 is written as "1.5".
    return ExpressionNumberText(value / 1000.0);
}

struct Variable {
    QLatin1StringView name;
    QString (*text)(const TarCounters&);
};

// In the order of replacement: the replacement is textual, so the order decides overlaps.
const Variable kVariables[] = {
    { QLatin1StringView("TL"), [](const TarCounters& c) { return Thousandths(c.TL); } },
    { QLatin1StringView("TR"), [](const TarCounters& c) { return Thousandths(c.TR); } },
    { QLatin1StringView("TT"), [](const TarCounters& c) { return Thousandths(c.TT); } },
    { QLatin1StringView("TB"), [](const TarCounters& c) { return Thousandths(c.TB); } },
    { QLatin1StringView("IW"), [](const TarCounters& c) { return QString::number(c.IW); } },
    { QLatin1StringView("IH"), [](const TarCounters& c) { return QString::number(c.IH); } },
    { QLatin1StringView("PL"), [](const TarCounters& c) { return Thousandths(c.PL); } },
    { QLatin1StringView("PR"), [](const TarCounters& c) { return Thousandths(c.PR); } },
    { QLatin1StringView("PT"), [](const TarCounters& c) { return Thousandths(c.PT); } },
    { QLatin1StringView("PB"), [](const TarCounters& c) { return Thousandths(c.PB); } },
    { QLatin1StringView("TF"), [](const TarCounters& c) { return ExpressionNumberText(c.TF); } },
    { QLatin1StringView("TO"), [](const TarCounters& c) { return ExpressionNumberText(c.TO); } },
};

QString SubstituteValues(QString text, QStringView asGiven, TarCounters& context)
{
    // Card and frame characters are replaced before upper-casing. Variables go before counters, so
    // their letters are gone when counters are sought. Each floating counter comes before the
    // integer one of its letter, so "AA" is not read as two uses of "A".
    text.replace(DMBase().CardNumberChar, QString::number(context.CardNumber));
    text.replace(DMBase().FrameNumberChar, QString::number(context.FrameNumber));
    text = UpperAscii(text);
    for (const Variable& variable : kVariables)
        if (text.contains(variable.name))
            text.replace(variable.name, variable.text(context));
    for (int index = 0; index < CounterCount && !EvaluationScope::Stopped(); ++index) {
        UseFloatCounters(text, index, asGiven, context);
        UseIntegerCounters(text, index, asGiven, context);
    }
    return text;
}

// Groups from the outermost down, each evaluated by recursion; stray parentheses are dropped.
QString ResolveGroups(QString text, TarCounters& context)
{
    // Positions are 1-based with 0 meaning none. "2*(3+4)" becomes "2*7". Each group is evaluated
    // by EvalExpressionText first, so its counters are used before the ones outside: in "A+(A)",
    // the inner A is used first.
    for (;;) {
        const PairPositions pair = FindOuterPair(u'(', u')', text);
        if ((pair.open == 0 && pair.close == 0) || !SpendRewrite(text))
            return text;
        if (pair.open == 0) {
            text.remove(u')');
        } else if (pair.close == 0) {
            text.remove(u'(');
        } else if (pair.open > pair.close) {
            // A group opened after the last closed one and never closed, as in "(1)(2": its "("
            // is as stray as a lone one.
            text.remove(pair.open - 1, 1);
        } else {
            const double value
                = EvalExpressionText(QStringView(text).mid(pair.open, pair.close - pair.open - 1), context);
            text.replace(pair.open - 1, pair.close - pair.open + 1, ExpressionNumberText(value));
        }
    }
}

// ---- Operators

// One operator with its operands, both evaluated.
struct Operation {
    OperandSplit left;
    OperandSplit right;
    QChar op;
    double l = 0;
    double r = 0;

    // Written names the operation in problem messages. Rewritten puts the value in place of the
    // operands and operator, keeping left.Rest unless another text before is given.
    QString Written() const { return left.Operand % op % right.Operand; }
    QString Rewritten(QStringView before, QStringView value) const
    {
        return Spliced(before, value, right.Rest);
    }
    QString Rewritten(QStringView value) const { return Rewritten(left.Rest, value); }
};

Operation ReadOperation(QStringView text, qsizetype at, TarCounters& context)
{
    // Operators always take their operands, whatever PlainCounters says.
    Operation operation { SplitLeftOperand(text.left(at), false, context),
        SplitRightOperand(text.mid(at + 1), false, context), text[at] };
    operation.l = EvaluateOperand(operation.left.Operand, context);
    operation.r = EvaluateOperand(operation.right.Operand, context);
    return operation;
}

// Repeatedly rewrites the operator find() points at until none is left.
template <typename Find, typename Apply>
QString ResolveOperators(QString text, TarCounters& context, Find find, Apply apply)
{
    // The search starts over each round, so the leftmost operator goes first: "8-2-1" becomes
    // "6-1", then "5"; "2^3^2" becomes "8^2", then 64.
    for (qsizetype at; (at = find(QStringView(text))) >= 0 && SpendRewrite(text);) {
        QString next = apply(ReadOperation(text, at, context));
        // A negative difference behind a non-operand character ("X-4") rewrites the text into
        // itself; it would repeat forever.
        if (next == text)
            break;
        text = std::move(next);
    }
    return text;
}

double IntegralPower(double base, double exponent)
{
    double result = 1;
    // Squaring for a non-negative integer exponent. For 3^5: n=5 is odd, so result 3 and base 9;
    // n=2 gives base 81; n=1 gives result 243.
    for (double n = exponent; n >= 1; n = std::floor(n / 2)) {
        if (std::fmod(n, 2) == 1)
            result *= base;
        base *= base;
    }
    return result;
}

double Power(double base, double exponent)
{
    // 0^0 is 1. Integer exponents go by squaring, negative ones as the reciprocal: 2^-2 is 0.25,
    // and 0^-1 is infinite, which is reported. Other exponents go through exp and log, so a
    // negative base gives NaN, reported and written as 0.
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    if (std::trunc(exponent) == exponent) {
        const double power = IntegralPower(base, std::fabs(exponent));
        return exponent < 0 ? 1 / power : power;
    }
    return std::exp(exponent * std::log(base));
}

double CheckedDivisor(const Operation& operation, double divisor)
{
    // A zero divisor is reported and replaced by 1, so "5/0" gives 5.
    if (divisor != 0)
        return divisor;
    EvaluationScope::Report(QStringLiteral("Division by zero in ") + operation.Written());
    return 1;
}

// A quotient that the general format would write with a negative exponent is written with
// eight decimals, so that 1/1000000 takes part in a sum as 0.00000100.
QString QuotientText(const Operation& operation, double quotient)
{
    if (!std::isfinite(quotient) || !FloatToGeneral(quotient).contains(u"E-"))
        return CheckedNumberText(quotient, operation.Written());
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, quotient, std::chars_format::fixed, 8).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QString IntegerQuotientText(const Operation& operation)
{
    // Both sides are rounded half to even, and the division truncates: 7£2 gives 3, -7£2 gives -3.
    const int64_t a = RoundHalfEven(operation.l);
    const int64_t b = RoundHalfEven(CheckedDivisor(operation, double(RoundHalfEven(operation.r))));
    // The one quotient of two int64 that does not fit in one.
    if (b == -1)
        return QString::number(
            a == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -a);
    return QString::number(a / b);
}

QString ApplyPower(const Operation& operation)
{
    return operation.Rewritten(CheckedNumberText(Power(operation.l, operation.r), operation.Written()));
}

QString ApplyMultiplicative(const Operation& operation)
{
    const QString what = operation.Written();
    switch (operation.op.unicode()) {
    case u'*':
        return operation.Rewritten(CheckedNumberText(operation.l * operation.r, what));
    case u'/':
        return operation.Rewritten(
            QuotientText(operation, operation.l / CheckedDivisor(operation, operation.r)));
    case u'#': {
        // The remainder keeps the dividend's sign: 7#3 gives 1, -7#3 gives -1.
        const double divisor = CheckedDivisor(operation, operation.r);
        return operation.Rewritten(
            CheckedNumberText(operation.l - std::trunc(operation.l / divisor) * divisor, what));
    }
    // Only "£" can reach here, the one other character FindMultiplicative returns.
    default:
        return operation.Rewritten(IntegerQuotientText(operation));
    }
}

QString ApplyAdditive(const Operation& operation)
{
    // In "-5-3", SplitLeftOperand takes "-5" whole, giving -8. In "--3", the left operand is empty
    // and its rest is "-", so -(0-3) gives "3" and the minus is consumed.
    const QString what = operation.Written();
    if (operation.op == u'+')
        return operation.Rewritten(CheckedNumberText(operation.l + operation.r, what));
    // "--3": the first minus is a sign of the whole difference.
    if (operation.left.Rest == u"-")
        return operation.Rewritten({}, CheckedNumberText(-(operation.l - operation.r), what));
    return operation.Rewritten(CheckedNumberText(operation.l - operation.r, what));
}

qsizetype FindMultiplicative(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'*' || c == u'/' || c == u'#' || c == kPound)
            return i;
    }
    return -1;
}

// A "-" in the first place is a sign, not an operator.
qsizetype FindAdditive(QStringView text)
{
    // "-3+2" finds the "+"; "-3" finds nothing and is read as a number.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'+' || (text[i] == u'-' && i > 0))
            return i;
    return -1;
}

double EvaluateLevel(QStringView text, TarCounters& context)
{
    // After a stop, every level gives 0.
    if (EvaluationScope::Stopped())
        return 0;
    if (IsPlainNumber(text))
        return TryStrToFloat(text).value_or(0);
    QString work = text.toString();
    work.remove(u' ');
    work = ResolveGroups(std::move(work), context);
    if (HoldsNamedValues(work))
        work = SubstituteValues(std::move(work), text, context);
    work = ResolveOperators(
        std::move(work), context, [](QStringView t) { return t.indexOf(u'^'); }, ApplyPower);
    work = ResolveOperators(std::move(work), context, FindMultiplicative, ApplyMultiplicative);
    work = ResolveOperators(std::move(work), context, FindAdditive, ApplyAdditive);
    if (EvaluationScope::Stopped())
        return 0;
    // Letters that no pass replaced leave a text that is no number, which gives 0.
    return TryStrToFloat(work).value_or(0);
}

TarCounter StandardDie()
{
    // With RollDice's substitutions, "1-Y" with b = 6 is faces 1 to 6, and "X" with a = 1 is one
    // die, summed. "D" rolls one six-sided die, "3D" three, and "D20" one twenty-sided die.
    TarCounter die;
    die.IsDice = true;
    die.DiceRange = QStringLiteral("1-Y");
    die.DiceNumber = QStringLiteral("X");
    die.DiceFlags = QStringLiteral("+");
    die.Default1 = 1;
    die.Default2 = 6;
    die.Initialized = true;
    return die;
}

} // namespace

// ---- EvaluationScope

EvaluationScope::EvaluationScope()
{
    // Only the outermost scope resets work, stop and problem; nested scopes share them. Past the
    // depth limit the whole evaluation stops, but the depth still counts, so the destructor keeps
    // it balanced.
    if (t_state.depth++ == 0) {
        t_state.workLeft = ExpressionWorkLimit;
        t_state.stopped = false;
        t_state.problem.clear();
    }
    m_problemsAtEntry = t_state.problemCount;
    if (t_state.depth > ExpressionDepthLimit)
        EvaluationScope::Stop(
            QStringLiteral("Expression nested deeper than %1 levels").arg(ExpressionDepthLimit));
}

EvaluationScope::~EvaluationScope()
{
    --t_state.depth;
}

bool EvaluationScope::Spend(int32_t units)
{
    // After a stop every call fails. The call that takes workLeft below 0 stops the evaluation and
    // returns false.
    if (t_state.stopped)
        return false;
    t_state.workLeft -= units;
    if (t_state.workLeft < 0)
        Stop(QStringLiteral("Expression needs more than %1 steps").arg(ExpressionWorkLimit));
    return !t_state.stopped;
}

bool EvaluationScope::Stopped()
{
    return t_state.stopped;
}

void EvaluationScope::Stop(const QString& reason)
{
    // Among stops the first reason stays, but it replaces any problem reported earlier.
    if (t_state.stopped)
        return;
    t_state.stopped = true;
    SetProblem(reason);
}

void EvaluationScope::Report(const QString& problem)
{
    // Only the first reported problem is kept; later ones change neither the text nor the count.
    if (t_state.problem.isEmpty())
        SetProblem(problem);
}

QString EvaluationScope::NewProblem() const
{
    // Empty unless a problem was set since this scope opened. A nested scope whose problem was
    // ignored, because an earlier one stood, reports nothing.
    return t_state.problemCount != m_problemsAtEntry ? t_state.problem : QString();
}

// ---- Context

TarCounters::TarCounters()
{
    // Counter 3 is the letter D.
    Counters[3] = StandardDie();
}

const TarCounters& DefaultCounters()
{
    // Built once: D is marked used, and the card and frame numbers are -1.
    static const TarCounters record = [] {
        TarCounters r;
        r.Counters[3].Used = true;
        r.CardNumber = -1;
        r.FrameNumber = -1;
        return r;
    }();
    return record;
}

// ---- Evaluation

double EvalExpression(QStringView text, TarCounters& context, QString* error)
{
    // Braces become parentheses: "{1+2}*3" gives 9.
    if (!text.contains(u'{') && !text.contains(u'}'))
        return EvalExpressionText(text, context, error);
    QString prepared = text.toString();
    prepared.replace(u'{', u'(').replace(u'}', u')');
    return EvalExpressionText(prepared, context, error);
}

double EvalExpressionText(QStringView text, TarCounters& context, QString* error)
{
    // A call outside any evaluation resets the bounds; inside one, it shares them and adds a depth
    // level.
    const EvaluationScope scope;
    const double value = EvaluateLevel(text, context);
    if (error)
        *error = scope.NewProblem();
    return value;
}

double UnitToCm(int32_t unit, double x)
{
    // Unit 1 divides by 10 and unit 2 multiplies by 2.54; any other unit leaves x as it is.
    // CmToUnit inverts each.
    switch (unit) {
    case 1:
        return x / 10;
    case 2:
        return x * 2.54;
    default:
        return x;
    }
}

double CmToUnit(int32_t unit, double x)
{
    switch (unit) {
    case 1:
        return x * 10;
    case 2:
        return x / 2.54;
    default:
        return x;
    }
}

OperandSplit SplitLeftOperand(QStringView left, bool allowPlain, const TarCounters& context)
{
    // "3*12" gives operand "12" and rest "3*". "-4" gives operand "-4" and an empty rest, since a
    // lone "-" before it is a sign. With allowPlain under PlainCounters, no operand is taken and
    // all of left stays as rest.
    qsizetype p = left.size() - 1;
    while (p >= 0 && IsOperandChar(left[p]))
        --p;
    OperandSplit split { left.mid(p + 1), left.left(p + 1) };
    if (!split.Operand.isEmpty() && split.Rest == u"-")
        split = { left, {} };
    if (allowPlain && context.PlainCounters)
        split = { {}, left };
    return split;
}

OperandSplit SplitRightOperand(QStringView right, bool allowPlain, const TarCounters& context)
{
    // "-3+1" gives operand "-3" and rest "+1"; "4*2" gives "4" and "*2". With allowPlain under
    // PlainCounters, no operand is taken.
    const bool minus = right.startsWith(u'-');
    const QStringView body = minus ? right.mid(1) : right;
    qsizetype p = 0;
    while (p < body.size() && IsOperandChar(body[p]))
        ++p;
    OperandSplit split { body.left(p), body.mid(p) };
    if (minus && p > 0)
        split.Operand = right.left(p + 1);
    if (allowPlain && context.PlainCounters)
        split = { {}, right.last(split.Operand.size() + split.Rest.size()) };
    return split;
}

QString ExpressionNumberText(double value)
{
    // A non-finite value becomes "0" without a report, unlike CheckedNumberText. Others are
    // written without an exponent: 1500 gives "1500".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return WithoutExponent(FloatToGeneral(value));
}
