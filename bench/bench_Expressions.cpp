// Expression evaluation on the kinds of numbers card scripts write.
#include "core/u_Function_Expressions.h"
#include "core/u_Random.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <array>

namespace {

// Ten texts, one per benchmark index: a bare number, a negative decimal, precedence, nested
// braces, a power, names alone and in sums, a text that starts with the character of code 167, and
// a dice-style text.
const std::array<QString, 10> kExpressions = {
    QStringLiteral("12"),
    QStringLiteral("-2.75"),
    QStringLiteral("1+2*3"),
    QStringLiteral("{(10-4)/2+1.5}"),
    QStringLiteral("{(1+2)*(3+4)^2}/7"),
    QStringLiteral("A"),
    QStringLiteral("2*A+B-1"),
    QStringLiteral("TL+(TR-TL)/2"),
    QString(QChar(167)) + QStringLiteral("*0.5+1"),
    QStringLiteral("3D6+2"),
};

// The names in the expressions are evaluated against this context, so the fixed card number, TL,
// TR and the first two counter values keep every run comparable.
TarCounters BenchContext()
{
    TarCounters context;
    context.PlainCounters = true;
    context.CardNumber = 12;
    context.TL = 1250;
    context.TR = 5750;
    context.Counters[0].Value = 4;
    context.Counters[1].Value = 7;
    return context;
}

void BM_EvalExpression(benchmark::State& state)
{
    const QString& text = kExpressions[size_t(state.range(0))];
    TarCounters context = BenchContext();
    // Seeding the process generator with 1 before the loop makes any text that draws random
    // numbers start from the same sequence on every run.
    ScriptRandom::Process().SetSeed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EvalExpression(text, context));
    // The label is the expression text, so the report shows the text instead of a bare index.
    state.SetLabel(text.toStdString());
}
BENCHMARK(BM_EvalExpression)->DenseRange(0, int(kExpressions.size()) - 1);

} // namespace
