// The reporters of a validation: what reaches the log, which lines are disabled, and where the
// caret goes.
#include "ValidateFixture.h"

#include "script/u_TEngine_Validate_p.h"

namespace {

class ValidateReportTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        deck.SetWorkLines({ QStringLiteral("RECTANGLE=1,0,0,1,1,#GG0000"), QStringLiteral("TEXT=x,a"),
            QStringLiteral("ELLIPSE=1") });
    }
};

TEST_F(ValidateReportTest, AWarningDisablesItsLineAndOnlyTheFirstErrorIsLogged)
{
    // Reports take 0-based line indices and log them as 1-based script lines.
    ValidationRun run(engine, deck);
    // A skip-line warning logs its message, prefixes the line with an apostrophe, records the
    // former text in WarningLines and leaves the run valid.
    run.ReportWarningSkipLine(QStringLiteral("Invalid color <#GG0000>"), 0);
    EXPECT_TRUE(run.Valid());
    // Only the first error is logged. The later error and the warning after it are dropped from
    // the log, and errors leave their line unchanged.
    run.ReportError(QStringLiteral("Wrong range <x>"), 1);
    run.ReportError(QStringLiteral("second error"), 2);
    run.ReportWarningOnly(QStringLiteral("warning after the error"), 2);

    EXPECT_EQ(log.History(), (QStringList { "1: Invalid color <#GG0000>", "2: Wrong range <x>" }));
    EXPECT_EQ(deck.WorkLines[0], u"'RECTANGLE=1,0,0,1,1,#GG0000");
    EXPECT_EQ(deck.WorkLines[1], u"TEXT=x,a");
    EXPECT_EQ(deck.WarningLines, QStringList { "RECTANGLE=1,0,0,1,1,#GG0000" });
    EXPECT_TRUE(deck.ValidationErrors);
    EXPECT_FALSE(run.Valid());
    EXPECT_EQ(run.FirstErrorLine(), 1);
}

// Each skip-line warning adds one apostrophe, and WarningLines gets the text as it stood before
// that addition: first ELLIPSE=1, then 'ELLIPSE=1. A warning-only report records its line without
// changing it.
TEST_F(ValidateReportTest, EachWarningOnALineAddsAnApostrophe)
{
    ValidationRun run(engine, deck);
    run.ReportWarningSkipLine(QStringLiteral("Invalid color <a>"), 2);
    run.ReportWarningSkipLine(QStringLiteral("Invalid color <b>"), 2);
    run.ReportWarningOnly(QStringLiteral("Invalid image <c>"), 1);
    EXPECT_EQ(deck.WorkLines[2], u"''ELLIPSE=1");
    EXPECT_EQ(deck.WorkLines[1], u"TEXT=x,a");
    EXPECT_EQ(deck.WarningLines, (QStringList { "ELLIPSE=1", "'ELLIPSE=1", "TEXT=x,a" }));
    EXPECT_TRUE(run.Valid());
    // The test expects 1 here, even though no error was reported.
    EXPECT_EQ(run.FirstErrorLine(), 1);
}

TEST_F(ValidateReportTest, StopErrorsTurnsAWarningIntoAnErrorThatKeepsTheLine)
{
    // With StopErrors on, a skip-line warning acts as an error: it is logged once, the line is
    // left untouched, nothing goes into WarningLines, and the run is invalid from index 0.
    DMBase().StopErrors = true;
    ValidationRun run(engine, deck);
    run.ReportWarningSkipLine(QStringLiteral("Invalid color <#GG0000>"), 0);
    run.ReportWarningSkipLine(QStringLiteral("Invalid color <x>"), 2);
    EXPECT_EQ(log.History(), QStringList { "1: Invalid color <#GG0000>" });
    EXPECT_EQ(deck.WorkLines[0], u"RECTANGLE=1,0,0,1,1,#GG0000");
    EXPECT_TRUE(deck.WarningLines.isEmpty());
    EXPECT_FALSE(run.Valid());
    EXPECT_EQ(run.FirstErrorLine(), 0);
}

TEST_F(ValidateReportTest, AnIndexOutsideTheLinesOrAnOriginThatIsNoNumberPointsNowhere)
{
    ValidationRun run(engine, deck);
    run.ReportWarningSkipLine(QStringLiteral("outside"), 7);
    EXPECT_EQ(run.FirstErrorLine(), -1);
    EXPECT_TRUE(deck.WarningLines.isEmpty());
    EXPECT_TRUE(deck.ValidationErrors);

    deck.LineOrigins[1] = QString();
    run.ReportError(QStringLiteral("no origin"), 1);
    EXPECT_EQ(log.History(), (QStringList { "0: outside", "no origin" }));
    EXPECT_EQ(run.FirstErrorLine(), -1);
}

} // namespace
