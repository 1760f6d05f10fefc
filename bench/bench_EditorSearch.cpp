// Find and line completion in the editor's text: a search per keystroke in the search field
// and a walk up the script per key release, both on big scripts.
#include "core/u_EditorSearch.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

namespace {

// A script line as decks have them, about 60 bytes.
QByteArray ScriptLine(int n)
{
    return "TEXT=" + QByteArray::number(n) + ",\"Card text with [NAME] in it\",0,0,100%,10%,CENTER\n";
}

QByteArray Script(qsizetype bytes)
{
    QByteArray script;
    for (int n = 1; script.size() < bytes; ++n)
        script += ScriptLine(n);
    return script;
}

const QByteArray& FiveMegabytes()
{
    static const QByteArray script = Script(5 << 20) + "RECTANGLE=1,0,0,6,9,#FF0000\n";
    return script;
}

// Find next of a text that stands only at the end of a 5 MB script: one pass over all of it.
void BM_FindNext_5MB_AtTheEnd(benchmark::State& state)
{
    const QByteArray& script = FiveMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindIgnoringCase(script, "rectangle=", 0));
    state.SetBytesProcessed(state.iterations() * script.size());
}
BENCHMARK(BM_FindNext_5MB_AtTheEnd)->Unit(benchmark::kMillisecond);

// The same text found by upper-casing a copy of the whole script first, the way a search that
// copies would: the yardstick the search in place is measured against.
void BM_FindNext_5MB_UpperCasedCopy(benchmark::State& state)
{
    const QString script = QString::fromUtf8(FiveMegabytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(script.toUpper().indexOf(QStringLiteral("RECTANGLE=")));
}
BENCHMARK(BM_FindNext_5MB_UpperCasedCopy)->Unit(benchmark::kMillisecond);

// A text whose first letter occurs on every line, found only at the end.
void BM_FindNext_5MB_CommonFirstLetter(benchmark::State& state)
{
    const QByteArray& script = FiveMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindIgnoringCase(script, "card text with [none]", 0));
}
BENCHMARK(BM_FindNext_5MB_CommonFirstLetter)->Unit(benchmark::kMillisecond);

// The key release on line 20,000: the walk up to the first line that starts with the typed
// text, which is the line above, line 1, or none.
void BM_CompletionWalkUp_Line20000(benchmark::State& state)
{
    static const QByteArray script = [] {
        QByteArray lines = "RECTANGLE=1,0,0,6,9,#FF0000\n";
        for (int n = 2; n < 20000; ++n)
            lines += ScriptLine(n);
        return lines;
    }();
    const QByteArray prefixes[] = { "text=19999", "rec", "zzz" };
    const QByteArray& prefix = prefixes[state.range(0)];
    const qsizetype lineStart = script.size();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindLineAboveStartingWith(script, lineStart, prefix));
}
BENCHMARK(BM_CompletionWalkUp_Line20000)->Arg(0)->Arg(1)->Arg(2)->ArgName("aboveTopNone")->Unit(benchmark::kMicrosecond);

} // namespace
