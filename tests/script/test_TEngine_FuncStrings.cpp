// The string functions called through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

class StringFunctions : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(StringFunctions, Results)
{
    struct Case {
        QString call;
        QString result;
    };
    const Case cases[] = {
        {"CASESTRING(hello world|big deal, F)", "\"Hello World|Big Deal\""},
        {"CASESTRING(abc, x)", "ABC"},
        {"CASESTRING(AbC|dÉ, l)", "abc|dÉ"},
        {"CASESTRING(abc)", "ABC"},
        {"CONCAT(#000000, 3, #FFFFFF, 2)", "#000000#000000#000000#FFFFFF#FFFFFF"},
        {"CONCAT(#, 1, 40, 3)", "#404040"},
        {"CONCAT(a|b, 2, x, 1)", "aax|bbx"},
        {"CONCAT(a|b|c, 1|2)", "a|bb|c"},
        {"CONCAT(a)", "a"},
        {"CONCAT(a, 0)", ""},
        {"CONCAT(a, x)", ""},
        {"CONCAT(a, -2, b)", "b"},
        {"CONCAT1(a, b c, d)", "\"ab cd\""},
        {"HTMLTOANSI(a&#65;b)", "aAb"},
        {"REPLACE(abcabc, b, X)", "aXcaXc"},
        {"REPLACE(ab|ab, a|b, 1|2, S)", "1b|a2"},
        {"REPLACE(abc, a|b, X)", "XXc"},
        {"REPLACE(aAa, a, b, I)", "bbb"},
        {"REPLACE(aAa, a, b)", "bAb"},
        {"REPLACE(aa, a, aa)", "aaaa"},
        {"REPLACE(abc, \"\", X)", "abc"},
        {"REPLACE(a-b, -, \" \")", "\"a b\""},
        {"REPLACE(a-b, -, \" \", Q)", "a b"},
        {"ROUND(2.567, 2)", "2.57"},
        {"ROUND(2.5)", "2"},
        {"ROUND(3.5)", "4"},
        {"ROUND(-2.5)", "-2"},
        {"ROUND(1234, -2)", "1200"},
        {"ROUND(2.561, 2, UP)", "2.57"},
        {"ROUND(2.45, 1, DOWN)", "2.4"},
        {"ROUND(1.5|2.5|1+1.7)", "2|2|3"},
        // Beyond the 32-bit integers UP and DOWN still round.
        {"ROUND(3000000000.7, 0, DOWN)", "3000000000"},
        {"ROUND(-3000000000.7, 0, up)", "-3000000000"},
        {"TRANSLATE(x|y|x|w, x|y|z, a|b|c)", "a|b|a|"},
        {"TRANSLATE(X|y, x|y|x, a|b|c)", "a|b"},
        {"TRANSLATE(a|b|c, a|b|c, 1)", "1|1|1"},
        {"TRIMSTRING(\"a|  b\", L)", "\"a| b\""},
        {"TRIMSTRING(\"  a | b  \", R)", "\"  a| b\""},
        {"TRIMSTRING(\"  a | b  \", lr)", "a|b"},
        {"TRIMSTRING(\\32\\a|\\32\\b, L)", "a|b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty()) << log.History().join("\n").toStdString();
}

TEST_F(StringFunctions, WrongArgumentsAreReported)
{
    engine.SetLineText("3");
    EXPECT_EQ(Expand("TRIMSTRING(a)"), "a");
    EXPECT_EQ(Expand("CONCAT1()"), "");
    EXPECT_EQ(Expand("ROUND(1, 2, 3, 4)"), "1234");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 3);
    EXPECT_EQ(log.History()[0], "3: Wrong function <TRIMSTRING(string{, flags RL})> : a");
    EXPECT_EQ(log.History()[1], QString("3: Wrong function <CONCAT1(param1, param2, ") + QChar(0x85) + "paramN)> : ");
}

TEST_F(StringFunctions, ResultsPastTheBoundsAreReported)
{
    engine.SetLineText("9");
    EXPECT_EQ(Expand("CONCAT(abcdefghij, 2000000)"), "");
    EXPECT_EQ(Expand("CONCAT(a|b, 6000000)"), "");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 2);
    EXPECT_TRUE(log.History()[0].startsWith("9: Result too large <CONCAT>")) << log.History()[0].toStdString();
}

} // namespace
