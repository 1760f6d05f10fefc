// The deck's range, page and position services: range parameters with their expressions and
// the RANGE offset, FOLD and DUPLEX pairs, pages, FOR ... NEXT pairing, working-line origins,
// the RENDER filter, CANVAS tiles, coordinate parameters and the FRAMEMAZE occupancy grid.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_SharedTextCache.h"

#include <algorithm>
#include <cmath>

namespace {

// The integer items of a range list, written as plain numbers; other items are no cards.
QStringList CardNumbers(const QString& range)
{
    QStringList cards;
    for (const QString& item : RangeToList(range, false))
        if (const auto card = TryStrToInt(item))
            cards.append(QString::number(*card));
    return cards;
}

// The card numbers of each "|"-separated range, expanded as range parameters.
std::vector<QStringList> ExpandedCardLists(TDeck& deck, QStringView ranges)
{
    std::vector<QStringList> lists;
    for (const QStringView range : ranges.split(u'|'))
        lists.push_back(CardNumbers(deck.ExpandRangeParam(range)));
    return lists;
}

// Front and back cards written side by side as two "," lists, at most RangeExpansionLimit pairs.
struct CardPairs {
    QString Fronts;
    QString Backs;
    int64_t Count = 0;

    // False, adding nothing, once the limit is reached.
    bool Add(const QString& front, const QString& back)
    {
        if (++Count > RangeExpansionLimit)
            return false;
        if (Count > 1) {
            Fronts += u',';
            Backs += u',';
        }
        Fronts += front;
        Backs += back;
        return true;
    }
};

// A piece of a range's card list: a#n is its last card a + n - 1, a number itself, else 0.
int64_t LastCardOfPiece(QStringView text)
{
    const QString piece = TrimBlanks(text);
    if (const qsizetype hash = piece.indexOf(u'#'); hash >= 0) {
        const auto first = TryStrToInt(QStringView(piece).left(hash));
        const auto count = TryStrToInt(QStringView(piece).mid(hash + 1));
        return (first && count) ? int64_t(*first) + *count - 1 : 0;
    }
    return TryStrToInt(piece).value_or(0);
}

// The line's directive name: the text before its first "=", trimmed.
QString DirectiveName(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    return TrimBlanks(equals < 0 ? QStringView(line) : QStringView(line).left(equals));
}

// Half of what whole cards covering the canvas stick out beyond it, in cm; 0 without a card.
double CentringOffsetCm(double canvas, double card)
{
    if (!(card > 0))
        return 0;
    return (CeilingInt(canvas / card) * card - canvas) / 2;
}

// How many card-sized steps from 0 stay inside the canvas, starting with the first; at most
// limit. A card without size never leaves the first row or column.
template <typename Pixels>
int64_t StepsInside(double card, int32_t canvasPixels, int64_t limit, Pixels pixels)
{
    if (!(card > 0))
        return limit;
    int64_t steps = 1;
    while (steps < limit && pixels(steps * card) < canvasPixels)
        ++steps;
    return steps;
}

} // namespace

QString TDeck::ExpandRangeParam(QStringView range)
{
    const QString expanded = ExpandTextExpressions(range, Counters, &Labels, true);
    if (RangeOffset == 0)
        return expanded;
    QStringList shifted;
    for (const QString& card : CardNumbers(expanded))
        shifted.append(QString::number(int64_t(card.toInt()) + RangeOffset));
    return shifted.join(u',');
}

int32_t TDeck::GetRangeMaxCard(QStringView range)
{
    // Expanding may advance counters: it works on its own copy of the default record.
    TarCounters context = DefaultCounters();
    QString cards = ExpandTextExpressions(range, context, &Labels, true);
    cards = cards.contains(u'$') ? ApplyRangePattern(cards) : cards.replace(u'-', u',');
    int64_t highest = 0;
    for (const QStringView piece : QStringView(cards).split(u','))
        highest = std::max(highest, LastCardOfPiece(piece));
    return int32_t(std::min<int64_t>(highest, INT32_MAX));
}

bool TDeck::CanExpandNow(QStringView text) const
{
    const bool needsCard = text.contains(u"?}") || text.contains(QChar(167));
    return !needsCard || Counters.CardNumber != 0;
}

