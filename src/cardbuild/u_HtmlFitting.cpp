#include "cardbuild/u_HtmlFitting.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Small.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <cmath>

namespace {

// Narrower than this the text would have no width left to lay out in.
constexpr int32_t SmallestPercent = 5;

// Shared by the internal and browser decisions when a render reports BelowZero; built once on the
// first call.
const QString& BelowZeroMessage()
{
    static const QString message = QStringLiteral("Adjusting font size, was obtained a value less than zero");
    return message;
}

// The previous render's size and the no-wrap flag take part in the test as well as the target.
bool Overflows(const HtmlFit& fit, QSizeF measured)
{
    return SizeOverflows(measured, fit.Target, fit.Previous, fit.NoWrap);
}

// G: the width of the percentage for the measuring strip, and with whole also for the rectangle.
void SetWidthForPercent(HtmlFit& fit, bool whole)
{
    // Worked: scan length 400 at 85 percent gives a width of 340. Only with whole does the drawn
    // rectangle follow; otherwise only the measuring strip changes.
    const int32_t width = RoundToInt32(fit.ScanLength * double(fit.Percent) / 100.0);
    fit.MeasureWidth = width;
    if (whole)
        fit.DrawWidth = width;
}

// The internal engine grows the reduction one step per render and cannot enlarge.
void DecideInternal(HtmlFit& fit, const HtmlFitRender& render, const HtmlFitLog& log)
{
    // BelowZero ends the fit before any overflow test, so the reduction stays at the value just
    // rendered.
    if (render.BelowZero) {
        log(BelowZeroMessage());
        fit.Stop = true;
        return;
    }
    if (fit.Mode != HtmlFitMode::Reduce) {
        log(QStringLiteral("The J flag cannot be used with the internal engine in HTMLTEXT"));
        fit.Stop = true;
        return;
    }
    // The fit stops only once the text fits. While it overflows, the failing reduction is kept in
    // LastOverflow and the reduction grows by exactly one Step; Multiplier is not used here.
    fit.Stop = !Overflows(fit, render.Measured);
    if (!fit.Stop) {
        fit.LastOverflow = fit.Reduction;
        fit.Reduction += fit.Step;
        fit.Previous = render.Measured;
    }
}

// Coarse to fine: K steps while the text overflows, then halving K back from the last overflow.
void DecideReduce(HtmlFit& fit, QSizeF measured)
{
    // Worked, Step 1, K 4, start 0: overflow at 0 gives R 4; overflow at 4 gives R0 4 and R 8; a
    // fit at 8 gives K 2 and R 6; a fit at 6 gives K 1 and R 5; a fit at 5 with K 1 stops.
    if (Overflows(fit, measured)) {
        fit.Stop = false;
        fit.LastOverflow = fit.Reduction;
        fit.Reduction += fit.Multiplier * fit.Step;
        fit.Previous = measured;
    } else if (fit.Multiplier == 1) {
        fit.Stop = true;
    } else {
        // Integer halving, so K 3 becomes 1. The search restarts from the last overflow rather
        // than from the reduction that fitted.
        fit.Multiplier /= 2;
        fit.Reduction = fit.LastOverflow + fit.Multiplier * fit.Step;
    }
}

void DecideEnlarge(HtmlFit& fit, QSizeF measured, const HtmlFitLog& log)
{
    const bool even = fit.Mode == HtmlFitMode::EnlargeEven;
    // Only on the first enlarging render does the target width become the measured width, so later
    // renders are compared against that first width.
    if (fit.First) {
        fit.Target.setWidth(measured.width());
        fit.First = false;
    }
    // An overflow while enlarging undoes the last step: Percent goes back up 5, or the reduction
    // goes back up one Step. Final then makes the browser decision stop after one more render at
    // that setting.
    if (Overflows(fit, measured)) {
        if (even) {
            fit.Percent += SmallestPercent;
            SetWidthForPercent(fit, true);
        } else {
            fit.Reduction += fit.Step;
        }
        fit.Final = true;
        return;
    }
    // The text still fits, so Stop is cleared for another render. Even mode narrows by 5 percent;
    // otherwise the reduction falls one Step and may go below 0, which makes the fonts larger.
    fit.Stop = false;
    if (even) {
        fit.Percent -= SmallestPercent;
        // Worked: with a minimum of 80 and Percent 80, the width drops to 75, which is below the
        // minimum. It returns to 80, both widths are set, and Final makes the next render the
        // last.
        const bool belowMinimum = fit.Percent < fit.PercentMin;
        if (belowMinimum)
            fit.Percent += SmallestPercent;
        SetWidthForPercent(fit, belowMinimum);
        fit.Final = belowMinimum;
    } else {
        fit.Reduction -= fit.Step;
    }
    // An unchanged size after a step means stepping has no effect. Stopping here avoids rendering
    // on up to the attempt limit.
    if (measured == fit.Previous) {
        log(QStringLiteral("Increasing font size, the resulting text has not changed, please check your code"));
        fit.Stop = true;
    }
    fit.Previous = measured;
}

void DecideBrowser(HtmlFit& fit, const HtmlFitRender& render, const HtmlFitLog& log)
{
    // Final, set by an undone enlarging step, makes the render just measured the last.
    if (fit.Final || render.BelowZero) {
        if (render.BelowZero)
            log(BelowZeroMessage());
        fit.Stop = true;
        return;
    }
    if (fit.Mode == HtmlFitMode::Reduce)
        DecideReduce(fit, render.Measured);
    else
        DecideEnlarge(fit, render.Measured, log);
}

} // namespace

