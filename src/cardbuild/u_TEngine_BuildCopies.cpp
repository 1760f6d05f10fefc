// COPYCARD, DUPLEX and FOLD before the first card: which card each copy shows, and for the two
// double-sided layouts where fronts and backs go on the pages.
#include "u_TEngine_Build_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Messages.h"
#include "core/u_TStringListD.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

void BuildRun::PlaceCopyCardLine(const QString& params, int32_t index)
{
    // The first two items are the ranges PlaceCopyCards takes; value gives an empty text for a
    // missing one. The optional third item holds flags, and F among them, as ApplyFlags returns
    // them, turns the copies.
    const TStringListD items = CommaTextItems(params);
    const bool turn = items.size() > 2
        && Deck.ApplyFlags(items[2].toUpper(), QStringLiteral("COPYCARD")).contains(u'F');
    const QString error = PlaceCopyCards(index + 1, Deck.ExpandRangeParam(items.value(0)),
        Deck.ExpandRangeParam(items.value(1)), turn, m_copies);
    if (!error.isEmpty())
        Log.AddProblem(error);
}

bool BuildRun::RefuseFunctionCalls(const QString& name, const QString& params)
{
    if (!HasFunctionCall(params, true))
        return false;
    ShowMessage(QStringLiteral("Inline functions in ") + name
        + QStringLiteral(" directive are not supported, define a label(s) with that function instead."));
    return true;
}

void BuildRun::FinishPlacement(const PlacementResult& result, bool printOnly)
{
    if (!result.Error.isEmpty())
        Log.AddProblem(result.Error);
    // The placed slots are merged into the filter that is already set, so the cards of earlier
    // lines stay printed.
    if (printOnly)
        Deck.Store->SetFilterRange(MergeRanges(Deck.Store->FilterRange(), result.SlotRange));
}

void BuildRun::PlaceDuplexLine(const QString& params, int32_t index, PlacementCursor& cursor)
{
    if (RefuseFunctionCalls(QStringLiteral("DUPLEX"), params))
        return;
    QString plain = params;
    // A quoted bar between two ranges becomes a plain one before the comma split, e.g. 1-3"|"4-6
    // gives 1-3|4-6.
    plain.replace(QStringLiteral("\"|\""), QStringLiteral("|"));
    const TStringListD items = CommaTextItems(plain);
    int32_t copies = 1;
    if (items.size() >= 3) {
        TarCounters counters = DefaultCounters();
        // The copy count is expanded with fresh default counters rather than the deck's. A text
        // that is not a number falls back to 1.
        copies = TryStrToInt(ExpandTextExpressions(items[2], counters, &Deck.Labels, false)).value_or(1);
    }
    QString fronts = items.value(0);
    QString backs = items.value(1);
    // A bar in either range pairs front and back groups. DUPLEX passes "1" as the counts, while
    // FOLD passes FoldCounts.
    if (fronts.contains(u'|') || backs.contains(u'|'))
        std::tie(fronts, backs) = Deck.PairFrontBackRanges(fronts, backs, QStringLiteral("1"));
    const PlacementResult result = PlaceDuplexCards(index + 1, Deck.ExpandRangeParam(fronts),
        Deck.ExpandRangeParam(backs), copies, Deck.CardsPerRow(), Deck.CardsPerColumn(), cursor, m_copies);
    FinishPlacement(result, Deck.PrintDuplex);
}

void BuildRun::PlaceFoldLines(const QString& params, int32_t index, PlacementCursor& cursor)
{
    if (RefuseFunctionCalls(QStringLiteral("FOLD"), params))
        return;
    // FOLD places nothing unless both its front and back ranges are set.
    if (Deck.FoldFront.isEmpty() || Deck.FoldBack.isEmpty())
        return;
    QString fronts = Deck.FoldFront;
    QString backs = Deck.FoldBack;
    if (fronts.contains(u'|') || backs.contains(u'|'))
        std::tie(fronts, backs) = Deck.PairFrontBackRanges(fronts, backs, Deck.FoldCounts);
    // FOLD places each card once, unlike DUPLEX with its copy count.
    const PlacementResult result = PlaceFoldCards(Deck.FoldHorizontal, index + 1, Deck.ExpandRangeParam(fronts),
        Deck.ExpandRangeParam(backs), 1, Deck.CardsPerRow(), Deck.CardsPerColumn(), cursor, m_copies);
    FinishPlacement(result, Deck.PrintFold);
}