std::pair<QString, QString> TDeck::PairFrontBackRanges(
    QStringView fronts, QStringView backs, QStringView counts)
{
    const std::vector<QStringList> frontCards = ExpandedCardLists(*this, fronts);
    const std::vector<QStringList> backCards = ExpandedCardLists(*this, backs);
    const QList<QStringView> countTexts = counts.split(u'|');
    CardPairs pairs;
    for (size_t i = 0; i < frontCards.size(); ++i) {
        const QStringList& f = frontCards[i];
        const QStringList& b = backCards[i % backCards.size()];
        const int32_t times = TryStrToInt(countTexts[qsizetype(i) % countTexts.size()]).value_or(1);
        if (f.isEmpty() || b.isEmpty())
            continue;
        // The longer list is walked; the shorter one wraps round beside it.
        for (qsizetype j = 0; j < std::max(f.size(), b.size()); ++j)
            for (int32_t k = 0; k < times; ++k)
                if (!pairs.Add(f[j % f.size()], b[j % b.size()]))
                    return { pairs.Fronts, pairs.Backs };
    }
    return { pairs.Fronts, pairs.Backs };
}

int32_t TDeck::PageOfCard(int32_t card) const
{
    const int64_t perPage = std::max<int64_t>(1, int64_t(CardsPerRow()) * CardsPerColumn());
    return int32_t((int64_t(card) - 1) / perPage + 1);
}

int32_t TDeck::DeckPageCount() const
{
    const int64_t perPage = std::max<int64_t>(1, int64_t(CardsPerRow()) * CardsPerColumn());
    return CeilingInt(double(Cards) / double(perPage));
}

int32_t TDeck::FindMatchingNext(int32_t index) const
{
    int32_t depth = 0;
    for (qsizetype i = qsizetype(index) + 1; i < WorkLines.size(); ++i) {
        const QString name = DirectiveName(WorkLines[i]);
        if (name == u"FOR") {
            ++depth;
        } else if (name == u"NEXT") {
            if (depth == 0)
                return int32_t(i);
            --depth;
        }
    }
    return index;
}

bool TDeck::LineHasLabelRange(int32_t index) const
{
    if (index < 0 || index >= WorkLines.size())
        return false;
    const auto holdsCall = [](const QString& line) { return line.contains(u"LABELRANGE("); };
    const QString& line = WorkLines[index];
    if (line.size() < SharedTextMinLength)
        return holdsCall(line);
    // Asked for each line of every card: a line of linked data is searched once.
    thread_local SharedTextCache<bool> cache;
    return cache.Get(line, holdsCall);
}

bool TDeck::LineUsesLabelRange(int32_t index) const
{
    if (BaseRange == 1)
        return true;
    if (BaseRange == 2)
        return false;
    return LineHasLabelRange(index);
}

bool TDeck::InRenderRange(int32_t card) const
{
    return RenderRange.isEmpty() || CardInRange(RenderRange, card, Cards);
}

QPoint TDeck::CanvasCenterOffsets() const
{
    const double x = CentringOffsetCm(CanvasWidth, CardWidth);
    const double y = CentringOffsetCm(CanvasHeight, CardHeight);
    return { UnitsToPixelsX(true, CmToUnit(Units, x)), UnitsToPixelsY(true, CmToUnit(Units, y)) };
}

EdgeRect TDeck::CanvasTileRect(int32_t card) const
{
    const auto pixelsX = [this](double cm) { return UnitsToPixelsX(true, CmToUnit(Units, cm)); };
    const auto pixelsY = [this](double cm) { return UnitsToPixelsY(true, CmToUnit(Units, cm)); };
    // Tile n is the n-th position; positions before the first (a card outside the range) take it.
    const int64_t tiles = std::max(1, CardPositionInRange(CanvasRange, card));
    // Columns and rows beyond the tile's own number never matter.
    const int64_t columns = StepsInside(CardWidth, pixelsX(CanvasWidth), tiles, pixelsX);
    const int64_t rows = StepsInside(CardHeight, pixelsY(CanvasHeight), tiles, pixelsY);
    const int64_t place = (tiles - 1) % (columns * rows);
    const double left = double(place % columns) * CardWidth;
    const double top = double(place / columns) * CardHeight;
    return { pixelsX(left), pixelsY(top), pixelsX(left + CardWidth), pixelsY(top + CardHeight) };
}

