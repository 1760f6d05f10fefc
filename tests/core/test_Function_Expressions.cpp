// Numeric expressions: operators and their order, signs, groups, special characters, variables,
// counters in both counter modes, the operand splitters, number texts and the work bounds.
#include "core/u_Function_Expressions.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Under the default special characters, kCardChar stands for the card number and kFrameChar for
// the frame number. kPound is an operator: in the cases below it divides, and a quotient that ends
// in exactly one half goes toward zero (7 by 2 gives 3, -7 by 2 gives -3), while 7.5 by 2 (3.75)
// gives 4.
const QChar kCardChar(167);
const QChar kFrameChar(176);
const QChar kPound(0xA3);

// The deck's context as a validation leaves it: PlainCounters is the negation of the window's
// auto_counters option.
TarCounters ContextForMode(bool autoCounters)
{
    MainWindow().AutoCounters = autoCounters;
    TarCounters context;
    context.PlainCounters = !MainWindow().AutoCounters;
    MainWindow().AutoCounters = false;
    return context;
}

// A counter as COUNTER leaves it.
void SetCounter(TarCounters& context, int index, int32_t value, int32_t increment)
{
    TarCounter& counter = context.Counters[index];
    counter.Value = value;
    counter.Increment = increment;
    // Resets IsDice because counter D starts out as a die (see DefaultCounters below), and a die
    // would roll instead of returning Value.
    counter.IsDice = false;
    counter.Initialized = true;
}

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(EvalExpression, OperatorsSignsAndGroups)
{
    struct Case {
        QString text;
        double value;
    };
    // Operators work left to right at the same level: 2^3^2 is (2^3)^2 = 64, and 2*3/4*2 is
    // ((6/4)*2) = 3. A leading minus belongs to its number, so -2^2 is 4. # is a remainder that
    // takes the dividend's sign. An unmatched bracket is tolerated, and adjacent groups join as
    // digits: (1)(2 gives 12. Text that names no known value evaluates to 0 as a whole (K+1, X-4).
    // A missing right operand leaves the left one (1+ is 1), and a missing left one gives 0 (*2).
    // 1/1000000000 is 0 because a quotient keeps only eight decimals.
    const Case cases[] = {
        { "1+2*3", 7 },
        { "(1+2)*3", 9 },
        { "{1+2}*3", 9 },
        { "2^3^2", 64 },
        { "10-4-3", 3 },
        { "7#3", 1 },
        { "-7#3", -1 },
        { "7#-3", 1 },
        { "7.5#2", 1.5 },
        { QString("7") + kPound + "2", 3 },
        { QString("7.5") + kPound + "2", 4 },
        { QString("6.5") + kPound + "1", 6 },
        { QString("-7") + kPound + "2", -3 },
        { "10/4", 2.5 },
        { "2*3/4*2", 3 },
        { "1/3", StrToFloatDef(u"0.333333333333333", -1) },
        { "2/3*3", 2 },
        { "1/1000000+1", 1.000001 },
        { "1/1000000000", 0 },
        { "3*-2", -6 },
        { "--3", 3 },
        { "2--3", 5 },
        { "-2-3", -5 },
        { "-2^2", 4 },
        { "2^-1", 0.5 },
        { "2^0.5", StrToFloatDef(u"1.41421356237309", -1) },
        { "0^0", 1 },
        { "0^3", 0 },
        { "(0-2)^3", -8 },
        { "(1+2", 3 },
        { "1+2)", 3 },
        { "((1+2)*(3+4))", 21 },
        { "(1)(2", 12 },
        { "(1)(2)", 12 },
        { ")(", 0 },
        { " 1 + 2 ", 3 },
        { "1.5*2", 3 },
        { ".5+5.", 5.5 },
        { "-5", -5 },
        { "007", 7 },
        { "", 0 },
        { "xyz", 0 },
        { "K+1", 0 },
        { "X-4", 0 },
        { "5%", 0 },
        { "1+", 1 },
        { "*2", 0 },
        { "123456789012345678", 123456789012345678.0 },
    };
    for (const Case& c : cases) {
        TarCounters context = ContextForMode(false);
        // Each case gets a fresh context, so a counter advanced by one case cannot change another
        // case's result.
        EXPECT_EQ(EvalExpression(c.text, context), c.value) << c.text.toStdString();
    }
}

