// Checks of the page directives: paper, margins, gaps, border with guidelines and page breaks.
// The build runs none of them; the page output reads what they store here.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"

#include <utility>

namespace {

constexpr int32_t kPageBookmark = 1;
constexpr int32_t kPageColumn = 6;

// The position of a word in this list becomes the stored guide type, so NONE stores 0, the same
// value a BORDER line resets to.
constexpr QStringView kGuideKinds
    = u"NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH";
constexpr QStringView kWhite = u"#FFFFFF";

// The half of the page without guides: of L, R, T and B the first present in that order;
// 0 for none.
uint8_t GuideHalfOf(QStringView flags)
{
    // The letters are checked in this order, so flags "TL" give 3 (L) and not 1 (T). The caller
    // upper-cases the flags first.
    static constexpr std::pair<char16_t, uint8_t> halves[]
        = { { u'L', 3 }, { u'R', 4 }, { u'T', 1 }, { u'B', 2 } };
    for (const auto& [letter, half] : halves) {
        if (flags.contains(QChar(letter)))
            return half;
    }
    return 0;
}

} // namespace

bool ValidationRun::ParamGiven(const DirectiveLine& line, qsizetype index)
{
    // This tests only that the item is present; an empty item still counts as given.
    return index < line.Params.size();
}

void ValidationRun::StoreLength(const DirectiveLine& line, qsizetype index, double& target, ParamKind test)
{
    // The target keeps its earlier value when the item does not yield a length.
    if (const std::optional<double> cm = LengthParam(line, line.Params[index], test))
        target = *cm;
}

void ValidationRun::CheckPage(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(3, 11)))
        return;
    const TStringListD& p = line.Params;
    if (const std::optional<double> cm = SizeParam(line, p[0], u"page width"))
        Deck.PageWidth = *cm;
    if (const std::optional<double> cm = SizeParam(line, p[1], u"page height"))
        Deck.PageHeight = *cm;
    // The keyword index is 0-based, so PORTRAIT is 1 and sets Portrait.
    if (const std::optional<int32_t> kind
        = KeywordParam(line, p[2], u"Invalid orientation <", u"LANDSCAPE/PORTRAIT"))
        Deck.Portrait = *kind == 1;
    ApplyPageFlags(line);
    // An empty colour item stands for white.
    if (ParamGiven(line, 4) && TestValue(line, p[4], { .Kind = ParamKind::ColourSeq }))
        Deck.PageColor = p[4].isEmpty() ? kWhite.toString() : p[4];
    if (ParamGiven(line, 5)) {
        if (IsValidRangeText(p[5]))
            Deck.NoBorderRange = ExpandForCheck(StripQuotes(p[5]));
        else
            ReportWarningSkipLine(QStringLiteral("Wrong range <") + p[5] + u'>', line.Index);
    }
    // The edge colour and the four edges are reset on each PAGE line, so a missing item gives 0
    // instead of keeping a value from an earlier line.
    Deck.PageEdgeSet = false;
    Deck.PageEdgeColor = kWhite.toString();
    if (ParamGiven(line, 6) && TestValue(line, p[6], { .Kind = ParamKind::ColourSeq }) && !p[6].isEmpty()) {
        Deck.PageEdgeSet = true;
        Deck.PageEdgeColor = p[6];
    }
    double* const edges[]
        = { &Deck.PageEdgeLeft, &Deck.PageEdgeRight, &Deck.PageEdgeTop, &Deck.PageEdgeBottom };
    for (qsizetype i = 0; i < 4; ++i) {
        if (ParamGiven(line, 7 + i))
            StoreLength(line, 7 + i, *edges[i]);
        else
            *edges[i] = 0;
    }
    // The bookmark and column constants are passed to MarkFirstLine as they stand.
    MarkFirstLine(line, kPageBookmark, kPageColumn);
    // The hint is shown unless both H and V are set.
    if (!(Deck.PageCenterH && Deck.PageCenterV))
        ShowHintOnce(HintPageCentring);
}

void ValidationRun::ApplyPageFlags(DirectiveLine& line)
{
    // Every flag is cleared first, so a PAGE line with no flags, or with invalid flags, clears the
    // flags of earlier lines.
    Deck.PageCenterH = false;
    Deck.PageCenterV = false;
    Deck.PageCenterIgnoreEdges = false;
    Deck.PageNoGuidesEven = false;
    Deck.PageNoGuidesOdd = false;
    Deck.PageMirrorMargins = false;
    Deck.PageGuideHalf = 0;
    Deck.PageEdgesOverGuides = false;
    if (!ParamGiven(line, 3)
        || !FlagsParam(line, line.Params[3], u"HVDEOMLRTBU", false, u"Invalid PAGE  flags <"))
        return;
    const QString flags = line.Params[3].toUpper();
    Deck.PageCenterH = flags.contains(u'H');
    Deck.PageCenterV = flags.contains(u'V');
    Deck.PageCenterIgnoreEdges = flags.contains(u'D');
    Deck.PageNoGuidesEven = flags.contains(u'E');
    Deck.PageNoGuidesOdd = flags.contains(u'O');
    Deck.PageMirrorMargins = flags.contains(u'M');
    Deck.PageGuideHalf = GuideHalfOf(flags);
    // U counts only when no half of the page is kept free of guides.
    Deck.PageEdgesOverGuides = Deck.PageGuideHalf == 0 && flags.contains(u'U');
}

