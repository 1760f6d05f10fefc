// Dice: the standard die, groupings and keep rules, rerolls, explosions, the undefined corners,
// the bounds, and the same rolls from the same seed.
#include "core/u_Function_Dice.h"

#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Random.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const QChar kPound(0xA3);

// The generator's state after n draws from seed: how many faces a roll picked.
uint32_t SeedAfterDraws(uint32_t seed, int n)
{
    ScriptRandom reference(seed);
    for (int i = 0; i < n; ++i)
        reference.Next(1);
    return reference.Seed();
}

// Seeds below were chosen for the faces their first draws pick; the comments give the rolls.
TEST(RollDice, TheStandardDieInExpressions)
{
    struct Case {
        const char* text;
        double value;
        int draws;
    };
    const Case cases[] = {
        { "D", 1, 1 }, // seed 100 rolls 1 on a d6
        { "2D", 7, 2 }, // 1 and 6
        { "D20", 3, 1 }, // 3 on a d20
        { "3D8", 11, 3 }, // 2, 8, 1
        { "2D6+1", 8, 2 }, { "d", 1, 1 }, { "0D0", 1, 1 }, // zero operands take the defaults 1 and 6
    };
    for (const bool plain : { true, false }) {
        for (const Case& c : cases) {
            TarCounters context;
            context.PlainCounters = plain;
            ScriptRandom::Process().SetSeed(100);
            EXPECT_EQ(EvalExpression(QString::fromLatin1(c.text), context), c.value) << c.text;
            EXPECT_EQ(ScriptRandom::Process().Seed(), SeedAfterDraws(100, c.draws)) << c.text;
            EXPECT_TRUE(context.Counters[3].Used);
            EXPECT_EQ(context.Counters[3].FirstUse, QString::fromLatin1(c.text));
        }
    }
}

TEST(RollDice, FacesStayWithinTheDie)
{
    TarCounters context;
    bool seen[9] = {};
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        ScriptRandom::Process().SetSeed(seed);
        const double value = EvalExpression(u"3D8", context);
        EXPECT_GE(value, 3);
        EXPECT_LE(value, 24);
        ScriptRandom::Process().SetSeed(seed);
        const int single = int(EvalExpression(u"D8", context));
        ASSERT_GE(single, 1);
        ASSERT_LE(single, 8);
        seen[single] = true;
    }
    for (int face = 1; face <= 8; ++face)
        EXPECT_TRUE(seen[face]) << face;
}

struct RollCase {
    QString range;
    QString number;
    QString flags;
    uint32_t seed;
    QString result;
    int32_t a = 1;
    int32_t b = 6;
    int32_t reroll = 0;
};

void ExpectRolls(const RollCase* begin, const RollCase* end)
{
    for (const RollCase* c = begin; c != end; ++c) {
        TarCounters context;
        ScriptRandom::Process().SetSeed(c->seed);
        QString problem;
        const std::string what = QString(c->range + " " + c->number + " " + c->flags).toStdString();
        EXPECT_EQ(RollDice(u"D", c->range, c->number, c->flags, c->a, c->b, c->reroll, context, &problem),
            c->result)
            << what;
        EXPECT_EQ(problem, QString()) << what;
    }
}

TEST(RollDice, GroupingsAndKeepRules)
{
    const RollCase cases[] = {
        // seed 47 rolls 3, 1, 6, 4 on "1-6"
        { "1-6", "4", "+3+", 47, "13" },
        { "1-6", "4", "+3-", 47, "8" },
        { "1-6", "4", "*", 47, "72" },
        { "1-6", "4", "+", 47, "14" },
        { "1-6", "4", "3+", 47, "14" }, // "3" is taken as the grouping character: all summed
        { "1-6", "4", "", 47, "14" },
        { "1-6", "4", "+2", 47, "10" },
        { "1-6", "4", "+9+", 47, "14" },
        { "1-6", "4", "-", 47, "-8" },
        { "1-6", "X", "+", 47, "4", 2 }, // placeholders in the count ...
        { "1-6", "4", "+X+", 47, "10", 2 }, // ... and in the flags
        { "Y-Y", "2", "+", 47, "8", 1, 4 },
        // seed 404 rolls 5, 2, 6; seed 633 rolls 6, 2, 1
        { "1-6", "3", "#", 404, "3" },
        { "1-6", "3", "-", 633, "3" },
        // seed 1 rolls A, C, A on "A,B,C"
        { "A,B,C", "3", "^", 1, "AC" },
        { "A,B,C", "3", QString(kPound), 1, "ACA" },
        { "A,B,C", "3", "", 1, "ACA" },
        { "A,B,C", "3", QString(kPound) + "2+", 1, "CA" },
        { "A,B,C", "3", QString(kPound) + "2-", 1, "AA" },
        { "A,B,C", "3", "^2+", 1, "CA" },
        // faces that are no integers concatenate unless a numeric grouping is given
        { "1.5", "2", "", 1, "1.51.5" },
        { "0.5", "2", "+", 1, "1" },
        { "{2*3}", "1", "", 1, "6" },
        { "{X+Y}", "1", "", 1, "5", 2, 3 },
    };
    ExpectRolls(std::begin(cases), std::end(cases));
}

