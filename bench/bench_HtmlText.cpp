// HTML text through the whole build: cards of 6 x 9 cm at 300 DPI, each with one HTMLTEXT of
// 300 characters in two HTMLFONT tags, laid out by engine A (litehtml in process), E (one
// Chromium over the DevTools pipe for the run) or K (one Chromium per card). K starts a browser
// for every card, so it builds fewer cards. Reports cards per second.
#include "BenchDecks.h"


#include <benchmark/benchmark.h>

namespace {

QString HtmlTextScript(int32_t cards, char engine)
{
    QString body;
    while (body.size() < 260)
        body += QStringLiteral("The <b>werewolf</b> wakes at night and chooses a victim. ");
    const QString text = QStringLiteral("<t>") + body.left(260) + QStringLiteral("</t><br><h>Night {§}</h>");
    const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "HTMLFONT=t,Arial,11,,#000000",
        "HTMLFONT=h,Times New Roman,16,B,#800000,center",
        "HTMLTEXT=1-%1,\"" + text + "\",0.5,0.5,5,8,#FFFFEE,0," + QChar::fromLatin1(engine),
    };
    return lines.join(u'\n').arg(cards);
}

void BuildWith(benchmark::State& state, char engine)
{
    if (!ReadyForHtmlEngine(state, engine))
        return;
    const int32_t cards = int32_t(state.range(0));
    BenchBuild build;
    build.RunBuilds(state, HtmlTextScript(cards, engine), cards);
}

void BM_BuildHtmlTextA(benchmark::State& state)
{
    BuildWith(state, 'A');
}
void BM_BuildHtmlTextE(benchmark::State& state)
{
    BuildWith(state, 'E');
}
void BM_BuildHtmlTextK(benchmark::State& state)
{
    BuildWith(state, 'K');
}
BENCHMARK(BM_BuildHtmlTextA)->ArgName("cards")->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildHtmlTextE)->ArgName("cards")->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildHtmlTextK)->ArgName("cards")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
