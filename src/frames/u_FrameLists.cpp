// FRAMELIST, FRAMESUB, FRAMECOUNT and FRAMEMELD: functions over frames that exist already.
#include "u_FrameFunctions.h"

#include "core/u_Function_Convert.h" // FloatToGeneral, TryStrToInt
#include "core/u_Function_Geometry.h" // FloatPointDistance
#include "core/u_Function_Numbers.h" // ParseFloatRect
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Text.h" // ExpandNumberedSpan, StripAngleBrackets, StripBrackets
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "frames/u_FrameDefinitions.h"

#include <QPointF>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// ---- Orders of a list of frames ----------------------------------------------------------------

// Whether a later item takes the place of the candidate of a round.
using Replaces = bool (*)(QPointF candidate, QPointF later);

// The candidate of a round: the first remaining item, replaced by every later one the rule prefers.
size_t RoundCandidate(const std::vector<QPointF>& points, const std::vector<size_t>& remaining, Replaces rule)
{
    // Holds a position in remaining, not in points. Each later item is tested against the
    // candidate as it stands at that moment, so the result is the last item that beat the running
    // choice.
    size_t candidate = 0;
    for (size_t k = 1; k < remaining.size(); ++k)
        if (rule(points[remaining[candidate]], points[remaining[k]]))
            candidate = k;
    return candidate;
}

// A later item takes over only when its Y is no larger and its X is strictly smaller. A later item
// that is higher but lies to the right does not take over.
bool TopLeftOfRow(QPointF c, QPointF l)
{
    return l.y() <= c.y() && l.x() < c.x();
}
bool TopRightOfRow(QPointF c, QPointF l)
{
    return l.y() <= c.y() && l.x() > c.x();
}
// Smaller X wins outright and equal X falls to the smaller Y, so the candidate is the top of the
// leftmost column. LeftColumnBottom gives the bottom of that column instead.
bool LeftColumnTop(QPointF c, QPointF l)
{
    return l.x() < c.x() || (l.x() == c.x() && l.y() < c.y());
}
bool LeftColumnBottom(QPointF c, QPointF l)
{
    return l.x() < c.x() || (l.x() == c.x() && l.y() > c.y());
}
// A later item takes over when its X is no larger and its Y is strictly larger.
bool BottomOfLeftColumn(QPointF c, QPointF l)
{
    return l.x() <= c.x() && l.y() > c.y();
}

// Takes items one round at a time: by the first rule while going forward, by the second going
// back; the direction turns when both rules pick the same item (the end of a row or column).
// With one rule, every round takes its candidate.
void OrderByRounds(QStringList& list, Replaces forward, Replaces back)
{
    // An item's position is the X and Y edges that ParseFloatRect reads from its text, not its
    // centre.
    std::vector<QPointF> points;
    points.reserve(size_t(list.size()));
    for (const QString& item : list) {
        const TRectD rect = ParseFloatRect(item);
        points.emplace_back(rect.X, rect.Y);
    }
    // remaining holds indices into points and list. Erasing from remaining leaves both of those
    // intact.
    std::vector<size_t> remaining(points.size());
    for (size_t i = 0; i < remaining.size(); ++i)
        remaining[i] = i;
    QStringList ordered;
    bool forwards = true;
    while (!remaining.empty()) {
        const size_t first = RoundCandidate(points, remaining, forward);
        const size_t second = back ? RoundCandidate(points, remaining, back) : first;
        const size_t taken = forwards ? first : second;
        ordered.append(list[qsizetype(remaining[taken])]);
        remaining.erase(remaining.begin() + qsizetype(taken));
        // The turn happens after the take, so the item where both rules meet ends the row. Example
        // with corners (0,0), (10,0), (0,10), (10,10) and the row rules: round one takes (0,0). In
        // round two both rules pick (10,0), which is taken and turns the direction. Round three
        // takes (10,10) going back, and round four takes (0,10), which gives a snake order.
        if (first == second && back)
            forwards = !forwards;
    }
    list = ordered;
}

// One FRAMELIST parameter, read apart into the frame reference, the step written after '&', and
// the order and selection flags written as leading characters.
struct ListItem {
    QString Reference;
    int32_t Step = 1;
    bool Reverse = false;
    bool Numbered = false;
    bool Bidirectional = false;
    bool Backwards = false;
    bool Columns = false;
};

