// The combinatorics generator: every choice exactly once in ascending order, counts that agree
// with the enumeration, and random draws that stay within the kind and spread over it.
#include "core/u_Random.h"
#include "core/u_TComboSet.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Drives TComboSet the way All does: Setup once, then Next until it returns false, copying
// Positions after each step. The results are checked against FitsKind, strict lexicographic order
// and the number that Count reports. Other tests cover three things: Setup refusing impossible
// sizes, Count saturating when the true count needs more than 64 bits, and Random, fed by a seeded
// ScriptRandom, drawing choices that fit the kind and reach every one of them.
std::vector<std::vector<int32_t>> All(int32_t k, int32_t n, ComboKind kind)
{
    TComboSet set;
    std::vector<std::vector<int32_t>> out;
    // A refused Setup yields an empty list, so the count check below fails instead of reading a
    // set that was never set up.
    if (!set.Setup(k, n, kind))
        return out;
    while (set.Next())
        out.push_back(set.Positions());
    return out;
}

bool FitsKind(const std::vector<int32_t>& t, int32_t n, ComboKind kind)
{
    // Positions are 1-based, so each must lie in 1..n. Combinations must rise strictly,
    // combinations with repetition must not fall, permutations may hold no value twice, and
    // permutations with repetition need only the range.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] < 1 || t[i] > n)
            return false;
        if (i == 0)
            continue;
        if (kind == ComboKind::Combinations && t[i] <= t[i - 1])
            return false;
        if (kind == ComboKind::CombinationsWithRepetition && t[i] < t[i - 1])
            return false;
    }
    if (kind == ComboKind::Permutations)
        return std::set<int32_t>(t.begin(), t.end()).size() == t.size();
    return true;
}

TEST(TComboSet, EnumeratesEveryChoiceOnceInAscendingOrder)
{
    // Counts by kind: 2 of 4 combinations is 6, 3 of 5 with repetition is C(7,3) = 35, 2 of 4
    // permutations is 4·3 = 12, and 3 of 3 with repetition is 3^3 = 27. The count 4 of 2 with
    // repetition is C(5,4) = 5, so k may exceed n when values repeat.
    const struct {
        int32_t K;
        int32_t N;
        ComboKind Kind;
        uint64_t Count;
    } cases[] = {
        { 2, 4, ComboKind::Combinations, 6 },
        { 3, 5, ComboKind::CombinationsWithRepetition, 35 },
        { 2, 4, ComboKind::Permutations, 12 },
        { 3, 4, ComboKind::Permutations, 24 },
        { 3, 3, ComboKind::PermutationsWithRepetition, 27 },
        { 1, 1, ComboKind::Combinations, 1 },
        { 4, 2, ComboKind::CombinationsWithRepetition, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.K << " of " << c.N << " kind " << int(c.Kind));
        const auto all = All(c.K, c.N, c.Kind);
        EXPECT_EQ(all.size(), c.Count);
        TComboSet set;
        set.Setup(c.K, c.N, c.Kind);
        EXPECT_EQ(set.Count(), c.Count);
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(FitsKind(all[i], c.N, c.Kind));
            if (i > 0) {
                // Vector comparison is lexicographic, so strictly rising neighbours prove
                // ascending order and the absence of duplicates at once.
                EXPECT_LT(all[i - 1], all[i]);
            }
        }
    }
    // Permutations come in lexicographic order of their positions, not grouped by the set of
    // values chosen.
    EXPECT_EQ(All(2, 3, ComboKind::Permutations),
        (std::vector<std::vector<int32_t>> { { 1, 2 }, { 1, 3 }, { 2, 1 }, { 2, 3 }, { 3, 1 }, { 3, 2 } }));
}

TEST(TComboSet, RefusesImpossibleChoicesAndSaturatesHugeCounts)
{
    TComboSet set;
    EXPECT_FALSE(set.Setup(3, 2, ComboKind::Combinations));
    EXPECT_FALSE(set.Next());
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_FALSE(set.Setup(0, 5, ComboKind::PermutationsWithRepetition));
    EXPECT_TRUE(set.Setup(3, 2, ComboKind::PermutationsWithRepetition));
    EXPECT_EQ(set.Count(), 8u);
    set.Setup(100, 100, ComboKind::PermutationsWithRepetition);
    // 100^100 needs far more than 64 bits, so Count gives UINT64_MAX instead of a wrapped value.
    // C(60,30) below is about 1.2·10^17, which fits, so it must come out exact and not saturated.
    EXPECT_EQ(set.Count(), UINT64_MAX);
    set.Setup(30, 60, ComboKind::Combinations);
    EXPECT_EQ(set.Count(), 118264581564861424ull);
}

TEST(TComboSet, RandomDrawsFitTheKindAndReachEveryChoice)
{
    for (const ComboKind kind : { ComboKind::Combinations, ComboKind::CombinationsWithRepetition,
             ComboKind::Permutations, ComboKind::PermutationsWithRepetition }) {
        SCOPED_TRACE(int(kind));
        TComboSet set;
        set.Setup(2, 4, kind);
        ScriptRandom random(7);
        std::map<std::vector<int32_t>, int> seen;
        for (int i = 0; i < 4000; ++i) {
            ASSERT_TRUE(set.Random(random));
            ASSERT_TRUE(FitsKind(set.Positions(), 4, kind));
            ++seen[set.Positions()];
        }
        // For 2 of 4 the counts are 6, 10, 12 and 16. Each choice must appear more than half its
        // even share, for example more than 4000 / 6 / 2 = 333 times for plain combinations.
        EXPECT_EQ(seen.size(), set.Count());
        for (const auto& [tuple, times] : seen)
            EXPECT_GT(times, 4000 / int(set.Count()) / 2);
    }
}

} // namespace