EdgeRect TDeck::EvalRectParams(QStringView range, QStringView x, QStringView y, QStringView width,
    QStringView height, int32_t card, bool useCardAsIndex)
{
    const auto element
        = [&](QStringView text) { return ResolveSequenceForCard(range, text, card, useCardAsIndex); };
    const double left = CoordTextToUnitsX(element(x));
    const double top = CoordTextToUnitsY(element(y));
    const double right = left + CoordTextToUnitsX(element(width));
    const double bottom = top + CoordTextToUnitsY(element(height));
    const bool canvas = card == 0;
    return { UnitsToPixelsX(canvas, left), UnitsToPixelsY(canvas, top), UnitsToPixelsX(canvas, right),
        UnitsToPixelsY(canvas, bottom) };
}

QPointF TDeck::PointParamsInUnits(
    QStringView range, QStringView x, QStringView y, int32_t card, bool useCardAsIndex)
{
    const auto coordinate = [&](QStringView text) {
        const QString expanded
            = IsBraced(text) ? ExpandTextExpressions(text, Counters, &Labels, false) : text.toString();
        return ResolveSequenceForCard(range, expanded, card, useCardAsIndex);
    };
    const double unitsX = CoordTextToUnitsX(coordinate(x));
    const double unitsY = CoordTextToUnitsY(coordinate(y));
    return { unitsX, unitsY };
}

QPoint TDeck::EvalPointParams(
    QStringView range, QStringView x, QStringView y, int32_t card, bool useCardAsIndex)
{
    const QPointF units = PointParamsInUnits(range, x, y, card, useCardAsIndex);
    return { UnitsToPixelsX(card == 0, units.x()), UnitsToPixelsY(card == 0, units.y()) };
}

QPointF TDeck::EvalPointParamsCm(
    QStringView range, QStringView x, QStringView y, int32_t card, bool useCardAsIndex)
{
    const QPointF units = PointParamsInUnits(range, x, y, card, useCardAsIndex);
    return { UnitToCm(Units, units.x()), UnitToCm(Units, units.y()) };
}

QSize TDeck::ParseSizeText(QStringView text)
{
    const QString lower = text.toString().toLower();
    const auto number = [this](QStringView part) {
        return TryStrToInt(TrimBlanks(ExpandTextExpressions(part, Counters, &Labels, false))).value_or(0);
    };
    const qsizetype x = lower.indexOf(u'x');
    if (x < 0)
        return { number(lower), 0 };
    return { number(QStringView(lower).left(x)), number(QStringView(lower).mid(x + 1)) };
}

std::vector<bool> TDeck::FrameOccupancyMatrix(
    const QStringList& boxes, const QStringList& placed, int32_t rows, int32_t columns) const
{
    if (rows <= 0 || columns <= 0 || int64_t(rows) * columns > RangeExpansionLimit)
        return {};
    std::vector<bool> grid(size_t(rows) * size_t(columns), false);
    if (boxes.isEmpty())
        return grid;
    double left = 2147483647.0;
    double top = 2147483647.0;
    double right = 0;
    double bottom = 0;
    for (const QString& box : boxes) {
        const TRectD r = ParseFloatRect(box);
        left = std::min(left, r.X);
        top = std::min(top, r.Y);
        right = std::max(right, r.X + r.Width);
        bottom = std::max(bottom, r.Y + r.Height);
    }
    // A centre on the far edge of the box belongs to the last cell; outside the box to none.
    const auto cell = [](double centre, double from, double to, int32_t cells) -> int64_t {
        if (!(centre >= from && centre <= to))
            return -1;
        const double size = (to - from) / cells;
        return size > 0 ? std::min<int64_t>(TruncToInt64((centre - from) / size), cells - 1) : 0;
    };
    for (const QString& frame : placed) {
        const TRectD r = ParseFloatRect(frame);
        const int64_t across = cell(r.X + r.Width / 2, left, right, columns);
        const int64_t down = cell(r.Y + r.Height / 2, top, bottom, rows);
        if (across >= 0 && down >= 0)
            grid[size_t(across + int64_t(columns) * down)] = true;
    }
    return grid;
}

double TDeck::CmToPixels(double cm) const
{
    return cm * Dpi / 2.54;
}

int32_t TDeck::NextRangeSubStart(QStringView rangeText, int32_t count)
{
    const QString key = UpperAscii(rangeText);
    const auto it = RangeSubStarts.find(key);
    const bool fits = it != RangeSubStarts.end() && it.value() >= INT32_MIN && it.value() < INT32_MAX;
    if (!fits) {
        RangeSubStarts.insert(key, count);
        return 1;
    }
    const int64_t start = it.value() + 1;
    it.value() += count;
    return int32_t(start);
}