ListItem ReadListItem(const QString& text)
{
    ListItem item;
    QString reference = text;
    // Everything after the first '&' is the step, and an unreadable step counts as 1.
    const qsizetype amp = reference.indexOf(u'&');
    if (amp >= 0) {
        // A step below one would select outside the list.
        item.Step = std::max(1, TryStrToInt(QStringView(reference).mid(amp + 1)).value_or(1));
        reference.truncate(amp);
    }
    // Flags are read from the front only, in any order and with repeats allowed, up to the first
    // other character. The flags are '-' Reverse, '+' Numbered, '$' Bidirectional, character 0xA3
    // Backwards and '%' Columns. Example: "-+<A>&2" gives Step 2, Reverse and Numbered, and the
    // reference is StripAngleBrackets of "<A>".
    qsizetype at = 0;
    for (; at < reference.size(); ++at) {
        const QChar ch = reference[at];
        if (ch == u'-')
            item.Reverse = true;
        else if (ch == u'+')
            item.Numbered = true;
        else if (ch == u'$')
            item.Bidirectional = true;
        else if (ch == QChar(0xA3))
            item.Backwards = true;
        else if (ch == u'%')
            item.Columns = true;
        else
            break;
    }
    item.Reference = StripAngleBrackets(QStringView(reference).mid(at));
    return item;
}

void OrderListItem(QStringList& list, const ListItem& item)
{
    // Columns overrides the other order flags and returns at once. Without Columns, Backwards runs
    // after Bidirectional when both are set, so it reorders the bidirectional result. With no
    // flag, the list keeps the order FrameRefList gave.
    if (item.Columns) {
        if (item.Bidirectional)
            OrderByRounds(list, LeftColumnTop, LeftColumnBottom);
        else if (item.Backwards)
            OrderByRounds(list, BottomOfLeftColumn, nullptr);
        else
            OrderByRounds(list, LeftColumnTop, nullptr);
        return;
    }
    if (item.Bidirectional)
        OrderByRounds(list, TopLeftOfRow, TopRightOfRow);
    if (item.Backwards)
        OrderByRounds(list, TopRightOfRow, nullptr);
}

// The list's items every step-th from the start, or from the end when reversed.
QStringList EveryNth(const QStringList& list, int32_t step, bool reverse)
{
    // Example with five items and step 2: going forward picks indices 1 and 3. Reversed, it starts
    // at 5 - 2 = 3 and picks 3, then 1.
    QStringList picked;
    if (reverse) {
        for (qsizetype k = list.size() - step; k >= 0; k -= step)
            picked.append(list[k]);
    } else {
        for (qsizetype k = step - 1; k < list.size(); k += step)
            picked.append(list[k]);
    }
    return picked;
}

// ---- FRAMEMELD ---------------------------------------------------------------------------------

QPointF CentreOf(const TRectD& r)
{
    return QPointF(r.X + r.Width / 2, r.Y + r.Height / 2);
}

// The rectangle that holds both; the centres of the frames met go to centres (the first one's
// only when first is set).
QString MeldUnion(
    TDeck& deck, const QString& merged, const QString& frame, bool first, std::vector<QPointF>& centres)
{
    // If either text lacks exactly four parts, merged is returned unchanged and no centre is
    // recorded.
    const std::optional<TRectD> a = CoordTextInUnits(deck, merged);
    const std::optional<TRectD> b = CoordTextInUnits(deck, frame);
    if (!a || !b)
        return merged;
    if (first)
        centres.push_back(CentreOf(*a));
    centres.push_back(CentreOf(*b));
    // Example: 0,0,10,10 and 20,5,10,10 give left 0, top 0, right 30 and bottom 15, so the result
    // is 0,0,30,15.
    const double x = std::min(a->X, b->X);
    const double y = std::min(a->Y, b->Y);
    const double right = std::max(a->X + a->Width, b->X + b->Width);
    const double bottom = std::max(a->Y + a->Height, b->Y + b->Height);
    return FloatToGeneral(x) + u',' + FloatToGeneral(y) + u',' + FloatToGeneral(right - x) + u','
        + FloatToGeneral(bottom - y);
}

