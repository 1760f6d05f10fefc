#include "u_FrameRefs.h"

#include "u_TFrame.h"
#include "u_TListFrame.h"

#include "core/u_Const_Functions.h" // FrameAnchorGroup
#include "core/u_Function_Expressions.h" // TarCounters
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Sequences.h" // ResolveSequenceForCard
#include "core/u_Objects.h" // TSnapData
#include "core/u_TStringListD.h" // ReadCommaText

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Rectangle anchors of group 1 and point anchors of group 4, in the order of the nine points:
// left, centre, right of the top row, then of the middle and the bottom row.
constexpr std::array<const char16_t*, 9> AlignedAnchors
    = { u"TL", u"TC", u"TR", u"CL", u"CC", u"CR", u"BL", u"BC", u"BR" };
constexpr std::array<const char16_t*, 9> PointAnchors
    = { u"PTL", u"PTC", u"PTR", u"PCL", u"PCC", u"PCR", u"PBL", u"PBC", u"PBR" };

// Triangles (group 5) and edges (group 6) as the numbers of their points; 0 ends a shorter list.
struct PointShape {
    const char16_t* Anchor;
    std::array<int32_t, 3> Points;
};
constexpr PointShape PointShapes[] = {
    { u"HTL", { 1, 3, 7 } },
    { u"HTR", { 1, 3, 9 } },
    { u"HBL", { 1, 7, 9 } },
    { u"HBR", { 3, 7, 9 } },
    { u"TTL", { 1, 6, 8 } },
    { u"TTC", { 2, 9, 7 } },
    { u"TTR", { 3, 8, 4 } },
    { u"TCL", { 4, 3, 9 } },
    { u"TCR", { 6, 7, 1 } },
    { u"TBL", { 7, 2, 6 } },
    { u"TBC", { 8, 3, 1 } },
    { u"TBR", { 9, 4, 2 } },
    { u"ET", { 1, 3, 0 } },
    { u"EB", { 7, 9, 0 } },
    { u"EL", { 1, 7, 0 } },
    { u"ER", { 3, 9, 0 } },
    { u"ED", { 1, 9, 0 } },
    { u"EG", { 7, 3, 0 } },
};

// 0-based position of name among the nine anchors; -1 when absent.
int32_t IndexOfAnchor(const std::array<const char16_t*, 9>& anchors, QStringView name)
{
    const auto found = std::find_if(
        anchors.begin(), anchors.end(), [&](const char16_t* a) { return name == QStringView(a); });
    return found == anchors.end() ? -1 : int32_t(found - anchors.begin());
}

enum Placement { Near = 0, Centre = 1, Far = 2 };

// The start of a part of the given size placed along a frame side of position pos and extent.
QString Aligned(const QString& pos, const QString& extent, const QString& size, int32_t placement)
{
    switch (placement) {
    case Near:
        return pos;
    case Centre:
        return u"(" + pos + u"+(" + extent + u"-" + size + u")/2)";
    default:
        return u"(" + pos + u"+" + extent + u"-" + size + u")";
    }
}

QString JoinParts(std::initializer_list<QString> parts, bool percent)
{
    QStringList texts;
    for (const QString& part : parts)
        texts.append(WithPercent(part, percent));
    return texts.join(u',');
}

// The record of name and whether this call made it.
TSnapData& SnapRecord(TListFrame& frames, const QString& name, bool& created)
{
    created = frames.FindSnap(name) == nullptr;
    return frames.Snap(name);
}

QString& SideText(TSnapData& record, SnapSide side)
{
    switch (side) {
    case SnapSide::Top:
        return record.Top;
    case SnapSide::Right:
        return record.Right;
    case SnapSide::Bottom:
        return record.Bottom;
    case SnapSide::Left:
        break;
    }
    return record.Left;
}

QString AddSection(TSnapData& record, bool created, const QString& size, SnapSide side)
{
    QString& text = SideText(record, side);
    const QString before = text;
    text = created ? size : u"(" + before + u"+" + size + u")";
    const bool offsetBefore = side == SnapSide::Top || side == SnapSide::Left;
    return offsetBefore ? before : text;
}

