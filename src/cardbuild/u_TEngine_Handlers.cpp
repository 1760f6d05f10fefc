// The opening steps of the directive handlers and the reading of their parameters.
#include "u_TEngine_Handlers_p.h"

#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

HandlerCall::HandlerCall(TDeck& deck, TLog& log, const QString& params, int32_t card, int32_t line)
    : Deck(deck)
    , Log(log)
    , Params(CommaTextItems(params))
    , Card(card)
    , Line(line)
    , Canvas(card == 0)
{
    Range = deck.ExpandRangeParam(Item(0));
}

QString HandlerCall::ElementOf(const QString& sequence) const
{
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
    return { Deck.UnitsToPixelsX(Canvas, x), Deck.UnitsToPixelsY(Canvas, y), Deck.UnitsToPixelsX(Canvas, x + width),
        Deck.UnitsToPixelsY(Canvas, y + height) };
}

void HandlerCall::Report(const QString& message) const
{
    Log.AddMessage(message, Deck.GetLineOrigin(Line));
}

std::optional<HandlerCall> OpenHandler(TDeck& deck, TLog& log, const QString& params, int32_t card, bool force,
    int32_t line, bool drawing, bool rangeBraces)
{
    std::optional<HandlerCall> call(std::in_place, deck, log, params, card, line);
    if (!force && !CardInRange(rangeBraces ? call->ExpandBraces(call->Range) : call->Range, card, deck.LastCard))
        return std::nullopt;
    if (drawing)
        deck.Drawn = true;
    call->LabelRange = deck.LineUsesLabelRange(line);
    return call;
}
