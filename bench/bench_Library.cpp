// Opening the script library window: a lib.txt of 1,000 scripts and 200,000 lines read, split
// into scripts and its names listed in sorted order.
#include "input/u_ScriptLibrary.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringListModel>
#include <QTemporaryDir>

namespace {

constexpr int kScripts = 1000;
constexpr int kLinesPerScript = 199; // with its name line, 200 lines a script

struct LibraryFile {
    QTemporaryDir Dir;
    QString Name = Dir.filePath(QStringLiteral("lib.txt"));

    LibraryFile()
    {
        QByteArray text;
        text.reserve(kScripts * kLinesPerScript * 48);
        for (int script = 0; script < kScripts; ++script) {
            // Names in no particular order, a few of them repeated, so that the sort has work.
            text += "###LIBRARY=Example " + QByteArray::number((script * 7919) % 997) + "\r\n";
            for (int line = 0; line < kLinesPerScript; ++line)
                text += "TEXT=" + QByteArray::number(line % 9 + 1) + ",\"Line " + QByteArray::number(line)
                    + "\",0,0,100%,10%,center\r\n";
        }
        QFile file(Name);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
};

void BM_LoadAndListLibrary(benchmark::State& state)
{
    const LibraryFile library;
    QStringListModel names;
    for (auto _ : state) {
        ScriptLibrary scripts;
        ReadScriptLibrary(library.Name, scripts);
        names.setStringList(scripts.SortedNames());
        benchmark::DoNotOptimize(names.rowCount());
        if (scripts.Entries().size() != size_t(kScripts))
            state.SkipWithError("the library did not split into its scripts");
    }
}
BENCHMARK(BM_LoadAndListLibrary)->Unit(benchmark::kMillisecond);

} // namespace
