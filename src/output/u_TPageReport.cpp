// The page report's layout: margins, columns and rows, centring, guide positions and the page
// events that place each card of a run.
#include "u_TPageReport.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Sequences.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"


#include <algorithm>
#include <cmath>

namespace {

// A given margin of -1 is the standard margin of 1 cm.
double StandardMargin(double margin)
{
    return margin == -1 ? 1.0 : margin;
}

double ToReportUnits(double cm)
{
    return cm * ReportUnitsPerCm;
}

double RoundReport(double value)
{
    return double(RoundHalfEven(value));
}

// Columns or rows of items with gaps between margins: counted one by one between margins,
// divided when the leading margin is 0; no tolerance when the trailing margin is 0.
int32_t CountAlong(double paper, double start, double end, double item, double gap)
{
    return CountFittingItems(start != 0, end != 0, item, gap, paper - (start + end));
}

// Centring only settles on margins it has not moved: a pass that changes them is followed by
// another, and two always settle; the cap guards against values that are not finite.
constexpr int MaxLayoutPasses = 4;

// Band heights are sums of report units in floating point; a band that overshoots the page by
// less than this still fits.
constexpr double FitTolerance = 0.5;

} // namespace

TPageReport& PageReportOf(TDeck& deck)
{
    if (!deck.PageReport)
        deck.PageReport = std::make_unique<TPageReport>(deck);
    return static_cast<TPageReport&>(*deck.PageReport);
}

TPageReport::TPageReport(TDeck& deck)
    : m_deck(deck)
{
}

TPageReport::~TPageReport() = default;

// ---- Layout ------------------------------------------------------------------------------

void TPageReport::SetPaper(bool portrait, double pageHeight, double pageWidth)
{
    // The width and height are stored as given; PaperSize swaps them when not portrait, so these
    // two fields never change with the orientation.
    Portrait = portrait;
    PaperWidth = ToReportUnits(pageWidth);
    PaperHeight = ToReportUnits(pageHeight);
}

QSizeF TPageReport::PaperSize() const
{
    // A landscape A4 sheet, stored as 210000 by 297000, is reported here as 297000 wide and 210000
    // high.
    return Portrait ? QSizeF(PaperWidth, PaperHeight) : QSizeF(PaperHeight, PaperWidth);
}

