// The simulator's worker: hand draws, TAGF filters, tag sums and TAGS schemas.
#include "deck/u_TThreadSim.h"

#include "core/u_Random.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from seed 12345 in its own settings folder, so draws repeat from run to run.
class ThreadSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ScriptRandom::Process().SetSeed(12345);
    }

    // Cards 1 to n with the values of one tag.
    void SetValues(const QString& tag, const std::vector<double>& values)
    {
        // Cards only grows, so a shorter second tag keeps the deck size.
        deck.Cards = std::max(deck.Cards, int32_t(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            deck.SetTagValue(int32_t(i) + 1, tag, values[i]);
    }

    SimTallies Run(int32_t samples, int32_t handSize, int32_t hands = 1, bool reinsert = false)
    {
        // Resume starts the worker and WaitFor blocks until it ends, so the tallies are complete
        // when read.
        TThreadSim worker(samples, handSize, hands, reinsert, deck);
        worker.Resume();
        worker.WaitFor();
        return worker.Tallies();
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

} // namespace

TEST_F(ThreadSimTest, SchemasOnHandsOfAWholeDeck)
{
    struct Case {
        std::vector<double> values;
        const char* schema;
        bool matches;
    };
    // A 5-card hand from a 5-card deck holds the whole deck in every sample, so each schema
    // matches all 20 samples or none. The values 1,1,2,4,5 fail == but pass ++; 1.5 and 2.5 fail
    // ==.
    const Case cases[] = {
        { { 10, 11, 12, 13, 1 }, "\u00A31111!1>14", true },
        { { 10, 11, 12, 13, 1 }, "\u00A31111", false },
        { { 3, 5, 1, 4, 2 }, "\u00A31111", true },
        { { 1, 2, 3, 4, 5 }, "==0102", true },
        { { 1, 2, 3, 4, 5 }, "++0102", true },
        { { 1, 1, 2, 4, 5 }, "==0102", false }, // three cards hold a required value
        { { 1, 1, 2, 4, 5 }, "++0102", true },
        { { 3, 4, 5, 6, 7 }, "==0102", false },
        { { 3, 4, 5, 6, 7 }, "++0102", false },
        { { 7, 7, 7, 9, 9 }, "$aabbc", false }, // a full house
        { { 7, 7, 9, 9, 3 }, "$aAbBc", true },
        { { 3, 3, 3, 3, 7 }, "$aaaab", true },
        { { 3, 3, 3, 3, 3 }, "$aaaab", false },
        { { 1, 2, 3, 4, 5 }, "0102", false }, // no marker
        { { 1.5, 2.5, 3, 4, 5 }, "==0102", false },
    };
    for (const Case& c : cases) {
        // Tags and Cards are reset for each case because SetValues only grows Cards.
        deck.ClearTags();
        deck.Cards = 0;
        SetValues("v", c.values);
        deck.AddTagSchema("v", QString::fromUtf8(c.schema), "Match");
        const SimTallies tallies = Run(20, 5);
        ASSERT_EQ(tallies.SchemaSamples.size(), 1u);
        EXPECT_EQ(tallies.SchemaSamples[0], c.matches ? 20 : 0) << c.schema;
    }
}

TEST_F(ThreadSimTest, PartsOfASchemaPairTagsWithSchemasAndAllMustMatch)
{
    SetValues("seed", { 1, 1, 1, 1, 1 });
    SetValues("value", { 10, 11, 12, 13, 1 });
    // The parts split on | pair tag to schema by position, and all must match: the values hold 1
    // but not 2, so only the first schema counts.
    deck.AddTagSchema("seed|value", "$aaaaa|==1011121301", "Royal flush");
    deck.AddTagSchema("seed|value", "$aaaaa|==1011121302", "Not royal");
    const SimTallies tallies = Run(10, 5);
    EXPECT_EQ(tallies.SchemaSamples, std::vector<int64_t>({ 10, 0 }));
}

TEST_F(ThreadSimTest, WithoutReinsertTheSecondHandGetsWhatIsLeft)
{
    SetValues("one", std::vector<double>(52, 1.0));
    // Without reinsert, the first hand takes 30 of the 52 cards and the second the 22 left. A key
    // is the upper-cased tag, the sum times 100 padded to ten digits, then the sum: 22 gives
    // ONE|0000002200|22.
    const SimTallies tallies = Run(7, 30, 2);
    EXPECT_EQ(tallies.SumCounts,
        (std::map<QString, int64_t> { { "ONE|0000002200|22", 7 }, { "ONE|0000003000|30", 7 } }));
    // Totals add every drawn card over all samples: 7 samples times 52 cards of value 1.
    EXPECT_DOUBLE_EQ(tallies.TagTotals[0], 7 * 52.0);
}

TEST_F(ThreadSimTest, ReinsertLetsAHandHoldACardTwice)
{
    SetValues("v", { 1, 10 });
    // Without reinsert a 2-card hand always sums 1+10=11; with reinsert, 200 samples are expected
    // to show 2 or 20 at least once.
    const SimTallies once = Run(200, 2);
    EXPECT_EQ(once.SumCounts, (std::map<QString, int64_t> { { "V|0000001100|11", 200 } }));
    const SimTallies again = Run(200, 2, 1, true);
    EXPECT_GT(again.SumCounts.count("V|0000000200|2") + again.SumCounts.count("V|0000002000|20"), 0u);
}

TEST_F(ThreadSimTest, EachTagsSumCountsUnderItsOwnName)
{
    SetValues("a", { 1, 1, 1 });
    SetValues("ab", { 0.5, 0.5, 0.5 });
    // Names are matched whole, so AB adds nothing to A. Totals: 5 samples times 2 cards of 1 give
    // 10; of 0.5, 5.
    const SimTallies tallies = Run(5, 2);
    EXPECT_EQ(tallies.SumCounts,
        (std::map<QString, int64_t> { { "A|0000000200|2", 5 }, { "AB|0000000100|1", 5 } }));
    EXPECT_EQ(tallies.TagTotals, std::vector<double>({ 10, 5 }));
}

TEST_F(ThreadSimTest, FiltersChooseAmongThePassingCardsAndSkipWhenNonePasses)
{
    SetValues("v", { 1, 2, 3, 4 });
    deck.AddTagFilter("v", u"3", u"1");
    // Value 3 at position 1 makes every one-card hand the value-3 card, 50 times.
    EXPECT_EQ(Run(50, 1).SumCounts, (std::map<QString, int64_t> { { "V|0000000300|3", 50 } }));
    deck.AddTagFilter("v", u"7", u"2");
    // Position 2 finds no card of value 7: the hands hold one card, and the misses are counted.
    const SimTallies tallies = Run(50, 2);
    EXPECT_EQ(tallies.SumCounts, (std::map<QString, int64_t> { { "V|0000000300|3", 50 } }));
    EXPECT_EQ(tallies.FilterMisses, (std::map<int32_t, int64_t> { { 2, 50 } }));
    EXPECT_TRUE(Run(50, 1).FilterMisses.empty());
}

TEST_F(ThreadSimTest, AnEmptyPileEndsTheHandAndLeavesTheFurtherHandsEmpty)
{
    // Hands far larger than the deck: the first hand takes every card, the others nothing.
    SetValues("v", { 1, 2, 3, 4 });
    deck.AddTagSchema("V", "==01", "HasOne");
    // Three samples of 99999 hands of 99999 cards: the first hand of each sample empties the
    // 4-card pile.
    TThreadSim worker(3, 99999, 99999, false, deck);
    worker.Resume();
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(worker.HandsDone(), 3 * 99999);
    const SimTallies tallies = worker.Tallies();
    // HandsDone counts empty hands too: 99998 per sample sum to 0, and the full hand sums
    // 1+2+3+4=10 once per sample.
    EXPECT_EQ(tallies.SumCounts,
        (std::map<QString, int64_t> { { "V|0000000000|0", 3 * 99998 }, { "V|0000001000|10", 3 } }));
    EXPECT_EQ(tallies.TagTotals, std::vector<double>({ 30 }));
    // Only the full hand holds value 1, so the schema matches in each of the 3 samples.
    EXPECT_EQ(tallies.SchemaSamples, std::vector<int64_t>({ 3 }));
}

TEST_F(ThreadSimTest, AStoppedWorkerEndsEarly)
{
    SetValues("v", { 1, 2, 3, 4 });
    TThreadSim worker(1000000000, 99999, 99999, true, deck);
    // The stop is requested before Resume, so at most one hand is expected.
    worker.RequestStop();
    worker.Resume();
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    EXPECT_LE(worker.HandsDone(), 1);
}

TEST_F(ThreadSimTest, OneSeedGivesTheSameTallies)
{
    std::vector<double> values;
    // Values 1 to 13 repeat four times over the 52 cards.
    for (int i = 1; i <= 52; ++i)
        values.push_back((i - 1) % 13 + 1);
    SetValues("value", values);
    deck.AddTagSchema("value", "$aabcd", "One pair");
    ScriptRandom::Process().SetSeed(77);
    const SimTallies first = Run(2000, 5);
    ScriptRandom::Process().SetSeed(77);
    const SimTallies second = Run(2000, 5);
    EXPECT_EQ(first.SumCounts, second.SumCounts);
    EXPECT_EQ(first.SchemaSamples, second.SchemaSamples);
    // The pair must show up in some but not all of the 2000 samples, so the equality checks above
    // compare tallies that are not trivial.
    EXPECT_GT(first.SchemaSamples[0], 0);
    EXPECT_LT(first.SchemaSamples[0], 2000);
}

TEST_F(ThreadSimTest, TheWorkerKeepsItsOwnCopyOfTheTags)
{
    SetValues("v", { 4, 5 });
    deck.AddTagSchema("v", "==04", "Four");
    TThreadSim worker(1, 1, 1, false, deck);
    // Clearing the deck after construction shows the worker copied the tags when built.
    deck.ClearTags();
    deck.Cards = 0;
    EXPECT_EQ(worker.TagValue(2, "V"), 5);
    // Card 3 lies outside the two copied cards, giving 0; tag names come back upper-cased.
    EXPECT_EQ(worker.TagValue(3, "V"), 0);
    EXPECT_EQ(worker.TagName(0), "V");
    EXPECT_EQ(worker.TagName(1), "");
    // The second index picks a field: 2 is the schema text and 3 its name, while field 4 or a
    // missing schema gives an empty string.
    EXPECT_EQ(worker.Schema(0, 2), "==04");
    EXPECT_EQ(worker.Schema(0, 3), "Four");
    EXPECT_EQ(worker.Schema(0, 4), "");
    EXPECT_EQ(worker.Schema(1, 1), "");
}
