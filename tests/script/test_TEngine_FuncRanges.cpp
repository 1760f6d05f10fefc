// The range functions called through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

class RangeFunctions : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(RangeFunctions, Results)
{
    deck.ScriptCards = 6;
    struct Case {
        QString call;
        QString result;
    };
    const Case cases[] = {
        {"LABELRANGE(0|1|1|0|0|1)", "\"2,3,6\""},
        {"LABELRANGE(0|1|1|0|0|1, 1, 10)", "\"12,13,16\""},
        {"LABELRANGE(0|1)", "\"2,4,6\""},
        {"LABELRANGE(ab|xb|ac|b, a*)", "\"1,3,5\""},
        {"LABELRANGE(a||b, <>)", "\"1,3,4,6\""},
        {"LABELRANGE(apple|pear|fig, @P)", "\"1,2,4,5\""},
        {"LABELRANGE(apple|pear|fig, #P)", "\"3,6\""},
        {"LABELRANGE(1.5|2.5|x, >2.0)", "\"2,3,5,6\""},
        {"LABELRANGE(0|0, 1)", "-1"},
        {"RANGEADD(\"1-3\", \"2-5\", \"9\")", "\"1-5,9\""},
        {"RANGEADD(x)", "-1"},
        {"RANGEADD(\"0\")", "0"},
        {"RANGECOUNT(\"1-3,2\")", "4"},
        {"RANGECOUNT()", "0"},
        {"RANGECOUNT(\"-1,4\")", "1"},
        {"RANGEINS(\"1-6\", 2, \"20\")", "\"1,2,20,3,4,20,5,6,20\""},
        {"RANGEINS(\"1-6\", 2, \"20\", 1)", "\"1,2,20,3,4,5,6\""},
        {"RANGEINS(\"1-3\", 1, \"9\", 1, 1)", "\"3,1,9,2\""},
        {"RANGEINS(\"1-6\", x, \"20\")", ""},
        {"RANGEINS(\"1-6\", 0, \"20\")", ""},
        {"RANGEINS(\"1-6\", -2, \"20\")", ""},
        {"RANGEINT(\"1-10\", \"5-15\", \"7,8,30\")", "\"7,8\""},
        {"RANGEINT(\"1-3\", \"4-5\")", "-1"},
        {"RANGEINT(\"1,1,2\", \"1\")", "\"1,1\""},
        {"RANGELABEL(\"1-3\")", "1|2|3"},
        {"RANGELABEL(\"a|b\")", "\"a,b\""},
        {"RANGELABEL()", ""},
        {"RANGEMERGE(\"1-3\", \"10-11\")", "\"1,10,2,11,3,10\""},
        {"RANGEMERGE(\"1-2\", \"\", \"7\")", "\"1,7,2,7\""},
        {"RANGEMUL(\"1-2\", 2, \"5\", x, \"7\", 1)", "\"1-2,1-2,7\""},
        {"RANGEMUL()", ""},
        {"RANGEREM(\"1-10\", \"3,5-6\")", "\"1-2,4,7-10\""},
        {"RANGEREM(\"1-3\", \"1-3\")", "-1"},
        {"RANGEREP(\"1,-1,3,-1\", \"10-11\")", "\"1,11,3,11\""},
        {"RANGEREP(\"1,-1\", \"\", \"8\")", "\"1,8\""},
        {"RANGESUB(\"1-10\", 3, 2)", "3-4"},
        {"RANGESUB(\"1-3\", 5, 2)", "-1"},
        {"RANGETRANS(\"1-3\", 10)", "11-13"},
        {"RANGETRANS(\"1-3\", -1)", "1-2"},
        {"RANGETRANS(\"1\", -5)", "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty()) << log.History().join("\n").toStdString();
}

TEST_F(RangeFunctions, LabelRangeOverTheScriptCards)
{
    deck.ScriptCards = 10;
    EXPECT_EQ(Expand("LABELRANGE(1|2|3|4|5|6|7|8|9|10, >=5)"), "\"5,6,7,8,9,10\"");
    deck.ScriptCards = 8;
    EXPECT_EQ(Expand("LABELRANGE(0|1)"), "\"2,4,6,8\"");
    ASSERT_EQ(deck.LabelRangeLog.size(), 2);
    EXPECT_EQ(deck.LabelRangeLog[1], "0|1 ==> 2,4,6,8");
}

TEST_F(RangeFunctions, AutoRangeHandsOutBlocks)
{
    EXPECT_EQ(Expand("AUTORANGE(10)"), "1-10");
    EXPECT_EQ(Expand("AUTORANGE(5)"), "11-15");
    EXPECT_EQ(Expand("AUTORANGE(8)"), "16-23");
    EXPECT_EQ(Expand("AUTORANGE(-5)"), "1-5");
    EXPECT_EQ(Expand("AUTORANGE(8)"), "6-13");
    EXPECT_EQ(Expand("AUTORANGE(0)"), "0");
    deck.AutoRangeLast = 0;
    deck.LinkedCards = 12;
    EXPECT_EQ(Expand("AUTORANGE()"), "1-12");
    EXPECT_EQ(Expand("AUTORANGE(x y)"), "\"x y\"");
}

TEST_F(RangeFunctions, RangeSubGivesSuccessiveSlices)
{
    EXPECT_EQ(Expand("RANGESUB(\"1-10\", 0, 3)"), "1-3");
    EXPECT_EQ(Expand("RANGESUB(\"1-10\", 0, 3)"), "4-6");
}

TEST_F(RangeFunctions, WrongArgumentsAreReported)
{
    engine.SetLineText("2");
    EXPECT_EQ(Expand("RANGETRANS(\"1-3\")"), "1-3");
    EXPECT_EQ(Expand("RANGEMUL(\"1-3\")"), "1-3");
    EXPECT_EQ(Expand("RANGEINT(\"1-3\")"), "1-3");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 3);
    EXPECT_EQ(log.History()[0], "2: Wrong function <RANGETRANS(\"range\", offset)> : \"1-3\"");
}

} // namespace
