/*
 * Enumerates or samples choices of k positions out of 1..n for four kinds of combinations and
 * permutations. Setup stores k, n and the kind and decides whether any choice exists. On its first
 * call Next builds the smallest tuple in m_next; later calls advance that tuple in place through
 * the kind's successor routine, and the result is copied to m_positions only on success. Random
 * writes m_positions directly and leaves m_next alone, so draws can be mixed with stepping. Count
 * gives the total in closed form, saturating at UINT64_MAX.
 */
#include "u_TComboSet.h"

#include "u_Random.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();

// Returns UINT64_MAX instead of wrapping when a times b would exceed it.
uint64_t SaturatingMul(uint64_t a, uint64_t b)
{
    if (a != 0 && b > kSaturated / a)
        return kSaturated;
    return a * b;
}

// n over k, UINT64_MAX when it does not fit.
uint64_t Binomial(uint64_t n, uint64_t k)
{
    if (k > n)
        return 0;
    // The smaller of k and n-k keeps the loop short: n=5, k=3 runs with k=2, giving 4, then 4*5/2
    // = 10. The value is at most UINT64_MAX before each step, so the product fits in 128 bits.
    k = std::min(k, n - k);
    unsigned __int128 result = 1;
    for (uint64_t i = 1; i <= k; ++i) {
        // Exact at every step: the product of i consecutive numbers is divisible by i!.
        result = result * (n - k + i) / i;
        if (result > kSaturated)
            return kSaturated;
    }
    return uint64_t(result);
}

} // namespace

bool TComboSet::Setup(int32_t k, int32_t n, ComboKind kind)
{
    m_k = k;
    m_n = n;
    m_kind = kind;
    m_started = false;
    m_positions.clear();
    m_next.clear();
    const bool repeats
        = kind == ComboKind::CombinationsWithRepetition || kind == ComboKind::PermutationsWithRepetition;
    m_ready = k >= 1 && n >= 1 && (repeats || k <= n);
    return m_ready;
}

uint64_t TComboSet::Count() const
{
    if (!m_ready)
        return 0;
    switch (m_kind) {
    case ComboKind::Combinations:
        return Binomial(uint64_t(m_n), uint64_t(m_k));
    case ComboKind::CombinationsWithRepetition:
        // Multisets of k from n: n=3, k=2 gives C(4,2) = 6.
        return Binomial(uint64_t(m_n) + uint64_t(m_k) - 1, uint64_t(m_k));
    case ComboKind::Permutations: {
        // The product n(n-1)...(n-k+1), so k=2, n=4 gives 4*3 = 12.
        uint64_t count = 1;
        for (int32_t i = 0; i < m_k; ++i)
            count = SaturatingMul(count, uint64_t(m_n - i));
        return count;
    }
    case ComboKind::PermutationsWithRepetition: {
        uint64_t count = 1;
        for (int32_t i = 0; i < m_k; ++i)
            count = SaturatingMul(count, uint64_t(m_n));
        return count;
    }
    }
    return 0;
}

void TComboSet::First()
{
    m_next.resize(size_t(m_k));
    // Kinds without repetition start at 1,2,...,k and the others at 1,1,...,1, the smallest tuple
    // of each kind.
    for (int32_t i = 0; i < m_k; ++i) {
        const bool ascending = m_kind == ComboKind::Combinations || m_kind == ComboKind::Permutations;
        m_next[size_t(i)] = ascending ? i + 1 : 1;
    }
}

bool TComboSet::Next()
{
    if (!m_ready)
        return false;
    bool more = true;
    // The first call only builds the first tuple, so Setup followed by Next yields that tuple
    // rather than skipping it.
    if (!m_started) {
        m_started = true;
        First();
    } else {
        switch (m_kind) {
        case ComboKind::Combinations:
            more = NextCombination();
            break;
        case ComboKind::CombinationsWithRepetition:
            more = NextCombinationWithRepetition();
            break;
        case ComboKind::Permutations:
            more = NextPermutation();
            break;
        case ComboKind::PermutationsWithRepetition:
            more = NextPermutationWithRepetition();
            break;
        }
    }
    if (!more) {
        // Once exhausted the set stays finished: later Next calls return false and Count gives 0
        // until Setup runs again. m_positions keeps the last choice.
        m_ready = false;
        return false;
    }
    m_positions = m_next;
    return true;
}

bool TComboSet::NextCombination()
{
    // Finds the rightmost place below its maximum n-k+i+1, raises it and makes the places after it
    // consecutive: with k=2, n=4, (1,4) becomes (2,3).
    int32_t i = m_k - 1;
    while (i >= 0 && m_next[size_t(i)] == m_n - m_k + i + 1)
        --i;
    if (i < 0)
        return false;
    ++m_next[size_t(i)];
    for (int32_t j = i + 1; j < m_k; ++j)
        m_next[size_t(j)] = m_next[size_t(j - 1)] + 1;
    return true;
}

