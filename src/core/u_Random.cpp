#include "u_Random.h"

#include <QDateTime>

void ScriptRandom::Randomize() { m_seed = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()); }

int32_t ScriptRandom::Next(int32_t range)
{
    Step();
    if (range <= 0)
        return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(m_seed) * static_cast<uint32_t>(range)) >> 32);
}

double ScriptRandom::NextDouble()
{
    Step();
    return static_cast<double>(m_seed) / 4294967296.0;
}

void ScriptRandom::Skip(uint64_t draws)
{
    // Every run of draws is again seed * a + c; squaring the run of 2^k draws gives the run of
    // 2^(k + 1), and the runs of the count's set bits compose in any order.
    uint32_t runA = Multiplier;
    uint32_t runC = Increment;
    uint32_t a = 1;
    uint32_t c = 0;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1u) {
            a *= runA;
            c = c * runA + runC;
        }
        runC *= runA + 1u;
        runA *= runA;
    }
    m_seed = m_seed * a + c;
}

ScriptRandom& ScriptRandom::Process()
{
    static ScriptRandom generator = [] {
        ScriptRandom g;
        g.Randomize();
        return g;
    }();
    return generator;
}
