// The deck's frame helpers: references expanded for script lines with the multi-frame register,
// frame strings, and the frame look-ups and changes the functions and windows ask for.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h" // TryStrToInt
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Random.h"
#include "core/u_Function_Sequences.h" // SplitSequence
#include "core/u_Function_Text.h" // QuoteIfNeeded, StripAngleBrackets, WithoutBlanks
#include "core/u_TStringListD.h" // ReadCommaText
#include "core/u_TVoroSeed.h"
#include "deck/u_FrameRefs.h"
#include "deck/u_TListFrame.h"

#include <optional>

namespace {

// An item of a list resolved with names, split at its separator.
struct NamedCoords {
    QString Coords;
    QString Name;
};

// Only the first separator splits; an item without one is all coordinates with an empty name.
NamedCoords SplitNamedItem(const QString& item)
{
    const qsizetype separator = item.indexOf(FrameNameSeparator);
    if (separator < 0)
        return { item, QString() };
    return { item.left(separator), item.mid(separator + 1) };
}

// The coordinate text with its width and height (where present) made " 000 ": the line itself
// then draws its first frame with no size, and the build draws the frames the expression picks.
QString ZeroSizeMarker(const QString& coords)
{
    // Only items 2 and 3 (width and height) are replaced, so a text with fewer than three items
    // comes back unchanged apart from quoting. Quoting keeps any comma inside an item from adding
    // items when the list is joined again.
    QStringList items = ReadCommaText(coords);
    for (qsizetype i = 2; i < 4 && i < items.size(); ++i)
        items[i] = QStringLiteral(" 000 ");
    for (QString& item : items)
        item = QuoteIfNeeded(item);
    return items.join(u',');
}

// MultiKeys maps each marker, coordinate and name triple to its index in the five parallel lists,
// so a frame already registered under the same marker is skipped. Every list gets one entry per
// key, so one index reads all of them.
void AddMultiEntry(
    TDeck& deck, const QString& marker, const QString& item, const QString& expr, const QString& first)
{
    const NamedCoords entry = SplitNamedItem(item);
    const QString key = marker + u'\n' + entry.Coords + u'\n' + entry.Name;
    if (deck.MultiKeys.contains(key))
        return;
    deck.MultiKeys.insert(key, deck.MultiMarkers.size());
    deck.MultiMarkers.append(marker);
    deck.MultiCoords.append(entry.Coords);
    deck.MultiExprs.append(expr);
    deck.MultiNames.append(UpperAscii(entry.Name));
    deck.MultiFirsts.append(first);
}

} // namespace

void TDeck::ClearFrames()
{
    Frames->Clear();
    MultiMarkers.clear();
    MultiCoords.clear();
    MultiExprs.clear();
    MultiNames.clear();
    MultiFirsts.clear();
    MultiKeys.clear();
    FrameStrings.Clear();
    // The padding restarts at 2, so markers are numbered afresh once the register is emptied.
    FrameMarkerPad = 2;
}

// Gives nothing for an empty result and the plain coordinates for a single frame. For several
// frames, the line gets a padded marker and the frames are registered under it. For example,
// coordinates "1,2,3,4" with a padding of 2 become "1  ,  2  ,  3  ,  4".
QString TDeck::ExpandFrameRef(const QString& reference)
{
    const QStringList items
        = ResolveFrameRef(*Frames, reference, true, &Labels, Counters, MarkedFrames::Delete);
    if (items.isEmpty())
        return QString();
    const QString firstCoords = SplitNamedItem(items.first()).Coords;
    if (items.size() == 1)
        return firstCoords;
    const bool withExpr = !FrameRefExpr.isEmpty();
    // With an expression, the marker's width and height are " 000 ", so the line itself draws a
    // frame of no size.
    const QString marker = PadMarkerCommas(withExpr ? ZeroSizeMarker(firstCoords) : firstCoords);
    const QString expr = withExpr ? UpperAscii(FrameRefExpr) : QString();
    // Without an expression the line itself draws the first frame; with one, every frame is
    // drawn only where the expression's value for the card names it.
    for (qsizetype i = withExpr ? 0 : 1; i < items.size(); ++i)
        AddMultiEntry(*this, marker, items[i], expr, items.first());
    return marker;
}

// The padding grows by one on every call, so two references to the same coordinates still give
// different markers and different MultiKeys entries. A negative padding is treated as zero.
QString TDeck::PadMarkerCommas(const QString& text)
{
    const QString blanks(qMax(FrameMarkerPad, 0), u' ');
    QString padded = text;
    padded.replace(u',', blanks + u',' + blanks);
    ++FrameMarkerPad;
    return padded;
}

