// Conditional blocks, conditions and comparisons, CALC's per-element marking and FOR ... NEXT.
#include "deck/u_TDeck.h"

#include "core/u_Function_Sequences.h"
#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The fixture keeps counters for card 1 and a second set with CardNumber -1. The second set stands
// for the validation pass, where per-card conditions count as true.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        card.CardNumber = 1;
        validating.CardNumber = -1;
    }

    // Evaluation works on a copy, so counters it advances never change the fixture's counters.
    bool Eval(const QString& condition, int32_t cardNumber = 1)
    {
        TarCounters counters = card;
        counters.CardNumber = cardNumber;
        return deck.EvalCondition(condition, counters);
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
    TarCounters card;
    TarCounters validating;
};

// One block directive and the state it leaves.
struct Step {
    // The directive applied to the deck, the state string expected after it, and whether IF and
    // SELECT together must then be active.
    std::function<void(TDeck&)> apply;
    const char* state;
    bool active;
};

// The state member is passed as a pointer, so the same runner checks both IfState and SelectState.
// Each failure message names the step index.
void RunSteps(TDeck& deck, const std::vector<Step>& steps, QString TDeck::*state)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].apply(deck);
        EXPECT_EQ(deck.*state, QString::fromLatin1(steps[i].state)) << "step " << i;
        EXPECT_EQ(deck.IsIfActive() && deck.IsSelectActive(), steps[i].active) << "step " << i;
    }
}

// In IfState, '0' means no branch has run yet, '1' means the current branch runs, and '2' means an
// earlier branch ran, so later ELSEIFs stay skipped. ELSE turns '0' into '1' and either '1' or '2'
// into '0'.
TEST_F(BlockTest, OnlyTheFirstTrueBranchOfAnIfRuns)
{
    const TarCounters c = card;
    RunSteps(deck,
        {
            { [&](TDeck& d) { d.PushIf(u"1 = 2", c); }, "0", false },
            { [&](TDeck& d) { d.ApplyElseIf(u"1 = 1", c); }, "1", true },
            { [&](TDeck& d) { d.ApplyElseIf(u"2 = 2", c); }, "2", false },
            { [&](TDeck& d) { d.ApplyElseIf(u"2 = 3", c); }, "2", false },
            { [](TDeck& d) { d.ApplyElse(); }, "0", false },
            { [](TDeck& d) { d.PopIf(); }, "", true },
        },
        &TDeck::IfState);
}

// With no open IF, ELSE, PopIf and ELSEIF leave the empty state unchanged and active.
TEST_F(BlockTest, ElseAfterATrueIfAndElseWithoutIf)
{
    const TarCounters c = card;
    RunSteps(deck,
        {
            { [](TDeck& d) { d.ApplyElse(); }, "", true },
            { [](TDeck& d) { d.PopIf(); }, "", true },
            { [&](TDeck& d) { d.ApplyElseIf(u"1 = 1", c); }, "", true },
            { [&](TDeck& d) { d.PushIf(u"1 = 1", c); }, "1", true },
            { [](TDeck& d) { d.ApplyElse(); }, "0", false },
            { [](TDeck& d) { d.PopIf(); }, "", true },
        },
        &TDeck::IfState);
}

// The inner IF is '1', yet nothing runs because the outer level is '0'. Popping the inner IF lets
// the outer ELSE turn '0' into '1'.
TEST_F(BlockTest, NestedIfInAnInactiveBranchStaysInactive)
{
    const TarCounters c = card;
    RunSteps(deck,
        {
            { [&](TDeck& d) { d.PushIf(u"1 = 2", c); }, "0", false },
            { [&](TDeck& d) { d.PushIf(u"1 = 1", c); }, "01", false },
            { [](TDeck& d) { d.ApplyElse(); }, "00", false },
            { [](TDeck& d) { d.PopIf(); }, "0", false },
            { [](TDeck& d) { d.ApplyElse(); }, "1", true },
        },
        &TDeck::IfState);
}