void TPageReport::SetupPageLayout(double markSize, double gapCrossSize)
{
    const TDeck& d = m_deck;
    // The guide lists are rebuilt from scratch on every layout; ColumnPositions is cleared in
    // ComputeColumnsAndRows and refilled by AddVerticalGuides.
    HorzGuides.clear();
    VertGuides.clear();
    GuideCount = d.GuideCount;

    CardWidth = ToReportUnits(d.CardWidth);
    CardHeight = ToReportUnits(d.CardHeight);
    // The margins as given (-1 included) bound what centring may leave.
    const double givenLeft = ToReportUnits(d.MarginLeft);
    const double givenRight = ToReportUnits(d.MarginRight);
    const double givenTop = ToReportUnits(d.MarginTop);
    const double givenBottom = ToReportUnits(d.MarginBottom);
    GuideOffsetX = ToReportUnits(d.GuideOffsetX);
    GuideOffsetY = ToReportUnits(d.GuideOffsetY);
    Oversample = d.Oversample;

    // These margins are still in cm. A centred axis starts from 0 so that the first counting pass
    // uses the whole paper; otherwise -1 becomes 1 cm.
    double left = d.PageCenterH ? 0 : StandardMargin(d.MarginLeft);
    double right = d.PageCenterH ? 0 : StandardMargin(d.MarginRight);
    double top = d.PageCenterV ? 0 : StandardMargin(d.MarginTop);
    double bottom = d.PageCenterV ? 0 : StandardMargin(d.MarginBottom);

    // Every column and row is a card and its gap: the gap after the last one comes out of the
    // right and bottom margins.
    GapBeyondRight = false;
    RightMarkWidth = 0;
    // Example: right margin 1 cm and GapX 0.3 gives right 0.7. GapX 1.5 gives right 0,
    // GapBeyondRight true and RightMarkWidth 10000. RightMarkWidth must take the margin before it
    // is zeroed.
    if (d.GapX > 0) {
        if (d.GapX > right) {
            GapBeyondRight = true;
            RightMarkWidth = ToReportUnits(right);
            right = 0;
        } else {
            right -= d.GapX;
        }
    }
    // Unlike the horizontal case, no flag records a vertical gap that swallowed the bottom margin;
    // the margin just clamps at 0.
    if (d.GapY > 0)
        bottom = d.GapY > bottom ? 0 : bottom - d.GapY;

    left = ToReportUnits(left);
    right = ToReportUnits(right);
    top = ToReportUnits(top);
    bottom = ToReportUnits(bottom);
    GapX = ToReportUnits(d.GapX);
    GapY = ToReportUnits(d.GapY);

    HasEdges = d.PageEdgeSet;
    EdgeColor = HasEdges ? d.PageEdgeColor : QStringLiteral("#FFFFFF");
    EdgeLeft = HasEdges ? ToReportUnits(d.PageEdgeLeft) : 0;
    EdgeRight = HasEdges ? ToReportUnits(d.PageEdgeRight) : 0;
    EdgeTop = HasEdges ? ToReportUnits(d.PageEdgeTop) : 0;
    EdgeBottom = HasEdges ? ToReportUnits(d.PageEdgeBottom) : 0;
    GapMarkOffsetX = ToReportUnits(d.GuideGapX);
    GapMarkOffsetY = ToReportUnits(d.GuideGapY);
    GuideThickness = ToReportUnits(d.GuideThickness);

    // Centring and BeforePrintCard both use this band of card plus gap as one row's height.
    DetailBandHeight = CardHeight + GapY;
    GuideHalfSkip = d.PageGuideHalf;
    CenterWithoutEdges = d.PageCenterIgnoreEdges;

    // Each pass recounts columns and rows, which also resets the Margin fields from the local
    // margins, and only then centres. A centring call that returns false has replaced the local
    // margins, so the next pass counts again with them.
    for (int pass = 0; pass < MaxLayoutPasses; ++pass) {
        ComputeColumnsAndRows(left, right, top, bottom);
        bool stable = true;
        if (d.PageCenterH)
            stable = CentreHorizontally(givenLeft, givenRight, left, right) && stable;
        if (d.PageCenterV)
            stable = CentreVertically(givenTop, givenBottom, top, bottom) && stable;
        if (stable)
            break;
    }

    // Guides are placed only after the margins have settled, because they start at MarginLeft and
    // MarginTop. AddVerticalGuides must run before StorePageSettings, which copies the column
    // positions it fills.
    AddVerticalGuides(ToReportUnits(markSize), ToReportUnits(gapCrossSize));
    AddHorizontalGuides(ToReportUnits(markSize), ToReportUnits(gapCrossSize));
    StorePageSettings();
}

void TPageReport::ComputeColumnsAndRows(double left, double right, double top, double bottom)
{
    const QSizeF paper = PaperSize();
    Columns = CountAlong(paper.width(), left, right, CardWidth, GapX);
    Rows = CountAlong(paper.height(), top, bottom, CardHeight, GapY);

    // Columns != 1 also holds for 0 columns. Example: 3 rows of 3 columns with a vertical gap
    // gives CardsBeforeLastRow 6 and CardsPerPage 9. Without a last-row gap these stay 0 and
    // BeforePrintCard falls back to DetailBandHeight.
    LastRowGap = GapY != 0 && Columns != 1;
    BandHeight = LastRowGap ? CardHeight + GapY : 0;
    CardsBeforeLastRow = LastRowGap ? (Rows - 1) * Columns : 0;
    CardsPerPage = LastRowGap ? Rows * Columns : 0;
    SingleColumn = Columns == 1;
    PaperPending = SingleColumn;

    MarginLeft = left;
    MarginRight = right;
    MarginTop = top;
    MarginBottom = bottom;
    ColumnWidth = CardWidth + GapX;
    ColumnPositions.clear();
}

