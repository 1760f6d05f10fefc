// HTML text fitting through the whole build: cards of 6 x 9 cm at 300 DPI whose HTMLTEXT (flag F)
// is too large for its box by about 20 pixels of font size, laid out by engine A (litehtml in
// process) or E (one Chromium for the run). The slow way starts every card at no reduction and
// takes one step per attempt; S starts each card one step below the card before; the warm list
// starts each card at the reduction a first build stored (option store_adjust) and halves the
// coarse multiplier of HTMLFONTSTEP's fourth value. Reports cards per second; the attempts per
// card follow from the time of one attempt (the build without F).
#include "BenchDecks.h"

#include "core/u_DMBase.h"

#include <benchmark/benchmark.h>

namespace {

enum class FitWay { None, Slow, Remembered, Warm };

QString FittingScript(int32_t cards, char engine, FitWay way)
{
    QString body;
    while (body.size() < 300)
        body += QStringLiteral("The werewolf wakes at night and chooses a victim. ");
    const QString flags = QChar::fromLatin1(engine)
        + (way == FitWay::None ? QString() : way == FitWay::Remembered ? QStringLiteral("FS") : QStringLiteral("F"));
    const QString multiplier = way == FitWay::Warm ? QStringLiteral("8") : QStringLiteral("1");
    const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "HTMLFONT=t,Arial,40,,#000000",
        "HTMLFONTSTEP=1-%1,1,0," + multiplier,
        "HTMLTEXT=1-%1,\"" + body.left(300) + " {§}\",0.5,0.5,5,6,#FFFFEE,0," + flags + ",100,t",
    };
    return lines.join(u'\n').arg(cards);
}

void FitWith(benchmark::State& state, char engine, FitWay way)
{
    if (!ReadyForHtmlEngine(state, engine))
        return;
    const int32_t cards = int32_t(state.range(0));
    const QString script = FittingScript(cards, engine, way);
    TDMBase& options = DMBase();
    const bool storeAdjust = options.StoreAdjust;
    options.StoreAdjust = way == FitWay::Warm;
    BenchBuild build;
    if (way == FitWay::Warm) {
        // A first build fills the adjustment list, as a .precomp file read on opening would.
        TLog log;
        TEngine engine { log };
        if (build.ValidateWholeDeck(script, cards))
            engine.Build(build.Deck());
    }
    build.RunBuilds(state, script, cards);
    options.StoreAdjust = storeAdjust;
}

void BM_FitA(benchmark::State& state)
{
    FitWith(state, 'A', FitWay(state.range(1)));
}
void BM_FitE(benchmark::State& state)
{
    FitWith(state, 'E', FitWay(state.range(1)));
}
// way: 0 without F, 1 slow, 2 with S, 3 from the warm adjustment list.
BENCHMARK(BM_FitA)
    ->ArgNames({ "cards", "way" })
    ->ArgsProduct({ { 100 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FitE)
    ->ArgNames({ "cards", "way" })
    ->ArgsProduct({ { 10 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
