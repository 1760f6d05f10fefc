// FILTER called through the engine's rewrite loop: flags, key rules, tails, masks and patterns.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_Function_Filter.h"

#include <gtest/gtest.h>

namespace {

// Expand runs the text through the rewrite loop. All cases in Results share this engine and log.
class FilterFunction : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

// kBits holds all eight three-digit binary strings, used to show pattern and ordering filters.
const QString kBits = "000|001|010|011|100|101|110|111";
const QString kKey = QChar(0xA7); // §

TEST_F(FilterFunction, Results)
{
    struct Case {
        QString call;
        QString result;
    };
    // Several patterns keep an item matching any of them. A leading '_' keeps empty slots for
    // dropped items, and '¬' inverts a pattern or the whole filter. "+" sums a key's digits
    // (0+1+2+3 = 6; 9+9 = 18) and pads shorter results to the longest ("05") unless 'ç' is given.
    // '<' reverses a key. MASK keeps the characters under each '1', and "." lists all six orders
    // of abc.
    const Case cases[] = {
        {"FILTER(" + kBits + ", 0*)", "000|001|010|011"},
        {"FILTER(>" + kBits + ", 011)", "011|101|110"},
        {"FILTER(" + kBits + ", 0*, ?11)", "000|001|010|011|111"},
        {"FILTER(" + kKey + "abc|def|ghi%a1d2g3)", "1bc|2ef|3hi"},
        {"FILTER(" + kKey + QChar(0xE7) + "abc|def|ghi%%abx" + QChar(0xA2) + "de" + QChar(0xA2) + QChar(0xA2) + ")", "xc|f|ghi"},
        // Keys of 0123 under the ordering and sum rules.
        {"FILTER(" + kKey + "+0123)", "6"},
        {"FILTER(" + kKey + "++0123)", "24"},
        {"FILTER(" + kKey + ">0123)", "0123"},
        {"FILTER(" + kKey + ">>0123)", "0123"},
        {"FILTER(" + kKey + "<0123)", "3210"},
        {"FILTER(" + kKey + "<<0123)", "2301"},
        // Keys shorter than the longest are padded unless "ç" says not to.
        {"FILTER(" + kKey + "+5|99)", "05|18"},
        {"FILTER(" + kKey + QChar(0xE7) + "+5|99)", "5|18"},
        {"FILTER(_a|b|c, b)", "|b|"},
        {"FILTER(" + QString(QChar(0xAC)) + "a|b|c, b)", "a|c"},
        {"FILTER(a|b|c, " + QString(QChar(0xAC)) + "b)", "a|c"},
        {"FILTER(a|b|c, a, " + QString(QChar(0xAC)) + "*)", ""},
        {"FILTER(a_b|c)", "ab|c"},
        {"FILTER(>>)", ""},
        {"FILTER()", ""},
        {"FILTER(" + kKey + "abcdefghij, MASK=0101010101)", "bdfhj"},
        {"FILTER(" + kKey + ">abcd|dcba, 1MASK=1100)", "ab|cd"},
        {"FILTER(5|15|25|100, 1-10FOR=-)", "5"},
        {"FILTER(x1y|x5y|x3y, 1-3FOR=x-y)", "x1y|x3y"},
        {"FILTER(10|19|20|1, 1(0-9))", "10|19"},
        {"FILTER(10|19|20|1, 1(!0-8))", "19"},
        {"FILTER(" + kKey + ".abc)", "abc|acb|bac|bca|cab|cba"},
        {"FILTER(" + kKey + QChar(0xB9) + QChar(0xB9) + ":abc)", "ab|ac|bc"},
        {"FILTER(" + kKey + QChar(0xAA) + QChar(0xB9) + QChar(0xB9) + ":abc)", "abacbc"},
        {"FILTER(" + kKey + "$1223|1234)", "2|1"},
        {"FILTER(" + kKey + QChar(0xA3) + "1235|9)", "3|1"},
        {"FILTER(" + kKey + QChar(0xA3) + "ace|abc" + QChar(0xB0) + "aceg)", "3|2"},
        {"FILTER(" + kKey + "?1223)", "3"},
        {"FILTER(" + kKey + "&a|b)", "1|2"},
        {"FILTER(" + kKey + "abcab!ab)", "3"},
        {"FILTER(=12|13|24|12, 0, 1)", "12|13|24"},
        {"FILTER(" + kKey + "$ $$1122)", "21"},
        {"FILTER(a1|b2@0123456789)", "1|2"},
        {"FILTER(a1|b2#0123456789)", "a|b"},
        {"FILTER(\"a b|c\", *)", "\"a b|c\""},
    };
    // After every case the shared engine is still valid and nothing has been logged.
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

// FILTER keeps green, blue and gold, and TRANSLATE maps those lower-case values onto the
// upper-case keys given in its second argument.
TEST_F(FilterFunction, FeedsTranslate)
{
    EXPECT_EQ(Expand("TRANSLATE(FILTER(red|green|blue|gold, g*, b*), GREEN|BLUE|GOLD, #00FF00|#0000FF|#FFD700)"),
        "#00FF00|#0000FF|#FFD700");
}

// Permutations of twelve characters are past the bound. The result is empty and a single "Result
// too large" line, prefixed by the line text, is logged.
TEST_F(FilterFunction, PermutationsPastTheBoundsAreReported)
{
    engine.SetLineText("4");
    EXPECT_EQ(Expand("FILTER(" + kKey + ".abcdefghijkl)"), "");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_TRUE(log.History()[0].startsWith("4: Result too large <FILTER>"));
}

// Taking two of three items as ordered selections gives six results. A count of 0 with both flags
// false joins everything, and asking for three from two items gives nothing.
TEST(FilterPermutations, Selections)
{
    EXPECT_EQ(FilterPermutations("a|b|c", 2, true, true), "ab|ac|ba|bc|ca|cb");
    EXPECT_EQ(FilterPermutations("a|b|c", 0, false, false), "abc");
    EXPECT_EQ(FilterPermutations("a|b", 3, true, true), "");
}

} // namespace
