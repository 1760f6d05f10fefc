// The page-level state settled after the directive check: the zoomed card, FOLD pairs and
// direction, the card count with the cards DUPLEX and FOLD add on whole or half pages, the build
// range and the DISPLAY sheets; also the line checks of DUPLEX and FOLD that feed the copies.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDisplayData.h"

#include <algorithm>

namespace {

// Steps of 0.1 cm that FOLD's flag A may add to a gap before the layout gives up.
constexpr int32_t kGapWideningLimit = 1000;
constexpr double kGapWideningStep = 0.1;

// Joins item to a "|" list.
void AppendEntry(QString& list, QStringView item)
{
    if (!list.isEmpty())
        list += u'|';
    list += item;
}

// value raised to the next multiple of step; 0 stays 0.
int64_t RoundUpTo(int64_t value, int64_t step)
{
    return (value + step - 1) / step * step;
}

} // namespace

int64_t ValidationRun::RangeCardCount(QStringView range)
{
    return RangeListCount(ApplyRangePattern(Deck.ExpandRangeParam(range)));
}

bool ValidationRun::CheckCopyRanges(const DirectiveLine& line, QStringView fronts, QStringView backs)
{
    bool valid = true;
    for (const QStringView range : { fronts, backs }) {
        if (TrimBlanks(range).isEmpty()) {
            ReportWarningSkipLine(QStringLiteral("Invalid empty range"), line.Index);
            valid = false;
        } else if (!IsValidRangeText(range)) {
            ReportWarningSkipLine(QStringLiteral("Wrong range <") + range + u'>', line.Index);
            valid = false;
        }
    }
    return valid;
}

void ValidationRun::CheckDuplex(DirectiveLine& line)
{
    // Two quoted ranges joined by a bar are one item holding both.
    line.Parts.Params.replace(QStringLiteral("\"|\""), QStringLiteral("|"));
    if (!AcceptParamCount(line, CountsOf({ 2, 3 })))
        return;
    QString fronts = line.Params[0];
    QString backs = line.Params[1];
    if (fronts.contains(u'|') || backs.contains(u'|'))
        std::tie(fronts, backs) = Deck.PairFrontBackRanges(fronts, backs, u"1");
    CheckRange(line, fronts);
    CheckRange(line, backs);
    if (!CheckCopyRanges(line, fronts, backs))
        return;
    int64_t copies = std::max(RangeCardCount(backs), RangeCardCount(fronts));
    if (line.Params.size() == 3) {
        const std::optional<int32_t> times = TryStrToInt(ExpandForCheck(line.Params[2]));
        if (!times) {
            ReportWarningSkipLine(QStringLiteral("Invalid expression <") + line.Params[2] + u'>', line.Index);
            return;
        }
        copies *= *times;
    }
    m_layout.DuplexFronts += copies;
    if (backs != u"0")
        m_layout.DuplexBacks += copies;
}

void ValidationRun::CollectFold(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2, 3, 4 })))
        return;
    AppendEntry(Deck.FoldFront, StripQuotes(line.Params[0]));
    AppendEntry(Deck.FoldBack, StripQuotes(line.Params[1]));
    AppendEntry(Deck.FoldCounts, line.Params.size() >= 3 ? StripQuotes(line.Params[2]) : QStringLiteral("1"));
    if (line.Params.size() == 4)
        Deck.FoldFlags = line.Params[3];
    m_layout.LastFoldLine = line.Index;
}