bool TPageReport::CentreHorizontally(double givenLeft, double givenRight, double& left, double& right)
{
    const double edges = CenterWithoutEdges ? EdgeLeft + EdgeRight : 0;
    const double room = PaperSize().width() - MarginLeft - MarginRight - edges;
    // A zero column width would divide by zero, so no whole column counts and all the room is left
    // over.
    const double n = ColumnWidth > 0 ? std::trunc(room / ColumnWidth) : 0;
    const double rest = room - ColumnWidth * n;
    // Each column carries its gap on the right, so half a gap is moved from the right margin to
    // the left. Example: paper 210000, margins 0, card 60000, gap 3000: room 210000, n 3, rest
    // 21000, left 12000, right 9000. The printed right margin is then 9000 + 3000 = 12000, the
    // same as the left.
    const double newLeft = MarginLeft + (CenterWithoutEdges ? EdgeLeft : 0) + rest / 2 + GapX / 2;
    const double newRight = MarginRight + (CenterWithoutEdges ? EdgeRight : 0) + rest / 2 - GapX / 2;
    MarginLeft = newLeft;
    MarginRight = newRight;
    // This is recomputed from the centred margin, so it can differ from the value SetupPageLayout
    // set before the loop.
    GapBeyondRight = newRight < GapX;
    RightMarkWidth = GapBeyondRight ? newLeft : 0;
    // The right margin is compared with the gap added back, because the gap was taken out of it.
    // If either margin falls below the given one, both become the larger given margin and the
    // caller's next pass recounts. Margins that already hold that value end the loop instead of
    // repeating it.
    if (!(newLeft < givenLeft || newRight + GapX < givenRight))
        return true;
    const double m = std::max(givenLeft, givenRight);
    if (left == m && right == m)
        return true;
    left = m;
    right = m;
    return false;
}

bool TPageReport::CentreVertically(double givenTop, double givenBottom, double& top, double& bottom)
{
    const double edges = CenterWithoutEdges ? EdgeTop + EdgeBottom : 0;
    const double room = PaperSize().height() - MarginTop - MarginBottom - edges;
    // This mirrors CentreHorizontally with DetailBandHeight as the unit. The vertical axis has no
    // flag for a gap beyond the bottom.
    const double n = DetailBandHeight > 0 ? std::trunc(room / DetailBandHeight) : 0;
    const double rest = room - DetailBandHeight * n;
    const double newTop = MarginTop + (CenterWithoutEdges ? EdgeTop : 0) + rest / 2 + GapY / 2;
    const double newBottom = MarginBottom + (CenterWithoutEdges ? EdgeBottom : 0) + rest / 2 - GapY / 2;
    MarginTop = newTop;
    MarginBottom = newBottom;
    if (!(newTop < givenTop || newBottom + GapY < givenBottom))
        return true;
    const double m = std::max(givenTop, givenBottom);
    if (top == m && bottom == m)
        return true;
    top = m;
    bottom = m;
    return false;
}

void TPageReport::AddVerticalGuides(double markSize, double gapCrossSize)
{
    const TDeck& d = m_deck;
    const bool guides = d.GuideType != 0;
    const TObjGuide side { d.GuideColor, d.GuideType, markSize };
    const TObjGuide gap { d.GapGuideColor, d.GapGuideType, gapCrossSize };
    // The guide offset moves L guides to the right and R guides to the left. Example: MarginLeft
    // 12000, card 60000, gap 3000, offset 0 gives L 12000, R 72000, C 73500, L 75000. The last
    // column gets only its R guide.
    double x = MarginLeft;
    if (guides)
        VertGuides.push_back({ RoundReport(x + GuideOffsetX), u'L', side });
    for (int32_t i = 1; i <= Columns; ++i) {
        const bool last = i == Columns;
        if (guides)
            VertGuides.push_back({ RoundReport(x + CardWidth - GuideOffsetX), u'R', side });
        if (d.GapLine && !last && d.GapGuideType != 0)
            VertGuides.push_back({ RoundReport(x + CardWidth + GapX / 2), u'C', gap });
        // With no gap and no offset, the next column's left side coincides with the R guide just
        // added, so no L guide is pushed.
        if (guides && !last && GapX != 0)
            VertGuides.push_back({ RoundReport(GuideOffsetX + x + CardWidth + GapX), u'L', side });
        else if (guides && !last && GuideOffsetX != 0)
            VertGuides.push_back({ RoundReport(x + CardWidth + GuideOffsetX), u'L', side });
        // Column positions stay unrounded, unlike the guide positions.
        ColumnPositions.append(x);
        x += CardWidth + GapX;
    }
}