// While validating, "x|y = y" counts as true. For card 1 the sequence gives x, so the same
// condition is false. ELSEIF while validating also counts true, which turns "10" into "11".
TEST_F(BlockTest, PerCardConditionsCountAsTrueWhileValidating)
{
    deck.Cards = 2;
    deck.PushIf(u"x|y = y", validating);
    EXPECT_EQ(deck.IfState, "1");
    deck.PushIf(u"x|y = y", card); // card 1 takes x
    EXPECT_EQ(deck.IfState, "10");
    deck.ApplyElseIf(u"x|y = q", validating);
    EXPECT_EQ(deck.IfState, "11");
    deck.ClearIfState();
    EXPECT_TRUE(deck.IfState.isEmpty());
}

// In SelectState, '0' means no case has matched yet, '2' means the current case matches, and '1'
// means an earlier case matched but this one does not. CASE ELSE runs only from '0'.
TEST_F(BlockTest, EveryMatchingCaseRuns)
{
    const TarCounters c = card;
    RunSteps(deck,
        {
            { [](TDeck& d) { d.PushSelect("3"); }, "0", false },
            { [&](TDeck& d) { d.ApplyCase(u"3", c); }, "2", true },
            { [&](TDeck& d) { d.ApplyCase(u">2", c); }, "2", true },
            { [&](TDeck& d) { d.ApplyCase(u"<>3", c); }, "1", false },
            { [](TDeck& d) { d.ApplyCaseElse(); }, "1", false },
            { [](TDeck& d) { d.PopSelect(); }, "", true },
        },
        &TDeck::SelectState);
    EXPECT_TRUE(deck.SelectValues.isEmpty());
}

// With no open SELECT, CASE and CASE ELSE leave the empty state unchanged and active. "@ 456"
// matches 5 because '@' tests whether the text contains the value. Popping the inner SELECT
// removes only its value, so "5" remains.
TEST_F(BlockTest, CaseElseRunsWhenNoCaseMatched)
{
    const TarCounters c = card;
    RunSteps(deck,
        {
            { [&](TDeck& d) { d.ApplyCase(u"1", c); }, "", true },
            { [](TDeck& d) { d.ApplyCaseElse(); }, "", true },
            { [](TDeck& d) { d.PushSelect("5"); }, "0", false },
            { [&](TDeck& d) { d.ApplyCase(u"1", c); }, "0", false },
            { [&](TDeck& d) { d.ApplyCase(u"@ 456", c); }, "2", true },
            { [](TDeck& d) { d.PushSelect("a"); }, "20", false },
            { [&](TDeck& d) { d.ApplyCase(u"b", c); }, "20", false },
            { [](TDeck& d) { d.ApplyCaseElse(); }, "22", true },
            { [](TDeck& d) { d.PopSelect(); }, "2", true },
        },
        &TDeck::SelectState);
    EXPECT_EQ(deck.SelectValues, QStringList({ "5" }));
    deck.ClearSelectState();
    EXPECT_TRUE(deck.SelectState.isEmpty() && deck.SelectValues.isEmpty());
}

TEST_F(BlockTest, IfAndSelectMustBothBeActive)
{
    // A SELECT stays inactive until one of its cases matches, even inside an active IF.
    deck.PushIf(u"1 = 1", card);
    deck.PushSelect("x");
    EXPECT_TRUE(deck.IsIfActive());
    EXPECT_FALSE(deck.IsSelectActive());
}

