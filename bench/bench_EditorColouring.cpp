// The engine side of the script editor's colouring: each line's special colours and tokens, as
// the editor asks for them while a 20,000-line script scrolls by, with 28 highlights of the last
// build and 500 reported lines. The yardstick looks each line up in the highlights and the
// reported lines one by one instead of through their hashes.
#include "core/u_Function_Search.h"
#include "core/u_ScriptTokens.h"
#include "deck/u_EditorLineColours.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kLines = 20'000;
constexpr int kHighlights = 28;
constexpr int kErrorLines = 500;

QStringList ScriptLines()
{
    QStringList lines;
    for (int i = 0; lines.size() < kLines; ++i) {
        lines.append(QStringLiteral("IF=[count%1]>2").arg(i));
        lines.append(QStringLiteral("\tRECTANGLE=1-%1,0,0,100%,%2%,#FF0000").arg(i % 90 + 1).arg(i % 100));
        lines.append(QStringLiteral("\tTEXT=1-%1,\"Card (%2) [name]\",0,0,6,1,center,wwcenter ;note")
                         .arg(i % 90 + 1)
                         .arg(i));
        lines.append(QStringLiteral("ELSE"));
        lines.append(QStringLiteral("\t[label%1]={[count%1]*2+(3-1)}").arg(i));
        lines.append(QStringLiteral("ENDIF"));
        lines.append(QStringLiteral("; comment %1").arg(i));
        lines.append(QStringLiteral("ELLIPSE=%1,1,1,2,2,#00FF00").arg(i));
    }
    return lines;
}

struct ColouredScript {
    QStringList Lines = ScriptLines();
    TDeck Deck;
    ColouredScript()
    {
        for (int k = 0; k < kHighlights; ++k)
            Deck.AddHighlight({ UpperCaseNoSpaces(Lines[k * 701 + 1]), QStringLiteral("#FFCC99"),
                QStringLiteral("#003366") });
        for (int k = 0; k < kErrorLines; ++k)
            Deck.AddErrorLine(Lines[k * 39 + 2]);
    }
};

// What the editor's lexer does for one line besides talking to the editor.
template <typename Special> int64_t StyleLines(const QStringList& lines, Special special)
{
    std::vector<ScriptTokenSpan> tokens;
    int64_t styled = 0;
    for (const QString& line : lines) {
        if (special(line)) {
            ++styled;
            continue;
        }
        ScriptLineTokens(line, 1, tokens);
        styled += int64_t(tokens.size());
    }
    return styled;
}

void BM_EditorLineColours(benchmark::State& state)
{
    const ColouredScript script;
    const LineColourSettings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StyleLines(script.Lines, [&](const QString& line) {
            return SpecialLineColoursOf(script.Deck, line, settings).has_value();
        }));
    }
    state.SetItemsProcessed(state.iterations() * script.Lines.size());
}
BENCHMARK(BM_EditorLineColours)->Unit(benchmark::kMillisecond);

// The yardstick: the same decision with a walk through every highlight and reported line.
void BM_EditorLineColoursLinearLookup(benchmark::State& state)
{
    const ColouredScript script;
    const LineColourSettings settings;
    const QStringList errors(script.Deck.ErrorLines.begin(), script.Deck.ErrorLines.end());
    // The rules after the two lookups, on a deck without highlights and reported lines.
    const TDeck rest;
    const auto linear = [&](const QString& line) {
        const QString key = UpperCaseNoSpaces(line);
        const auto& highlights = script.Deck.Highlights;
        if (std::any_of(
                highlights.begin(), highlights.end(), [&key](const auto& h) { return h.Text == key; }))
            return true;
        if (errors.contains(TDeck::ErrorLineKey(line)))
            return true;
        return SpecialLineColoursOf(rest, line, settings).has_value();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(StyleLines(script.Lines, linear));
    state.SetItemsProcessed(state.iterations() * script.Lines.size());
}
BENCHMARK(BM_EditorLineColoursLinearLookup)->Unit(benchmark::kMillisecond);

} // namespace
