// The combinatorics generator behind labels made of combinations and permutations: every choice
// of k positions out of n, one at a time in ascending order, or one drawn at random.
#pragma once

#include <cstdint>
#include <vector>

class ScriptRandom;

enum class ComboKind {
    Combinations, // ascending positions, none twice
    CombinationsWithRepetition, // non-decreasing positions
    Permutations, // ordered, none twice
    PermutationsWithRepetition, // every ordered k-tuple
};

class TComboSet {
public:
    // Prepares the choices of k positions out of 1..n. False, and no result, when k or n is
    // below 1 or a kind without repetition asks for more positions than there are.
    bool Setup(int32_t k, int32_t n, ComboKind kind);

    // Moves to the next choice in ascending order of the position tuples (the first call gives
    // the first one); false when none is left.
    bool Next();
    // Fills the positions with one choice drawn from random, every choice equally likely;
    // false when Setup failed. Does not disturb the order of Next.
    bool Random(ScriptRandom& random);

    // The 1-based positions of the current choice; combinations hold them in ascending order.
    const std::vector<int32_t>& Positions() const { return m_positions; }

    // The number of choices, or UINT64_MAX when it does not fit.
    uint64_t Count() const;

private:
    bool NextCombination();
    bool NextCombinationWithRepetition();
    bool NextPermutation();
    bool NextPermutationWithRepetition();
    void First();
    // k distinct values of 1..n in ascending order (Floyd's sampling, then sorted).
    std::vector<int32_t> SampleAscending(ScriptRandom& random, int32_t k, int32_t n) const;

    int32_t m_k = 0;
    int32_t m_n = 0;
    ComboKind m_kind = ComboKind::Combinations;
    bool m_ready = false;
    bool m_started = false;
    std::vector<int32_t> m_positions;
    std::vector<int32_t> m_next; // Next's own tuple, apart from random draws
};