// Where nothing is defined: no die kept, faces that are no numbers under a numeric grouping,
// and counts below one.
TEST(RollDice, UndefinedCorners)
{
    const RollCase cases[] = {
        { "1-6", "4", "+0+", 47, "0" },
        { "1-6", "4", "*-1", 47, "0" },
        { "A,B,C", "3", QString(kPound) + "0+", 1, "" },
        { "A", "2", "+", 1, "0" },
        { "1-6", "0", "+", 100, "1" },
        { "1-6", "-3", "+", 100, "1" },
    };
    ExpectRolls(std::begin(cases), std::end(cases));
    TarCounters context;
    ScriptRandom::Process().SetSeed(100);
    RollDice(u"D", u"1-6", u"-3", u"+", 1, 6, 0, context);
    EXPECT_EQ(ScriptRandom::Process().Seed(), SeedAfterDraws(100, 1));
}

TEST(RollDice, RerollsOfMarkedFaces)
{
    struct Case {
        uint32_t seed;
        int32_t reroll;
        const char* result;
        int draws;
    };
    const Case cases[] = {
        { 768, 3, "-1", 4 }, // -1, -1, -1, -1: the fourth stays
        { 768, 2, "-1", 3 }, { 768, 0, "-1", 1 }, { 768, -1, "-1", 1 }, { 8, 3, "1", 2 }, // -1, then 1
    };
    for (const Case& c : cases) {
        TarCounters context;
        ScriptRandom::Process().SetSeed(c.seed);
        EXPECT_EQ(RollDice(u"D", u"-1**,-1**,0,0,1,1", u"1", u"+", 1, 6, c.reroll, context),
            QString::fromLatin1(c.result));
        EXPECT_EQ(ScriptRandom::Process().Seed(), SeedAfterDraws(c.seed, c.draws))
            << c.seed << " " << c.reroll;
    }
}

TEST(RollDice, ExplodingFacesRollTheCounterAgain)
{
    struct Case {
        uint32_t seed;
        double value;
    };
    const Case cases[] = {
        { 27, 9 }, // 6>> then 3
        { 3, -3 }, // 1<< then 4
    };
    for (const Case& c : cases) {
        TarCounters context;
        context.Counters[3].DiceRange = "1<<,2,3,4,5,6>>";
        context.Counters[3].Increment = 1;
        ScriptRandom::Process().SetSeed(c.seed);
        EXPECT_EQ(EvalExpression(u"D", context), c.value);
        EXPECT_EQ(context.Counters[3].Value, 2); // used twice
    }

    // Every face explodes: the chain stops where the last face counts its own value.
    TarCounters context;
    context.Counters[3].DiceRange = "6>>";
    QString problem;
    EXPECT_EQ(EvalExpression(u"D", context, &problem), 6 * (DiceExplosionLimit + 1));
    EXPECT_EQ(problem, QString("Die D explodes more than %1 times in a row").arg(DiceExplosionLimit));

    // ... and when each further roll throws two or three dice, their number ends it long before
    // the chain's length or the work bound would.
    for (const int32_t dice : { 2, 3 }) {
        context.Counters[3].Default1 = dice;
        EXPECT_EQ(EvalExpression(u"D", context, &problem), 0);
        EXPECT_EQ(problem, QString("Die D rolls more than %1 dice with the dice its faces roll").arg(DiceCountLimit));
    }
    // A face whose expression rolls its own die counts the same way.
    TarCounters nested;
    nested.Counters[3].DiceRange = "{100D6}";
    EXPECT_EQ(EvalExpression(u"D", nested, &problem), 0);
    EXPECT_EQ(problem, QString("Die D rolls more than %1 dice with the dice its faces roll").arg(DiceCountLimit));
}

TEST(RollDice, AFaceNamingItsOwnDieEndsAtTheWorkBound)
{
    // The face is text, so the roll concatenates it back, and its "d" is the die again: every
    // step makes the expression longer. Counted by steps alone, the copies of the growing text
    // took minutes before the bound was met.
    TarCounters context;
    context.Counters[3].DiceRange = "d1}..4+0e";
    context.Counters[3].DiceFlags = "£";
    QString problem;
    EXPECT_EQ(EvalExpression(u"D", context, &problem), 0);
    EXPECT_EQ(problem, QString("Expression needs more than %1 steps").arg(ExpressionWorkLimit));
}

