// Numeric expressions of scripts: the evaluation context (counters, dice, position variables,
// card and frame numbers) and the evaluator that rewrites an expression text down to one number.
//
// The evaluator builds no syntax tree: it evaluates parenthesised groups by recursion, replaces
// the special characters, variables and counters by their values, then resolves "^", then
// "*" "/" "#" "£" and then "+" "-", each operator taken from the left, writing every partial
// result back into the text, until one number is left. Every number written back is an
// ExpressionNumberText, so "." is the decimal separator whatever the locale.
//
// Errors. Bad text gives 0, never an exception. A caller with a log may pass an error text:
// after the call it holds the first problem met during the evaluation (nested evaluations and
// dice included), or is empty. Problems: a zero divisor of "/", "#" or "£" (counted as 1, so
// 5/0 gives 5), an operation without a finite value (0^-1, (-8)^0.5, overflow; written as 0),
// and the work bounds below (the whole evaluation then gives 0).
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// One counter. The integer counters are TarCounter, the floating ones (written AA to JJ)
// TarCountfl; both have the same fields, and the dice fields of a floating counter are unused.
template <typename Number> struct CounterRecord {
    Number Value = 0;
    bool IsDice = false;
    QString DiceRange; // the faces as a range text; "X" and "Y" stand for the operands
    QString DiceNumber; // expression: how many dice are rolled
    QString DiceFlags; // grouping character, kept count, keep side ("+3+")
    int32_t Default1 = 0; // dice count when the number before the letter is missing or 0
    int32_t Default2 = 0; // die size when the number after the letter is missing or 0
    int32_t Reroll = 0; // how often a face marked "**" is rolled again
    bool Initialized = false;
    bool Used = false;
    QString FirstUse; // the text (blanks kept) of the first expression that used the counter
    Number Increment = 0;
    Number Limit = Number(2147483647);
    Number Reset = 0;
};
using TarCounter = CounterRecord<int32_t>;
using TarCountfl = CounterRecord<double>;

inline constexpr int CounterCount = 10; // A to J

// The evaluation context, a plain record copied by value where a private copy is wanted.
// A default-made record is in the start state of a validation: every counter cleared, D the
// standard die (range "1-Y", number "X", flags "+", defaults 1 and 6, initialized, not used),
// every position value, card and frame number 0, and PlainCounters false.
struct TarCounters {
    TarCounters();

    std::array<TarCounter, CounterCount> Counters;
    std::array<TarCountfl, CounterCount> CountersFl;
    // Bounds of the last limited text, thousandths of the script unit.
    int32_t TL = 0;
    int32_t TT = 0;
    int32_t TR = 0;
    int32_t TB = 0;
    // Pixel size of the image IMAGESIZE measured.
    int32_t IW = 0;
    int32_t IH = 0;
    // Bounds of the latest drawn objects, thousandths of the script unit.
    int32_t PL = 0;
    int32_t PT = 0;
    int32_t PR = 0;
    int32_t PB = 0;
    int32_t CardNumber = 0;
    int32_t FrameNumber = 0;
    double TF = 0; // font size found by fitting, on the screen's scale
    double TO = 0; // font size before fitting
    // Counters take no operands: "2A3" is 2, A's value, 3 side by side. The deck sets it to the
    // negation of MainWindow().AutoCounters before every validation and build.
    bool PlainCounters = false;
};

// The record of evaluations that belong to no card: the start state, with D used and card and
// frame number -1. One per process and never changed: an evaluation takes a copy to advance
// counters in, so that no evaluation depends on the ones before it.
const TarCounters& DefaultCounters();

// Evaluates a script expression: braces read as parentheses, "." is the decimal separator.
// Counters and dice used in the text advance in context. Text that does not reduce to a number
// gives 0. See the top of this header for error.
double EvalExpression(QStringView text, TarCounters& context, QString* error = nullptr);

// The evaluator itself, on text that uses parentheses only.
double EvalExpressionText(QStringView text, TarCounters& context, QString* error = nullptr);

// Lengths between the script's unit (0 cm, 1 mm, 2 inch) and centimetres; other codes count as
// centimetres.
double UnitToCm(int32_t unit, double x);
double CmToUnit(int32_t unit, double x);

// An operand next to an operator and the text beside it that stays. Operand characters are the
// digits, "%", "." and the letters A to J in either case. Both are views into the split text.
struct OperandSplit {
    QStringView Operand;
    QStringView Rest;
};

// The operand at the end of left: the run of operand characters after the last other character,
// Rest being everything up to that character. A lone "-" in front of the operand joins it (the
// sign at the start of a text). With allowPlain and context.PlainCounters, the operand goes back
// into Rest and Operand is empty.
OperandSplit SplitLeftOperand(QStringView left, bool allowPlain, const TarCounters& context);

// The operand at the start of right: an optional "-" and the run of operand characters after
// it; Rest is what follows. A "-" followed by no operand character is dropped. With allowPlain
// and context.PlainCounters, the operand goes back in front of Rest and Operand is empty.
OperandSplit SplitRightOperand(QStringView right, bool allowPlain, const TarCounters& context);

// The text a value is written back as: the general number text (15 significant digits, "."),
// but never with an exponent, so that it cannot be read again as the counter E (1E-5 is written
// 0.00001, 1.5E20 as 150000000000000000000). NaN and infinities give 0.
QString ExpressionNumberText(double value);

// Work bounds. An evaluation, with everything nested in it (groups, operands, the dice it rolls
// and the faces they evaluate), may nest ExpressionDepthLimit levels deep and spend
// ExpressionWorkLimit units (a rewriting step, a rolled die, a face of an expanded dice range
// each; a rewriting step one more for every 32 characters of its text). Dice bound their own
// number as well (DiceCountLimit). Past either bound it stops: every level gives 0 from then
// on and the error text says which bound was met.
inline constexpr int32_t ExpressionDepthLimit = 128;
inline constexpr int32_t ExpressionWorkLimit = 100000;

// One level of evaluation work on this thread. The outermost level starts a fresh budget and an
// empty error; the levels inside it share them. The dice open one too, so that a roll made
// outside any evaluation is bounded the same way.
class EvaluationScope {
public:
    EvaluationScope();
    ~EvaluationScope();
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

    // Takes units from the budget; false once the evaluation has stopped.
    static bool Spend(int32_t units);
    static bool Stopped();
    // Stops the evaluation for a bound of its own; the reason replaces an earlier problem, as
    // it explains the 0.
    static void Stop(const QString& reason);
    // Keeps the first problem of the evaluation.
    static void Report(const QString& problem);

    // The problem recorded since this level was opened; empty when there was none.
    QString NewProblem() const;

private:
    uint32_t m_problemsAtEntry;
};