// Partial results pass through their number text: 15 significant digits, never an exponent.
TEST(EvalExpression, PartialResultsAreWrittenWithoutExponent)
{
    struct Case {
        const char* text;
        double value;
    };
    // Each product or quotient is written back into the text before the next operator reads it. An
    // exponent in that text would split into a number, the letter E and more digits.
    const Case cases[] = {
        { "0.00001*1+1", 1.00001 }, // 1E-5 would read as 1, counter E, -5
        { "0.00002/2+1", 1.00001 }, // a quotient keeps its eight decimals
        { "100000000000000000000*10", 1e21 }, // 1E21 would read as 1, counter E, 21
        { "(0.000001)*1000000", 1 },
        { "1/3*3", StrToFloatDef(u"0.999999999999999", -1) },
    };
    for (const Case& c : cases) {
        TarCounters context = ContextForMode(false);
        // Counter E gets a nonzero value so that a mistaken read of an exponent as counter E would
        // change the result, and it would also set Used.
        context.Counters[4].Value = 9;
        EXPECT_EQ(EvalExpression(Latin1(c.text), context), c.value) << c.text;
        EXPECT_FALSE(context.Counters[4].Used) << c.text;
    }
}

TEST(EvalExpression, ReportsDivisionsByZeroAndValuesThatAreNotFinite)
{
    struct Case {
        QString text;
        double value;
        QString problem;
    };
    // A division by zero still returns a value: / and kPound keep the dividend (5/0 is 5), and #
    // yields 0, so 2*(5#0) is 0. A divisor of 0.4 counts as zero for kPound. A power with no
    // finite result counts as 0 (0^-1+2 is 2). The problem text shows the operands after
    // substitution, so (0-8) appears as -8.
    const Case cases[] = {
        { "5/0", 5, "Division by zero in 5/0" },
        { "2*(5#(1-1))", 0, "Division by zero in 5#0" },
        { QString("5") + kPound + "0.4", 5, QString("Division by zero in 5") + kPound + "0.4" },
        { "0^-1+2", 2, "No finite value for 0^-1" },
        { "(0-8)^0.5", 0, "No finite value for -8^0.5" },
        { "0^-0.5", 0, "No finite value for 0^-0.5" },
        { "1" + QString(200, u'0') + "*1" + QString(200, u'0'), 0,
            "No finite value for 1" + QString(200, u'0') + "*1" + QString(200, u'0') },
        { "5/2", 2.5, "" },
    };
    for (const Case& c : cases) {
        TarCounters context = ContextForMode(false);
        // The "stale" start checks that a clean evaluation clears the problem text rather than
        // leaving it as it was.
        QString problem = "stale";
        EXPECT_EQ(EvalExpression(c.text, context, &problem), c.value) << c.text.toStdString();
        EXPECT_EQ(problem, c.problem) << c.text.toStdString();
    }
}

