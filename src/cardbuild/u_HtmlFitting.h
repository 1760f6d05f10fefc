// Fitting an HTML text to its rectangle: after each render, whether another render runs and with
// which font decrement or text width. The renders themselves are the caller's.
#pragma once

#include "cardbuild/u_TEngine_HtmlText_p.h" // HtmlFitMode
#include "raster/u_HtmlRender.h" // HtmlEngineKind

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>

class TDeck;

inline constexpr int32_t HtmlFitAttemptLimit = 1000;

struct HtmlFit {
    HtmlEngineKind Engine = HtmlEngineKind::A;
    HtmlFitMode Mode = HtmlFitMode::None;
    double Reduction = 0; // R: subtracted from the HTMLFONT sizes, in pixels
    double LastOverflow = 0; // R0: the last reduction at which the text did not fit
    int32_t Multiplier = 1; // K: steps taken at once while coarse
    double Step = 1;
    int32_t Percent = 100; // G: the text's width in percent of the scan length
    int32_t PercentMin = 0;
    int32_t ScanLength = 0; // the width the percentages are taken of
    int32_t MeasureWidth = 0; // G: the measuring strip's width for the percentage
    int32_t DrawWidth = 0; // G: the rectangle's width once it is settled
    QSizeF Target;
    QSizeF Previous { 2147483647.0, 2147483647.0 };
    bool NoWrap = false;
    bool Stop = true;
    bool Final = false;
    bool First = true;
};

// What one render left for the decision: the measured size and whether a decrement was larger
// than a tag's size.
struct HtmlFitRender {
    QSizeF Measured;
    bool BelowZero = false;
};

using HtmlFitLog = std::function<void(const QString&)>;

// The fit's start: a multiplier below 1 counts as 1, a width minimum as at least 5 percent. False
// (logged) when the step is not above 0, which could never end a fit.
bool StartHtmlFit(HtmlFit& fit, const HtmlFitLog& log);

// The decision after a render: the next reduction, multiplier and width, and Stop when no
// further render is wanted.
void DecideHtmlFit(HtmlFit& fit, const HtmlFitRender& render, const HtmlFitLog& log);

// Renders until the decision stops, the running flag drops (polled between renders) or the
// attempt limit is reached (logged). Without a fit mode (also when a render switched it off) and
// with engine I, whose layout cannot be measured, one render. Returns the renders made.
int32_t RunHtmlFit(HtmlFit& fit, const std::function<HtmlFitRender()>& render, const std::function<bool()>& running,
    const HtmlFitLog& log);

// The fit's starting values from the deck: HTMLFONTSTEP's step, multiplier and width minimum;
// with remember (S) the line's memo and multiplier 1; then, with storeAdjust and the reduction
// still 0, the adjustment stored for the key.
void SeedHtmlFit(HtmlFit& fit, const TDeck& deck, int32_t line, bool remember, bool storeAdjust, const QString& key);
// What the deck keeps of a finished fit: with storeAdjust the key's adjustment (the last
// overflowing reduction when reducing, the reduction when enlarging, and the multiplier); with
// remember the line's memo, one step below the reduction.
void FinishHtmlFit(const HtmlFit& fit, TDeck& deck, int32_t line, bool remember, bool storeAdjust, const QString& key);
