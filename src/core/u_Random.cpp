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

ScriptRandom& ScriptRandom::Process()
{
    static ScriptRandom generator = [] {
        ScriptRandom g;
        g.Randomize();
        return g;
    }();
    return generator;
}
