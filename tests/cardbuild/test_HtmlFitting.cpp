// The fitting decisions of HTML texts, driven by a fake engine whose measured size is a function of
// the reduction or of the measuring width; the S memo and the adjustment list as seeds.
#include "cardbuild/u_HtmlFitting.h"

#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A fake render: records the reduction of every attempt and measures what size gives.
struct FakeEngine {
    explicit FakeEngine(std::function<QSizeF(const HtmlFit&)> size,
        std::function<bool(const HtmlFit&)> belowZero = [](const HtmlFit&) { return false; })
        : Size(std::move(size))
        , BelowZero(std::move(belowZero))
    {
    }

    std::function<QSizeF(const HtmlFit&)> Size;
    std::function<bool(const HtmlFit&)> BelowZero;
    std::vector<double> Reductions;
    std::vector<int32_t> Widths;
    std::vector<QString> Log;
    int32_t RunningFor = 1 << 30; // renders after which Stop is pressed

    int32_t Run(HtmlFit& fit)
    {
        const HtmlFitLog log = [this](const QString& m) { Log.push_back(m); };
        EXPECT_TRUE(StartHtmlFit(fit, log));
        return RunHtmlFit(
            fit,
            [&] {
                Reductions.push_back(fit.Reduction);
                Widths.push_back(fit.MeasureWidth);
                return HtmlFitRender { Size(fit), BelowZero(fit) };
            },
            [this] { return int32_t(Reductions.size()) < RunningFor; }, log);
    }
};

HtmlFit Fit(HtmlEngineKind engine, HtmlFitMode mode, int32_t multiplier = 1)
{
    HtmlFit fit;
    fit.Engine = engine;
    fit.Mode = mode;
    fit.Multiplier = multiplier;
    fit.Target = QSizeF(500, 500);
    fit.ScanLength = 1000;
    return fit;
}

// Overflows up to R = 5 and fits from 6 on; every reduction measures a different width.
QSizeF FitsFromSix(const HtmlFit& fit)
{
    return QSizeF(400 - fit.Reduction, fit.Reduction < 6 ? 600 : 400);
}

TEST(HtmlFitting, BrowserReducesCoarseToFine)
{
    FakeEngine engine { &FitsFromSix };
    HtmlFit fit = Fit(HtmlEngineKind::E, HtmlFitMode::Reduce, 4);
    EXPECT_EQ(engine.Run(fit), 6);
    EXPECT_EQ(engine.Reductions, (std::vector<double> { 0, 4, 8, 6, 5, 6 }));
    EXPECT_EQ(fit.Reduction, 6);
    EXPECT_EQ(fit.LastOverflow, 5);
    EXPECT_EQ(fit.Multiplier, 1);

    // A multiplier below 1 counts as 1: one step per render.
    FakeEngine single { &FitsFromSix };
    HtmlFit one = Fit(HtmlEngineKind::K, HtmlFitMode::Reduce, -3);
    EXPECT_EQ(single.Run(one), 7);
    EXPECT_EQ(one.Reduction, 6);
}

TEST(HtmlFitting, InternalEngineAddsOneStepPerAttempt)
{
    FakeEngine engine { &FitsFromSix };
    HtmlFit fit = Fit(HtmlEngineKind::A, HtmlFitMode::Reduce, 4);
    fit.Step = 0.5;
    EXPECT_EQ(engine.Run(fit), 13);
    EXPECT_EQ(engine.Reductions.back(), 6);
    EXPECT_EQ(engine.Reductions[1], 0.5);
}

TEST(HtmlFitting, EnlargingATextThatOverflowsDrawsOnce)
{
    FakeEngine engine { [](const HtmlFit&) { return QSizeF(400, 900); } };
    HtmlFit fit = Fit(HtmlEngineKind::E, HtmlFitMode::Enlarge);
    EXPECT_EQ(engine.Run(fit), 1);
    EXPECT_TRUE(engine.Log.empty());
}

TEST(HtmlFitting, EnlargingStepsBackOnceAfterTheOverflow)
{
    // Grows 40 pixels a step; overflows the 500 box from R = -3 on.
    FakeEngine engine { [](const HtmlFit& f) { return QSizeF(400, 400 - 40 * f.Reduction); } };
    HtmlFit fit = Fit(HtmlEngineKind::E, HtmlFitMode::Enlarge);
    engine.Run(fit);
    EXPECT_EQ(engine.Reductions, (std::vector<double> { 0, -1, -2, -3, -2 }));
}

TEST(HtmlFitting, EvenWidthStopsAtTheLastFittingWidthAboveTheMinimum)
{
    // Narrower lines make the text taller: the height is 100000 / width.
    const auto size = [](const HtmlFit& f) { return QSizeF(0.9 * f.MeasureWidth, 100000.0 / f.MeasureWidth); };
    const struct {
        double targetHeight;
        int32_t minimum;
        int32_t percent;
    } cases[] = {
        { 150, 80, 80 }, // every width down to 80 % fits: the minimum holds
        { 112, 80, 90 }, // 85 % is 117.6 high: back to 90 %
        { 2000, 0, 5 }, // no minimum: the width never falls below 5 %
    };
    for (const auto& c : cases) {
        FakeEngine engine { size };
        HtmlFit fit = Fit(HtmlEngineKind::E, HtmlFitMode::EnlargeEven);
        fit.Target = QSizeF(1000, c.targetHeight);
        fit.PercentMin = c.minimum;
        engine.Run(fit);
        EXPECT_EQ(fit.Percent, c.percent) << c.targetHeight;
        EXPECT_EQ(fit.DrawWidth, c.percent * 10) << c.targetHeight;
        EXPECT_EQ(engine.Widths.back(), c.percent * 10) << c.targetHeight;
        EXPECT_GE(*std::min_element(engine.Widths.begin(), engine.Widths.end()), 50);
    }
}

