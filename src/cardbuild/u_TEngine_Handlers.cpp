// The opening steps of the directive handlers and the reading of their parameters.
#include "u_TEngine_Handlers_p.h"

#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <algorithm>

HandlerCall::HandlerCall(TDeck& deck, TLog& log, const QString& params, int32_t card, int32_t line)
    : Deck(deck)
    , Log(log)
    , Params(CommaTextItems(params))
    , Card(card)
    , Line(line)
    , Canvas(card == 0)
{
    // Item 0 is read as a range here, for every call and before any range test, so its expressions
    // run even for cards the handler then skips.
    Range = deck.ExpandRangeParam(Item(0));
}

QString HandlerCall::ElementOf(const QString& sequence) const
{
    // LabelRange stays false until OpenHandler or the handler sets it, so elements read before
    // that are paired without label ranges.
    return ResolveSequenceForCard(Range, sequence, Card, LabelRange);
}

QString HandlerCall::ExpandBraces(const QString& text)
{
    if (!HasBraces(text))
        return text;
    return ExpandTextExpressions(text, Deck.Counters, &Deck.Labels, false);
}

QString HandlerCall::TextParam(qsizetype i)
{
    return ExpandBraces(Element(i));
}

void HandlerCall::ExpandItemBraces(qsizetype i)
{
    if (Has(i))
        Params[i] = ExpandBraces(Params[i]);
}

QString HandlerCall::NumberParam(qsizetype i)
{
    // Braces are expanded before the element is chosen, and the result is written back. A second
    // read of item i therefore finds no braces and runs no expression again. TextParam works the
    // other way: it chooses the element first and expands only that element.
    ExpandItemBraces(i);
    return Element(i);
}

QString HandlerCall::FlagsParam(qsizetype i, const QString& directive) const
{
    return Deck.ApplyFlags(ElementOf(UpperAscii(Item(i))), directive);
}

EdgeRect HandlerCall::PixelRect(qsizetype first)
{
    const double x = Deck.CoordTextToUnitsX(NumberParam(first));
    const double y = Deck.CoordTextToUnitsY(NumberParam(first + 1));
    const double width = Deck.CoordTextToUnitsX(NumberParam(first + 2));
    const double height = Deck.CoordTextToUnitsY(NumberParam(first + 3));
    // Both edges of a side come from the same conversion of unit values, so two boxes where one's
    // x + width equals the other's x share the same pixel edge.
    return { Deck.UnitsToPixelsX(Canvas, x), Deck.UnitsToPixelsY(Canvas, y), Deck.UnitsToPixelsX(Canvas, x + width),
        Deck.UnitsToPixelsY(Canvas, y + height) };
}

void HandlerCall::Report(const QString& message) const
{
    Log.AddProblem(message, Deck.GetLineOrigin(Line));
}

std::optional<HandlerCall> OpenHandler(TDeck& deck, TLog& log, const QString& params, int32_t card, bool force,
    int32_t line, bool drawing, bool rangeBraces)
{
    std::optional<HandlerCall> call(std::in_place, deck, log, params, card, line);
    if (!force && !CardInRange(rangeBraces ? call->ExpandBraces(call->Range) : call->Range, card, deck.LastCard))
        return std::nullopt;
    // Drawn is set only after the card has passed, so a skipped card leaves it as it was.
    if (drawing)
        deck.Drawn = true;
    call->LabelRange = deck.LineUsesLabelRange(line);
    return call;
}

EdgeRect SizedBoxParam(HandlerCall& call, qsizetype first)
{
    TDeck& deck = call.Deck;
    const double x = deck.CoordTextToUnitsX(call.NumberParam(first));
    const double y = deck.CoordTextToUnitsY(call.NumberParam(first + 1));
    const double w = deck.CoordTextToUnitsX(call.NumberParam(first + 2));
    const double h = deck.CoordTextToUnitsY(call.NumberParam(first + 3));
    return { deck.UnitsToPixelsX(call.Canvas, x), deck.UnitsToPixelsY(call.Canvas, y),
        deck.UnitsToPixelsX(call.Canvas, x + w), deck.UnitsToPixelsY(call.Canvas, y + h) };
}

int32_t BracedLengthParam(HandlerCall& call, qsizetype i)
{
    // There is no Has test here, so the caller must keep i below Count(). A text that holds braces
    // but is not wholly braced stays as written.
    if (IsBraced(call.Params[i]))
        call.Params[i] = call.ExpandBraces(call.Params[i]);
    return call.Deck.LengthTextToPixelsX(call.Element(i), call.Canvas);
}

namespace {

// 2^28 is 268,435,456, so right minus left is at most 536,870,912 plus the correction, well inside
// int32_t.
constexpr int32_t BoxEdgeLimit = 1 << 28;

} // namespace

QRect BoxArea(const EdgeRect& box, bool correction)
{
    const auto held = [](int32_t edge) { return std::clamp(edge, -BoxEdgeLimit, BoxEdgeLimit); };
    const int32_t c = correction ? 1 : 0;
    // For example, left 10 and right 20 give a width of 10, or 11 with the correction. An edge of
    // -300,000,000 is first held at -268,435,456.
    return QRect(held(box.Left), held(box.Top), held(box.Right) - held(box.Left) + c, held(box.Bottom) - held(box.Top) + c);
}

QString KnownHtmlFontTag(const HandlerCall& call, const QString& tag)
{
    if (tag.isEmpty() || call.Deck.HtmlFonts->IndexOf(tag) >= 0)
        return tag;
    call.Report(QStringLiteral("Font tag <") + tag + QStringLiteral("> not found"));
    // An unknown tag returns the same empty text as an empty tag, so after the report callers
    // cannot tell the two apart.
    return {};
}
