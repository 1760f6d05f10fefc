// The deck's frame helpers: references expanded for script lines with the multi-frame register,
// frame strings, and the frame look-ups and changes the functions and windows ask for.
#include "u_TDeck.h"

#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Sequences.h" // SplitSequence
#include "core/u_Function_Text.h" // QuoteIfNeeded, StripAngleBrackets, WithoutBlanks
#include "core/u_TStringListD.h" // ReadCommaText
#include "deck/u_FrameRefs.h"
#include "deck/u_TListFrame.h"

namespace {

// An item of a list resolved with names, split at its separator.
struct NamedCoords {
    QString Coords;
    QString Name;
};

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
    QStringList items = ReadCommaText(coords);
    for (qsizetype i = 2; i < 4 && i < items.size(); ++i)
        items[i] = QStringLiteral(" 000 ");
    for (QString& item : items)
        item = QuoteIfNeeded(item);
    return items.join(u',');
}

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
    FrameMarkerPad = 2;
}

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
    const QString marker = PadMarkerCommas(withExpr ? ZeroSizeMarker(firstCoords) : firstCoords);
    const QString expr = withExpr ? UpperAscii(FrameRefExpr) : QString();
    // Without an expression the line itself draws the first frame; with one, every frame is
    // drawn only where the expression's value for the card names it.
    for (qsizetype i = withExpr ? 0 : 1; i < items.size(); ++i)
        AddMultiEntry(*this, marker, items[i], expr, items.first());
    return marker;
}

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
    return ResolveFrameRef(*Frames, reference, false, &Labels, Counters, MarkedFrames::Keep);
}

int32_t TDeck::FrameRefCount(const QString& reference)
{
    return int32_t(ResolveFrameRef(*Frames, reference, true, &Labels, Counters, MarkedFrames::Keep).size());
}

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

void TDeck::TagFrames(const QString& pattern, const QString& sequence)
{
    const QStringList indices = Frames->MatchFrames(StripAngleBrackets(pattern), Counters, &Labels);
    const TStringListD elements = SplitSequence(sequence);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (const TFrame* frame = Frames->GetFrame(indices[i].toLongLong()))
            SetFrameString(frame->Name(), elements[i % elements.size()]);
    }
}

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

void TDeck::DeleteFrames(const QString& name)
{
    const QString upper = UpperAscii(name);
    for (qsizetype i = Frames->Count() - 1; i >= 0; --i)
        if (Frames->GetFrame(i)->Name() == upper)
            Frames->DeleteFrame(i);
}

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