QStringList TDeck::FrameRefList(const QString& reference)
{
    // Unlike the other look-ups here, this passes false as the third argument of ResolveFrameRef.
    return ResolveFrameRef(*Frames, reference, false, &Labels, Counters, MarkedFrames::Keep);
}

int32_t TDeck::FrameRefCount(const QString& reference)
{
    return int32_t(ResolveFrameRef(*Frames, reference, true, &Labels, Counters, MarkedFrames::Keep).size());
}

// n counts from 1. With wrap, only values above the count wrap: 7 of 3 frames gives (6 % 3) + 1 =
// 1, while 0 or less stays out of range. Out of range gives -10 coordinates shaped like the
// reference: two for a point anchor, six for a triangle anchor, four otherwise.
QString TDeck::FrameRefItem(int32_t n, const QString& reference, bool wrap)
{
    const QStringList items
        = ResolveFrameRef(*Frames, reference, true, &Labels, Counters, MarkedFrames::Keep);
    const int32_t count = int32_t(items.size());
    if (wrap && count > 0 && n > count)
        n = (n - 1) % count + 1;
    if (n >= 1 && n <= count)
        return SplitNamedItem(items[n - 1]).Coords;
    const QString shape = UpperAscii(WithoutBlanks(reference));
    if (IsPointAnchorRef(shape))
        return QStringLiteral("-10,-10");
    if (IsTriangleAnchorRef(shape))
        return QStringLiteral("-10,-10,-10,-10,-10,-10");
    return QStringLiteral("-10,-10,-10,-10");
}

void TDeck::SetFrameString(const QString& name, const QString& text)
{
    FrameStrings.Set(name, text);
}

QString TDeck::GetFrameString(const QString& name) const
{
    const QString* text = FrameStrings.Find(name);
    return text ? *text : QString();
}

// Sequence elements are cycled over the matched frames, so five frames and a sequence "A,B" get A,
// B, A, B, A. Strings are stored by frame name, so frames sharing a name keep only the last
// element given to them.
void TDeck::TagFrames(const QString& pattern, const QString& sequence)
{
    const QStringList indices = Frames->MatchFrames(StripAngleBrackets(pattern), Counters, &Labels);
    const TStringListD elements = SplitSequence(sequence);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (const TFrame* frame = Frames->GetFrame(indices[i].toLongLong()))
            SetFrameString(frame->Name(), elements[i % elements.size()]);
    }
}

// One text per matched index, in match order, empty where no frame exists; for example "x||y".
QString TDeck::FrameStringsText(const QString& pattern)
{
    const QStringList indices = Frames->MatchFrames(StripAngleBrackets(pattern), Counters, &Labels);
    QStringList texts;
    texts.reserve(indices.size());
    for (const QString& index : indices) {
        const TFrame* frame = Frames->GetFrame(index.toLongLong());
        texts.append(frame ? GetFrameString(frame->Name()) : QString());
    }
    return texts.join(u'|');
}

// The search runs from the last frame back, so the most recently added frame whose coordinate text
// occurs in the blank-free text wins.
QString TDeck::FrameNameInText(const QString& text) const
{
    const QString compact = WithoutBlanks(text);
    for (qsizetype i = Frames->Count() - 1; i >= 0; --i) {
        const TFrame* frame = Frames->GetFrame(i);
        if (compact.contains(frame->CoordText()))
            return frame->Name();
    }
    return QString();
}

// Coordinates are compared as exact texts, not as values, and the first matching frame in list
// order wins. A text without exactly four items finds nothing.
QString TDeck::FrameNameByCoords(const QString& coordText) const
{
    const QStringList items = ReadCommaText(coordText);
    if (items.size() != 4)
        return QString();
    for (qsizetype i = 0; i < Frames->Count(); ++i) {
        const TFrame* frame = Frames->GetFrame(i);
        if (frame->PosX == items[0] && frame->PosY == items[1] && frame->Width == items[2]
            && frame->Height == items[3])
            return frame->Name();
    }
    return QString();
}

// Deleting from the end keeps the indices still to be visited valid. Every frame with the name,
// compared upper-case, is removed.
void TDeck::DeleteFrames(const QString& name)
{
    const QString upper = UpperAscii(name);
    for (qsizetype i = Frames->Count() - 1; i >= 0; --i)
        if (Frames->GetFrame(i)->Name() == upper)
            Frames->DeleteFrame(i);
}

