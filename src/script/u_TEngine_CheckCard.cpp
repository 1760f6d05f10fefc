// Checks of the card, canvas and resolution directives. The build runs none of them: their
// values reach the deck here, in script order.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <cmath>

namespace {

// The editor bookmarks that mark the first CARDSIZE and the first PAGE line, with the column
// the caret goes to (just after the "=").
constexpr int32_t kCardSizeBookmark = 2;
constexpr int32_t kCardSizeColumn = 10;

} // namespace

void ValidationRun::MarkFirstLine(const DirectiveLine& line, int32_t bookmark, int32_t column)
{
    if (MainWindow().IsBookmarkSet(bookmark))
        return;
    if (const std::optional<int32_t> origin = TryStrToInt(Deck.GetLineOrigin(line.Index)))
        MainWindow().SetBookmark(bookmark, column, *origin);
}

std::optional<double> ValidationRun::SizeParam(const DirectiveLine& line, QStringView value, QStringView what)
{
    const std::optional<double> cm = LengthParam(line, value);
    if (!cm || !RequirePositive(line, *cm, value, what))
        return std::nullopt;
    return cm;
}

void ValidationRun::StoreSize(const DirectiveLine& line, double& width, double& height, QStringView what)
{
    if (const std::optional<double> cm
        = SizeParam(line, line.Params[0], QString(what + QStringLiteral(" width"))))
        width = *cm;
    if (const std::optional<double> cm
        = SizeParam(line, line.Params[1], QString(what + QStringLiteral(" height"))))
        height = *cm;
}

void ValidationRun::CheckCardSize(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2 })))
        return;
    StoreSize(line, Deck.CardWidth, Deck.CardHeight, u"card");
    m_layout.CardSizeLine = line.Index;
    MarkFirstLine(line, kCardSizeBookmark, kCardSizeColumn);
}

void ValidationRun::CheckCanvasSize(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2 })))
        return;
    StoreSize(line, Deck.CanvasWidth, Deck.CanvasHeight, u"canvas");
    m_layout.CanvasSizeLine = line.Index;
}

void ValidationRun::CheckCanvas(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    QString& range = line.Params[0];
    if (IsValidRangeText(range)) {
        if (HasBraces(range))
            range = ExpandForCheck(range);
        // The build tests the canvas ranges as they stand, without the RANGE offset.
        RaiseHighestCard(Deck.GetRangeMaxCard(range), line.Index);
        Deck.CanvasRange = range;
    } else {
        ReportWarningSkipLine(QStringLiteral("CANVAS: wrong range <") + range + u'>', line.Index);
    }
    if (line.Params.size() < 2 || !FlagsParam(line, line.Params[1], u"HV", false, u"Invalid CANVAS flags <"))
        return;
    const QString flags = line.Params[1].toUpper();
    // A CANVAS line only ever switches centring on.
    Deck.CanvasCenterH = Deck.CanvasCenterH || flags.contains(u'H');
    Deck.CanvasCenterV = Deck.CanvasCenterV || flags.contains(u'V');
}

void ValidationRun::CheckCanvasWork(DirectiveLine& line)
{
    const QString range = StripQuotes(line.Parts.Params);
    if (!IsValidRangeText(range)) {
        ReportWarningSkipLine(QStringLiteral("CANVASWORK: wrong range <") + range + u'>', line.Index);
        return;
    }
    RaiseHighestCard(Deck.GetRangeMaxCard(range), line.Index);
    Deck.CanvasWorkRange = range;
}

void ValidationRun::CheckCards(DirectiveLine& line)
{
    const QString text = IsBraced(line.Parts.Params) ? ExpandForCheck(line.Parts.Params) : line.Parts.Params;
    const std::optional<int32_t> cards = TryStrToInt(text);
    // A count that is no number unfixes the count silently: the ranges give it.
    Deck.Cards = cards.value_or(0);
    Deck.CardsFixed = cards.has_value();
    if (cards)
        m_layout.CardsLine = line.Index;
}

void ValidationRun::CheckDpi(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    QString& dpi = line.Params[0];
    if (IsBraced(dpi))
        dpi = ExpandForCheck(dpi);
    const std::optional<double> value = ScriptNumber(dpi);
    // Below one dot per inch every pixel size would be 0 and scale factors divide by it.
    if (!value || *value < 1) {
        ReportWarningSkipLine(QStringLiteral("Invalid value <") + dpi + u'>', line.Index);
        return;
    }
    // Absurd resolutions are refused by the pixel limit after the loop.
    Deck.Dpi = int32_t(std::min<int64_t>(TruncToInt64(*value), INT32_MAX));
    m_layout.CardSizeLine = line.Index;
    m_layout.CanvasSizeLine = line.Index;
}

void ValidationRun::CheckUnit(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    if (!Deck.ParseUnit(line.Params[0]))
        ReportWarningSkipLine(QStringLiteral("Invalid unit <") + line.Params[0]
                + QStringLiteral(">, only CM/MM/INCH are accepted"),
            line.Index);
}

void ValidationRun::CheckZoom(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    // Zooms of 0 or below, and texts that are no number, are ignored without a message.
    if (const std::optional<double> x = ScriptNumber(line.Params[0]); x && *x > 0)
        Deck.ZoomX = *x;
    Deck.ZoomY = Deck.ZoomX;
    if (line.Params.size() == 2) {
        if (const std::optional<double> y = ScriptNumber(line.Params[1]); y && *y > 0)
            Deck.ZoomY = *y;
    }
    m_layout.CardSizeLine = line.Index;
}

void ValidationRun::CheckOversample(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    const std::optional<double> factor = ScriptNumber(line.Params[0]);
    if (!factor)
        return;
    if (*factor <= 0) {
        ReportWarningSkipLine(
            QStringLiteral("Invalid oversample value (only positive numbers allowed): ") + line.Params[0],
            line.Index);
        return;
    }
    // A single-card preview is drawn without oversampling.
    if (MainWindow().QuickBuild)
        return;
    Deck.Oversample = *factor;
    m_layout.CardSizeLine = line.Index;
    m_layout.CanvasSizeLine = line.Index;
}
