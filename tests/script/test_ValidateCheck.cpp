// The directive check's line loop: which lines are checked, the bracket balance, conditional
// branches, lines with script functions and the range helpers.
#include "ValidateFixture.h"

#include "script/u_TEngine_Validate_p.h"

namespace {

// Drives the validation's line loop through the fixture's Validate, which returns the messages and
// leaves the deck's WorkLines and Validated flag to inspect. Each message starts with the
// one-based line number, and a failing line is commented out in WorkLines by a leading apostrophe.
// DMBase switches are set before a run to show what each lets through, and the last test calls
// ValidationRun's range helpers directly.
TEST_F(ValidateTest, NamesThatAreNoDirectiveNeedAnEqualsSign)
{
    // Bracketed names, a lower-case rectangle, FRAMEREC= with an empty value and a bare ELSE pass;
    // only the two names with no "=" are reported.
    const QStringList lines = Validate({ "[LABEL]=a|b", "<FRAME>=1,1,2,2", "rectangle=1,0,0,1,1,#000000",
        "HELLO", "FRAMEREC", "FRAMEREC=", "ELSE", "RECTANGLE=1,0,0,1,1,#000000" });
    EXPECT_EQ(lines, (QStringList { "4: Wrong directive <HELLO> : ", "5: Wrong directive <FRAMEREC> : " }));
    EXPECT_EQ(deck.WorkLines[3], u"'HELLO");
    EXPECT_EQ(deck.WorkLines[4], u"'FRAMEREC");
    EXPECT_TRUE(deck.Validated);
}

TEST_F(ValidateTest, CommentsAndLinesSplitBySemicolonsAreLeftToTheBuild)
{
    // With InlineComment off, a leading apostrophe no longer hides a line, yet the line holding a
    // semicolon is neither reported nor changed.
    DMBase().InlineComment = false;
    const QStringList lines = Validate({ "HELLO;WORLD", "TEXT=1,\"a;b\",0,0,1,1", "'HELLO" });
    EXPECT_EQ(lines, QStringList { "3: Wrong directive <'HELLO> : " });
    EXPECT_EQ(deck.WorkLines[0], u"HELLO;WORLD");
}

TEST_F(ValidateTest, UnbalancedBracketsAreAnErrorExceptParenthesesInQuotes)
{
    EXPECT_TRUE(Validate({ "TEXT=1,\"a(b\",0,0,1,1", "[X]=[a" }).isEmpty());
    EXPECT_TRUE(deck.Validated);

    // A "[" counts even inside quotes; the failure adds "Deck not valid" and clears Validated.
    const QStringList lines = Validate({ "TEXT=1,\"a[b\",0,0,1,1", "TEXT=1,(a,0,0,1,1" });
    EXPECT_EQ(
        lines, (QStringList { "1: [ and ] are not balanced: TEXT=1,\"a[b\",0,0,1,1", "Deck not valid" }));
    EXPECT_FALSE(deck.Validated);

    EXPECT_EQ(Validate({ "PUT=1,(a],{b" }).mid(2, 1),
        QStringList { "1: ( and ) are not balanced: PUT=1,(a],{b" });
    DMBase().CheckMatchPare = false;
    // With CheckMatchPare off, the same line still gives four messages, but the deck stays valid.
    EXPECT_EQ(Validate({ "PUT=1,(a],{b" }).size(), 4);
    EXPECT_TRUE(deck.Validated);
}

TEST_F(ValidateTest, LinesOfInactiveBranchesAreCheckedOnlyWithValidateIf)
{
    const QStringList script { "IF=1=2", "HELLO", "HTMLTEXT=1,a,0,0,6,6", "ELSE", "ENDIF" };
    EXPECT_EQ(Validate(script), QStringList { "2: Wrong directive <HELLO> : " });

    DMBase().ValidateIf = false;
    deck.HasHtmlText = false;
    EXPECT_EQ(Validate(script).size(), 1);
    EXPECT_EQ(deck.WorkLines[1], u"HELLO");
    // Not checked, but still marks the deck for the rich-text host.
    EXPECT_TRUE(deck.HasHtmlText);

    // The taken branch is checked either way; a "|" condition takes both.
    EXPECT_EQ(Validate({ "IF=1=1", "HELLO", "ENDIF", "IF=1|2=1", "AGAIN", "ENDIF" }).mid(1),
        (QStringList { "2: Wrong directive <HELLO> : ", "5: Wrong directive <AGAIN> : " }));
}

TEST_F(ValidateTest, LinesWithScriptFunctionsHaveOnlyTheirRangesChecked)
{
    // The range item differs by directive: the first for RECTANGLE, the second for COPYCARD, each
    // "|" part for COPY and the fourth for RENDER; the AUTORANGE line gives no message at all.
    const QStringList lines = Validate({ "RECTANGLE=x-,0,0,LENGTH(a|b),1", "RECTANGLE=x-,AUTORANGE(1),0,1,1",
        "COPYCARD=1,-2,LENGTH(a)", "COPY=1-2|-3,LENGTH(a)", "RENDER=a,1,2,3x,LENGTH(a)" });
    EXPECT_EQ(lines,
        (QStringList {
            "1: Wrong range <x->", "3: Wrong range <-2>", "4: Wrong range <-3>", "5: Wrong range <3x>" }));
    EXPECT_EQ(deck.WorkLines[0], u"'RECTANGLE=x-,0,0,LENGTH(a|b),1");
    EXPECT_EQ(deck.WorkLines[1], u"RECTANGLE=x-,AUTORANGE(1),0,1,1");
}

TEST_F(ValidateTest, RangeEndRaisesTheHighestCardByTheRangeOffset)
{
    deck.SetWorkLines({ QStringLiteral("RECTANGLE=1-10") });
    ValidationRun run(engine, deck);
    // The result is the larger of the current highest card and the range end plus the offset: 10 +
    // 5 gives 15, while the end 3 stays below the current 20.
    EXPECT_EQ(run.RangeEnd(u"1-10", 0, 0, 5), 15);
    EXPECT_EQ(run.RangeEnd(u"3#4", 0, 2, 0), 6);
    EXPECT_EQ(run.RangeEnd(u"1-3", 0, 20, 0), 20);
    EXPECT_EQ(run.RangeEnd(u"", 0, 20, 0), 20);
    EXPECT_EQ(run.MaxCardOfRanges(u"1-3|7|2", 0, 0, 0), 7);
    // The bad part "x" is logged and skipped, so "1-3" still yields 3.
    EXPECT_EQ(run.MaxCardOfRanges(u"1-3|x", 0, 0, 0), 3);
    EXPECT_EQ(log.History(), QStringList { "1: Wrong range <x>" });
    EXPECT_EQ(deck.WorkLines[0], u"'RECTANGLE=1-10");
}

} // namespace