// Every frame with the old name is renamed, not only the first.
void TDeck::RenameFrames(const QString& name, const QString& newName)
{
    const QString upper = UpperAscii(name);
    const QString newUpper = UpperAscii(newName);
    for (qsizetype i = 0; i < Frames->Count(); ++i) {
        TFrame* frame = Frames->GetFrame(i);
        if (frame->Name() == upper)
            frame->SetName(newUpper);
    }
}

int32_t TDeck::CountMatchingFrames(const QString& pattern)
{
    return int32_t(Frames->MatchFrames(pattern, Counters, &Labels).size());
}

QString TDeck::FrameTag(const QString& name) const
{
    const TFrame* frame = Frames->GetFrame(Frames->IndexOfName(name));
    return frame ? frame->Tag : QString();
}

// Without a frame of that name, one is added. With add false, the first frame of the name is
// overwritten in place. With add true, a further frame is appended unless it equals the first one
// in all five values. Only the first is compared, so a copy of a later frame of the name can still
// be added.
void TDeck::AddFrame(const QString& name, const QString& posX, const QString& posY, const QString& width,
    const QString& height, bool add, const QString& tag)
{
    TFrame* first = Frames->GetFrame(Frames->IndexOfName(name));
    if (!first) {
        Frames->AddFrame(std::make_unique<TFrame>(name, posX, posY, width, height, tag));
        return;
    }
    if (!add) {
        first->PosX = posX;
        first->PosY = posY;
        first->Width = width;
        first->Height = height;
        first->Tag = tag;
        return;
    }
    const bool same = first->PosX == posX && first->PosY == posY && first->Width == width
        && first->Height == height && first->Tag == tag;
    if (!same)
        Frames->AddFrame(std::make_unique<TFrame>(name, posX, posY, width, height, tag));
}

QStringList TDeck::FrameNameList() const
{
    return Frames->NameList();
}

QStringList TDeck::FrameCoordList() const
{
    return Frames->CoordList();
}

namespace {

// The pixel edges of a frame's four coordinates, the far edges converted from the sums of the
// units (so ORIGIN counts once); nothing when the text does not hold four coordinates.
std::optional<EdgeRect> FramePixelEdges(TDeck& deck, const QString& coordsText, bool canvas)
{
    const QStringList coords = ReadCommaText(coordsText);
    if (coords.size() != 4)
        return std::nullopt;
    const double x = deck.CoordTextToUnitsX(coords[0]);
    const double y = deck.CoordTextToUnitsY(coords[1]);
    const double w = deck.CoordTextToUnitsX(coords[2]);
    const double h = deck.CoordTextToUnitsY(coords[3]);
    // The far edges come from the summed units, not from adding a pixel width, so rounding does
    // not add up twice.
    return EdgeRect { deck.UnitsToPixelsX(canvas, x), deck.UnitsToPixelsY(canvas, y), deck.UnitsToPixelsX(canvas, x + w),
        deck.UnitsToPixelsY(canvas, y + h) };
}

} // namespace

// A frame string reads "colours%weight". The weight defaults to 1; "%" with no number gives 100,
// that is 1.0, and "%50" gives 0.5. An empty colour text gives a random colour. Exactly seven
// characters give one colour and an empty list. A longer text is cut into seven-character chunks.
// ParseColor updates LastColor, so an "L" digit in one chunk takes the digit of the chunk parsed
// before it.
std::vector<TVoroSeed> TDeck::FrameVoronoiSeeds(const QString& reference, bool canvas)
{
    std::vector<TVoroSeed> seeds;
    for (const QString& item : ResolveFrameRef(*Frames, reference, true, &Labels, Counters, MarkedFrames::Keep)) {
        const NamedCoords named = SplitNamedItem(item);
        const std::optional<EdgeRect> edges = FramePixelEdges(*this, named.Coords, canvas);
        if (!edges)
            continue;
        const QPointF centre((edges->Left + edges->Right) / 2.0, (edges->Top + edges->Bottom) / 2.0);
        QString text = GetFrameString(named.Name);
        double weight = 1;
        if (const qsizetype percent = text.indexOf(u'%'); percent >= 0) {
            weight = TryStrToInt(QStringView(text).mid(percent + 1)).value_or(100) / 100.0;
            text.truncate(percent);
        }
        if (text.isEmpty()) {
            seeds.emplace_back(centre, TColor(ScriptRandom::Process().Next(16777216)), weight);
            continue;
        }
        std::vector<TColor> colors;
        if (text.size() != 7)
            for (qsizetype at = 0; at < text.size(); at += 7)
                colors.push_back(ParseColor(QStringView(text).mid(at, 7)));
        seeds.emplace_back(centre, ParseColor(QStringView(text).left(7)), weight, std::move(colors));
    }
    return seeds;
}