void ValidationRun::SettleCardLayout()
{
    Deck.ApplyZoomToCardSize();
    PairFoldRanges();
    if (!m_layout.FoldDirectionGiven)
        Deck.FoldHorizontal = !Deck.Portrait;
    if (Deck.FoldAdjustGap)
        WidenGapsForFold();
    // Copies go after the script's own cards, so the count cannot stay fixed.
    if (m_layout.HasCopies())
        Deck.CardsFixed = false;
    SettleCardCount();
    // Through the setters: the main window's range fields show the range, and the build reads it
    // back from them.
    if (!m_renderRangeGiven) {
        Deck.SetRangeStart(Deck.UserRangeStart != 0 ? Deck.UserRangeStart : 1);
        Deck.SetRangeEnd(Deck.UserRangeEnd != 0 ? Deck.UserRangeEnd : Deck.Cards);
    }
    LayOutDisplaySheets();
    RefuseHugeBitmaps();
}

void ValidationRun::PairFoldRanges()
{
    if (Deck.FoldFront.isEmpty() || Deck.FoldBack.isEmpty())
        return;
    const DirectiveLine line { m_layout.LastFoldLine, {}, {}, 0, {} };
    // A single FOLD line pairs nothing, so its count has no effect.
    if (Deck.FoldFront.contains(u'|') || Deck.FoldBack.contains(u'|'))
        std::tie(Deck.FoldFront, Deck.FoldBack)
            = Deck.PairFrontBackRanges(Deck.FoldFront, Deck.FoldBack, Deck.FoldCounts);
    CheckRange(line, Deck.FoldFront);
    CheckRange(line, Deck.FoldBack);
    if (CheckCopyRanges(line, Deck.FoldFront, Deck.FoldBack)) {
        const int64_t copies = std::max(RangeCardCount(Deck.FoldBack), RangeCardCount(Deck.FoldFront));
        m_layout.FoldFronts += copies;
        if (Deck.FoldBack != u"0")
            m_layout.FoldBacks += copies;
    }
    ApplyFoldFlags(line);
}

void ValidationRun::ApplyFoldFlags(const DirectiveLine& line)
{
    if (Deck.FoldFlags.isEmpty())
        return;
    Deck.FoldFlags = Deck.FoldFlags.toUpper();
    if (!FlagsParam(line, Deck.FoldFlags, u"HVA", false, u"Invalid FOLD flags <"))
        return;
    // V wins when both directions are given.
    if (Deck.FoldFlags.contains(u'H'))
        Deck.FoldHorizontal = true;
    if (Deck.FoldFlags.contains(u'V'))
        Deck.FoldHorizontal = false;
    m_layout.FoldDirectionGiven = Deck.FoldFlags.contains(u'H') || Deck.FoldFlags.contains(u'V');
    if (Deck.FoldFlags.contains(u'A'))
        Deck.FoldAdjustGap = true;
}

void ValidationRun::WidenGapsForFold()
{
    // Folding along a line needs an even number of cards across it.
    const bool horizontal = Deck.FoldHorizontal;
    const auto count = [&] { return horizontal ? Deck.CardsPerColumn() : Deck.CardsPerRow(); };
    double& gap = horizontal ? Deck.GapY : Deck.GapX;
    for (int32_t step = 0; count() >= 2 && count() % 2 != 0; ++step) {
        if (step == kGapWideningLimit) {
            ReportWarningSkipLine(QStringLiteral("FOLD: no even number of cards after widening the gap to <")
                    + FloatToGeneral(gap) + u'>',
                m_layout.LastFoldLine);
            return;
        }
        gap += kGapWideningStep;
    }
}