TEST_F(BlockTest, Conditions)
{
    deck.SetLabel("flag", "yes");
    deck.SetLabel("S", "a|b|c");
    deck.Cards = 3;
    struct Case {
        QString condition;
        bool result;
    };
    const Case cases[] = {
        // Connectives: NOT, then AND, then OR; blanks do not matter.
        { "_NOT_ _TRUE_ _OR_ _FALSE_", false },
        { "_TRUE_ _OR_ _FALSE_ _AND_ _FALSE_", true },
        { "_NOT__NOT__TRUE_", true },
        { "(1 = 1) _AND_ (2 > 3)", false },
        { "((1 = 1)) _OR_ (_NOT_ (2 > 3))", true },
        // Malformed connectives end the reduction short of a value.
        { "_NOT_", false },
        { "_TRUE_ _AND_", false },
        { "_TRUE_ _AND_ _OR_ _TRUE_", false },
        { "", false },
        // Numbers compare as integers or decimals, anything else as text.
        { "10 > 9", true },
        { "10a > 9a", false },
        { "1.5 < 1.25", false },
        { "2 = 2.0", true },
        { "007 = 7", true },
        { "abc < abd", true },
        { "B < a", true },
        { "a = A", false },
        { "a == a", true },
        { "a <> b", true },
        { "2 >= 2", true },
        { "3 <= 2", false },
        { "bc @ abcd", true },
        { "bc # abcd", false },
        { "1 @ 10", true },
        // Sides are expanded, quotes stripped, sequences taken for the card.
        { "{2+3} = 5", true },
        { "«flag» = yes", true },
        { "\"a b\" = a b", true },
        { "«S» = a", true },
        { "«S» = b", false },
        // Operands with parentheses, quoted parentheses, no operator at all.
        { "len(x) = len(x)", true },
        { "\"(\" = \"(\"", true },
        { "\")\" = \")\"", true },
        { "(abc)", false },
        { "abc", false },
    };
    // The condition text goes into each failure message, so a failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.condition), c.result) << c.condition.toStdString();
    // Card 2 takes the second element, b.
    EXPECT_TRUE(Eval("«S» = b", 2));
    // Card 4 is past the deck's 3 cards, so «S» expands to nothing.
    EXPECT_TRUE(Eval("«S» = ", 4)); // beyond the deck's cards
    deck.Cards = 0; // without a card count the sequence's own length counts
    // With Cards at 0, the sequence's length of 3 applies, so card 3 takes c.
    EXPECT_TRUE(Eval("«S» = c", 3));
}

// Each log entry shows the card number, the condition as written, its expanded form and the
// result. A text with no operator returns false and adds nothing to the log.
TEST_F(BlockTest, ComparisonsAreTraced)
{
    TarCounters counters = card;
    counters.CardNumber = 5;
    counters.Counters[0].Value = 4;
    EXPECT_TRUE(deck.EvalComparison(u"{A}>3", counters));
    EXPECT_FALSE(deck.EvalComparison(u"no operator", counters));
    EXPECT_EQ(deck.IfLog, QStringList({ "5) {A}>3 ==> 4 > 3 ==> TRUE" }));

    deck.IfLog.clear();
    // Each comparison inside a compound condition gets its own log entry, and the entries appear
    // in order.
    Eval("(1 = 2) _OR_ (a @ b)");
    EXPECT_EQ(deck.IfLog, QStringList({ "1) 1 = 2 ==> 1 = 2 ==> FALSE", "1) a @ b ==> a @ b ==> FALSE" }));

    // Group markers around the text are dropped from the log, and the entry starts with the card
    // number 2.
    deck.AddIfLog(QString(QString(GroupOpenMarker) + "x" + GroupCloseMarker), u"1", true, 2, 9, u"2");
    EXPECT_EQ(deck.IfLog.last(), "2) x ==> 1  2 ==> TRUE");
}

TEST_F(BlockTest, CountersAdvanceInTheCallersCopyOnly)
{
    // Counter B rises by 1 each time {B} expands. The expansion happens in the copy, so
    // deck.Counters stays at 0.
    deck.Counters.Counters[1].Increment = 1;
    TarCounters copy = deck.Counters;
    copy.CardNumber = 1;
    deck.PushIf(u"{B} < 100", copy);
    EXPECT_EQ(deck.IfState, "1");
    EXPECT_EQ(deck.Counters.Counters[1].Value, 0);
}