namespace {

// The default weight of a sampling rectangle and of a colour group, in percent.
constexpr int32_t DefaultBackgroundWeight = 2;

// A colour group of a BACKGROUND frame string: "#RRGGBB", then "%distance" and "$weight" (both
// whole numbers, percent), then "@" for a circle.
struct BackgroundGroup {
    TColor Color = 0;
    int32_t Distance = 0;
    int32_t Weight = DefaultBackgroundWeight;
    bool Circular = false;
};

// For example "#FF0000%30$5@" gives a circular group with a weight of 5, a distance of 30 and the
// colour #FF0000. "$" is only looked for from the "%" on, so a "$" placed before the "%" is not
// taken as the weight. Numbers that do not parse fall back to the defaults.
BackgroundGroup ReadBackgroundGroup(TDeck& deck, QString group)
{
    BackgroundGroup result;
    if (group.endsWith(u'@')) {
        result.Circular = true;
        group.chop(1);
    }
    const qsizetype percent = group.indexOf(u'%');
    const qsizetype dollar = group.indexOf(u'$', std::max<qsizetype>(percent, 0));
    if (dollar >= 0)
        result.Weight = TryStrToInt(QStringView(group).mid(dollar + 1)).value_or(DefaultBackgroundWeight);
    if (percent >= 0) {
        const qsizetype end = dollar >= 0 ? dollar : group.size();
        result.Distance = TryStrToInt(QStringView(group).mid(percent + 1, end - percent - 1)).value_or(0);
    }
    result.Color = deck.ParseColor(QStringView(group).left(7));
    return result;
}

// The groups of a frame string, each from a "#" up to the next one.
QStringList SplitColourGroups(const QString& text)
{
    // Text before the first "#" is dropped, so "x#AA%5#BB" gives "#AA%5" and "#BB".
    QStringList groups;
    qsizetype start = text.indexOf(u'#');
    while (start >= 0) {
        const qsizetype next = text.indexOf(u'#', start + 1);
        groups.append(text.mid(start, next < 0 ? -1 : next - start));
        start = next;
    }
    return groups;
}

} // namespace

// The frame string may start with "!", then "@" in that order. "!" drops the white base rectangle
// and keeps only the colour groups. "@" makes the base circular. A "$n" weight for the base is
// read only when the string holds no colour groups. Each group adds a rectangle grown by its
// distance in hundredths, carrying its own colour, shape and weight.
std::vector<TObjRect> TDeck::FrameBackgroundRects(const QString& reference, bool canvas)
{
    std::vector<TObjRect> rects;
    for (const QString& item : ResolveFrameRef(*Frames, reference, true, &Labels, Counters, MarkedFrames::Keep)) {
        const NamedCoords named = SplitNamedItem(item);
        const std::optional<EdgeRect> edges = FramePixelEdges(*this, named.Coords, canvas);
        if (!edges)
            continue;
        // Right and bottom become the last pixel inside the frame rather than the first one past
        // it.
        const EdgeRect rect { edges->Left, edges->Top, edges->Right - 1, edges->Bottom - 1 };
        QString text = GetFrameString(named.Name);
        const bool inside = text.startsWith(u'!');
        if (inside)
            text.remove(0, 1);
        const bool circular = text.startsWith(u'@');
        if (circular)
            text.remove(0, 1);
        const QStringList groups = SplitColourGroups(text);
        int32_t baseWeight = DefaultBackgroundWeight;
        if (groups.isEmpty() && text.startsWith(u'$'))
            baseWeight = TryStrToInt(QStringView(text).mid(1)).value_or(DefaultBackgroundWeight);
        const TObjRect base(rect, false, circular, baseWeight / 100.0, 0xFFFFFF);
        if (!inside)
            rects.push_back(base);
        for (const QString& groupText : groups) {
            const BackgroundGroup group = ReadBackgroundGroup(*this, groupText);
            rects.emplace_back(base.Inflate(group.Distance / 100.0), true, group.Circular, group.Weight / 100.0, group.Color);
        }
    }
    return rects;
}
