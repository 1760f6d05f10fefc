// The outline around everything drawn on a card: the drawn rectangles merged into horizontal and
// vertical segments, and the frame text of each drawn object.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"

#include <algorithm>
#include <utility>

namespace {

// Far beyond any bitmap an edge draws nothing either way; held there, a grown rectangle never
// overflows.
constexpr int64_t ContourEdgeLimit = int64_t(1) << 28;

bool IsHorizontal(const QLine& s)
{
    return s.y1() == s.y2();
}

// What the rectangle's band [low, high] does to a segment's span [from, to] (from < to) that lies
// across it: Keep it, cut it to end at low (Head), start at high (Tail), Split it around the band,
// or Remove it.
enum class Cut { Keep, Head, Tail, Split, Remove };

Cut CutSpan(int32_t from, int32_t to, int32_t low, int32_t high)
{
    if (from < low && high < to)
        return Cut::Split;
    if (low < from && to < high)
        return Cut::Remove;
    if (from < low && low < to)
        return Cut::Head;
    if (from < high && high < to)
        return Cut::Tail;
    if (from == low && to == high)
        return Cut::Remove;
    return Cut::Keep;
}

// Rounded to one decimal with halves to even, written with "." whatever the locale and without a
// trailing ".0".
QString Percent(int32_t part, int32_t whole)
{
    const double value = whole != 0 ? 100.0 * part / whole : 0.0;
    return QString::number(double(RoundHalfEven(value * 10)) / 10, 'g', 15) + u'%';
}

} // namespace

void TDeck::AddContourSegment(const QLine& segment)
{
    if (std::find(ContourSegments.begin(), ContourSegments.end(), segment) == ContourSegments.end())
        ContourSegments.push_back(segment);
}

void TDeck::MergeRectIntoContour(const EdgeRect& r)
{
    std::vector<QLine> kept;
    std::vector<QLine> added;
    kept.reserve(ContourSegments.size());
    for (QLine s : ContourSegments) {
        const bool horizontal = IsHorizontal(s);
        // Along the segment: x for horizontal ones, y for vertical ones; across it the other.
        const int32_t across = horizontal ? s.y1() : s.x1();
        const bool inBand = horizontal ? (r.Top <= across && across <= r.Bottom) : (r.Left <= across && across <= r.Right);
        Cut cut = Cut::Keep;
        if (inBand) {
            cut = horizontal ? CutSpan(s.x1(), s.x2(), r.Left, r.Right) : CutSpan(s.y1(), s.y2(), r.Top, r.Bottom);
        }
        switch (cut) {
        case Cut::Remove:
            continue;
        case Cut::Split:
            added.push_back(horizontal ? QLine(r.Right, across, s.x2(), across) : QLine(across, r.Bottom, across, s.y2()));
            horizontal ? s.setP2({ r.Left, across }) : s.setP2({ across, r.Top });
            break;
        case Cut::Head:
            horizontal ? s.setP2({ r.Left, across }) : s.setP2({ across, r.Top });
            break;
        case Cut::Tail:
            horizontal ? s.setP1({ r.Right, across }) : s.setP1({ across, r.Bottom });
            break;
        case Cut::Keep:
            break;
        }
        kept.push_back(s);
    }
    kept.insert(kept.end(), added.begin(), added.end());
    ContourSegments = std::move(kept);
    AddContourSegment(QLine(r.Left, r.Top, r.Right, r.Top));
    AddContourSegment(QLine(r.Right, r.Top, r.Right, r.Bottom));
    AddContourSegment(QLine(r.Left, r.Bottom, r.Right, r.Bottom));
    AddContourSegment(QLine(r.Left, r.Top, r.Left, r.Bottom));
}

void TDeck::BuildContourSegments(int32_t offset)
{
    const auto moved = [](int32_t edge, int64_t by) {
        return int32_t(std::clamp(edge + by, -ContourEdgeLimit, ContourEdgeLimit));
    };
    ContourSegments.clear();
    for (const EdgeRect& r : DrawnRects)
        MergeRectIntoContour({ moved(r.Left, -int64_t(offset)), moved(r.Top, -int64_t(offset)),
            moved(r.Right, offset), moved(r.Bottom, offset) });
}

QString TDeck::ObjectFramesText() const
{
    QStringList lines;
    for (size_t i = 0; i < DrawnRects.size(); ++i) {
        const EdgeRect& r = DrawnRects[i];
        lines.append(QStringLiteral("<obj%1>=").arg(i + 1)
            + QStringList { Percent(r.Left, CardPixelWidth), Percent(r.Top, CardPixelHeight),
                  Percent(r.Right - r.Left, CardPixelWidth), Percent(r.Bottom - r.Top, CardPixelHeight) }
                  .join(u','));
    }
    return lines.join(u'\n');
}