void ValidationRun::SettleCardCount()
{
    if (Deck.CardsFixed) {
        Deck.LastCard = std::max(Deck.Cards, m_highestCard);
        Deck.ScriptCards = Deck.LastCard;
        RefuseTooManyCards(Deck.Cards);
        return;
    }
    Deck.LastCard = std::max({ Deck.LinkedCards, m_highestCard, Deck.AutoRangeLast });
    const int64_t perRow = Deck.CardsPerRow();
    const int64_t perPage = int64_t(Deck.CardsPerColumn()) * perRow;
    // Duplex fronts fill whole pages and their backs whole rows.
    if (m_layout.DuplexBacks != 0 && perPage != 0) {
        m_layout.DuplexFronts = RoundUpTo(m_layout.DuplexFronts, perPage);
        m_layout.DuplexBacks = RoundUpTo(m_layout.DuplexBacks, std::max<int64_t>(perRow, 1));
    }
    // Folded fronts and backs each fill half pages.
    const int64_t halfPage = perPage / 2;
    if (halfPage != 0) {
        m_layout.FoldFronts = RoundUpTo(m_layout.FoldFronts, halfPage);
        m_layout.FoldBacks = RoundUpTo(m_layout.FoldBacks, halfPage);
    }
    const int64_t cards = int64_t(Deck.LastCard) + m_layout.DuplexFronts + m_layout.DuplexBacks
        + m_layout.FoldFronts + m_layout.FoldBacks;
    Deck.Cards = int32_t(std::clamp<int64_t>(cards, INT32_MIN, INT32_MAX));
    Deck.ScriptCards = Deck.LastCard;
    RefuseTooManyCards(cards);
}

void ValidationRun::RefuseTooManyCards(int64_t cards)
{
    const int64_t most = std::max<int64_t>(cards, Deck.LastCard);
    if (most <= MaxCheckCard)
        return;
    const int32_t line = Deck.CardsFixed && cards == most ? m_layout.CardsLine : m_highestCardLine;
    ReportError(
        QStringLiteral("Too many cards <%1>, at most %2 are accepted").arg(most).arg(MaxCheckCard), line);
    Deck.Cards = std::min(Deck.Cards, MaxCheckCard);
    Deck.LastCard = std::min(Deck.LastCard, MaxCheckCard);
    Deck.ScriptCards = Deck.LastCard;
}

void ValidationRun::LayOutDisplaySheets()
{
    for (int32_t i = 0; i < Deck.DisplayCount(); ++i) {
        TDisplayData& sheet = *Deck.GetDisplayData(i);
        if (sheet.LastCard == 0)
            sheet.LastCard = Deck.Cards;
        if (sheet.LastCard == 0 && !sheet.HasRange()) {
            ReportError(QStringLiteral("No cards to display <") + FormatRange(sheet.FirstCard, sheet.LastCard) + u'>',
                sheet.Line);
            continue;
        }
        if (sheet.HasRange())
            sheet.ComputeLayoutByRange(DMBase().FactorizeDisp, Deck.CardWidth, Deck.CardHeight);
        else
            sheet.ComputeLayoutByCards(DMBase().FactorizeDisp, Deck.CardWidth, Deck.CardHeight);
        // The canvas only grows.
        Deck.CanvasWidth = std::max(Deck.CanvasWidth, sheet.SheetWidth);
        Deck.CanvasHeight = std::max(Deck.CanvasHeight, sheet.SheetHeight);
    }
}

void ValidationRun::RefuseHugeBitmaps()
{
    Deck.UpdatePixelSizes();
    // Nothing later may divide by an empty bitmap's side or allocate an absurd one.
    const auto refused = [](int64_t width, int64_t height) {
        return width < 1 || height < 1 || width > MaxBitmapSide || height > MaxBitmapSide;
    };
    const auto message = [](QStringView what, int64_t width, int64_t height) -> QString {
        return what
            + QStringLiteral(" <%1 x %2> pixels, only 1 to %3 pixels a side are accepted")
                  .arg(width)
                  .arg(height)
                  .arg(MaxBitmapSide);
    };
    if (refused(Deck.CardWidthPx(), Deck.CardHeightPx()))
        ReportError(message(u"Card size", Deck.CardWidthPx(), Deck.CardHeightPx()), m_layout.CardSizeLine);
    if (refused(Deck.CanvasWidthPx(), Deck.CanvasHeightPx()))
        ReportError(
            message(u"Canvas size", Deck.CanvasWidthPx(), Deck.CanvasHeightPx()), m_layout.CanvasSizeLine);
}
