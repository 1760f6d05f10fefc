// FRAMELINE, FRAMEDISK, FRAMERECT, FRAMETRI, FRAMENET and FRAMEPATH: frames of a grid selected
// by geometry and defined again under the label's name.
#include "u_FrameFunctions.h"

#include "core/u_Function_Convert.h" // FloatToGeneral
#include "core/u_Function_Geometry.h" // FloatPointDistance
#include "core/u_Function_Numbers.h" // TRectD
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Text.h" // StripAngleBrackets
#include "deck/u_TDeck.h"
#include "frames/u_FrameDefinitions.h"
#include "frames/u_FrameNeighbours.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace {

// The parameter at index with its angle brackets stripped; QStringList::value gives an empty text
// for an index past the end, so a missing parameter becomes an empty name rather than an error.
QString FrameName(const QStringList& params, qsizetype index)
{
    return StripAngleBrackets(params.value(index));
}

// Defines every text under the base name in its group, applies the "/" step, and gives the trace.
QString DefineSelection(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& texts,
    const QStringList& params)
{
    // Each text is defined under <baseName> in group baseName, once per occurrence, so a text
    // listed twice is defined twice; the slash step then runs once, after all of them.
    for (const QString& text : texts)
        DefineFrame(engine, deck, u'<' + baseName + u'>', text, true, baseName);
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}

// One frame of a net group, read once for all its pairs.
struct NetEnd {
    QString Text;
    std::optional<QPointF> Centre;
};

// A frame's centre is its rectangle's corner plus half its size: for example, x 10, y 20, width 4,
// height 6 gives centre 12, 23. A text that CoordTextInUnits cannot read keeps no centre, and
// NetFrame then rejects every pair that holds it.
std::vector<NetEnd> ReadNetEnds(TDeck& deck, const QStringList& texts)
{
    std::vector<NetEnd> ends;
    ends.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        const std::optional<TRectD> rect = CoordTextInUnits(deck, text);
        ends.push_back({ text,
            rect ? std::optional(QPointF(rect->X + rect->Width / 2, rect->Y + rect->Height / 2))
                 : std::nullopt });
    }
    return ends;
}

// The quadrant of b seen from a, y growing downwards: 1 up and right, 2 down and right, 3 down
// and left, 4 up and left; the axes belong to 1 and 2, and to 3 straight left.
QChar Quadrant(QPointF a, QPointF b)
{
    // For example, a at 0, 0 and b at 3, -2 give dx 3 and dy -2, so quadrant 1; b at -3, 0 gives
    // dx -3 and dy 0, so quadrant 3.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    if (dx >= 0)
        return dy <= 0 ? u'1' : u'2';
    return dy >= 0 ? u'3' : u'4';
}

struct NetRule {
    double Min = 0;
    double Max = 999999;
    QString Flags;
};

// An empty result means the pair is rejected. The distance bounds are inclusive, so a distance
// equal to Min or Max passes. The quadrant test applies only when the flags name at least one of 1
// to 4. With F and no L the second frame's own text is returned. Otherwise the frame starts at a's
// centre and spans the difference to b's, so centres 2, 3 and 5, 1 give the numbers 2, 3, 3, -2.
QString NetFrame(const NetEnd& a, const NetEnd& b, const NetRule& rule)
{
    if (!a.Centre || !b.Centre)
        return QString();
    const double d = FloatPointDistance(*a.Centre, *b.Centre, true);
    if (rule.Min > d || rule.Max < d)
        return QString();
    const bool someQuadrants = rule.Flags.contains(u'1') || rule.Flags.contains(u'2')
        || rule.Flags.contains(u'3') || rule.Flags.contains(u'4');
    if (someQuadrants && !rule.Flags.contains(Quadrant(*a.Centre, *b.Centre)))
        return QString();
    if (!rule.Flags.contains(u'L') && rule.Flags.contains(u'F'))
        return b.Text;
    return FloatToGeneral(a.Centre->x()) + u',' + FloatToGeneral(a.Centre->y()) + u','
        + FloatToGeneral(b.Centre->x() - a.Centre->x()) + u','
        + FloatToGeneral(b.Centre->y() - a.Centre->y());
}

} // namespace

QString SelectFramesAlongLine(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QString start = FrameName(params, 0);
    const QString end = FrameName(params, 1);
    // When the names are not in one group, only the trace is returned and nothing is defined.
    if (!CheckSameFrameGroup(engine, deck, u"FRAMELINE", { start, end }))
        return ParameterTrace(params);
    // The neighbourhood is read from the store only after the check passes, and it is used before
    // any frame is defined.
    const FrameNeighbourhood near(*deck.Frames);
    return DefineSelection(engine, deck, baseName, FramesAlongLine(deck, near, start, end), params);
}