QString RemainingText(const TSnapData& record, const QString& size, SnapAxis axis)
{
    const QString taken = axis == SnapAxis::Horizontal ? record.Right + u"+" + record.Left
                                                       : record.Top + u"+" + record.Bottom;
    return u"(" + size + u"-(" + taken + u"))";
}

// A section stacked next to those taken before; a size of "(0)" first becomes all that is left of
// full, measured before this section is recorded.
QString TakeStacked(
    TListFrame& frames, const QString& name, QString& size, const QString& full, SnapSide side)
{
    bool created = false;
    TSnapData& record = SnapRecord(frames, name, created);
    if (size == u"(0)") {
        const SnapAxis axis
            = (side == SnapSide::Left || side == SnapSide::Right) ? SnapAxis::Horizontal : SnapAxis::Vertical;
        size = created ? full : RemainingText(record, full, axis);
    }
    return AddSection(record, created, size, side);
}

// The sizes of items 3 and 4 as the anchor's group reads them, for one frame.
struct RefSizes {
    QString Width;
    QString Height;
    QString SecondPoint;
};

QString Enclosed(const QString& item)
{
    return u"(" + item + u")";
}

// Only a quoted item can carry blanks at its ends: the comma-text reader ends items at blanks.
QString AnchorName(const QString& item)
{
    return UpperAscii(item).trimmed();
}

RefSizes ReadSizes(int32_t group, const QStringList& items, const TFrame& frame)
{
    const qsizetype n = items.size();
    RefSizes sizes;
    if (group == 1 && n >= 4) {
        sizes.Width = Enclosed(items[2]);
        sizes.Height = Enclosed(items[3]);
    } else if (group == 2 && n >= 3) {
        sizes.Width = Enclosed(items[2]);
    } else if (group == 3 && n >= 3) {
        sizes.Height = Enclosed(items[2]);
    } else if (group == 4 && n >= 3) {
        sizes.SecondPoint = AnchorName(items[2]);
    }
    if (!sizes.Width.isEmpty())
        sizes.Width = ScalePercentOfSize(sizes.Width, frame.Width);
    if (!sizes.Height.isEmpty())
        sizes.Height = ScalePercentOfSize(sizes.Height, frame.Height);
    return sizes;
}

QString AlignedRectText(const TFrame& frame, QStringView anchor, const RefSizes& s, bool percent)
{
    const int32_t k = IndexOfAnchor(AlignedAnchors, anchor);
    return JoinParts({ Aligned(frame.PosX, frame.Width, s.Width, k % 3),
                         Aligned(frame.PosY, frame.Height, s.Height, k / 3), s.Width, s.Height },
        percent);
}

// Full-height columns: HL and HR sit at the frame's edge and record what they take; SL and SR
// stack next to the columns taken before.
QString ColumnText(TListFrame& frames, const TFrame& frame, QStringView anchor, QString width, bool percent)
{
    QString x = frame.PosX;
    if (anchor == u"HL") {
        TakeSnap(frames, frame.Name(), width, SnapSide::Left);
    } else if (anchor == u"HC") {
        x = Aligned(frame.PosX, frame.Width, width, Centre);
    } else if (anchor == u"HR") {
        TakeSnap(frames, frame.Name(), width, SnapSide::Right);
        x = Aligned(frame.PosX, frame.Width, width, Far);
    } else if (anchor == u"SL") {
        x = u"(" + frame.PosX + u"+" + TakeStacked(frames, frame.Name(), width, frame.Width, SnapSide::Left)
            + u")";
    } else {
        const QString taken = TakeStacked(frames, frame.Name(), width, frame.Width, SnapSide::Right);
        x = u"(" + frame.PosX + u"+" + frame.Width + u"-" + taken + u")";
    }
    return JoinParts({ x, frame.PosY, width, frame.Height }, percent);
}

