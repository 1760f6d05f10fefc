// The frame store: names, pattern selection with counts and random picks, snaps, ownership.
#include "deck/u_TListFrame.h"

#include "core/u_Function_Expressions.h"
#include "core/u_LabelList.h"
#include "core/u_Objects.h"
#include "core/u_Random.h"

#include <gtest/gtest.h>

namespace {

// Every frame gets the same coordinates, so only their names tell them apart.
void Add(TListFrame& store, const QString& name)
{
    store.AddFrame(std::make_unique<TFrame>(name, "1", "2", "3", "4"));
}

class FrameStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Store indices 0 to 10 follow this order. Once upper-cased, box1 at index 7 repeats Box1.
        for (const char* name : {"Box1", "CARD1", "A", "A1", "AB", "CARD2", "A10", "box1", "CARD3", "CARD4", "BOX2"})
            Add(store, name);
        // The label gives the value that the BOX{[n]?} pattern below reads.
        labels.Add("[N]", "1|2");
    }

    QStringList Match(const QString& pattern)
    {
        TarCounters context;
        // Each call uses a fresh counter context; MatchFrames returns store indices as text.
        return store.MatchFrames(pattern, context, &labels);
    }

    TListFrame store;
    LabelList labels;
};

TEST_F(FrameStoreTest, NamesAndTexts)
{
    EXPECT_EQ(store.IndexOfName("box1"), 0); // upper-cased; the first of two
    EXPECT_EQ(store.IndexOfName("nope"), -1);
    EXPECT_EQ(store.GetFrame(0)->Name(), "BOX1");
    EXPECT_EQ(store.GetFrame(0)->CoordText(), "1,2,3,4");
    EXPECT_EQ(store.NameList().first(), "<BOX1>");
    EXPECT_EQ(store.CoordList().size(), store.Count());
    EXPECT_EQ(store.GetFrame(99), nullptr);

    store.DeleteFrame(0);
    // Deleting index 0 shifts every frame down one, so the second BOX1 moves from 7 to 6.
    EXPECT_EQ(store.IndexOfName("BOX1"), 6);
    store.GetFrame(0)->SetName("RENAMED");
    EXPECT_EQ(store.IndexOfName("renamed"), 0);
    // The renamed frame was CARD1, which sat at index 0 after the delete.
    EXPECT_EQ(store.IndexOfName("CARD1"), -1);
}

TEST_F(FrameStoreTest, PatternsSelectInStoreOrder)
{
    struct Case {
        QString pattern;
        QStringList indices;
    };
    // A* gives A, A1, AB and A10; a? needs exactly one more character, giving A1 and AB. A count
    // before ! keeps that many matches in store order: 3 keeps three cards, none keeps one and 0
    // keeps nothing, and braces allow an expression. CARD[13] is a set of the characters 1 and 3,
    // and an unclosed bracket matches nothing.
    const Case cases[] = {
        {"A*", {"2", "3", "4", "6"}},
        {"a?", {"3", "4"}},
        {"3!CARD*", {"1", "5", "8"}},
        {"!CARD*", {"1"}},
        {"0!CARD*", {}},
        {"{1+1}!BOX*", {"0", "7"}},
        {"BOX{" + QString(QChar(167)) + "}", {"0", "7", "10"}},
        {"BOX{[n]?}", {"0", "7", "10"}},
        {"CARD[2-3]", {"5", "8"}},
        {"CARD[13]", {"1", "8"}},
        {"ZZ*", {}},
        {"[A", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Match(c.pattern), c.indices) << c.pattern.toStdString();
}

TEST_F(FrameStoreTest, RandomPicksAreSubsetsInRandomOrder)
{
    ScriptRandom::Process().SetSeed(7);
    const QStringList cards = {"1", "5", "8", "9"};
    // With ~ the picks are random: three of the four card frames, at 1, 5, 8 and 9.
    const QStringList three = Match("3~CARD*");
    ASSERT_EQ(three.size(), 3);
    for (const QString& index : three)
        EXPECT_TRUE(cards.contains(index));
    EXPECT_EQ(Match("~CARD*").size(), 1);
    // A fractional count is expected to give one pick, as does no count.
    EXPECT_EQ(Match("1.5~CARD*").size(), 1);
    EXPECT_TRUE(Match("0~CARD*").isEmpty());

    // The same seed gives the same pick.
    ScriptRandom::Process().SetSeed(7);
    EXPECT_EQ(Match("3~CARD*"), three);

    // Over many draws every order shows up: the result is shuffled, not sorted.
    bool unsorted = false;
    // Asking for nine of four cards returns all four. The loop stops at the first draw not in
    // store order and gives up after 50 tries.
    for (int i = 0; i < 50 && !unsorted; ++i) {
        const QStringList all = Match("9~CARD*");
        unsorted = all != cards;
    }
    EXPECT_TRUE(unsorted);
}

TEST_F(FrameStoreTest, ClearEmptiesFramesAndSnaps)
{
    store.Snap("box1").Top = "(0+1)";
    EXPECT_EQ(store.Snap("BOX1").Top, "(0+1)");
    EXPECT_EQ(store.SnapCount(), 1);
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.SnapCount(), 0);
    EXPECT_EQ(store.IndexOfName("BOX1"), -1);
    // After Clear, Snap on an unknown name gives a snap whose Left is "0".
    EXPECT_EQ(store.Snap("x").Left, "0");
    Add(store, "again");
    EXPECT_EQ(store.IndexOfName("AGAIN"), 0);
}

} // namespace
