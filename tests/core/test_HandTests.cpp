// The simulator's hand tests: ranking by count, integer lists, shapes and runs of differences.
#include "core/u_HandTests.h"

#include <gtest/gtest.h>

TEST(HandTests, SortByCountDescKeepsTheOrderOfEqualCounts)
{
    CountedTexts list { { "a", 1 }, { "b", 3 }, { "c", 1 }, { "d", 3 } };
    // The sort is stable. b and d (count 3) keep their order, followed by a and c (count 1).
    SortByCountDesc(list);
    QStringList texts;
    for (const CountedText& item : list)
        texts.append(item.Text);
    EXPECT_EQ(texts, QStringList({ "b", "d", "a", "c" }));
}

TEST(HandTests, IntegerListHelpers)
{
    // An empty list counts as all integers. A minus sign and leading zeros are accepted, and a
    // decimal point is not.
    EXPECT_TRUE(AllIntegers({}));
    EXPECT_TRUE(AllIntegers({ "1", "-3", "007" }));
    EXPECT_FALSE(AllIntegers({ "1", "2.5" }));
    // With no integers the pair is (2147483647, 0). Non-integers are skipped, and an all-negative
    // list still reports 0 as its maximum: -4 and -2 give (-4, 0).
    EXPECT_EQ(IntMinMax({}), std::make_pair(2147483647, 0));
    EXPECT_EQ(IntMinMax({ "-4", "x", "-2" }), std::make_pair(-4, 0));
    EXPECT_EQ(IntMinMax({ "12", "3" }), std::make_pair(3, 12));
    QStringList padded { "7", "x", "012", "123" };
    // Integers shorter than the width get leading zeros. Non-integers and values already three
    // digits long stay as they are.
    ZeroPadIntegers(padded, 3);
    EXPECT_EQ(padded, QStringList({ "007", "x", "012", "123" }));
}

TEST(HandTests, SplitAtLastCollectsTheTailsLastFirst)
{
    QStringList tails;
    // The text is split at every "!". The part before the first mark is returned, and the tails
    // are appended starting from the last one: "2>15", then "1>14".
    EXPECT_EQ(SplitAtLast("1111!1>14!2>15", u"!", tails), "1111");
    EXPECT_EQ(tails, QStringList({ "2>15", "1>14" }));
    tails.clear();
    // Without a separator the whole text comes back and no tail is added.
    EXPECT_EQ(SplitAtLast("1111", u"!", tails), "1111");
    EXPECT_TRUE(tails.isEmpty());
}

TEST(HandTests, CountsCoverComparesRankByRank)
{
    // Each text is its position ("0", "1", ...), so only the counts decide the outcome.
    const auto counted = [](std::initializer_list<int32_t> counts) {
        CountedTexts list;
        for (const int32_t count : counts)
            list.push_back({ QString::number(list.size()), count });
        return list;
    };
    struct Case {
        CountedTexts pattern;
        CountedTexts hand;
        bool covered;
    };
    // Order does not matter, since {2,2,1} is covered by {1,2,2}. Counts are compared rank by
    // rank: {3,2} does not cover {2,2,1}, and {5} does not cover {4,1}.
    const Case cases[] = {
        { {}, {}, true },
        { counted({ 2, 2, 1 }), counted({ 3, 2 }), false }, // full house is not two pairs and one
        { counted({ 2, 2, 1 }), counted({ 1, 2, 2 }), true },
        { counted({ 4, 1 }), counted({ 1, 4 }), true },
        { counted({ 4, 1 }), counted({ 5 }), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountsCover(c.pattern, c.hand), c.covered);
}

TEST(HandTests, DiffsMatchSortsPaddedValuesAndTestsThePatternOnly)
{
    struct Case {
        QStringList pattern;
        QStringList values;
        QStringList aliases;
        bool matches;
    };
    // The pattern is tested against the differences of the sorted values. Without aliases,
    // 1,10,11,12,13 has a gap of 9 and fails. With "1>14" in the alias list it matches, even when
    // other aliases come first. Too few values, a non-integer value or a non-integer pattern all
    // fail, and two empty lists match.
    const Case cases[] = {
        { { "1", "1", "1", "1" }, { "10", "11", "12", "13", "1" }, {}, false },
        { { "1", "1", "1", "1" }, { "10", "11", "12", "13", "1" }, { "1>14" }, true },
        { { "1", "1", "1", "1" }, { "10", "11", "12", "13", "1" }, { "x", "2>9", "1>14" }, true },
        { { "1", "1", "1", "1" }, { "5", "3", "4", "2", "6" }, {}, true },
        { { "1" }, { "9", "10" }, {}, true }, // sorted as padded text: 09 before 10
        { { "1", "1" }, { "3", "4", "9" }, {}, false },
        { { "1" }, { "3", "4", "9" }, {}, true }, // later differences are not tested
        { { "1" }, { "3" }, {}, false },
        { { "1" }, { "3", "4.5" }, {}, false },
        { { "x" }, { "3", "4" }, {}, false },
        { {}, {}, {}, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiffsMatchWithAliases(c.pattern, c.values, c.aliases), c.matches)
            << c.values.join(',').toStdString();
}