// Full-width bands, the same way down the frame: TW and BW at the edges, TS and BS stacked.
QString BandText(TListFrame& frames, const TFrame& frame, QStringView anchor, QString height, bool percent)
{
    QString y = frame.PosY;
    if (anchor == u"TW") {
        TakeSnap(frames, frame.Name(), height, SnapSide::Top);
    } else if (anchor == u"CW") {
        y = Aligned(frame.PosY, frame.Height, height, Centre);
    } else if (anchor == u"BW") {
        TakeSnap(frames, frame.Name(), height, SnapSide::Bottom);
        y = Aligned(frame.PosY, frame.Height, height, Far);
    } else if (anchor == u"TS") {
        y = u"(" + frame.PosY + u"+" + TakeStacked(frames, frame.Name(), height, frame.Height, SnapSide::Top)
            + u")";
    } else {
        const QString taken = TakeStacked(frames, frame.Name(), height, frame.Height, SnapSide::Bottom);
        y = u"(" + frame.PosY + u"+" + frame.Height + u"-" + taken + u")";
    }
    return JoinParts({ frame.PosX, y, frame.Width, height }, percent);
}

QString PointPairText(const TFrame& frame, QStringView anchor, const RefSizes& s, bool percent)
{
    QString text = FramePointByName(anchor, frame, s.Width, s.Height, percent);
    if (!s.SecondPoint.isEmpty())
        text += u',' + FramePointByName(s.SecondPoint, frame, s.Width, s.Height, percent);
    return text;
}

QString PointShapeText(const TFrame& frame, QStringView anchor, const RefSizes& s, bool percent)
{
    for (const PointShape& shape : PointShapes) {
        if (anchor != QStringView(shape.Anchor))
            continue;
        QStringList points;
        for (const int32_t point : shape.Points)
            if (point != 0)
                points.append(FramePointText(point, frame, s.Width, s.Height, percent));
        return points.join(u',');
    }
    return QString();
}

QString CoordinateText(TListFrame& frames, const TFrame& frame, const QStringList& items, bool percent)
{
    const QString anchor = items.size() > 1 ? AnchorName(items[1]) : QString();
    const int32_t group = FrameAnchorGroup(anchor);
    const RefSizes sizes = ReadSizes(group, items, frame);
    switch (group) {
    case 1:
        return AlignedRectText(frame, anchor, sizes, percent);
    case 2:
        return ColumnText(frames, frame, anchor, sizes.Width, percent);
    case 3:
        return BandText(frames, frame, anchor, sizes.Height, percent);
    case 4:
        return PointPairText(frame, anchor, sizes, percent);
    case 5:
    case 6:
        return PointShapeText(frame, anchor, sizes, percent);
    default:
        return JoinParts({ frame.PosX, frame.PosY, frame.Width, frame.Height }, percent);
    }
}

// "<x", y, w, "h>" followed by more items: a rectangle of its own, written in the reference. Its
// four items leave the list, so that the anchor and sizes after it are items 2 to 4.
std::unique_ptr<TFrame> TakeInlineRect(const QString& namePart, QStringList& items)
{
    if (!namePart.startsWith(u'<') || items.size() <= 4 || !items[3].endsWith(u'>'))
        return nullptr;
    auto frame = std::make_unique<TFrame>(
        QStringLiteral("temp"), namePart.mid(1), items[1], items[2], items[3].chopped(1));
    items.remove(1, 3);
    return frame;
}

void DeleteFramesAt(TListFrame& frames, std::vector<qsizetype> indices)
{
    // From the highest index down, so that each deletion leaves the lower indices valid.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (const qsizetype index : indices)
        frames.DeleteFrame(index);
}

} // namespace

