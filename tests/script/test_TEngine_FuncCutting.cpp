// The cutting functions called through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

// Expand runs the text through the rewrite loop. All cases share one engine, so any invalid case
// would show in the checks after the loop.
class CuttingFunctions : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(CuttingFunctions, Results)
{
    struct Case {
        QString call;
        QString result;
    };
    // LABELSTRING joins groups of n items. LABELSUB takes 1-based positions, and a falling range
    // "2-1" gives them reversed. STRINGLABEL cuts into chunks and quotes a result containing
    // spaces. STRINGSUB evaluates "1+1" and treats start 0 as 1. TOKENIZE with an empty index
    // gives every token, and an index out of range gives the fourth argument or nothing. Text
    // around a call is kept.
    const Case cases[] = {
        {"LABELSTRING(A|B|C|D|E|F)", "ABCDEF"},
        {"LABELSTRING(A|B|C|D|E|F, 2)", "AB|CD|EF"},
        {"LABELSTRING(A|B|C, 3)", "ABC"},
        {"LABELSUB(alpha|beta|gamma|delta, \"1,3-4\")", "alpha|gamma|delta"},
        {"LABELSUB(a|b|c, \"2-1\")", "b|a"},
        {"LENGTH(ABC|DE|F)", "3|2|1"},
        {"LENGTH(\"\")", "0"},
        {"LENGTH(LABELSTRING(A|B|C, 1))", "1|1|1"},
        {"STRINGLABEL(This is a test)", "\"T|h|i|s| |i|s| |a| |t|e|s|t\""},
        {"STRINGLABEL(This is a test, 3)", "\"Thi|s i|s a| te|st\""},
        {"STRINGSUB(abcdef, 2, 3)", "bcd"},
        {"STRINGSUB(abc|defg, 2)", "bc|efg"},
        {"STRINGSUB(abcdef, 1+1)", "bcdef"},
        {"STRINGSUB(abc, 0, 2)", "ab"},
        {"TOKENIZE(\"Alpha-Beta-Gamma\", 2, -)", "Beta"},
        {"TOKENIZE(\"Alpha-Beta-Gamma\", , -)", "Alpha|Beta|Gamma"},
        {"TOKENIZE(\"Alpha-Beta-Gamma\", 3|2|1, -)", "Gamma|Beta|Alpha"},
        {"TOKENIZE(a-b, 5, -, x)", "x"},
        {"TOKENIZE(a-b, 5, -)", ""},
        {"TOKENIZE(a\\45\\b, 1+1, -)", "b"},
        {"TOKENIZESEQ(\"Alpha-Beta-Gamma|Delta-Epsilon-Zeta|Eta-Theta-Iota\", 2, -)", "Beta|Epsilon|Theta"},
        {"TOKENIZESEQ(a|b, 1, \"\")", "a|b"},
        {"x LENGTH(ab) y", "x 2 y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

// Each wrong call adds one log line prefixed by the line text and returns its arguments joined
// with no separator. Four calls therefore give four entries.
TEST_F(CuttingFunctions, WrongArgumentsAreReported)
{
    engine.SetLineText("7");
    EXPECT_EQ(Expand("LENGTH(a, b)"), "ab");
    EXPECT_EQ(Expand("LENGTH()"), "");
    EXPECT_EQ(Expand("LABELSTRING(A|B, x)"), "A|Bx");
    EXPECT_EQ(Expand("TOKENIZESEQ(a, 1)"), "a1");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 4);
    EXPECT_EQ(log.History()[0], "7: Wrong function <LENGTH(sequence)> : a, b");
    EXPECT_EQ(log.History()[2], "7: Wrong function <LABELSTRING(sequence{, number})> : A|B, x");
}

// "{1+1}" is evaluated to "2" before LENGTH counts it, giving 1.
TEST_F(CuttingFunctions, ArgumentsWaitingForACardKeepTheirBraces)
{
    // Without a card being built, "{§}" cannot be expanded yet.
    EXPECT_EQ(Expand(QString("LENGTH({") + QChar(167) + "})"), "3");
    EXPECT_EQ(Expand("LENGTH({1+1})"), "1");
}

} // namespace
