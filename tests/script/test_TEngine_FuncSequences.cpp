// The sequence functions called through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_Function_SequenceCalls.h"

#include <gtest/gtest.h>

namespace {

class SequenceFunctions : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

TEST_F(SequenceFunctions, Results)
{
    struct Case {
        QString call;
        QString result;
    };
    const Case cases[] = {
        {"JOIN(A|B, 1|2|3|4)", "A1|B2|A3|B4"},
        {"JOIN(A|B|C, 1)", "A1|B1|C1"},
        {"JOIN(A, 1|2)", "A1|A2"},
        {"JOIN(A, 1|2, x|y|z)", "A1x|A2y|A1z"},
        {"JOIN( \"a b\" )", " \"a b\" "},
        {"PRODUCT(A|B, 1|2|3|4)", "A1|A2|A3|A4|B1|B2|B3|B4"},
        {"PRODUCT(A|B, 1|2, x)", "A1x|A2x|B1x|B2x"},
        {"PRODUCT(a b)", "\"a b\""},
        {"JOINIF(A|B|C, 1|2|3, <=, 2, D|E|F, X)", "AD|BE|CX"},
        {"JOINIF(A|B|C, 1|2|3, <=, 2, D|E|F, X, N)", "AD|BE"},
        {"JOINIF(A, 1|2|3, =, 2, Y, N)", "AN|AY|AN"},
        {"JOINIF(A|B|C, apple|Avocado|pear, =, a*, +, -)", "A+|B+|C-"},
        {"JOINIF(A|B, apple|pear, @, P, +, -)", "A+|B+"},
        {"JOINIF(A|B, 1|x, >, 0, +, -)", "A+|B-"},
        {"JOINIF(A|B, 1|5, >, 0|2|4, x|y|z, \"\", M)", "Ax|Bxyz"},
        {"JOINIF(A|B, 1|5, >, 2|4, x|y, \"\", MN)", "Bxy"},
        {"INDEX(b, abcb)", "2"},
        {"INDEX(b, abcb, 2)", "4"},
        {"INDEX(b, abcb, 3)", "0"},
        {"INDEX(b, abcb, -1)", "4"},
        {"INDEX(bc, abcbc, -1)", "4"},
        {"INDEX(aa, aaa, 2)", "2"},
        {"INDEX(\"\", abc)", "0"},
        {"INDEX(a|c, abc)", "1|3"},
        {"GROUP(a|b|a|e|c|c|c|a|b|f|d|e)", "a|b|c|d|e|f"},
        {"GROUP(a|b|a|e|c|c|c|a|b|f|d|e, COUNT)", "3|2|3|1|2|1"},
        {"GROUP(10|9|10)", "9|10"},
        {"GROUP(10|9|10, count)", "1|2"},
        {"GROUP(7|b|007|A|a)", "7|A|b"},
        {"REPEAT(ab, 3)", "ababab"},
        {"REPEAT(a|b, 2|x)", "aa|"},
        {"REPEAT(a, 1+1)", ""},
        {"REPEAT(a, {1+1})", "aa"},
        {"LOOKUP(alpha|gamma|delta, alpha|beta|gamma|delta)", "1|3|4"},
        {"LOOKUP(x, a|b)", "0"},
        {"LOOKUP(B, a|b|B)", "2"},
        {"SCHEMA(one_two|three_four_five_six, 2, <t>, </t>, <r>((1))-((2))</r>)",
            "<t><r>one-two</r></t>|<t><r>three-four</r><r>five-six</r></t>"},
        {"SCHEMA(one, 2, <t>, </t>, <r>((1))</r>)", "<t></t>"},
        {"SCHEMA(a_b, 0, h, f, ((1)), ((1))!)", "hab!f"},
        {"SCHEMA(a_b, x, ((9)), ((x)), ((1)))", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty()) << log.History().join("\n").toStdString();
}

TEST_F(SequenceFunctions, ErrorsAreReported)
{
    engine.SetLineText("5");
    EXPECT_EQ(Expand("GROUP(a|b, SUM)"), "a|bSUM");
    EXPECT_EQ(Expand("SCHEMA(a, 1, h, f)"), "");
    EXPECT_EQ(Expand("LOOKUP(a)"), "a");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 3);
    EXPECT_EQ(log.History()[0], "5: Invalid parameter <SUM>, only COUNT (or none) are accepted");
    EXPECT_EQ(log.History()[1], "5: Wrong function <SCHEMA(sequence, number, header, footer, body)> : a, 1, h, f");
}

TEST_F(SequenceFunctions, ResultsPastTheBoundsAreReported)
{
    engine.SetLineText("6");
    EXPECT_EQ(Expand("PRODUCT(RANGELABEL(\"1-1100\"), RANGELABEL(\"1-1100\"))"), "");
    EXPECT_EQ(Expand("REPEAT(abcdefghij, 1100000)"), "");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 2);
    EXPECT_TRUE(log.History()[0].startsWith("6: Result too large <PRODUCT>"));
    EXPECT_TRUE(log.History()[1].startsWith("6: Result too large <REPEAT>"));
}

TEST(FillSchemaTemplate, InsertedTextIsNotScannedAgain)
{
    EXPECT_EQ(FillSchemaTemplate(u"<((1))>", {"((1))"}, 0), "<((1))>");
    EXPECT_EQ(FillSchemaTemplate(u"((2))((1", {"a", "b"}, 0), "b((1");
    EXPECT_EQ(FillSchemaTemplate(u"((1))", {"a", "b"}, 1), "b");
}

} // namespace