void ValidationRun::CheckMargins(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(4, 8)))
        return;
    double* const margins[] = { &Deck.MarginLeft, &Deck.MarginRight, &Deck.MarginTop, &Deck.MarginBottom,
        &Deck.MarginOddX, &Deck.MarginOddY, &Deck.MarginEvenX, &Deck.MarginEvenY };
    // Items map in order onto the eight fields. The accepted count of 4 to 8 keeps the index
    // inside the array.
    for (qsizetype i = 0; i < line.Params.size(); ++i)
        StoreLength(line, i, *margins[i]);
}

void ValidationRun::CheckGap(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(2, 7)))
        return;
    const TStringListD& p = line.Params;
    StoreLength(line, 0, Deck.GapX);
    StoreLength(line, 1, Deck.GapY);
    // An absent or invalid item gives false.
    Deck.GapLine
        = ParamGiven(line, 2) && OnOffParam(line, p[2], u"Invalid gap mid-line flag <").value_or(false);
    Deck.GapFill = ParamGiven(line, 3) && OnOffParam(line, p[3], u"Invalid gap fill flag <").value_or(false);
    // The middle guideline takes kind, colour and size from the BORDER lines above it.
    Deck.GapGuideType = Deck.GuideType;
    if (ParamGiven(line, 4)) {
        if (const std::optional<int32_t> kind
            = KeywordParam(line, p[4], u"Invalid middle guideline <", kGuideKinds))
            Deck.GapGuideType = uint8_t(*kind);
    }
    // The gap defaults copy what BORDER stored, so a BORDER line must come before GAP for its
    // values to be used.
    Deck.GapGuideColor = Deck.GuideColor;
    if (ParamGiven(line, 5) && TestValue(line, p[5], { .Kind = ParamKind::PlainColour }))
        Deck.GapGuideColor = p[5];
    Deck.GapCrossSize = Deck.MarkSize;
    if (ParamGiven(line, 6) && TestValue(line, p[6], { .Kind = ParamKind::PercentExpr }))
        Deck.GapCrossSize = p[6];
}

void ValidationRun::CheckBorder(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 12)))
        return;
    // Only the last BORDER line counts.
    if (m_layout.BorderSeen)
        ShowHintOnce(HintSeveralBorders);
    // This is set after the test, so the hint appears only from the second BORDER line on.
    m_layout.BorderSeen = true;
    const TStringListD& p = line.Params;
    if (const std::optional<int32_t> type
        = KeywordParam(line, p[0], u"Invalid border <", u"RECTANGLE/ROUNDED/MARK/NONE"))
        Deck.BorderType = uint8_t(*type);
    // The colour is reset to 0 and is replaced only by a valid, non-empty item.
    Deck.BorderColor = 0;
    if (ParamGiven(line, 1) && TestValue(line, p[1], { .Kind = ParamKind::PlainColour }) && !p[1].isEmpty())
        Deck.BorderColor = Deck.ParseColor(p[1]);
    Deck.BorderThickness.clear();
    if (ParamGiven(line, 2) && TestValue(line, p[2], { .Kind = ParamKind::PercentExpr }))
        Deck.BorderThickness = p[2];
    Deck.GuideType = 0;
    if (ParamGiven(line, 3)) {
        if (const std::optional<int32_t> kind
            = KeywordParam(line, p[3], u"Invalid guidelines <", kGuideKinds))
            Deck.GuideType = uint8_t(*kind);
    }
    // The guide colour defaults to the border colour, so it has to be set after item 1 has been
    // read.
    Deck.GuideColor = ColorToHtml(Deck.BorderColor);
    if (ParamGiven(line, 4) && TestValue(line, p[4], { .Kind = ParamKind::PlainColour }))
        Deck.GuideColor = p[4];
    Deck.MarkSize.clear();
    if (ParamGiven(line, 5) && TestValue(line, p[5], { .Kind = ParamKind::PercentExpr }))
        Deck.MarkSize = p[5];
    StoreBorderPair(line, 6, Deck.GuideOffsetX, Deck.GuideOffsetY);
    Deck.GuideCount = 0;
    if (ParamGiven(line, 8)) {
        // The count must pass the expression test and also read as a plain integer, so "3" passes
        // and anything else warns.
        const std::optional<int32_t> count = IsNumericExprText(p[8]) ? TryStrToInt(p[8]) : std::nullopt;
        if (count)
            Deck.GuideCount = *count;
        else
            ReportWarningSkipLine(QStringLiteral("Invalid integer expression <") + p[8] + u'>', line.Index);
    }
    StoreBorderPair(line, 9, Deck.GuideGapX, Deck.GuideGapY);
    Deck.GuideThickness = 0;
    // The thickness stays 0 when item 11 is absent.
    if (ParamGiven(line, 11))
        StoreLength(line, 11, Deck.GuideThickness, ParamKind::PercentExpr);
}

void ValidationRun::StoreBorderPair(const DirectiveLine& line, qsizetype index, double& x, double& y)
{
    // x is reset to 0 first. When the second item is absent, y copies x, so a single "0.5" sets
    // both to 0.5.
    x = 0;
    if (ParamGiven(line, index))
        StoreLength(line, index, x, ParamKind::PercentExpr);
    if (!ParamGiven(line, index + 1))
        y = x;
    else
        StoreLength(line, index + 1, y, ParamKind::PercentExpr);
}

void ValidationRun::CheckPageBreak(DirectiveLine& line)
{
    // The range is stored in expanded form for the page output to read.
    if (AcceptParamCount(line, CountsOf({ 1 })))
        Deck.PageBreakRange = ExpandForCheck(line.Params[0]);
}
