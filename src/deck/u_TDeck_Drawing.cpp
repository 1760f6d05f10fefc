// What drawing directives leave in the deck for later lines: the drawn objects, the FLAGS
// overrides the flag parameters pass through, and the colour stops of GRADIENTS.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"

// Besides becoming the last drawn rectangle, every call appends to DrawnRects, the list the
// contour and the object frame texts are later built from. With AutoLimit set, the limit counters
// follow each newly drawn object.
void TDeck::SetLastDrawnRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    LastDrawnRect = { left, top, right, bottom };
    LastDrawnRectSet = true;
    LineDrawn = true;
    DrawnRects.push_back(LastDrawnRect);
    if (AutoLimit)
        UpdateLimitCounters();
}

// Each counter holds the edge in thousandths of a unit, rounded, so an edge at 2.5 units gives
// 2500.
void TDeck::UpdateLimitCounters()
{
    const auto thousandths = [](double units) { return RoundToInt32(units * 1000); };
    Counters.PL = thousandths(PixelsToUnitsX(LastDrawnRect.Left));
    Counters.PR = thousandths(PixelsToUnitsX(LastDrawnRect.Right));
    Counters.PT = thousandths(PixelsToUnitsY(LastDrawnRect.Top));
    Counters.PB = thousandths(PixelsToUnitsY(LastDrawnRect.Bottom));
}

void TDeck::SetDirectiveFlags(const QString& directive, const QString& flags)
{
    // A later call for the same directive replaces its earlier overrides instead of adding to
    // them.
    DirectiveFlags.insert(directive, flags);
}

// Plain characters of the override are appended and "-x" removes every x, so flags "AB" with
// changes "C-A" give "ABC" and then "BC"; a trailing "-" is ignored.
QString TDeck::ApplyFlags(const QString& flags, const QString& directive) const
{
    const auto found = DirectiveFlags.constFind(directive);
    if (found == DirectiveFlags.cend())
        return flags;
    QString result = flags;
    const QString& changes = *found;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (changes[i] != u'-')
            result += changes[i];
        else if (++i < changes.size())
            result.remove(changes[i]);
    }
    return result;
}

void TDeck::AddGradientBand(
    const QString& colors, QPoint centre, double compression, double rotation, double position)
{
    // TObjBand takes the position before the rotation, the reverse of this method's parameter
    // order.
    GradientBands.emplace_back(colors, TObjBand(centre, compression, position, rotation));
}