bool StartHtmlFit(HtmlFit& fit, const HtmlFitLog& log)
{
    fit.Multiplier = std::max(fit.Multiplier, 1);
    fit.PercentMin = std::max(fit.PercentMin, SmallestPercent);
    fit.MeasureWidth = fit.ScanLength;
    fit.DrawWidth = fit.ScanLength;
    // A NaN or infinite step fails here too, not only zero and negative ones.
    if (fit.Step > 0 && std::isfinite(fit.Step))
        return true;
    log(QStringLiteral("HTML font step must be above 0, the text is not fitted"));
    return false;
}

void DecideHtmlFit(HtmlFit& fit, const HtmlFitRender& render, const HtmlFitLog& log)
{
    switch (fit.Engine) {
    case HtmlEngineKind::I:
        fit.Stop = true;
        return;
    case HtmlEngineKind::A:
        DecideInternal(fit, render, log);
        return;
    case HtmlEngineKind::E:
    case HtmlEngineKind::K:
        DecideBrowser(fit, render, log);
        return;
    }
}

int32_t RunHtmlFit(HtmlFit& fit, const std::function<HtmlFitRender()>& render, const std::function<bool()>& running,
    const HtmlFitLog& log)
{
    int32_t renders = 0;
    // Stop starts true, so a decision that leaves Stop untouched ends the loop after that render.
    fit.Stop = true;
    do {
        const HtmlFitRender result = render();
        ++renders;
        if (fit.Mode == HtmlFitMode::None)
            return renders;
        DecideHtmlFit(fit, result, log);
        // The limit is checked only when another render is wanted. At 1000 renders with Stop
        // false, the function returns without rendering again.
        if (!fit.Stop && renders >= HtmlFitAttemptLimit) {
            log(QStringLiteral("HTML fitting stopped after %1 attempts").arg(HtmlFitAttemptLimit));
            return renders;
        }
        // The running flag is polled after the decision, so a render that has started is always
        // decided.
        if (!running())
            fit.Stop = true;
    } while (!fit.Stop);
    return renders;
}

void SeedHtmlFit(HtmlFit& fit, const TDeck& deck, int32_t line, bool remember, bool storeAdjust, const QString& key)
{
    fit.Step = deck.HtmlFontStep;
    fit.PercentMin = deck.HtmlWidthMin;
    fit.Reduction = remember ? deck.GetLineReduction(line) : 0;
    // With the memo, the multiplier is 1 and the search moves one step at a time from the
    // remembered reduction.
    fit.Multiplier = remember ? 1 : deck.HtmlAdjustMulti;
    // The stored adjustment is consulted only when no memo gave a non-zero reduction.
    if (!storeAdjust || fit.Reduction != 0)
        return;
    const int32_t index = deck.FindAdjustment(key);
    if (index < 0)
        return;
    // The value at position 1 becomes the reduction, and the one at position 2, rounded, becomes
    // the multiplier.
    fit.Reduction = deck.AdjustmentValue(index, 1);
    fit.Multiplier = RoundToInt32(deck.AdjustmentValue(index, 2));
}

void FinishHtmlFit(const HtmlFit& fit, TDeck& deck, int32_t line, bool remember, bool storeAdjust, const QString& key)
{
    const bool enlarging = fit.Mode == HtmlFitMode::Enlarge || fit.Mode == HtmlFitMode::EnlargeEven;
    // Reducing stores the last overflowing reduction; both enlarging modes store the reduction
    // reached.
    if (storeAdjust)
        deck.AddAdjustment(key, enlarging ? fit.Reduction : fit.LastOverflow, fit.Multiplier);
    if (remember)
        deck.SetLineReduction(line, fit.Reduction - fit.Step);
}
