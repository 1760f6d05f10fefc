#include "u_FrameCentimetres.h"

#include "core/u_Function_Expressions.h"
#include "deck/u_FrameRefs.h"
#include "deck/u_TDeck.h"

#include <QStringList>

#include <utility>

std::optional<TRectD> FrameRectInCm(TDeck& deck, const QString& frame, bool onCard)
{
    const QStringList items = frame.left(frame.indexOf(FrameNameSeparator)).split(u',');
    if (items.size() != 4)
        return std::nullopt;
    // "%" terms take their reference from the draw target, which must be put back for the build.
    const int32_t target = std::exchange(deck.DrawTarget, onCard ? 0 : 1);
    const auto cm = [&deck](double value) { return UnitToCm(deck.Units, value); };
    const TRectD rect { cm(deck.CoordTextToUnitsX(items[0])), cm(deck.CoordTextToUnitsY(items[1])),
        cm(deck.CoordTextToUnitsX(items[2])), cm(deck.CoordTextToUnitsY(items[3])) };
    deck.DrawTarget = target;
    return rect;
}
