// CALC through the engine's rewrite loop: each flag letter's operation and how outputs join.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

// Expand passes the text through the engine's rewrite loop with the fixture's deck. Messages go to
// log.
class Calc : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(Calc, Results)
{
    struct Case {
        QString call;
        QString result;
    };
    // Items split on '|', and non-numeric items drop out ("30|x|90" gives "0.5|1"). Results of
    // several letters join with nothing between them: "sc" at 0 gives "0" then "1", making "01".
    // With a second argument, M and N bound each item, so "MU" on 1|5 with 4 gives "4|5" followed
    // by U's "0|0", which reads "4|50|0". X mixes #FF0000 with white into #FF8080.
    const Case cases[] = {
        {"CALC(P)", "3.14159265358979"},
        {"CALC(P, 1)", ""},
        {"CALC(S, 30)", "0.5"},
        {"CALC(S, 180)", "0"},
        {"CALC(T, 90)", "0"},
        {"CALC(T, 45)", "1"},
        {"CALC(S, 30|x|90)", "0.5|1"},
        {"CALC(sc, 0)", "01"},
        {"CALC(SS, 90)", "1"},
        {"CALC(C, 60)", "0.5"},
        // Inverse functions answer in degrees; outside the domain a value leaves no slot.
        {"CALC(R, 0.5|2)", "30"},
        {"CALC(O, 0|-2)", "90"},
        {"CALC(G, 1)", "45"},
        {"CALC(A, -2.5|x|3)", "2.5|3"},
        {"CALC(M, 3|x|7)", "7"},
        {"CALC(N, 3|x|7)", "0"},
        {"CALC(M, 1|5, 4)", "4|5"},
        {"CALC(N, 1|5, 4)", "1|4"},
        {"CALC(M, 1|x, 4)", "4"},
        {"CALC(I, AB|C)", "65|66|67"},
        {"CALC(I, \"\")", ""},
        {"CALC(H, 65|66|x|$43|321)", "A|B|C|A"},
        {"CALC(E, c:\\\\a\\\\b.txt|d/e.png|f)", "c:\\\\a\\\\|d/|"},
        {"CALC(F, c:\\\\a\\\\b.txt|d/e.png|f)", "b.txt|e.png|f"},
        {"CALC(1, #FF8000|#0000FF)", "255|0"},
        {"CALC(1, #FF8000|red)", "255|"},
        {"CALC(2, #FF8000)", "128"},
        {"CALC(3, #0000FF|#0000ZZ)", "255|0"},
        {"CALC(J, a|b|c)", "b|c|a"},
        {"CALC(K, a|b|c)", "c|a|b"},
        {"CALC(J, a|b|c, -1)", "c|a|b"},
        {"CALC(K, a|b|c|d, 2)", "c|d|a|b"},
        {"CALC(J, a, 3)", "a"},
        {"CALC(J, a|b|c, x)", "b|c|a"},
        {"CALC(J, a|b|c, 7)", "b|c|a"},
        {"CALC(D, a.txt|b.txt, .png)", "a.png|b.png"},
        {"CALC(D, dir.x/name, .png)", "dir.x/name.png"},
        {"CALC(D, a.txt, .png|.jpg)", "a.png|a.jpg"},
        {"CALC(X, #000000, #FFFFFF)", "#808080"},
        {"CALC(X, #000000|#FF0000, #FFFFFF)", "#808080|#FF8080"},
        {"CALC(U, abcabc|b, b)", "2|1"},
        {"CALC(U, aaaa|a, aa|\"\")", "2|0"},
        // Letters that do not act for the count of items add nothing.
        {"CALC(D, a.txt)", ""},
        {"CALC(S, 30, 2)", ""},
        {"CALC(S)", ""},
        {"CALC(MU, 1|5, 4)", "4|50|0"},
    };
    // Each case gets a fresh engine and log, so validity and an empty log are checked for that
    // call alone.
    for (const Case& c : cases) {
        TLog caseLog;
        TEngine caseEngine { caseLog };
        EXPECT_EQ(caseEngine.ExpandFunctions(deck, c.call), c.result) << c.call.toStdString();
        EXPECT_TRUE(caseEngine.Valid()) << c.call.toStdString();
        EXPECT_EQ(caseLog.GetText(), QString()) << c.call.toStdString();
    }
}

// Each item of the sequence is tested against the condition, and the deck's card number is
// restored to 7 afterwards. A condition with a single plain value gives an empty result.
TEST_F(Calc, LogicalEvaluatesTheConditionForEveryCardOfTheLabel)
{
    deck.Labels.Add("[v]", "1|2|3");
    deck.Counters.CardNumber = 7;
    EXPECT_EQ(Expand("CALC(L, 1|2|3 > 1)"), "_FALSE_|_TRUE_|_TRUE_");
    EXPECT_EQ(deck.Counters.CardNumber, 7);
    EXPECT_EQ(Expand("CALC(L, 5 > 1)"), "");
}

// An unknown flag is logged with the line text and makes the engine invalid. The items come back
// joined, so "Z" and "1" give "Z1".
TEST_F(Calc, InvalidFlagsAreLoggedAndTheItemsComeBack)
{
    engine.SetLineText("Line 4");
    EXPECT_EQ(Expand("CALC(Z, 1)"), "Z1");
    EXPECT_FALSE(engine.Valid());
    EXPECT_TRUE(log.GetText().contains(
        "Invalid CALC flags <Z>, only S/C/T/R/O/G/P/M/N/A/I/H/E/F/D/X/1/2/3/J/K/L/U are accepted"))
        << log.GetText().toStdString();
    EXPECT_TRUE(log.GetText().contains("Line 4"));
}

TEST_F(Calc, InvalidFlagsAloneAreLoggedWithAnEmptyResult)
{
    EXPECT_EQ(Expand("CALC(Z)"), "");
    EXPECT_FALSE(engine.Valid());
    EXPECT_TRUE(log.GetText().contains("Invalid CALC flags <Z>"));
}

// Four items are more than CALC takes, so the call is reported as a wrong function.
TEST_F(Calc, TooManyItemsTakeTheWrongFunctionPath)
{
    Expand("CALC(S, 1, 2, 3)");
    EXPECT_FALSE(engine.Valid());
    EXPECT_TRUE(log.GetText().contains("Wrong function")) << log.GetText().toStdString();
}

} // namespace
