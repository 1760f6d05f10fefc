// The process-wide pseudo-random generator: one seed gives the same dice, picks and colours.
#pragma once

#include <cstdint>

// A 32-bit linear congruential generator: each draw sets seed = seed * 134775813 + 1 (mod 2^32);
// a draw among N values is the upper 32 bits of seed * N. Not thread-safe: the script engine
// draws on one thread; worker threads keep generators of their own.
class ScriptRandom {
public:
    explicit ScriptRandom(uint32_t seed = 0) : m_seed(seed) { }

    void SetSeed(uint32_t seed) { m_seed = seed; }
    uint32_t Seed() const { return m_seed; }
    // Seeds from the clock, as at program start.
    void Randomize();

    // A whole number from 0 to range - 1; 0 when range is 0 or negative.
    int32_t Next(int32_t range);
    // A number from 0 (included) to 1 (excluded).
    double NextDouble();
    // Moves on as far as draws draws would, in a few steps whatever the count, for work that
    // draws per pixel but uses none of the numbers.
    void Skip(uint64_t draws);

    // The generator every part of the program shares.
    static ScriptRandom& Process();

private:
    static constexpr uint32_t Multiplier = 134775813u;
    static constexpr uint32_t Increment = 1u;

    void Step() { m_seed = m_seed * Multiplier + Increment; }

    uint32_t m_seed;
};
