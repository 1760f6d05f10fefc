// Checks of the counter, dice, loop, copy, seed, limit and number directives, the RANGE offset
// and the settings EXPRESSION, FACTORS and SPECIAL store.
#include "CheckFixture.h"

namespace {

// Runs small scripts through the fixture's Check, which returns the messages, then reads what the
// check left on the deck and on DMBase: the card count, range offset, expression delimiters, HTML
// factors, special characters and thread count. Each case of the first table gives a line's exact
// messages and must leave Validated true.
TEST_F(CheckTest, CounterLoopAndNumberLinesGiveTheirMessages)
{
    const QString counter = "Invalid counter <AB>, valid counters are ABCDEFGHIJ";
    // COUNTER takes "AB" where DICE and FOR refuse it; NEXT may carry an empty value but no item;
    // a wrong count stops ORIGIN before its range is tested; SEEDRANGE's second item must be a
    // plain whole number, braces included.
    const struct {
        QString Line;
        QStringList Messages;
    } cases[] = {
        { "COUNTER=1,AB,0", {} },
        { "COUNTER=1,d,5|6,1,{A}", {} },
        { "COUNTER=1,A,x", { "1: Invalid expression <x>" } },
        { "DICE=1,AB,1-6,2", { "1: " + counter } },
        { "FOR=AB,1,3\nNEXT", { "1: " + counter } },
        { "FOR=A,1,x\nNEXT", { "1: Invalid integer expression <x>" } },
        { "DICE=1,A,1-6,,+3+", { "1: Invalid expression <>" } },
        { "DICE=1,A,1-6,2,+3+,,,", {} },
        { "DICE=1,A,1-6,4,+3X", { "1: Invalid DICE flags <+3X>, only +/*/-/#/\u00A3/^ are accepted" } },
        { "DICE=1,A,1-6,4,{B}", {} },
        { "COPYCARD=1,2,G", { "1: Invalid COPYCARD flags <G>, only F are accepted" } },
        { "SEEDRANGE=1-10,1.5", { "1: Invalid integer value <1.5>" } },
        { "SEEDRANGE=1-10,{A}", { "1: Invalid integer value <{A}>" } },
        { "LIMIT=1,on", {} },
        { "LIMIT=1,yes", { "1: Invalid flag for text <YES>, only ON/OFF are accepted" } },
        { "BASERANGE=1,maybe", { "1: Invalid BASERANGE  value <maybe>, only ON/OFF are accepted" } },
        { "ORIGIN=1-10,0.5,0.5,,,2", { "1: Invalid expression <>", "1: Invalid expression <>" } },
        { "ORIGIN=x-,1", { WrongCount(u"ORIGIN", "ORIGIN=x-,1") } },
        { "FOR=A,1,2\nNEXT", {} },
        { "FOR=A,1,2\nNEXT=", {} },
        { "FOR=A,1,2\nNEXT=1", { WrongCount(u"NEXT", "NEXT=1", 2) } },
        { "RANGE=1,2", { WrongCount(u"RANGE", "RANGE=1,2") } },
        { "RANGE=x", { "1: Invalid expression <x>" } },
        { "SET=1-2", { WrongCount(u"SET", "SET=1-2") } },
    };
    // Loops need both their lines for the label pass to accept them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        // Splitting on newlines gives the loop cases their two lines.
        EXPECT_EQ(Check(c.Line.split(u'\n')), c.Messages);
        EXPECT_TRUE(deck.Validated);
    }
}

TEST_F(CheckTest, RangeOffsetsRaiseLaterRangesAndReplaceEachOther)
{
    // The offset 2 plus SET's range end 2 gives 4 cards.
    Check({ "RANGE=2", "SET=1-2,a,b" });
    EXPECT_EQ(deck.Cards, 4);
    // The second RANGE replaces the first: {0.5+0.5} is 1, so 10 + 1 gives 11, not 12.
    Check({ "RANGE=2", "RANGE={0.5+0.5}", "FLAGS=1-10,a,b" });
    EXPECT_EQ(deck.Cards, 11);
    // The check only moves its own offset; the build sets the deck's.
    EXPECT_EQ(deck.RangeOffset, 0);

    // An offset above 1000000 is refused and not applied, so SET=1 gives 1 card.
    EXPECT_EQ(Check({ "RANGE=5000000", "SET=1,a,b" }),
        QStringList { "1: Invalid RANGE offset <5000000>, only values up to 1000000 are accepted" });
    EXPECT_EQ(deck.Cards, 1);
}

TEST_F(CheckTest, AnEmptyCopyRangeIsReportedAndTheOtherStillCounts)
{
    // The blank first range is reported, and "1-2" still raises the card count to 2.
    EXPECT_EQ(Check({ "COPYCARD= ,1-2" }), QStringList { "1: Invalid empty range" });
    EXPECT_EQ(deck.Cards, 2);
}

TEST_F(CheckTest, ExpressionFactorsAndSpecialStoreTheirValues)
{
    DMBase().HtmlExpSingle = true;
    Check({ "EXPRESSION=((,))" });
    EXPECT_EQ(deck.HtmlExprStart, u"((");
    EXPECT_EQ(deck.HtmlExprEnd, u"))");
    EXPECT_EQ(deck.RtfExprStart, u"{{");
    // Stored even in a branch that is not taken, as long as such lines are checked.
    Check({ "IF=1=2", "EXPRESSION=<,>,<<,>>", "ENDIF" });
    EXPECT_EQ(deck.HtmlExprStart, u"<");
    EXPECT_EQ(deck.RtfExprEnd, u">>");

    // A factor that is not a number is skipped without a message and keeps 1.0, while {1+1.5} is
    // evaluated to 2.5.
    EXPECT_TRUE(Check({ "FACTORS=1.2,abc,{1+1.5}" }).isEmpty());
    EXPECT_DOUBLE_EQ(deck.HtmlBackFactor, 1.2);
    EXPECT_DOUBLE_EQ(deck.HtmlFontFactor, 1.0);
    EXPECT_DOUBLE_EQ(deck.HtmlSpaceFactor, 2.5);

    // Empty items keep the first three defaults, and "|" sets the fourth.
    Check({ "SPECIAL=,,,|" });
    EXPECT_EQ(DMBase().SpecialChars(), QString(QChar(167)) + QChar(176) + QChar(181) + u'|');
    Check({ "SPECIAL=$$,^" });
    EXPECT_EQ(DMBase().SpecialChars().left(2), u"$^");
    // Every validation starts again from the defaults.
    Check({ "SET=1,a,b" });
    EXPECT_EQ(DMBase().SpecialChars().left(1), QString(QChar(167)));
}

TEST_F(CheckTest, BuildInstancesAreAWholeNumberAboveZeroAndBounded)
{
    EXPECT_TRUE(Check({ "THREADS=4" }).isEmpty());
    EXPECT_EQ(deck.Threads, 4);
    // A value that is not a number is ignored without a message, and Threads stays 1.
    EXPECT_TRUE(Check({ "THREADS=four" }).isEmpty());
    EXPECT_EQ(deck.Threads, 1);
    EXPECT_EQ(Check({ "THREADS=0" }),
        QStringList { "1: Invalid THREADS value <0>, only values above 0 are accepted" });
    // Values past 64 are refused just as 0 is, and Threads stays 1.
    EXPECT_EQ(Check({ "THREADS=1000" }),
        QStringList { "1: Invalid THREADS value <1000>, only values up to 64 are accepted" });
    EXPECT_EQ(deck.Threads, 1);
}

} // namespace