// A square about the mean of the centres, reaching twice their mean distance from it each way.
QString MeldAverage(const std::vector<QPointF>& centres)
{
    // Needs at least one centre, since the mean divides by the count. GenerateFrameMeld calls this
    // only after checking that centres is not empty.
    QPointF mean(0, 0);
    for (const QPointF& c : centres)
        mean += c;
    mean /= double(centres.size());
    double distance = 0;
    for (const QPointF& c : centres)
        distance += FloatPointDistance(c, mean, true);
    // Example: centres (0,0) and (10,0) have mean (5,0) and each lies 5 away, so d = 10 and the
    // square is -5,-10,20,20.
    const double d = 2 * distance / double(centres.size());
    return EightDecimalsText(mean.x() - d) + u',' + EightDecimalsText(mean.y() - d) + u','
        + EightDecimalsText(2 * d) + u',' + EightDecimalsText(2 * d);
}

void DefineAll(
    ScriptLine& engine, TDeck& deck, const QString& name, const QStringList& texts, const QString& tag)
{
    for (const QString& text : texts)
        DefineFrame(engine, deck, u'<' + name + u'>', text, true, tag);
}

} // namespace

std::optional<TRectD> CoordTextInUnits(TDeck& deck, const QString& coordText)
{
    // Items 0 and 2 go through the deck's X conversion and items 1 and 3 through its Y conversion.
    // Any count other than four gives nullopt.
    TStringListD items;
    items.SetCommaText(coordText);
    if (items.size() != 4)
        return std::nullopt;
    return TRectD { deck.CoordTextToUnitsX(items[0]), deck.CoordTextToUnitsY(items[1]),
        deck.CoordTextToUnitsX(items[2]), deck.CoordTextToUnitsY(items[3]) };
}

QString GenerateFrameList(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    TStringListD items;
    items.append(params);
    // Spans with ".." are expanded from the last item back. Any items an expansion inserts after
    // position i are then not visited again, and the positions still to visit do not move.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i].contains(u".."))
            ExpandNumberedSpan(items, int32_t(i));
    QStringList result;
    for (const QString& text : items) {
        if (text.isEmpty())
            continue;
        const ListItem item = ReadListItem(text);
        QStringList frames = deck.FrameRefList(item.Reference);
        OrderListItem(frames, item);
        // Numbering restarts at 1 for each parameter, so two parameters with '+' both define
        // baseName1, baseName2 and so on.
        int32_t number = 0;
        for (const QString& coord : EveryNth(frames, item.Step, item.Reverse)) {
            const QString name = item.Numbered ? baseName + QString::number(++number) : baseName;
            // Each picked text is defined under the plain or numbered name, tagged with the base
            // name, and also joined with '|' into the returned text.
            DefineFrame(engine, deck, u'<' + name + u'>', coord, true, baseName);
            result.append(coord);
        }
    }
    ApplySlashGroupName(deck, baseName);
    return result.join(u'|');
}

QString GenerateFrameSub(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    // Texts are compared after UpperAscii, so the subtraction ignores ASCII case. Repeats in the
    // first list that are not removed stay repeated. A missing parameter reads as an empty string.
    QSet<QString> removed;
    for (const QString& text : deck.FrameRefList(StripAngleBrackets(params.value(1))))
        removed.insert(UpperAscii(text));
    QStringList kept;
    for (const QString& text : deck.FrameRefList(StripAngleBrackets(params.value(0))))
        if (!removed.contains(UpperAscii(text)))
            kept.append(text);
    DefineAll(engine, deck, baseName, kept, baseName);
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}

QString CountFrames(TDeck& deck, const QStringList& params)
{
    int64_t total = 0;
    // Counts are summed over every parameter in 64 bits, so a frame matched by two parameters
    // counts twice.
    for (const QString& param : params)
        total += deck.CountMatchingFrames(StripAngleBrackets(param));
    return QString::number(total);
}

QString GenerateFrameMeld(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    QString merged;
    bool first = true;
    std::vector<QPointF> centres;
    for (const QString& param : params) {
        for (const QString& text : deck.FrameRefList(StripAngleBrackets(param))) {
            // The first frame found only seeds merged; each later frame widens it through
            // MeldUnion.
            if (merged.isEmpty()) {
                merged = text;
                continue;
            }
            merged = MeldUnion(deck, merged, text, first, centres);
            // Cleared after the first meld, so the first frame's centre is recorded once.
            first = false;
        }
    }
    if (!merged.isEmpty()) {
        DefineFrame(engine, deck, u'<' + baseName + u'>', merged, true, baseName);
        // A single frame has no spread to average.
        if (!centres.empty())
            DefineFrame(engine, deck, u'<' + baseName + u"_AVG>", MeldAverage(centres), true, baseName);
    }
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}