TEST(RollDice, ProblemsAndBounds)
{
    struct Case {
        QString range;
        QString number;
        QString flags;
        QString problem;
    };
    const Case cases[] = {
        { "", "1", "+", "Die D has no faces" },
        { "1-6", "20000", "+", QString("Die D rolls 20000 dice, more than %1").arg(DiceCountLimit) },
        { "1-6", "1001", "+", QString("Die D rolls 1001 dice, more than %1").arg(DiceCountLimit) },
        { "1-2000000000,7", "1", "+",
            QString("Expression needs more than %1 steps").arg(ExpressionWorkLimit) },
        { "1E300", "2", "*", "No finite value for the roll of D" },
        { "{5/0}", "1", "+", "Division by zero in 5/0" },
    };
    for (const Case& c : cases) {
        TarCounters context;
        QString problem;
        const QString result = RollDice(u"D", c.range, c.number, c.flags, 1, 6, 0, context, &problem);
        EXPECT_EQ(result, c.range.startsWith(u'{') ? "5" : "0") << c.range.toStdString();
        EXPECT_EQ(problem, c.problem) << c.range.toStdString();
    }

    // The most dice a roll accepts, each face an expression, stay within the work bound.
    TarCounters context;
    QString problem;
    const int32_t sum
        = RollDice(u"D", u"{1+0},{2*1}", QString::number(DiceCountLimit), u"+", 1, 6, 0, context, &problem).toInt();
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_GE(sum, DiceCountLimit);
    EXPECT_LE(sum, 2 * DiceCountLimit);
}

// A plain span is picked from without expanding it; the same faces listed otherwise are expanded.
TEST(RollDice, SpansPickTheFacesTheirExpansionHolds)
{
    struct Case {
        const char* span;
        const char* listed;
    };
    const Case cases[] = {
        { "1-6", "1-3,4-6" },
        { "6-1", "1,2,3,4,5,6" },
        { "0-9", "0-4,5-9" },
        { "10-12", "10,11,12" },
        { "7-7", "7" },
        { "1-1000", "1-500,501-1000" },
        { "1--3", "-3,-2,-1,0,1" },
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            QString rolls[2];
            for (int listed = 0; listed < 2; ++listed) {
                TarCounters context;
                ScriptRandom::Process().SetSeed(seed);
                const QString range = QString::fromLatin1(listed ? c.listed : c.span);
                rolls[listed] = RollDice(u"D", range, u"5", QString(QChar(0xA3)), 1, 6, 0, context);
            }
            EXPECT_EQ(rolls[0], rolls[1]) << c.span << " seed " << seed;
        }
    }
    TarCounters context;
    const int32_t huge = RollDice(u"D", u"1-2000000000", u"1", u"+", 1, 6, 0, context).toInt();
    EXPECT_GE(huge, 1);
    EXPECT_LE(huge, RangeExpansionLimit);
}

TEST(RollDice, CountsAreExpressionsOnTheContext)
{
    TarCounters context;
    context.PlainCounters = true;
    context.Counters[0].Value = 3;
    context.Counters[0].Increment = 1;
    ScriptRandom::Process().SetSeed(100);
    EXPECT_EQ(RollDice(u"D", u"1-8", u"A", u"+", 1, 6, 0, context), "11"); // 2, 8, 1
    EXPECT_EQ(context.Counters[0].Value, 4);
}

TEST(RollDice, TheSameSeedGivesTheSameRolls)
{
    auto rolls = [](uint32_t seed) {
        TarCounters context;
        ScriptRandom::Process().SetSeed(seed);
        QList<double> values;
        for (int i = 0; i < 200; ++i)
            values.append(EvalExpression(u"3D6+2D10-D4", context));
        return values;
    };
    EXPECT_EQ(rolls(2024), rolls(2024));
    EXPECT_NE(rolls(2024), rolls(2025));
}

// Arbitrary faces, counts and flags: every roll ends, and the same seed repeats it exactly.
TEST(RollDice, ArbitraryDiceAlwaysEndTheSameWay)
{
    std::mt19937 random(77);
    auto text = [&](const QString& alphabet, int maxLength) {
        QString out;
        const int length = int(random() % (maxLength + 1));
        for (int k = 0; k < length; ++k)
            out += alphabet[int(random() % alphabet.size())];
        return out;
    };
    const QString faceChars = "0123456789--,,,#<>**{}+XYDd.A ";
    const QString flagChars = QString("+*-#^0123456789XY") + kPound;
    for (int i = 0; i < 1500; ++i) {
        const QString range = text(faceChars, 16);
        const QString number = text("0123456789XY+-*", 4);
        const QString flags = text(flagChars, 4);
        const int32_t a = int32_t(random() % 40) - 5;
        const int32_t b = int32_t(random() % 40) - 5;
        const int32_t reroll = int32_t(random() % 8) - 2;
        QString results[2];
        QString problems[2];
        for (int run = 0; run < 2; ++run) {
            TarCounters context;
            context.Counters[3].DiceRange = range;
            context.Counters[3].Reroll = reroll;
            ScriptRandom::Process().SetSeed(uint32_t(i));
            results[run] = RollDice(u"D", range, number, flags, a, b, reroll, context, &problems[run]);
        }
        const std::string what = QString(range + " | " + number + " | " + flags).toStdString();
        EXPECT_EQ(results[0], results[1]) << what;
        EXPECT_EQ(problems[0], problems[1]) << what;
    }
}

} // namespace