TEST(EvalExpression, SpecialCharactersAndVariables)
{
    // The T and P values are stored in thousandths and read back divided by 1000: TL 1500 becomes
    // 1.5 and PT 1 becomes 0.001. IW, IH, TF and TO are read as stored.
    TarCounters context;
    context.CardNumber = 7;
    context.FrameNumber = 3;
    context.TL = 1500;
    context.TR = 2000;
    context.TT = -250;
    context.TB = 12;
    context.IW = 300;
    context.IH = 200;
    context.PL = 100;
    context.PR = 7000;
    context.PT = 1;
    context.PB = 5;
    context.TF = 12.5;
    context.TO = 14;
    struct Case {
        QString text;
        double value;
    };
    const Case cases[] = {
        { kCardChar, 7 },
        { QString(kCardChar) + "*2", 14 },
        { QString(kFrameChar) + "+" + kCardChar, 10 },
        { "TL", 1.5 },
        { "tl", 1.5 },
        { "TR", 2 },
        { "TT", -0.25 },
        { "TB", 0.012 },
        { "IW", 300 },
        { "IH", 200 },
        { "PL", 0.1 },
        { "PR", 7 },
        { "PT", 0.001 },
        { "PB", 0.005 },
        { "TF", 12.5 },
        { "TO", 14 },
        { "(TR-TL)*2", 1 },
        { "IW/2+IH", 350 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvalExpression(c.text, context), c.value) << c.text.toStdString();

    // The characters come from the options module.
    DMBase().CardNumberChar = QChar(u'!');
    EXPECT_EQ(EvalExpression(u"!+1", context), 8);
    EXPECT_EQ(EvalExpression(QString(kCardChar), context), 0);
    DMBase().SetDefaultSpecialChars();
}

TEST(DefaultCounters, StartStateAndNoCard)
{
    // A default-constructed TarCounters has counter D set up as a die with range 1-Y and number X,
    // with defaults 1 and 6. Every other integer and floating counter has the int32 maximum as its
    // limit.
    const TarCounters start;
    const TarCounter& d = start.Counters[3];
    EXPECT_TRUE(d.IsDice);
    EXPECT_EQ(d.DiceRange, "1-Y");
    EXPECT_EQ(d.DiceNumber, "X");
    EXPECT_EQ(d.DiceFlags, "+");
    EXPECT_EQ(d.Default1, 1);
    EXPECT_EQ(d.Default2, 6);
    EXPECT_TRUE(d.Initialized);
    EXPECT_FALSE(d.Used);
    EXPECT_FALSE(start.Counters[0].IsDice);
    EXPECT_EQ(start.Counters[0].Limit, 2147483647);
    EXPECT_EQ(start.CountersFl[9].Limit, 2147483647.0);
    EXPECT_EQ(start.CardNumber, 0);
    EXPECT_FALSE(start.PlainCounters);

    // DefaultCounters differs from a bare TarCounters: it marks counter D as used and gives card
    // and frame number -1, so the frame character times 2 is -2.
    TarCounters defaults = DefaultCounters();
    EXPECT_TRUE(defaults.Counters[3].Used);
    EXPECT_EQ(EvalExpression(QString(kCardChar), defaults), -1);
    EXPECT_EQ(EvalExpression(QString(QString(kFrameChar) + "*2"), defaults), -2);
}

class CounterModes : public ::testing::TestWithParam<int> { };

// Every letter A to J, upper and lower case, with PlainCounters true (auto_counters off).
TEST_P(CounterModes, PlainCountersWriteTheValueAndAdvance)
{
    const int index = GetParam();
    const QString letter(QChar(u'A' + index));
    struct Case {
        QString text;
        double value;
        int32_t after;
    };
    // In plain mode the counter's value is written into the text as digits, and the counter then
    // advances by its increment after each use. From 5 with increment 1: A+A is 5+6 = 11 and
    // leaves 7; 2A is the digits 2 and 5, so 25; A3 is 53.
    const Case cases[] = {
        { letter, 5, 6 },
        { letter.toLower(), 5, 6 },
        { letter + "+" + letter, 11, 7 },
        { "2" + letter, 25, 6 },
        { letter + "3", 53, 6 },
        { "2*(3+" + letter + ")", 16, 6 },
        { "-" + letter, -5, 6 },
    };
    for (const Case& c : cases) {
        TarCounters context = ContextForMode(false);
        SetCounter(context, index, 5, 1);
        EXPECT_EQ(EvalExpression(c.text, context), c.value) << c.text.toStdString();
        EXPECT_EQ(context.Counters[index].Value, c.after) << c.text.toStdString();
        EXPECT_TRUE(context.Counters[index].Used);
    }
}

// With auto_counters on, the numbers beside the letter are added before and after its value.
TEST_P(CounterModes, AutoCountersTakeTheirOperands)
{
    const int index = GetParam();
    const QString letter(QChar(u'A' + index));
    struct Case {
        QString text;
        double value;
        int32_t after;
    };
    // From 5 with increment 0: 2A3 adds 2 before the read, returns 7, then adds 3 and leaves 10.
    // In A-3 the -3 is taken as the counter's right operand, not as a subtraction, so the
    // expression is 5 and the counter ends at 2.
    const Case cases[] = {
        { "2" + letter + "3", 7, 10 },
        { letter, 5, 5 },
        { "1+2" + letter, 8, 7 },
        { letter + "-3", 5, 2 },
        { "(2" + letter + ")*2", 14, 7 },
    };
    for (const Case& c : cases) {
        TarCounters context = ContextForMode(true);
        SetCounter(context, index, 5, 0);
        EXPECT_EQ(EvalExpression(c.text, context), c.value) << c.text.toStdString();
        EXPECT_EQ(context.Counters[index].Value, c.after) << c.text.toStdString();
    }
}

TEST_P(CounterModes, FloatingCountersAreTheLetterDoubled)
{
    const int index = GetParam();
    // A doubled letter such as AA names the floating counter of the same index. It advances
    // separately from the integer counter, which stays unused.
    const QString pair(2, QChar(u'A' + index));
    for (const bool autoCounters : { false, true }) {
        TarCounters context = ContextForMode(autoCounters);
        context.CountersFl[index].Value = 1.5;
        context.CountersFl[index].Increment = 0.5;
        EXPECT_EQ(EvalExpression(pair, context), 1.5);
        EXPECT_EQ(context.CountersFl[index].Value, 2);
        EXPECT_EQ(EvalExpression(pair.toLower(), context), 2);
        EXPECT_FALSE(context.Counters[index].Used);
        EXPECT_TRUE(context.CountersFl[index].Used);
    }
    TarCounters context = ContextForMode(true);
    context.CountersFl[index].Value = 1.5;
    // The same before-and-after rule applies to floating counters in auto mode: 1.5 plus 2 returns
    // 3.5, then adding 3 leaves 6.5.
    EXPECT_EQ(EvalExpression(QString("2" + pair + "3"), context), 3.5);
    EXPECT_EQ(context.CountersFl[index].Value, 6.5);
}

// CounterCount sets how many letters are tested, one instance per index starting at A.
INSTANTIATE_TEST_SUITE_P(LettersAToJ, CounterModes, ::testing::Range(0, CounterCount));

TEST(Counters, LimitResetAndFirstUse)
{
    TarCounters context = ContextForMode(false);
    // Counting 0, 1, 2 and back to the start value when a use reaches the limit.
    SetCounter(context, 0, 0, 1);
    // When the value after a use reaches the limit of 3, it goes back to the reset value. Reset is
    // not set here, and the values show it as 0: 0, 1, 2, then 3 becomes 0 again.
    context.Counters[0].Limit = 3;
    for (double expected : { 0, 1, 2, 0, 1 })
        EXPECT_EQ(EvalExpression(u"A", context), expected);

    // A negative increment with the default limit is at or below it after every use.
    SetCounter(context, 1, 5, -1);
    // A value of 5 with increment -1 drops to 4, which is not above the default int32 limit. So
    // every use resets it to 5, and each read returns 5.
    context.Counters[1].Reset = 5;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EvalExpression(u"B", context), 5);
        EXPECT_EQ(context.Counters[1].Value, 5);
    }

    // The first text that used the counter, blanks kept; later uses keep it.
    SetCounter(context, 2, 1, 0);
    EvalExpression(u" C + 1 ", context);
    EvalExpression(u"C*2", context);
    EXPECT_EQ(context.Counters[2].FirstUse, " C + 1 ");
    // In a group, the group's own text is the one that used it.
    SetCounter(context, 5, 1, 0);
    // Braces mark a group, and FirstUse records the group's inner text, not the whole expression.
    EvalExpression(u"2*{F+1}", context);
    EXPECT_EQ(context.Counters[5].FirstUse, "F+1");

    // Values wrap around the int32 range instead of overflowing.
    TarCounters wrapping = ContextForMode(true);
    SetCounter(wrapping, 6, 2147483647, 0);
    wrapping.Counters[6].Limit = -2147483647 - 1;
    wrapping.Counters[6].Increment = -1;
    // Auto mode adds the 1 before the read: INT32_MAX + 1 wraps to INT32_MIN, which is returned as
    // a double.
    EXPECT_EQ(EvalExpression(u"1G", wrapping), -2147483648.0);
}