void TPageReport::AddHorizontalGuides(double markSize, double gapCrossSize)
{
    const TDeck& d = m_deck;
    const bool guides = d.GuideType != 0;
    const TObjGuide side { d.GuideColor, d.GuideType, markSize };
    const TObjGuide gap { d.GapGuideColor, d.GapGuideType, gapCrossSize };
    // Rows keep no positions; LayoutPages stacks them from MarginTop using the band heights.
    double y = MarginTop;
    if (guides)
        HorzGuides.push_back({ RoundReport(y + GuideOffsetY), u'T', side });
    for (int32_t i = 1; i <= Rows; ++i) {
        const bool last = i == Rows;
        if (guides)
            HorzGuides.push_back({ RoundReport(y + CardHeight - GuideOffsetY), u'B', side });
        if (d.GapLine && !last && d.GapGuideType != 0)
            HorzGuides.push_back({ RoundReport(y + CardHeight + GapY / 2), u'M', gap });
        if (guides && !last && GapY != 0)
            HorzGuides.push_back({ RoundReport(GuideOffsetY + y + CardHeight + GapY), u'T', side });
        else if (guides && !last && GuideOffsetY != 0)
            HorzGuides.push_back({ RoundReport(y + CardHeight + GuideOffsetY), u'T', side });
        y += CardHeight + GapY;
    }
}

void TPageReport::StorePageSettings()
{
    const TDeck& d = m_deck;
    PaperColor = d.PageColor;
    const QSizeF paper = PaperSize();
    PageRects = { QRectF(0, 0, RoundReport(paper.width()), RoundReport(paper.height())) };
    GuidesSkipEven = d.PageNoGuidesEven;
    GuidesSkipOdd = d.PageNoGuidesOdd;
    OddOffsetX = ToReportUnits(d.MarginOddX);
    EvenOffsetX = ToReportUnits(d.MarginEvenX);
    HasOffsetsX = OddOffsetX != 0 || EvenOffsetX != 0;
    // StartPage rebuilds the page's columns and vertical margins from these snapshots, so per-page
    // shifts never accumulate across pages.
    BaseColumnPositions = ColumnPositions;
    OddOffsetY = ToReportUnits(d.MarginOddY);
    EvenOffsetY = ToReportUnits(d.MarginEvenY);
    HasOffsetsY = OddOffsetY != 0 || EvenOffsetY != 0;
    BaseMarginTop = MarginTop;
    BaseMarginBottom = MarginBottom;
    BaseMarginLeft = MarginLeft;
    BaseMarginRight = MarginRight;
    MirrorMargins = d.PageMirrorMargins;
    GapFill = d.GapFill;
    EdgesOverGuides = d.PageEdgesOverGuides;
    PageBreak = d.PageBreakRange;
}

// ---- Page events -------------------------------------------------------------------------

void TPageReport::StartPage(int32_t page)
{
    CardOnPage = 0;
    // Page numbers start at 1, so page 1 is odd. Example: base left 20000, right 5000, gap 3000
    // gives an even-page shift of -12000. The first column then sits at 8000, matching the odd
    // page's visible right margin of 5000 + 3000.
    const bool odd = page % 2 == 1;
    const double shift = !odd && MirrorMargins ? BaseMarginRight - BaseMarginLeft + GapX : 0;
    const double offsetX = HasOffsetsX ? (odd ? OddOffsetX : EvenOffsetX) : 0;
    ColumnPositions = BaseColumnPositions;
    for (double& position : ColumnPositions)
        position += shift + offsetX;
    if (HasOffsetsY) {
        const double offsetY = odd ? OddOffsetY : EvenOffsetY;
        // The bottom margin drops by the same offset as the top rises, so the printable height
        // stays the same.
        MarginTop = BaseMarginTop + offsetY;
        MarginBottom = BaseMarginBottom - offsetY;
    }
}