QStringList ResolveFrameRef(TListFrame& frames, QStringView reference, bool withNames,
    const LabelList* labels, TarCounters context, MarkedFrames marked)
{
    QStringList items = ReadCommaText(reference);
    if (items.isEmpty())
        return {};
    QString namePart = UpperAscii(items.first());
    if (namePart.contains(u'|'))
        namePart = ResolveSequenceForCard(QStringView(), namePart, context.CardNumber, false);
    const bool percent = namePart.endsWith(u'%');
    if (percent)
        namePart.chop(1);

    const std::unique_ptr<TFrame> inlineFrame = TakeInlineRect(namePart, items);
    std::vector<const TFrame*> selected;
    std::vector<qsizetype> indices;
    if (inlineFrame) {
        selected.push_back(inlineFrame.get());
    } else {
        for (const QString& index : frames.MatchFrames(namePart, context, labels)) {
            indices.push_back(index.toLongLong());
            selected.push_back(frames.GetFrame(indices.back()));
        }
    }

    QStringList coords;
    for (const TFrame* frame : selected) {
        QString text = CoordinateText(frames, *frame, items, percent);
        if (withNames)
            text += FrameNameSeparator + frame->Name();
        coords.append(text);
    }
    // An inline rectangle is no stored frame: there is nothing to delete for it.
    if (marked == MarkedFrames::Delete && !inlineFrame && namePart.contains(u'!'))
        DeleteFramesAt(frames, std::move(indices));
    return coords;
}

QString TakeSnap(TListFrame& frames, const QString& name, const QString& size, SnapSide side)
{
    bool created = false;
    TSnapData& record = SnapRecord(frames, name, created);
    return AddSection(record, created, size, side);
}

QString RemainingSize(const TListFrame& frames, const QString& name, const QString& size, SnapAxis axis)
{
    // Asking must not leave an empty record behind: a later section would read "(0+size)".
    const TSnapData* record = frames.FindSnap(name);
    return record ? RemainingText(*record, size, axis) : size;
}

QString ScalePercentOfSize(const QString& sizeText, const QString& frameSize)
{
    // ASCII digits only: the evaluator reads no other digits.
    static const QRegularExpression percentOfSize(QStringLiteral("[0-9]*%%"));
    std::vector<QRegularExpressionMatch> matches;
    for (auto it = percentOfSize.globalMatch(sizeText); it.hasNext();)
        matches.push_back(it.next());

    QString text = sizeText;
    // Each replacement puts one "(" in front of the text, which moves the earlier matches along.
    qsizetype shift = 0;
    for (auto m = matches.rbegin(); m != matches.rend(); ++m, ++shift) {
        const qsizetype start = m->capturedStart() + shift;
        const qsizetype length = m->capturedLength();
        const QStringView digits = QStringView(text).mid(start, length - 2);
        QString scaled = u"(" + QStringView(text).left(start) + u"((" + frameSize + u")*" + digits + u")/100"
            + QStringView(text).mid(start + length) + u")";
        text = std::move(scaled);
    }
    return text;
}

QString WithPercent(const QString& text, bool flag)
{
    return flag ? text + u'%' : text;
}

QString FramePointText(
    int32_t point, const TFrame& frame, const QString& width, const QString& height, bool flag)
{
    if (point < 1 || point > 9)
        return QString();
    const int32_t k = point - 1;
    return JoinParts(
        { Aligned(frame.PosX, frame.Width, width, k % 3), Aligned(frame.PosY, frame.Height, height, k / 3) },
        flag);
}

QString FramePointByName(
    QStringView name, const TFrame& frame, const QString& width, const QString& height, bool flag)
{
    return FramePointText(IndexOfAnchor(PointAnchors, name) + 1, frame, width, height, flag);
}

namespace {

// The last four characters are "," and a three-letter anchor of the group.
bool EndsWithAnchorOfGroup(QStringView text, int group)
{
    return text.size() >= 4 && text[text.size() - 4] == u',' && FrameAnchorGroup(text.right(3)) == group;
}

} // namespace

bool IsPointAnchorRef(QStringView text)
{
    return EndsWithAnchorOfGroup(text, 4);
}

bool IsTriangleAnchorRef(QStringView text)
{
    return EndsWithAnchorOfGroup(text, 5);
}