TEST(Counters, EvaluatingTwiceAdvancesTwice)
{
    TarCounters context = ContextForMode(false);
    // Each evaluation reads and then advances: 1*10 = 10 leaves 3, and 3*10 = 30 leaves 5.
    SetCounter(context, 0, 1, 2);
    EXPECT_EQ(EvalExpression(u"A*10", context), 10);
    EXPECT_EQ(EvalExpression(u"A*10", context), 30);
    // TarCounters is copied by value, so advancing the copy leaves the original counter at 5.
    TarCounters privateCopy = context;
    EvalExpression(u"A", privateCopy);
    EXPECT_EQ(context.Counters[0].Value, 5);
}

TEST(SplitOperands, LeftOperand)
{
    struct Case {
        const char* left;
        bool plain;
        const char* rest;
        const char* operand;
    };
    // Outside plain mode the operand is the trailing run of digits, dots and unknown characters. A
    // minus stays in the rest unless it opens the text (2*-5 splits into 2*- and 5, while -5 is
    // whole). X and K are never taken. In plain mode nothing is taken.
    const Case cases[] = {
        { "1+23", false, "1+", "23" },
        { "-5", false, "", "-5" },
        { "", false, "", "" },
        { "2*-5", false, "2*-", "5" },
        { "--5", false, "--", "5" },
        { "-", false, "-", "" },
        { "1+ab%", false, "1+", "ab%" },
        { "XK", false, "XK", "" },
        { "1+23", true, "1+23", "" },
        { "-5", true, "-5", "" },
    };
    for (const Case& c : cases) {
        TarCounters context;
        context.PlainCounters = c.plain;
        const QString left = Latin1(c.left);
        const OperandSplit split = SplitLeftOperand(left, true, context);
        EXPECT_EQ(split.Rest, Latin1(c.rest)) << c.left;
        EXPECT_EQ(split.Operand, Latin1(c.operand)) << c.left;
        // Whatever the second argument selects, Rest and Operand together must rebuild the
        // original text exactly, with no character lost or doubled.
        const OperandSplit taking = SplitLeftOperand(left, false, context);
        EXPECT_EQ(taking.Rest.toString() + taking.Operand, left) << c.left;
    }
}

