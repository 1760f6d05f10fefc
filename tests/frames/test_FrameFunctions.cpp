// The FRAME functions' common frame: finding and replacing calls, the count and flag checks with
// their messages, functions not built yet, and group names.
#include "frames/u_FrameFunctions.h"

#include "core/u_Const_Functions.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_TListFrame.h"
#include "RecordingScriptLine.h"

#include <gtest/gtest.h>

namespace {

class FrameFunctions : public ::testing::Test {
protected:
    // Every message therefore starts with "3: ".
    void SetUp() override { engine.SetLineText("3"); }

    QString Eval(const QString& value, const QString& label = "[a]")
    {
        return EvalFrameFunction(engine, deck, label, value);
    }

    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameFunctions, AValueWithoutCallsIsUnchanged)
{
    // An unclosed call is left as it is, like text without any call.
    EXPECT_EQ(Eval("1,2|3 (x) FRAME"), "1,2|3 (x) FRAME");
    EXPECT_EQ(Eval("FRAMEBOX(0,0"), "FRAMEBOX(0,0");
    EXPECT_EQ(Eval(""), "");
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameFunctions, AWrongCountIsReportedWithTheWholeValue)
{
    // A refused call is replaced by its arguments joined without commas or spaces, and the message
    // quotes the whole value.
    EXPECT_EQ(Eval("FRAMEBOX(0, 0, 2, 2, 1)"), "00221");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_EQ(log.History()[0],
        "3: Wrong function <" + FunctionCallSyntax(u"FRAMEBOX") + "> : FRAMEBOX(0, 0, 2, 2, 1)");
    EXPECT_TRUE(
        log.History()[0].contains("FRAMEBOX(pos x, pos y, width, height, frame width, frame height{"));
}

TEST_F(FrameFunctions, AWrongCountWithWildcardsFailsQuietly)
{
    // An argument holding "*" silences the count message, but the engine still turns invalid.
    EXPECT_EQ(Eval("FRAMEBOX(b*, 0, 2, 2, 1)"), "b*0221");
    EXPECT_FALSE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameFunctions, AnEmptyListFailsTheOneOrMoreCount)
{
    // An empty argument list fails the one-or-more count. The result is empty and a message is
    // written.
    EXPECT_EQ(Eval("FRAMELIST()"), "");
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_EQ(log.History()[0],
        QString("3: Wrong function <FRAMELIST(frame1, frame2, ") + QChar(133) + "frameN)> : FRAMELIST()");
}

TEST_F(FrameFunctions, CountsOfEveryFunction)
{
    struct Case {
        QString call;
        bool accepted;
    };
    // A refused count gives the count message; an accepted one reaches the function.
    const Case cases[] = {
        { "FRAMEHEX(1,2,3,4)", false },
        { "FRAMEHEX(1,2,3,4,5)", true },
        { "FRAMEHEX(1,2,3,4,5,,7,8,9,10)", true },
        { "FRAMEHEX(1,2,3,4,5,,7,8,9,10,11)", false },
        { "FRAMECLOCK(1,2,3,4,5,6,7,8,9)", true },
        { "FRAMECLOCK(1,2,3,4,5,6,7,8,9,10)", false },
        { "FRAMECLOCK(1,2,3,4,5,6,7,8,9,10,11,12,)", true },
        { "FRAMETRANS(a,1,2,3)", false },
        { "FRAMETRANS(a,1,2)", true },
        { "FRAMELINE(a)", false },
        { "FRAMEMOSAIC(f,1,2,3,4,5,6,7)", true },
        { "FRAMECOUNT(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,1,2,3,4,5,6,7,8)", true },
    };
    for (const Case& c : cases) {
        const qsizetype before = log.History().size();
        Eval(c.call);
        // Only a "Wrong function" message as the first new entry counts as refusal. Messages that
        // an accepted function writes later do not.
        const bool refused
            = log.History().size() > before && log.History()[before].contains("Wrong function");
        EXPECT_EQ(refused, !c.accepted) << c.call.toStdString();
    }
}

TEST_F(FrameFunctions, ReplacementsAreQuotedAndFindTheirOwnParenthesis)
{
    // The replacement containing a space comes back in quotes, while "ab" does not. The "(x)"
    // before the call does not mislead the search for its closing parenthesis.
    EXPECT_EQ(Eval("FRAMEPER(a b, c)"), "\"a bc\"");
    EXPECT_EQ(Eval("(x) FRAMEPER(a, b) (y)"), "(x) ab (y)");
}

TEST_F(FrameFunctions, InvalidFlagsNameTheAllowedLetters)
{
    // Refused flags leave the joined arguments as the result. The message upper-cases them, so
    // "cq" is reported as "CQ".
    EXPECT_EQ(Eval("FRAMETRI(p, q, r, Z)"), "pqrZ");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_EQ(log.History()[0], "3: Invalid FRAMETRI flags <Z>, only I/O are accepted");
    log.Clear();
    Eval("FRAMEBOX(0, 0, 2, 2, 1, 1, cq)");
    EXPECT_EQ(
        log.History().last(), "3: Invalid FRAMEBOX flags <CQ>, only L/N/P/C/E/R/./-/_/W/B are accepted");
    // Braces pass the check.
    const qsizetype messages = log.History().size();
    Eval("FRAMEBOX(0, 0, 2, 2, 1, 1, {x})");
    EXPECT_EQ(log.History().size(), messages);
}

TEST_F(FrameFunctions, CallsWaitingForAFrameReference)
{
    // A "<f>" first argument at the very start of the value holds the call back untouched, with no
    // message.
    EXPECT_EQ(Eval("FRAMEBOX(<f>, 0, 2, 2, 1, 1)"), "FRAMEBOX(<f>, 0, 2, 2, 1, 1)");
    EXPECT_EQ(Eval("FRAMEHEX(<f>, 0, 2, 2, 1)"), "FRAMEHEX(<f>, 0, 2, 2, 1)");
    EXPECT_TRUE(log.History().isEmpty());
    // Not at the start of the value, or another function: evaluated.
    EXPECT_FALSE(Eval("X FRAMEHEX(<f>, 0, 2, 2, 1)").contains("FRAMEHEX"));
    EXPECT_EQ(Eval("FRAMELIST(<f>)"), "");
}

TEST_F(FrameFunctions, SlashGroupNames)
{
    deck.AddFrame("G/H", "1", "1", "1", "1", true, "g/h");
    deck.AddFrame("GH", "9", "9", "9", "9", true, "");
    deck.AddFrame("G/H", "2", "2", "1", "1", true, "g/h");
    deck.AddFrame("G/H1", "3", "3", "1", "1", true, "g/h");
    // The two "G/H" frames become "GH" and keep their order. The older "GH" frame at 9,9,9,9 is
    // removed, and "G/H1" is left alone.
    ApplySlashGroupName(deck, "g/h");
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "1,1,1,1", "2,2,1,1", "3,3,1,1" }));
    EXPECT_EQ(deck.FrameNameList(), QStringList({ "<GH>", "<GH>", "<G/H1>" }));
    EXPECT_EQ(deck.FrameTag("GH"), "g/h");
    ApplySlashGroupName(deck, "gh"); // no "/": nothing
    EXPECT_EQ(deck.Frames->Count(), 3);
}

TEST_F(FrameFunctions, GroupCheck)
{
    deck.AddFrame("P", "1", "1", "1", "1", true, "G");
    deck.AddFrame("Q", "1", "1", "1", "1", true, "G");
    deck.AddFrame("R", "1", "1", "1", "1", true, "g");
    // Names are found regardless of case ("p"), but group tags must match exactly, so "G" and "g"
    // differ.
    EXPECT_TRUE(CheckSameFrameGroup(engine, deck, u"FRAMELINE", { "p", "Q" }));
    EXPECT_TRUE(engine.Valid());
    EXPECT_FALSE(CheckSameFrameGroup(engine, deck, u"FRAMERECT", { "P", "R" }));
    EXPECT_FALSE(engine.Valid());
    EXPECT_EQ(log.History(), QStringList({ "3: FRAMERECT function must use frames from the same group" }));
}

} // namespace
