// PATTERN: one image repeated a number of times, laid out in an area like the icons of ICONS.
#include "script/u_TEngine.h"

#include "cardbuild/u_LaidOutPictures.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_Function_ObjectLayout.h"
#include "raster/u_Function_RectGeometry.h"

#include <cmath>

namespace {

// More copies than this are refused rather than laid out.
constexpr int32_t kMaxPatternCopies = 100000;

// The item is trimmed and uppercased. Empty means CENTER.
QString AlignmentOr(const HandlerCall& call, qsizetype i)
{
    const QString text = UpperAscii(call.Item(i).trimmed());
    return text.isEmpty() ? QStringLiteral("CENTER") : text;
}

// The area's size comes from its edges. Items 7 and 8 give the size of one copy, and items 11 and
// 12 its alignments. Copies run by rows unless the V flag is set, and R reverses their order.
ObjectLayout PatternLayout(HandlerCall& call, const EdgeRect& area, int32_t count, const QString& flags)
{
    ObjectLayout layout;
    layout.Count = count;
    layout.AreaX = area.Left;
    layout.AreaY = area.Top;
    layout.AreaW = area.Right - area.Left;
    layout.AreaH = area.Bottom - area.Top;
    layout.ObjW = call.Deck.LengthTextToPixelsX(call.NumberParam(7), call.Canvas);
    layout.ObjH = call.Deck.LengthTextToPixelsY(call.NumberParam(8), call.Canvas);
    layout.HAlign = AlignmentOr(call, 11);
    layout.VAlign = AlignmentOr(call, 12);
    layout.ByRows = !flags.contains(u'V');
    layout.Reverse = flags.contains(u'R');
    return layout;
}

} // namespace

// Copies are drawn one by one into the spaces LayoutObjectsInRect gives. Spaces that cannot be had
// are counted and reported once at the end.
bool TEngine::DoPattern(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const QString name = ImageParameterFile(deck, call->ExpandBraces(call->Element(1)), line, m_log);
    // The repetition is an expression over the deck counters. A NaN or infinite result counts as 0
    // copies, and 3.4 gives 3.
    const double repetition = EvalExpression(call->NumberParam(2), deck.Counters);
    const int32_t count = std::isfinite(repetition) ? RoundToInt32(repetition) : 0;
    const EdgeRect area = call->PixelRect(3);
    // Set before any early return, so a refused or empty pattern still records its area as the
    // last drawn object.
    deck.SetLastDrawnRect(area.Left, area.Top, area.Right, area.Bottom);
    // Too many copies are reported but still count as handled: true is returned and nothing is
    // drawn.
    if (count > kMaxPatternCopies) {
        call->Report(QStringLiteral("Too many pattern copies <%1>, at most %2").arg(count).arg(kMaxPatternCopies));
        return true;
    }
    // A count below 1 or no image file quietly draws nothing.
    if (count < 1 || name.isEmpty())
        return true;
    const DirectiveImage image = LoadPatternImage(deck, name, line, m_log);
    if (!image.Draw)
        return true;
    // A missing or blank angle item means 0. A non-finite result is also treated as 0 when the
    // picture is prepared.
    const double angle = call->Has(9) && !call->Item(9).trimmed().isEmpty()
        ? EvalExpression(call->NumberParam(9), deck.Counters)
        : 0.0;
    const QString flags = call->Has(10) ? call->FlagsParam(10, QStringLiteral("PATTERN")) : QString();
    TAlphaSpec alpha;
    // Without an alpha item the default TAlphaSpec is used.
    if (call->Has(13) && !call->Item(13).trimmed().isEmpty())
        deck.ParseAlpha(call->ExpandBraces(call->Item(13)), alpha);
    // The picture is prepared once and reused for every copy.
    const LaidOutPicture picture = PrepareLaidOutPicture(
        deck, image, std::isfinite(angle) ? angle : 0.0, flags.contains(u'A'), flags.contains(u'N'));
    const ObjectLayout layout = PatternLayout(*call, area, count, flags);
    int32_t failures = 0;
    // Copies are numbered from 1. No space means the copy does not fit and is counted as a
    // failure. An empty rectangle is skipped without being counted.
    for (int32_t i = 1; i <= count; ++i) {
        std::optional<EdgeRect> space = LayoutObjectsInRect(i, layout);
        if (!space) {
            ++failures;
            continue;
        }
        if (*space == EdgeRect {})
            continue;
        // The P flag fits the picture into the copy's space instead of filling it.
        if (flags.contains(u'P'))
            space = FitRotatedRect(*space, picture.Whole(), 0);
        // A problem is reported for each copy it occurs on, so it may repeat.
        const QString problem = DrawLaidOutPicture(bitmap, deck, picture, picture.Whole(), *space, alpha, flags.contains(u'T'));
        if (!problem.isEmpty())
            call->Report(problem);
    }
    if (failures > 0) {
        // A zero width or height of the copy is the other cause of failure, so the size decides
        // which message is given.
        const QString what = layout.ObjW != 0 && layout.ObjH != 0 ? QStringLiteral("Pattern size too big for pattern area")
                                                                  : QStringLiteral("Pattern size equal to zero");
        call->Report(CountedMessage(what, failures));
    }
    return true;
}