TEST(SplitOperands, RightOperand)
{
    struct Case {
        const char* right;
        bool plain;
        const char* operand;
        const char* rest;
    };
    // A leading minus joins the operand only when a number follows it. A lone minus is dropped
    // (-*2 leaves *2, and --3 leaves -3), and this also happens in plain mode, where no operand is
    // taken.
    const Case cases[] = {
        { "23+1", false, "23", "+1" },
        { "-5*2", false, "-5", "*2" },
        { "-*2", false, "", "*2" },
        { "", false, "", "" },
        { "1.5", false, "1.5", "" },
        { "--3", false, "", "-3" },
        { "-5*2", true, "", "-5*2" },
        { "-*2", true, "", "*2" },
        { "ab+1", true, "", "ab+1" },
    };
    for (const Case& c : cases) {
        TarCounters context;
        context.PlainCounters = c.plain;
        const QString right = Latin1(c.right);
        const OperandSplit split = SplitRightOperand(right, true, context);
        EXPECT_EQ(split.Operand, Latin1(c.operand)) << c.right;
        EXPECT_EQ(split.Rest, Latin1(c.rest)) << c.right;
    }
}

TEST(ExpressionNumberText, GeneralTextWithoutExponent)
{
    struct Case {
        double value;
        const char* text;
    };
    // Every non-finite value, and negative zero, is written as 0. Other values keep up to 15
    // significant digits in full positional form, so -1.5e20 is written with all its zeros.
    const Case cases[] = {
        { 0, "0" },
        { -0.0, "0" },
        { 7, "7" },
        { -2.5, "-2.5" },
        { 1.0 / 3, "0.333333333333333" },
        { 123.456, "123.456" },
        { 0.0001, "0.0001" },
        { 0.00001, "0.00001" },
        { -1.5e20, "-150000000000000000000" },
        { 1e15, "1000000000000000" },
        { 1.23456789012345e-7, "0.000000123456789012345" },
        { NAN, "0" },
        { INFINITY, "0" },
        { -INFINITY, "0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpressionNumberText(c.value), Latin1(c.text)) << c.text;
}

TEST(Units, BetweenScriptUnitsAndCentimetres)
{
    // Unit 1 divides by ten, unit 2 multiplies by 2.54, and units 0 and 9 leave the value as it
    // is. CmToUnit undoes each of these.
    EXPECT_EQ(UnitToCm(1, 25), 2.5);
    EXPECT_EQ(UnitToCm(2, 1), 2.54);
    EXPECT_EQ(UnitToCm(0, 3.5), 3.5);
    EXPECT_EQ(UnitToCm(9, 3.5), 3.5);
    EXPECT_EQ(CmToUnit(2, 2.54), 1);
    EXPECT_EQ(CmToUnit(1, 2.5), 25);
    EXPECT_EQ(CmToUnit(0, 4), 4);
}

TEST(WorkBounds, DeepNestingAndEndlessRewritingStop)
{
    QString problem;
    TarCounters context;
    // Ten levels past ExpressionDepthLimit make sure the limit is crossed, while 40 levels stay
    // within it. A text that is too deep gives 0 and the problem message.
    const QString deep
        = QString(ExpressionDepthLimit + 10, u'(') + "1" + QString(ExpressionDepthLimit + 10, u')');
    EXPECT_EQ(EvalExpression(deep, context, &problem), 0);
    EXPECT_EQ(problem, QString("Expression nested deeper than %1 levels").arg(ExpressionDepthLimit));

    const QString shallow = QString(40, u'(') + "1+1" + QString(40, u')');
    EXPECT_EQ(EvalExpression(shallow, context, &problem), 2);
    EXPECT_TRUE(problem.isEmpty());

    // A die whose every face is its own letter puts the letter back after every roll.
    context.Counters[0].IsDice = true;
    context.Counters[0].DiceRange = "A";
    context.Counters[0].DiceNumber = "1";
    EXPECT_EQ(EvalExpression(u"A+1", context, &problem), 0);
    EXPECT_EQ(problem, QString("Expression needs more than %1 steps").arg(ExpressionWorkLimit));

    // The next evaluation starts with a fresh budget.
    EXPECT_EQ(EvalExpression(u"2*3", context, &problem), 6);
    EXPECT_TRUE(problem.isEmpty());
}

// Arbitrary texts of the characters expressions use: every one ends with a finite value, and
// the same seed gives the same values, counters and problems.
TEST(WorkBounds, ArbitraryTextsAlwaysEndTheSameWay)
{
    const QString alphabet
        = QString("0123456789..+-*/#^()%{}  ABCDEFGHIJabcdjTLPRIWHFOXK") + kPound + kCardChar + kFrameChar;
    std::mt19937 random(20240611);
    auto context = [](bool plain) {
        TarCounters c;
        c.PlainCounters = plain;
        c.CardNumber = 4;
        for (int i = 0; i < CounterCount; ++i) {
            c.Counters[i].Value = i * 3 - 7;
            c.Counters[i].Increment = i % 3 - 1;
            c.CountersFl[i].Value = i * 0.25;
            c.CountersFl[i].Increment = 0.5;
        }
        // Counters C and E are copied from the die D and given ranges that contain groups,
        // counters and flags, so random texts also exercise the dice rewriting.
        c.Counters[2] = c.Counters[3];
        c.Counters[2].DiceRange = "1<<,2,X**,{A+1},6>>";
        c.Counters[2].Reroll = 2;
        c.Counters[4] = c.Counters[3];
        c.Counters[4].DiceRange = "E,b,1";
        c.Counters[4].DiceFlags = QString(kPound) + "2-";
        c.TL = 1234;
        c.TF = 10.5;
        return c;
    };
    // For each of the 600 texts (up to 39 characters) and each counter mode, two identical
    // contexts are evaluated from the same seed. Their values, problem texts and counter values
    // must match, and the value must be finite.
    for (int i = 0; i < 600; ++i) {
        QString text;
        const int length = int(random() % 40);
        for (int k = 0; k < length; ++k)
            text += alphabet[int(random() % alphabet.size())];
        for (const bool plain : { true, false }) {
            double values[2];
            QString problems[2];
            TarCounters contexts[2] = { context(plain), context(plain) };
            for (int run = 0; run < 2; ++run) {
                // The seed is set again before each run, so both runs roll the same dice and any
                // difference comes from leftover state.
                ScriptRandom::Process().SetSeed(uint32_t(i));
                values[run] = EvalExpression(text, contexts[run], &problems[run]);
            }
            ASSERT_TRUE(std::isfinite(values[0])) << text.toStdString();
            EXPECT_EQ(values[0], values[1]) << text.toStdString();
            EXPECT_EQ(problems[0], problems[1]) << text.toStdString();
            for (int c = 0; c < CounterCount; ++c)
                EXPECT_EQ(contexts[0].Counters[c].Value, contexts[1].Counters[c].Value) << text.toStdString();
        }
    }
}

} // namespace