QString SelectFramesInDisk(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QString centre = FrameName(params, 0);
    const QString radius = FrameName(params, 1);
    if (!CheckSameFrameGroup(engine, deck, u"FRAMEDISK", { centre, radius }))
        return ParameterTrace(params);
    // H selects hex distance, C a ring, R straight hex lines, and A pointy hexes (orientation 1).
    const QString flags = UpperAscii(params.value(2));
    const FrameNeighbourhood near(*deck.Frames);
    const QStringList found = FramesWithinDistance(deck, near, centre, radius, flags.contains(u'H'),
        flags.contains(u'C'), flags.contains(u'R'), flags.contains(u'A') ? 1 : 0);
    return DefineSelection(engine, deck, baseName, found, params);
}

QString SelectFramesInRect(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QString start = FrameName(params, 0);
    const QString end = FrameName(params, 1);
    if (!CheckSameFrameGroup(engine, deck, u"FRAMERECT", { start, end }))
        return ParameterTrace(params);
    const FrameNeighbourhood near(*deck.Frames);
    return DefineSelection(engine, deck, baseName, FramesInBox(deck, near, start, end), params);
}

QString SelectFramesInTriangle(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QString a = FrameName(params, 0);
    const QString b = FrameName(params, 1);
    const QString c = FrameName(params, 2);
    if (!CheckSameFrameGroup(engine, deck, u"FRAMETRI", { a, b, c }))
        return ParameterTrace(params);
    const QString flags = UpperAscii(params.value(3));
    const FrameNeighbourhood near(*deck.Frames);
    QStringList found;
    if (!flags.contains(u'I'))
        found = FramesInTriangle(deck, near, a, b, c);
    // A frame on two sides is defined once per side.
    if (!flags.contains(u'O'))
        found << FramesAlongLine(deck, near, a, b) << FramesAlongLine(deck, near, b, c)
              << FramesAlongLine(deck, near, c, a);
    return DefineSelection(engine, deck, baseName, found, params);
}

QString SelectFrameNet(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    // The two references are not checked for a common group; every frame of the first list is
    // paired with every frame of the second.
    const std::vector<NetEnd> firsts = ReadNetEnds(deck, deck.FrameRefList(FrameName(params, 0)));
    const std::vector<NetEnd> seconds = ReadNetEnds(deck, deck.FrameRefList(FrameName(params, 1)));
    NetRule rule;
    // Missing bounds fall back to the texts 0 and 999999, which are converted with the X units
    // like given ones.
    rule.Min = deck.CoordTextToUnitsX(params.size() > 2 ? params[2] : QStringLiteral("0"));
    rule.Max = deck.CoordTextToUnitsX(params.size() > 3 ? params[3] : QStringLiteral("999999"));
    rule.Flags = UpperAscii(params.value(4));
    QStringList found;
    for (const NetEnd& a : firsts) {
        for (const NetEnd& b : seconds) {
            // A frame paired with itself is skipped, so overlapping lists do not yield zero-length
            // frames.
            if (a.Text == b.Text)
                continue;
            const QString frame = NetFrame(a, b, rule);
            if (!frame.isEmpty())
                found.append(frame);
        }
    }
    return DefineSelection(engine, deck, baseName, found, params);
}

QString SelectFramePath(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    FramePathRequest request;
    request.Start = FrameName(params, 0);
    request.End = FrameName(params, 1);
    if (!CheckSameFrameGroup(engine, deck, u"FRAMEPATH", { request.Start, request.End }))
        return ParameterTrace(params);
    const QString flags = UpperAscii(params.value(2));
    // Flags outside F, L, D, S, E and T end the call with only the trace. F leaves out the start,
    // L the end, D, S and E delete the path, start or end, and T switches to straight distances.
    if (!PassesFrameFlags(engine, u"FRAMEPATH", flags, u"FLDSET", u"F/L/D/S/E/T"))
        return ParameterTrace(params);
    request.Exclusions = FrameName(params, 3);
    request.AddStart = !flags.contains(u'F');
    request.AddEnd = !flags.contains(u'L');
    request.DeletePath = flags.contains(u'D');
    request.DeleteStart = flags.contains(u'S');
    request.DeleteEnd = flags.contains(u'E');
    request.Weighted = !flags.contains(u'T');
    // FramePath may delete frames before the found texts are defined; an empty path defines
    // nothing.
    return DefineSelection(engine, deck, baseName, FramePath(deck, request), params);
}
