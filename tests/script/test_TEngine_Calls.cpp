// Finding script-function calls in texts, and the dispatch of calls to functions.
#include "script/u_TEngine.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

// The three span numbers are: the position just after the innermost call's opening bracket, the
// position just after its closing bracket (0 when unclosed), and the function code. For
// "LENGTH(JOIN(A|B, 1|2))" that gives 12, 21 and JOIN's 26.
struct CallCase {
    QString text;
    CallSpan span;
};

TEST(FindInnermostCall, Cases)
{
    // A name also matches as the tail of a longer word (MYCALC) and without regard to case. Quoted
    // brackets are skipped, plain brackets inside a call are not calls, and an unknown name (FOO)
    // is passed over for a known inner one.
    const CallCase cases[] = {
        {"LENGTH(JOIN(A|B, 1|2))", {12, 21, 26}},
        {"CONCAT1(\"a)b\", c)", {8, 17, 7}},
        {"\"CALC(P)", {6, 8, 3}},
        {"calc(P)", {5, 7, 3}},
        {"MYCALC(P)", {7, 9, 3}},
        {"CALC(P", {5, 0, 3}},
        {"CONCAT1((a), b)", {8, 15, 7}},
        {"(x) plain (y)", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"TRIMSTRING( a )", {11, 15, 60}},
        {"FOO(LENGTH(a)", {11, 13, 31}},
    };
    for (const CallCase& c : cases)
        EXPECT_EQ(FindInnermostCall(c.text), c.span) << c.text.toStdString();
}

// FunctionCodeEndingAt returns the code of the function name ending just before the given
// position, matched as a suffix. A partial name gives 0, and so does a position of 0 or one past
// the end.
TEST(FunctionCodeEndingAt, PrefixesWithoutWordBoundary)
{
    EXPECT_EQ(FunctionCodeEndingAt(u"calc(", 5), 3);
    EXPECT_EQ(FunctionCodeEndingAt(u"xRANGEADD(", 10), 38);
    EXPECT_EQ(FunctionCodeEndingAt(u"ALC(", 4), 0);
    EXPECT_EQ(FunctionCodeEndingAt(u"CALC(", 0), 0);
    EXPECT_EQ(FunctionCodeEndingAt(u"CALC(", 9), 0);
}

TEST(HasFunctionCall, LinesAndFlags)
{
    TDMBase& base = DMBase();
    // With CommentStyle 1, a line starting with ';' is a comment, so a call inside it is not
    // found.
    base.CommentStyle = 1;
    EXPECT_TRUE(HasFunctionCall(u"TEXT=1,\"length(x)\"", false));
    EXPECT_FALSE(HasFunctionCall(u";TEXT=LENGTH(x)", false));
    EXPECT_FALSE(HasFunctionCall(u"TEXT=(1+2)", false));
    // The flag lets calls in label definitions count: LABELRANGE in a "[r]=" line counts only when
    // it is true.
    EXPECT_FALSE(HasFunctionCall(u"[r]=LABELRANGE(a|b)", false));
    EXPECT_TRUE(HasFunctionCall(u"[r]=LABELRANGE(a|b)", true));
    EXPECT_TRUE(HasRangeAddCall(u"x=rangeadd(1,2)"));
    // A space between INFO and its bracket stops the text from counting as an INFO call.
    EXPECT_FALSE(HasInfoCall(u"INFO (1)"));
    EXPECT_TRUE(HasAutoRangeCall(u"AUTORANGE(3)"));
}

TEST(ExpandFunctions, TextsWithoutACompleteCallStayAsTheyAre)
{
    TLog log;
    TEngine engine(log);
    TDeck deck;
    engine.SetLineText("12");
    EXPECT_EQ(engine.ExpandFunctions(deck, ""), "");
    EXPECT_EQ(engine.ExpandFunctions(deck, "no call (here)"), "no call (here)");
    EXPECT_EQ(engine.ExpandFunctions(deck, "a CALC(P b"), "a CALC(P b");
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

// WrongFunction logs the line text, the signature for code 31 and the raw argument text, then
// marks the engine invalid. It returns the items joined with no separator, and a result containing
// a space comes back quoted.
TEST(WrongFunction, ReportsSyntaxAndArguments)
{
    TLog log;
    TEngine engine(log);
    engine.SetLineText("3");
    EXPECT_EQ(engine.WrongFunction(31, "a, b", {"a", "b"}), "ab");
    EXPECT_FALSE(engine.Valid());
    EXPECT_EQ(log.History().first(), "3: Wrong function <LENGTH(sequence)> : a, b");
    EXPECT_EQ(engine.WrongFunction(31, "", {"a b", ""}), "\"a b\"");
}

} // namespace