TEST(HtmlFitting, MessagesOfTheFit)
{
    FakeEngine shrink { &FitsFromSix, [](const HtmlFit& f) { return f.Reduction >= 2; } };
    HtmlFit fit = Fit(HtmlEngineKind::A, HtmlFitMode::Reduce);
    EXPECT_EQ(shrink.Run(fit), 3);
    EXPECT_EQ(shrink.Log, std::vector<QString> { "Adjusting font size, was obtained a value less than zero" });

    FakeEngine internal { &FitsFromSix };
    HtmlFit enlarge = Fit(HtmlEngineKind::A, HtmlFitMode::Enlarge);
    EXPECT_EQ(internal.Run(enlarge), 1);
    EXPECT_EQ(internal.Log, std::vector<QString> { "The J flag cannot be used with the internal engine in HTMLTEXT" });

    FakeEngine still { [](const HtmlFit&) { return QSizeF(300, 300); } };
    HtmlFit same = Fit(HtmlEngineKind::E, HtmlFitMode::Enlarge);
    EXPECT_EQ(still.Run(same), 2);
    EXPECT_EQ(still.Log,
        std::vector<QString> { "Increasing font size, the resulting text has not changed, please check your code" });
}

TEST(HtmlFitting, EveryFitEnds)
{
    std::vector<QString> log;
    const HtmlFitLog logger = [&log](const QString& m) { log.push_back(m); };
    for (const double step : { 0.0, -1.0, std::nan("") }) {
        HtmlFit fit = Fit(HtmlEngineKind::E, HtmlFitMode::Reduce);
        fit.Step = step;
        EXPECT_FALSE(StartHtmlFit(fit, logger)) << step;
    }
    EXPECT_EQ(log.size(), 3u);

    // Never fits: the attempt limit ends it.
    FakeEngine endless { [](const HtmlFit& f) { return QSizeF(400 - f.Reduction, 900); } };
    HtmlFit fit = Fit(HtmlEngineKind::A, HtmlFitMode::Reduce);
    EXPECT_EQ(endless.Run(fit), HtmlFitAttemptLimit);
    EXPECT_EQ(endless.Log, std::vector<QString> { "HTML fitting stopped after 1000 attempts" });

    // Stop is polled between renders.
    FakeEngine stopped { [](const HtmlFit& f) { return QSizeF(400 - f.Reduction, 900); } };
    stopped.RunningFor = 3;
    HtmlFit halted = Fit(HtmlEngineKind::A, HtmlFitMode::Reduce);
    EXPECT_EQ(stopped.Run(halted), 3);
}

TEST(HtmlFitting, RememberedLineStartsTheNextCardOneStepBelow)
{
    TDeck deck;
    deck.HtmlAdjustMulti = 4;
    const QString key = QStringLiteral("(0)(0)(10)(10)text");
    for (int32_t card = 1; card <= 10; ++card) {
        HtmlFit fit = Fit(HtmlEngineKind::E, HtmlFitMode::Reduce);
        SeedHtmlFit(fit, deck, 7, true, false, key);
        if (card == 2) {
            EXPECT_EQ(fit.Reduction, 5);
            EXPECT_EQ(fit.Multiplier, 1);
        }
        FakeEngine engine { &FitsFromSix };
        engine.Run(fit);
        EXPECT_EQ(fit.Reduction, 6) << card;
        FinishHtmlFit(fit, deck, 7, true, false, key);
        if (card > 1) {
            EXPECT_EQ(engine.Reductions, (std::vector<double> { 5, 6 })) << card;
        }
    }
    EXPECT_EQ(deck.GetLineReduction(7), 5);
    EXPECT_EQ(deck.AdjustmentCount(), 0);
}

TEST(HtmlFitting, StoredAdjustmentSeedsTheNextBuild)
{
    // The browser steps coarse to fine; the internal engine one step at a time. Either way the
    // list keeps the last reduction that overflowed.
    const struct {
        HtmlEngineKind engine;
        int32_t firstRenders;
        double multiplier; // stored as the fit left it; the internal engine does not use it
    } cases[] = { { HtmlEngineKind::E, 6, 1 }, { HtmlEngineKind::A, 7, 4 } };
    for (const auto& c : cases) {
        TDeck deck;
        deck.HtmlAdjustMulti = 4;
        const QString key = QStringLiteral("(0)(0)(10)(10)<f1>Text</f1>");
        const auto build = [&] {
            HtmlFit fit = Fit(c.engine, HtmlFitMode::Reduce);
            SeedHtmlFit(fit, deck, 1, false, true, key);
            FakeEngine engine { &FitsFromSix };
            const int32_t renders = engine.Run(fit);
            FinishHtmlFit(fit, deck, 1, false, true, key);
            EXPECT_EQ(fit.Reduction, 6);
            return renders;
        };
        EXPECT_EQ(build(), c.firstRenders) << int(c.engine);
        ASSERT_EQ(deck.FindAdjustment(key.toUpper()), 0);
        EXPECT_EQ(deck.AdjustmentValue(0, 1), 5) << int(c.engine);
        EXPECT_EQ(deck.AdjustmentValue(0, 2), c.multiplier);
        EXPECT_EQ(build(), 2) << int(c.engine);
        EXPECT_EQ(deck.AdjustmentCount(), 1);
    }
}

} // namespace
