// Versions of linked data: a 5,000-row CSV of 20 fields linked while the deck keeps 30 versions
// of that size, and the version lookup alone (a repeated validation finds its version, a changed
// cell adds one).
#include "script/u_TEngine_Validate_p.h"

#include "../tests/deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

constexpr int kRows = 5000;
constexpr int kFields = 20;
constexpr int kKeptVersions = 30;

std::string Cell(int r, int c)
{
    if (r == 0)
        return "field" + std::to_string(c);
    return "Value " + std::to_string((r * 7919 + c) % 9973);
}

struct CsvFile {
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("cards.csv"));

    CsvFile()
    {
        std::string csv;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kFields; ++c) {
                if (c)
                    csv += ',';
                csv += Cell(r, c);
            }
            csv += "\r\n";
        }
        QFile file(Path);
        if (file.open(QIODevice::WriteOnly))
            file.write(csv.data(), qint64(csv.size()));
    }
};

// kKeptVersions versions that each differ from the current one in the last cell only, with the
// same length, so that telling them apart by size alone is not enough.
void KeepVersions(TDeck& deck, const QString& current)
{
    for (int v = 0; v < kKeptVersions; ++v)
        deck.AddLinkVersion(current.chopped(4) + QStringLiteral("#%1").arg(v, 3, 10, QChar(u'0')), false);
}

struct LinkRun {
    ScopedSettingsFolder Settings;
    TLog Log;
    TEngine Engine { Log };
    TDeck Deck;
};

void BM_LinkVersions_Validate5kx20With30Kept(benchmark::State& state)
{
    static const CsvFile file;
    LinkRun link;
    link.Deck.SetWorkLines({ QStringLiteral("LINK=") + file.Path });
    LinkCallState call;
    const auto linkOnce = [&] {
        ValidationRun run(link.Engine, link.Deck);
        link.Deck.LinkCopies.clear();
        const LinkSource source = run.ReadLinkSource(file.Path, call, 0);
        NewWorkLines out;
        return run.LinkRowsToLabels(source, {}, call, 0, out);
    };
    linkOnce();
    const QString current = link.Deck.LinkVersions.value(0);
    link.Deck.LinkVersions.clear();
    link.Deck.LinkVersionCaptions.clear();
    link.Deck.LinkVersionHashes.clear();
    KeepVersions(link.Deck, current);
    for (auto _ : state) {
        if (linkOnce() != kRows - 1)
            state.SkipWithError("the file was not linked whole");
    }
    if (link.Deck.LinkVersions.size() != kKeptVersions + 1)
        state.SkipWithError("the version was not kept once");
}
BENCHMARK(BM_LinkVersions_Validate5kx20With30Kept)->Unit(benchmark::kMillisecond);

// The version text of the linked file (about 1.4 MB), made once.
const QString& VersionText()
{
    static const QString text = [] {
        QStringList lines;
        for (int c = 0; c < kFields; ++c) {
            QStringList values;
            for (int r = 1; r < kRows; ++r)
                values.append(QString::fromStdString(Cell(r, c)));
            lines.append(QStringLiteral("[field%1]=").arg(c) + values.join(u'|'));
        }
        return lines.join(u'\n');
    }();
    return text;
}

// A repeated validation: the text is the last of 31 kept versions.
void BM_LinkVersions_AddKnown(benchmark::State& state)
{
    LinkRun link;
    KeepVersions(link.Deck, VersionText());
    // A copy, so that the comparison reads both texts as a new validation's would.
    const QString text = QString(VersionText().data(), VersionText().size());
    link.Deck.AddLinkVersion(text, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(link.Deck.AddLinkVersion(text, false));
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_LinkVersions_AddKnown)->Unit(benchmark::kMicrosecond);

// A changed cell: the text matches none of the 30 kept versions (each iteration's new version
// is taken out again).
void BM_LinkVersions_AddChanged(benchmark::State& state)
{
    LinkRun link;
    KeepVersions(link.Deck, VersionText());
    const QString text = VersionText().chopped(4) + QStringLiteral("#new");
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.Deck.AddLinkVersion(text, false));
        link.Deck.LinkVersions.removeLast();
        link.Deck.LinkVersionCaptions.removeLast();
        link.Deck.LinkVersionHashes.pop_back();
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_LinkVersions_AddChanged)->Unit(benchmark::kMicrosecond);

} // namespace
