// The primitives directive checks are written with: counts, value tests and their messages,
// lengths, keywords, switches, flags and positive values.
#include "CheckFixture.h"
#include "script/u_TEngine_Validate_p.h"

#include <memory>

namespace {

class CheckParamsTest : public CheckTest {
protected:
    // A run over the one working line text, and the line as the check sees it.
    DirectiveLine Line(const QString& text)
    {
        deck.SetWorkLines({ text });
        MarkLog();
        // Replacing the run drops the highest card and range offset set by earlier calls.
        m_run = std::make_unique<ValidationRun>(engine, deck);
        // Params stays empty until AcceptParamCount splits the parts, as the count test reads it.
        DirectiveLine line { 0, text, SplitDirectiveLine(text), 0, {} };
        line.Code = DMBase().DirectiveCode(line.Parts.Name);
        return line;
    }
    ValidationRun& Run() { return *m_run; }

    std::unique_ptr<ValidationRun> m_run;
};

TEST_F(CheckParamsTest, CountsOutsideTheAcceptedSetGiveTheSyntaxLine)
{
    // CountsOf takes a set of exact counts and CountsFrom an inclusive span, so CountsFrom(0, 63)
    // stops short of 64.
    static_assert(CountsOf({ 3, 5 }).Accepts(5) && !CountsOf({ 3, 5 }).Accepts(4));
    static_assert(
        CountsFrom(0, 2).Accepts(0) && !CountsFrom(0, 2).Accepts(3) && !CountsFrom(0, 63).Accepts(64));

    DirectiveLine line = Line("COUNTER=1,A");
    // Two items fall outside 3, 4 or 5, so the call fails, logs the directive's syntax line and
    // comments out the working line.
    EXPECT_FALSE(Run().AcceptParamCount(line, CountsOf({ 3, 4, 5 })));
    ASSERT_FALSE(DirectiveSyntax(DMBase().DirectiveCode(u"COUNTER")).isEmpty());
    EXPECT_EQ(NewLines(), QStringList { WrongCount(u"COUNTER", "COUNTER=1,A") });
    EXPECT_EQ(deck.WorkLines[0], u"'COUNTER=1,A");

    line = Line("COUNTER=1,A,\"2,3\"");
    EXPECT_TRUE(Run().AcceptParamCount(line, CountsOf({ 3 })));
    EXPECT_EQ(line.Params[2], u"2,3");
}

TEST_F(CheckParamsTest, EachKindGivesItsOwnMessage)
{
    // One rule, a value that must pass silently, one that must fail, and the message expected for
    // the failure.
    struct Case {
        ParamRule Rule;
        QString Good;
        QString Bad;
        QString Message;
    };
    // Kinds differ in small ways: Number takes a "|" sequence but not "%", PercentExpr the
    // reverse; Counter takes a lower-case letter; Flags show List in the message when given, else
    // Letters split by "/"; Keyword upper-cases the bad value; Range accepts empty, NonEmptyRange
    // refuses even a blank.
    const Case cases[] = {
        { { .Kind = ParamKind::Expression }, "{A}+2", "x", "Invalid expression <x>" },
        { { .Kind = ParamKind::Position }, "50%|1", "1;", "Invalid expression <1;>" },
        { { .Kind = ParamKind::PercentExpr }, "50%", "1|2", "Invalid expression <1|2>" },
        { { .Kind = ParamKind::Number }, "1|2", "5%", "Invalid expression <5%>" },
        { { .Kind = ParamKind::Integer }, "2*3", "1|2", "Invalid integer expression <1|2>" },
        { { .Kind = ParamKind::IntegerSeq }, "1|2", "", "Invalid integer expression <>" },
        { { .Kind = ParamKind::WholeNumber }, "12", "1.5", "Invalid integer value <1.5>" },
        { { .Kind = ParamKind::Colour }, "#FF0000@#000000", "red", "Invalid color <red>" },
        { { .Kind = ParamKind::PlainColour }, "", "#FF0000|#000000", "Invalid color <#FF0000|#000000>" },
        { { .Kind = ParamKind::ColourSeq }, "#FF0000|#000000", "#FF0000@", "Invalid color <#FF0000@>" },
        { { .Kind = ParamKind::Fill }, "empty", "NONE", "Invalid color | keyword <NONE>" },
        { { .Kind = ParamKind::Counter }, "d", "AB", "Invalid counter <AB>, valid counters are ABCDEFGHIJ" },
        { { .Kind = ParamKind::Counter2 }, "AB", "K", "Invalid counter <K>, valid counters are ABCDEFGHIJ" },
        { { .Kind = ParamKind::Flags, .Head = u"Invalid X flags <", .Letters = u"FR" }, "f|r", "FX",
            "Invalid X flags <FX>, only F/R are accepted" },
        { { .Kind = ParamKind::Flags, .Head = u"Invalid X flags <", .List = u"+/*", .Letters = u"+*" }, "",
            "-", "Invalid X flags <->, only +/* are accepted" },
        { { .Kind = ParamKind::Keyword, .Head = u"Invalid style <", .List = u"SOLID/DASH" }, "dash", "dot",
            "Invalid style <DOT>, only SOLID/DASH are accepted" },
        { { .Kind = ParamKind::OnOff, .Head = u"Invalid X  value <" }, "on", "yes",
            "Invalid X  value <yes>, only ON/OFF are accepted" },
        { { .Kind = ParamKind::NonEmptyRange }, "1-3", " ", "Invalid empty range" },
        { { .Kind = ParamKind::Range }, "", "-3", "Wrong range <-3>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        const DirectiveLine line = Line("X=1");
        EXPECT_TRUE(Run().TestValue(line, c.Good, c.Rule));
        EXPECT_TRUE(NewLines().isEmpty());
        EXPECT_FALSE(Run().TestValue(line, c.Bad, c.Rule));
        EXPECT_EQ(NewLines(), QStringList { "1: " + c.Message });
    }
}

TEST_F(CheckParamsTest, RulesRunInOrderOnlyWhenTheirItemIsThere)
{
    // Items 0, 1 and 4 are tested in every case, item 2 only when given and not empty, item 3
    // whenever given, even empty.
    const DirectiveRule rule { CountsFrom(2, 5),
        { { .Index = 0, .Kind = ParamKind::Range }, { .Index = 1, .Kind = ParamKind::Number },
            { .Index = 2, .Kind = ParamKind::Number, .When = ParamPresence::IfGivenNotEmpty },
            { .Index = 3, .Kind = ParamKind::Number, .When = ParamPresence::IfGiven },
            { .Index = 4, .Kind = ParamKind::Number } } };
    // The five items trace as: the range and "a%" fail, empty item 2 is skipped, items 3 and 4
    // fail as empty; each failure adds an apostrophe, so four give "''''".
    DirectiveLine line = Line("X=x-,a%,,,");
    EXPECT_TRUE(Run().CheckByRule(line, rule));
    // An item the list does not reach counts as empty for a test that always runs.
    EXPECT_EQ(NewLines(),
        (QStringList { "1: Wrong range <x->", "1: Invalid expression <a%>", "1: Invalid expression <>",
            "1: Invalid expression <>" }));
    EXPECT_EQ(deck.WorkLines[0], u"''''X=x-,a%,,,");

    // Items 2 and 3 are absent and skipped, item 4 still reports, and the range end 7 becomes the
    // highest card.
    line = Line("X=3-7,1");
    EXPECT_TRUE(Run().CheckByRule(line, rule));
    EXPECT_EQ(NewLines(), QStringList { "1: Invalid expression <>" });
    EXPECT_EQ(Run().HighestCard(), 7);
}

TEST_F(CheckParamsTest, RangesRaiseTheHighestCardWithTheRangeOffset)
{
    const DirectiveLine line = Line("X=1");
    // The range "2-4" ends at 4, plus the offset 5 gives 9; raising with the lower 3 leaves it,
    // and a blank Range value does not move it.
    Run().SetRangeOffset(5);
    Run().CheckRange(line, u"2-4");
    EXPECT_EQ(Run().HighestCard(), 9);
    Run().RaiseHighestCard(3, 0);
    EXPECT_EQ(Run().HighestCard(), 9);
    EXPECT_TRUE(Run().TestValue(line, u"  ", { .Kind = ParamKind::Range }));
    EXPECT_EQ(Run().HighestCard(), 9);
}

TEST_F(CheckParamsTest, LengthsAreEvaluatedInTheDecksUnit)
{
    const DirectiveLine line = Line("X=1");
    deck.Units = 2;
    // Braced expressions are evaluated before the unit is applied: in unit 2 the value 2 becomes
    // 5.08, in unit 1 the value 25 becomes 2.5.
    EXPECT_DOUBLE_EQ(Run().LengthParam(line, u"{1+1}").value_or(0), 5.08);
    deck.Units = 1;
    EXPECT_DOUBLE_EQ(Run().LengthParam(line, u"25").value_or(0), 2.5);
    // "%" fails the default kind but passes PercentExpr silently, so just one message is logged.
    EXPECT_FALSE(Run().LengthParam(line, u"50%"));
    EXPECT_TRUE(Run().LengthParam(line, u"50%", ParamKind::PercentExpr));
    EXPECT_EQ(NewLines(), QStringList { "1: Invalid expression <50%>" });
}

TEST_F(CheckParamsTest, KeywordsAndSwitchesAreReadInAnyCase)
{
    const DirectiveLine line = Line("X=1");
    // The result is the keyword's zero-based place in the "/" list, matched in any case, so Mark
    // gives 2; a value that is neither ON nor OFF gives no result and is logged upper-cased.
    EXPECT_EQ(Run().KeywordParam(line, u"Mark", u"Invalid border <", u"RECTANGLE/ROUNDED/MARK"), 2);
    EXPECT_EQ(Run().OnOffParam(line, u"off", u"Invalid gap fill flag <"), false);
    EXPECT_EQ(Run().OnOffParam(line, u"On", u"Invalid gap fill flag <"), true);
    EXPECT_FALSE(Run().OnOffParam(line, u"yes", u"Invalid gap fill flag <"));
    EXPECT_FALSE(Run().KeywordParam(line, u"", u"Invalid border <", u"RECTANGLE/ROUNDED/MARK"));
    EXPECT_EQ(NewLines(),
        (QStringList { "1: Invalid gap fill flag <YES>, only ON/OFF are accepted",
            "1: Invalid border <>, only RECTANGLE/ROUNDED/MARK are accepted" }));
}

TEST_F(CheckParamsTest, FlagsAcceptTheirLettersBracesAndNothing)
{
    const DirectiveLine line = Line("X=1");
    EXPECT_TRUE(Run().FlagsParam(line, u"hv", u"HV", false, u"Invalid CANVAS flags <"));
    // A braced value passes without its letters being looked at, while a "|" sequence is refused.
    EXPECT_TRUE(Run().FlagsParam(line, u"{A}", u"HV", false, u"Invalid CANVAS flags <"));
    EXPECT_FALSE(Run().FlagsParam(line, u"H|V", u"HV", false, u"Invalid CANVAS flags <"));
    EXPECT_EQ(NewLines(), QStringList { "1: Invalid CANVAS flags <H|V>, only H/V are accepted" });
}

TEST_F(CheckParamsTest, NumbersAndPositiveValues)
{
    // ScriptNumber reads a plain number with a dot; a comma or braces give no value.
    EXPECT_EQ(ValidationRun::ScriptNumber(u"1.5"), 1.5);
    EXPECT_FALSE(ValidationRun::ScriptNumber(u"1,5"));
    EXPECT_FALSE(ValidationRun::ScriptNumber(u"{2}"));

    const DirectiveLine line = Line("X=1");
    EXPECT_TRUE(Run().RequirePositive(line, 0.01, u"0.01", u"DPI"));
    // Zero fails, and the message quotes the text as written together with the name given.
    EXPECT_FALSE(Run().RequirePositive(line, 0, u"{1-1}", u"card width"));
    EXPECT_EQ(NewLines(), QStringList { "1: Invalid card width <{1-1}>, only values above 0 are accepted" });
}

} // namespace