bool TComboSet::NextCombinationWithRepetition()
{
    // Raises the rightmost place below n and copies its new value into every place after it: with
    // n=3, (1,3) becomes (2,2).
    int32_t i = m_k - 1;
    while (i >= 0 && m_next[size_t(i)] == m_n)
        --i;
    if (i < 0)
        return false;
    ++m_next[size_t(i)];
    for (int32_t j = i + 1; j < m_k; ++j)
        m_next[size_t(j)] = m_next[size_t(i)];
    return true;
}

bool TComboSet::NextPermutationWithRepetition()
{
    // An odometer: places at n roll back to 1 and carry leftwards, so with n=3, (1,3,3) becomes
    // (2,1,1).
    int32_t i = m_k - 1;
    while (i >= 0 && m_next[size_t(i)] == m_n)
        m_next[size_t(i--)] = 1;
    if (i < 0)
        return false;
    ++m_next[size_t(i)];
    return true;
}

bool TComboSet::NextPermutation()
{
    // From the right, the first place that can take a larger value not used to its left; the
    // places after it then take the smallest unused values in ascending order.
    std::vector<bool> used(size_t(m_n) + 1, false);
    for (int32_t v : m_next)
        used[size_t(v)] = true;
    // Example n=3, k=2 from (1,3): place 1 frees 3 and finds nothing above it. Place 0 frees 1 and
    // takes 2, and place 1 is refilled with the smallest free value, 1, giving (2,1). Values freed
    // while moving left stay free because those places are refilled.
    for (int32_t i = m_k - 1; i >= 0; --i) {
        used[size_t(m_next[size_t(i)])] = false;
        int32_t candidate = m_next[size_t(i)] + 1;
        while (candidate <= m_n && used[size_t(candidate)])
            ++candidate;
        if (candidate > m_n)
            continue;
        m_next[size_t(i)] = candidate;
        used[size_t(candidate)] = true;
        int32_t fill = 1;
        for (int32_t j = i + 1; j < m_k; ++j) {
            while (used[size_t(fill)])
                ++fill;
            m_next[size_t(j)] = fill;
            used[size_t(fill)] = true;
        }
        return true;
    }
    return false;
}

std::vector<int32_t> TComboSet::SampleAscending(ScriptRandom& random, int32_t k, int32_t n) const
{
    std::unordered_set<int32_t> chosen;
    std::vector<int32_t> values;
    values.reserve(size_t(k));
    // Round j takes t = random.Next(j) + 1 if it is new, otherwise j itself, which no earlier
    // round can have picked while Next(j) stays below j. For example, k=2, n=5 drawing 3 twice
    // gives {3,5}.
    for (int32_t j = n - k + 1; j <= n; ++j) {
        const int32_t t = random.Next(j) + 1;
        const int32_t pick = chosen.insert(t).second ? t : j;
        if (pick == j)
            chosen.insert(j);
        values.push_back(pick);
    }
    std::sort(values.begin(), values.end());
    return values;
}

bool TComboSet::Random(ScriptRandom& random)
{
    // Checks k and n rather than m_ready, so drawing still works after Next has run out.
    if (m_k < 1 || m_n < 1)
        return false;
    switch (m_kind) {
    case ComboKind::Combinations:
        if (m_k > m_n)
            return false;
        m_positions = SampleAscending(random, m_k, m_n);
        return true;
    case ComboKind::CombinationsWithRepetition:
        // A multiset of k out of n is a set of k out of n + k - 1 with the i-th value lowered by i.
        m_positions = SampleAscending(random, m_k, m_n + m_k - 1);
        // Example k=2, n=3: the set (2,3) drawn from 1..4 becomes (2,2).
        for (int32_t i = 0; i < m_k; ++i)
            m_positions[size_t(i)] -= i;
        return true;
    case ComboKind::Permutations: {
        if (m_k > m_n)
            return false;
        // The first k places of a partial shuffle.
        std::vector<int32_t> pool(static_cast<size_t>(m_n));
        for (int32_t i = 0; i < m_n; ++i)
            pool[size_t(i)] = i + 1;
        // Place i is swapped with a place from i to n-1, so each of the first k places gets a
        // value not taken by the places before it.
        for (int32_t i = 0; i < m_k; ++i)
            std::swap(pool[size_t(i)], pool[size_t(i + random.Next(m_n - i))]);
        m_positions.assign(pool.begin(), pool.begin() + m_k);
        return true;
    }
    case ComboKind::PermutationsWithRepetition:
        m_positions.resize(size_t(m_k));
        for (int32_t& v : m_positions)
            v = random.Next(m_n) + 1;
        return true;
    }
    return false;
}