double TPageReport::BeforePrintCard()
{
    // StartPage resets the count to 0, so the first card on a page counts as 1. Example: 3 by 3
    // with card 90000 and gap 3000: cards 7 to 9 get 90000, the others 93000.
    ++CardOnPage;
    const bool lastRowOfFullPage = CardOnPage > CardsBeforeLastRow && CardOnPage <= CardsPerPage;
    if (LastRowGap && lastRowOfFullPage)
        return BandHeight - GapY;
    return LastRowGap ? BandHeight : DetailBandHeight;
}

QString TPageReport::BreakValue(int32_t card) const
{
    // Without PAGEBREAK every card yields an empty value, so breaks never start a page.
    if (PageBreak.isEmpty())
        return {};
    return ResolveSequenceForCard(u"", PageBreak, card, true);
}

// ---- Composing -----------------------------------------------------------------------------

std::vector<PlannedPage> TPageReport::LayoutPages()
{
    std::vector<PlannedPage> pages;
    TDMData& store = *m_deck.Store;
    // Walking the store moves its current card; it is remembered here and relocated afterwards.
    const int32_t kept = store.CurrentCard();
    const double paperBottom = PaperSize().height();
    // A card wider than the page still takes a column of its own, as one taller than the page
    // still takes a row: every card is printed, one to a page at worst.
    const int32_t columns = std::max(1, Columns);

    int32_t column = 0;
    double rowTop = 0;
    double rowBand = 0;
    QString lastBreak;
    const auto newPage = [&]() {
        pages.push_back({ int32_t(pages.size()) + 1, {} });
        StartPage(pages.back().Number);
        column = 0;
        rowTop = MarginTop;
    };
    for (store.First(); !store.IsEof(); store.Next()) {
        const int32_t card = store.CurrentCard();
        const QString breakValue = BreakValue(card);
        // The first card always opens a page. A changed break value opens one only if the current
        // page already holds cards.
        if (pages.empty() || (breakValue != lastBreak && !pages.back().Cards.empty()))
            newPage();
        lastBreak = breakValue;
        // A full row wraps: the next row starts below the band of the row just finished.
        if (column == columns) {
            column = 0;
            rowTop += rowBand;
        }
        const double band = BeforePrintCard();
        if (column == 0) {
            // Overflow is only tested when a row starts. Example: paper 297000, bottom margin
            // 12000, rowTop 200000, band 93000 gives 293000 > 285500, so a new page starts. A row
            // that overflows an empty page stays on it.
            const bool overflows = rowTop + band > paperBottom - MarginBottom + FitTolerance;
            if (overflows && !pages.back().Cards.empty()) {
                newPage();
                // The first BeforePrintCard call counted this card on the old page. StartPage has
                // reset the count, so it is counted again for the new page.
                rowBand = BeforePrintCard();
            } else {
                rowBand = band;
            }
        }
        // Zero columns leave no positions, and columns is then 1; such cards fall back to
        // MarginLeft.
        const double x = column < ColumnPositions.size() ? ColumnPositions[column] : MarginLeft;
        pages.back().Cards.push_back({ card, QRectF(x, rowTop, CardWidth, CardHeight) });
        ++column;
    }
    // A kept card of 0 is not relocated; the store is left where the loop ended.
    if (kept != 0)
        store.LocateCard(kept);
    m_pageCount = int32_t(pages.size());
    // This run-scoped state is reset so that the guide-count message shows once per run and the
    // page image is read afresh.
    m_guideCountReported = false;
    m_pageImageFile.clear();
    m_pageImage = QImage();
    return pages;
}
