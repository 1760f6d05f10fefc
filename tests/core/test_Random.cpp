// The shared generator must repeat exactly from a seed and stay within its bounds.
#include "core/u_Random.h"

#include <gtest/gtest.h>

TEST(ScriptRandom, FollowsTheLinearCongruence)
{
    // Seed 0 steps to 0 * 134775813 + 1 = 1 before the draw, so each draw reads the stepped seed.
    ScriptRandom r(0);
    EXPECT_EQ(r.Next(100), 0);          // seed 1: 1 * 100 >> 32 = 0
    EXPECT_EQ(r.Seed(), 1u);
    // The expected product below is computed in unsigned 32-bit arithmetic, so it wraps modulo
    // 2^32 just as the generator's step must.
    r.SetSeed(0xFFFFFFFFu);
    r.Next(2);
    EXPECT_EQ(r.Seed(), 0xFFFFFFFFu * 134775813u + 1u);

    ScriptRandom a(42), b(42);
    // Two generators from one seed must give the same 1000 draws, each within 0..5.
    for (int i = 0; i < 1000; ++i) {
        const int32_t x = a.Next(6);
        EXPECT_EQ(x, b.Next(6));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
    }
    // A bound of zero or below gives 0.
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-5), 0);
    const double d = a.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
}

TEST(ScriptRandom, DrawsSpreadOverTheRange)
{
    ScriptRandom r(12345);
    int counts[6] = {};
    // Each of the six values expects 10000 draws, and the window allows 10% either way.
    for (int i = 0; i < 60000; ++i)
        ++counts[r.Next(6)];
    for (int c : counts) {
        EXPECT_GT(c, 9000);
        EXPECT_LT(c, 11000);
    }
}

TEST(ScriptRandom, SkippingLandsWhereDrawingOneByOneDoes)
{
    for (const uint32_t seed : { 0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu }) {
        // The counts include zero, one and 2^20 + 1, so Skip must match one-by-one stepping for
        // small and large jumps alike.
        for (const uint64_t count : { 0ull, 1ull, 2ull, 3ull, 1000ull, 772016ull, 1048577ull }) {
            ScriptRandom drawn(seed);
            for (uint64_t i = 0; i < count; ++i)
                drawn.NextDouble();
            ScriptRandom skipped(seed);
            skipped.Skip(count);
            EXPECT_EQ(skipped.Seed(), drawn.Seed()) << seed << " + " << count;
        }
    }
    // The period is 2^32: a whole period and more lands where the remainder does.
    ScriptRandom whole(7);
    whole.Skip((1ull << 32) * 3 + 5);
    ScriptRandom rest(7);
    rest.Skip(5);
    EXPECT_EQ(whole.Seed(), rest.Seed());
}
