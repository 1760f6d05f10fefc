// HTML text preparation: the key substitution of a card's text against the slow way (each key
// upper-casing the text and compiling its pattern anew), and the HTMLFONT lines a card runs.
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each timed iteration applies the keys to the same text once for each card number from 1 to 1000.
constexpr int kCards = 1000;

// 200 plain keys and 5 pattern keys, two of them templates.
void DefineKeys(TDeck& deck)
{
    // Clearing first means every call starts from an empty key set, even when the same deck is set
    // up once per iteration.
    deck.ClearHtmlKeys();
    // Plain keys differ only in two flags, one set when i is a multiple of 7 and one when i is a
    // multiple of 5.
    for (int i = 0; i < 200; ++i)
        deck.SetHtmlKey(QStringLiteral("(key%1)").arg(i), QStringLiteral("<b>value %1</b>").arg(i), false, i % 7 == 0,
            false, i % 5 == 0, QString(), QString(), QString(), QString());
    deck.SetHtmlKey(QStringLiteral("\\d+ gold"), QStringLiteral("[#]"), false, false, true, false, QString(),
        QString(), QString(), QStringLiteral("#"));
    deck.SetHtmlKey(QStringLiteral("\\{(\\w+)\\}"), QStringLiteral("<i>#</i>"), false, true, true, false,
        QStringLiteral("x|y"), QStringLiteral("a|b"), QString(), QStringLiteral("#"));
    deck.SetHtmlKey(QStringLiteral("wood|stone"), QStringLiteral("RES"), false, false, true, false, QString(),
        QString(), QString(), QString());
    deck.SetHtmlKey(QStringLiteral("<tap>"), QStringLiteral("T"), false, false, true, true, QString(), QString(),
        QString(), QString());
    deck.SetHtmlKey(QStringLiteral("\\s{3,}"), QStringLiteral(" "), false, false, true, false, QString(), QString(),
        QString(), QString());
}

// A 2,000-character card text holding some keys of each kind.
QString CardText()
{
    QString text;
    // The text needs at least 2,000 characters; left(2000) then trims it to exactly that. The key
    // number i*9%240 can pass 199: i=23 gives 207, which names no defined key, so some keys in the
    // text never match.
    for (int i = 0; text.size() < 2000; ++i) {
        text += QStringLiteral("Gain 3 gold and (KEY%1) when {card} is played; ").arg(i * 9 % 240);
        text += QStringLiteral("discard wood or stone, <tap>:   then draw. ");
    }
    return text.left(2000);
}

// The slow way, for comparison: every key upper-cases the text and compiles its pattern.
QString SlowApply(const TDeck& deck, QString text)
{
    for (const auto& [key, entry] : deck.HtmlKeys()) {
        // This copy is upper-cased again for every key, and that repeated cost is what this
        // yardstick measures.
        const QString upper = UpperAscii(text);
        const QString wrapped = TDeck::WrapInFontTag(entry.Text, entry.Str3);
        if (entry.Flag3) {
            // An empty Str4 selects lazy matching; a non-empty one lets the dot match newlines.
            // Case is ignored unless Flag4 is set.
            QRegularExpression::PatternOptions options = entry.Str4.isEmpty()
                ? QRegularExpression::InvertedGreedinessOption
                : QRegularExpression::DotMatchesEverythingOption;
            if (!entry.Flag4)
                options |= QRegularExpression::CaseInsensitiveOption;
            const QRegularExpression pattern(key, options);
            // When Str4 is set, each of its occurrences in the wrapped text becomes \0 in the
            // replacement. For example, "<i>#</i>" with Str4 "#" becomes "<i>\0</i>".
            text.replace(pattern, entry.Str4.isEmpty() ? wrapped : QString(wrapped).replace(entry.Str4, QStringLiteral("\\0")));
        } else if ((entry.Flag4 ? text : upper).contains(key)) {
            text.replace(key, wrapped, entry.Flag4 ? Qt::CaseSensitive : Qt::CaseInsensitive);
        }
    }
    return text;
}

class HtmlBench {
public:
    // The settings folder is set in the constructor body, after every member, including Engine,
    // has been built. The temporary folder lives as long as the bench.
    HtmlBench() { SetSettingsFolder(m_settings.path()); }

    QTemporaryDir m_settings;
    TLog Log;
    // Log is declared before Engine, so it already exists when Engine is given it.
    TEngine Engine { Log };
    TDeck Deck;
};

void BM_ApplyHtmlKeys(benchmark::State& state)
{
    HtmlBench bench;
    const QString text = CardText();
    for (auto _ : state) {
        // Redefining the keys is left out of the timing, so only their application is measured.
        state.PauseTiming();
        DefineKeys(bench.Deck);
        state.ResumeTiming();
        for (int card = 1; card <= kCards; ++card)
            benchmark::DoNotOptimize(bench.Deck.ApplyHtmlKeys(text, card, bench.Log));
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_ApplyHtmlKeys)->Unit(benchmark::kMillisecond);

void BM_ApplyHtmlKeysSlowWay(benchmark::State& state)
{
    HtmlBench bench;
    DefineKeys(bench.Deck);
    const QString text = CardText();
    for (auto _ : state)
        for (int card = 1; card <= kCards; ++card)
            benchmark::DoNotOptimize(SlowApply(bench.Deck, text));
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_ApplyHtmlKeysSlowWay)->Unit(benchmark::kMillisecond);

// 20 HTMLFONT lines with shadows, outlines, gradients and sequences, for every card.
void BM_HtmlFontLines(benchmark::State& state)
{
    HtmlBench bench;
    // Validating this script sets up the card count, size and DPI before any font line runs.
    bench.Engine.Validate(bench.Deck, QStringLiteral("CARDS=1000\nCARDSIZE=6,9\nDPI=300"));
    bench.Deck.Cards = kCards;
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines.append(QStringLiteral("tag%1,Arial|Liberation Serif,%2,BIH|U,#FF0000|#00FF00#0000FF@90,center,0.1,0.1,"
                                    "0.05,#000000,#FFFFFF,0.02,0.3,#FFFF00,0.01,{5*%1},\"x: y;\"")
                         .arg(i)
                         .arg(8 + i % 5));
    for (auto _ : state) {
        for (int card = 1; card <= kCards; ++card)
            for (int i = 0; i < 20; ++i)
                bench.Engine.DoHtmlFont(bench.Deck, lines[i], card, 0);
    }
    // Every line runs once per card in every iteration, yet exactly 20 fonts must remain, one per
    // tag; any other count fails the run.
    if (bench.Deck.HtmlFonts->Count() != 20)
        state.SkipWithError("the tags were not stored");
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_HtmlFontLines)->Unit(benchmark::kMillisecond);

} // namespace
