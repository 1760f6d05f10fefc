// Checks of the pen, brush, fill and background directives: EDGE and BRUSH by their style
// keyword, the others by their rule tables.
#include "u_TEngine_CheckTable_p.h"

#include "deck/u_TDeck.h"

#include <QHash>

namespace {

using enum ParamKind;
using enum ParamPresence;

constexpr QStringView kEdgeStyles = u"SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM";
constexpr int32_t kEdgeCustom = 7;
// The hatch styles come first: they take no further item.
constexpr QStringView kBrushStyles = u"SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM";
constexpr int32_t kBrushCustom = 7;

const QHash<QString, SizedRule>& FillRules()
{
    static const QHash<QString, SizedRule> rules {
        // The frames (item 5) are read by the build.
        { QStringLiteral("BACKGROUND"),
            { 1,
                { CountsFrom(6, 11),
                    Items(0, 0, Range) + Items(1, 4, Position)
                        + FlagItem(6, u"Invalid BACKGROUND flags <", u"EMSINO")
                        + Items(7, 7, Position, IfGiven) + Items(8, 10, Number, IfGiven) } } },
        { QStringLiteral("FILL"),
            { 0,
                { CountsOf({ 5, 6 }),
                    Items(0, 0, Range) + Items(1, 2, Position) + Items(3, 3, Colour) + Items(4, 4, ColourSeq)
                        + FlagItem(5, u"Invalid FILL flags <", u"BA") } } },
        // The point of flag P (items 4 and 5) comes whole; the gradient map (item 10) is the
        // build's.
        { QStringLiteral("GRADIENTS"),
            { 0,
                { CountsOf({ 2, 3, 4, 6, 7, 8, 9, 10, 11 }),
                    Items(0, 0, Range) + Items(1, 1, Number) + Items(2, 2, PercentExpr, IfGiven)
                        + FlagItem(3, u"Invalid GRADIENTS flags <", u"NFMAPD")
                        + Items(4, 5, Position, IfGiven) + Items(6, 6, Colour, IfGiven)
                        + Items(7, 9, Number, IfGiven) } } },
        { QStringLiteral("VORONOI"),
            { 1,
                { CountsFrom(6, 8),
                    Items(0, 0, Range) + Items(1, 4, Position)
                        + FlagItem(6, u"Invalid VORONOI flags <", u"EMRH")
                        + Items(7, 7, Position, IfGiven) } } },
        // The inner rectangle, and with nine items the outer one as well.
        { QStringLiteral("BLEED"),
            { 1,
                { CountsOf({ 5, 9 }),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 8, Position, IfGiven) } } },
    };
    return rules;
}

} // namespace

void ValidationRun::CheckFillDirective(DirectiveLine& line)
{
    const auto& rules = FillRules();
    const auto rule = rules.constFind(line.Parts.Name);
    if (rule != rules.cend())
        CheckSizedRule(line, *rule);
}

void ValidationRun::CheckEdge(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(2, 5)))
        return;
    const TStringListD& p = line.Params;
    CheckRange(line, p[0]);
    // A style outside the list still has its tip and join tested.
    if (KeywordParam(line, p[1], u"Invalid style <", kEdgeStyles) == kEdgeCustom) {
        if (p.size() == 2)
            ReportWarningSkipLine(QStringLiteral("You must specify a custom edge pattern"), line.Index);
        else
            FlagsParam(line, p[2], u"ODS", true, u"Invalid pattern <");
    }
    if (p.size() > 3 && !p[3].isEmpty())
        KeywordParam(line, p[3], u"Invalid tip <", u"ROUND/SQUARE/FLAT");
    if (p.size() > 4 && !p[4].isEmpty())
        KeywordParam(line, p[4], u"Invalid join <", u"ROUND/BEVEL/MITER");
}

void ValidationRun::CheckBrush(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2, 4, 5, 6 })))
        return;
    const TStringListD& p = line.Params;
    CheckRange(line, p[0]);
    if (KeywordParam(line, p[1], u"Invalid style <", kBrushStyles) != kBrushCustom)
        return;
    if (p.size() == 2) {
        ReportWarningSkipLine(
            QStringLiteral("You must specify a custom brush image, width and height"), line.Index);
        return;
    }
    // A SAVE line of the build may write the image first.
    if (!Deck.HasSaveLine && !Deck.CheckImageFiles(p[2], line.Index, Log))
        ReportWarningOnly(QStringLiteral("Invalid image <") + p[2] + u'>', line.Index);
    CheckParam(line, { .Index = 3, .Kind = Position });
    CheckParam(line, { .Index = 4, .Kind = Position, .When = IfGiven });
    CheckParam(line, FlagItem(5, u"Invalid BRUSH flags <", u"ARTP").front());
}