// Only _TRUE_, _FALSE_, connectives and blanks count as pure, and an empty or blank text does too.
// Lowercase words, parentheses and comparisons do not count.
TEST_F(BlockTest, PureBooleanTexts)
{
    struct Case {
        const char* text;
        bool pure;
    };
    for (const Case& c : { Case { "_TRUE_ _AND_ _NOT_ _FALSE_", true }, Case { "", true }, Case { " ", true },
             Case { "_OR__OR_", true }, Case { "_true_", false }, Case { "(_TRUE_)", false },
             Case { "_TRUE_ = _TRUE_", false } })
        EXPECT_EQ(TDeck::IsPureBoolean(QString::fromLatin1(c.text)), c.pure) << c.text;
}

// MaxSequenceInText returns the longest label value it finds inside the text. "1|2|3" has 3
// elements, so the result is 3.
TEST_F(BlockTest, SequencesInCalcTexts)
{
    deck.SetLabel("A", "1|2|3");
    deck.SetLabel("B", "x|y");
    deck.SetLabel("E", "");
    deck.SetLabel("WHOLE", "1|2|3 > x|y");
    EXPECT_EQ(deck.MaxSequenceInText("1|2|3 > x|y"), 3);
    // B's value is the whole text here, and WHOLE's value equals the first text, so neither
    // counts.
    EXPECT_EQ(deck.MaxSequenceInText("x|y"), 0); // a value equal to the text does not count
    EXPECT_EQ(deck.MaxSequenceInText("nothing"), 0);

    const QChar open = GroupOpenMarker;
    const QChar close = GroupCloseMarker;
    // Every label value found in the text is wrapped in group markers. A value equal to the whole
    // text is left unmarked.
    EXPECT_EQ(deck.MarkSequencesInText("1|2|3 > x|y"),
        QString(open) + "1|2|3" + close + " > " + open + "x|y" + close);
    EXPECT_EQ(deck.MarkSequencesInText("x|y"), "x|y");
}

TEST_F(BlockTest, NextSteps)
{
    struct Case {
        const char* entry;
        int32_t start;
        int32_t next; // the line the build continues at (10 is the NEXT line)
        int32_t value; // counter A afterwards
        bool kept; // the entry is still open
        int32_t steps;
    };
    const Case cases[] = {
        { "A|5|1|3", 4, 3, 5, true, 1 },
        { "A|5|1|3", 5, 10, 6, false, 1 },
        { "a|5|2|3", 2, 3, 4, true, 1 },
        { "A|1|-1|7", 2, 7, 1, true, 1 },
        { "A|1|-1|7", 1, 10, 0, false, 1 },
        { "A|5|0|3", 5, 3, 5, true, 1 },
        { "A|2147483647|1|3", 2147483647, 3, -2147483647 - 1, true, 1 }, // wraps as script integers do
        // Entries that do not read as a loop change nothing.
        { "K|5|1|3", 1, 10, 1, true, 0 },
        { "A|5|1", 1, 10, 1, true, 0 },
        { "A|5|x|3", 1, 10, 1, true, 0 },
        { "A|5|1|3|9", 1, 10, 1, true, 0 },
        { "|5|1|3", 1, 10, 1, true, 0 },
    };
    for (const Case& c : cases) {
        // The outer entry "B|1|1|0" must stay untouched. Only the last entry, the innermost loop,
        // is stepped.
        deck.LoopList = { "B|1|1|0", QString::fromLatin1(c.entry) };
        deck.LoopSteps = 0;
        deck.Counters.Counters[0].Value = c.start;
        EXPECT_EQ(deck.NextLoop(10), c.next) << c.entry;
        EXPECT_EQ(deck.Counters.Counters[0].Value, c.value) << c.entry;
        EXPECT_EQ(deck.LoopList.size(), c.kept ? 2 : 1) << c.entry;
        EXPECT_EQ(deck.LoopSteps, c.steps) << c.entry;
    }
    // With no open loop, NEXT continues at its own line and takes no step.
    deck.LoopList.clear();
    EXPECT_EQ(deck.NextLoop(10), 10);
    EXPECT_EQ(deck.LoopSteps, 0);
}

} // namespace
