// The text of a VISUAL block: coordinate, range and item helpers and the writer.
#include "deck/u_VisualBlockText.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Euclid from the smaller value with remainders truncated toward zero, so that a negative
// numerator can leave its sign in the divisor.
int64_t CommonDivisor(int64_t a, int64_t b)
{
    int64_t small = std::min(a, b);
    int64_t large = std::max(a, b);
    while (small != 0) {
        const int64_t rest = large % small;
        large = small;
        small = rest;
    }
    return large;
}

QString PlainPercent(double percent)
{
    return FloatToGeneral(percent) + u'%';
}

// n / d percent, reduced: plain when that has fewer than 3 decimal places (a fraction such as
// 10660/533 is a round 20), else "{n/d}%".
QString FractionPercent(int64_t n, int64_t d)
{
    if (n == 0 || d == 0)
        return QStringLiteral("0%");
    const int64_t g = CommonDivisor(n, d);
    n /= g;
    d /= g;
    const double percent = double(n) / double(d);
    if (DecimalPlaces(percent) < 3)
        return PlainPercent(percent);
    return u'{' + QString::number(n) + u'/' + QString::number(d) + u"}%";
}

// Beyond this a product no longer holds a whole number exactly.
constexpr double ExactWholeLimit = 1e15;

QString FormatCoord(double originPercent, double side, int32_t steps, bool snap, bool isSize, double pixels)
{
    double p = side != 0 ? originPercent * pixels / side : 0;
    if (snap && steps > 0) {
        const double step = 100.0 / steps;
        const double q = SnapToStep(isSize, step, p);
        if (DecimalPlaces(q) < 3)
            return PlainPercent(q);
        const double n = originPercent * std::nearbyint(q / step);
        if (n == std::nearbyint(n) && std::abs(n) < ExactWholeLimit)
            return u'{' + FloatToGeneral(n) + u'/' + QString::number(steps) + u"}%";
        // An origin percentage that is no whole number: the snapped place as an unsnapped one.
        p = q;
        pixels = originPercent != 0 ? q * side / originPercent : 0;
    }
    if (DecimalPlaces(p) < 3)
        return PlainPercent(p);
    // A layer place is single precision: rounding (not truncating) the hundredths of a pixel
    // keeps a place that stands for a round percentage from coming out as 19.99999...
    const double n = std::nearbyint(pixels * originPercent);
    if (!std::isfinite(n) || std::abs(n) >= ExactWholeLimit)
        return PlainPercent(p);
    return FractionPercent(static_cast<int64_t>(n), CeilingInt(side));
}

bool NeedsItemQuotes(const QString& item)
{
    return item.contains(u',') || item.contains(u'"');
}

QString FullRange(const TDeck& deck)
{
    return FormatRange(1, deck.Cards);
}

// The range part of a line; null for kinds without a range.
QString RangePart(const TVisualObject& object, const TDeck& deck, const VisualLineOptions& options)
{
    const bool omit = options.OmitFullRange;
    const auto fullOrEmpty = [&] { return omit ? QString() : FullRange(deck); };
    if (!object.RangeSequence.isEmpty()) {
        if (!object.RangeExpr.isEmpty())
            return object.RangeExpr;
        if (options.Preview)
            return fullOrEmpty();
        if (options.WithRangeValue && !object.RangeValue.isEmpty())
            return u"LABELRANGE(" + object.RangeLabel + u',' + object.RangeValue + u')';
        return u"LABELRANGE(" + object.RangeLabel + u')';
    }
    if (!object.RangeExpr.isEmpty())
        return object.RangeExpr;
    if (object.ContentLabel.isEmpty() || object.CardMask.contains(u'0')) {
        const QString range = CardMaskToRange(object.CardMask);
        if (omit && range == FullRange(deck))
            return QString();
        return QuoteIfNeeded(range);
    }
    if (options.Preview)
        return fullOrEmpty();
    // Bound to the content label on every card: the range follows the label's item count.
    return u"\"1-{(" + StripBrackets(object.ContentLabel) + u")}\"";
}

QString ContentPart(const TVisualObject& object, const VisualLineOptions& options)
{
    if (options.Preview)
        return QuoteIfNeeded(object.Content);
    return object.ContentLabel.isEmpty() ? AddQuotes(object.Content) : object.ContentLabel;
}

QString CoordinatesPart(const TVisualObject& object, const VisualBlock& block, const TDeck& deck,
    const VisualCardView& card, const VisualLineOptions& options)
{
    if (!object.CoordExpr.isEmpty())
        return object.CoordExpr;
    // A deleted frame's line is not written, so nothing may refer to it.
    if (!options.NumericCoordinates && object.FrameIndex >= 0
        && object.FrameIndex < static_cast<int32_t>(block.Frames.size())
        && !block.Frames[size_t(object.FrameIndex)].Deleted)
        return u'<' + block.Frames[object.FrameIndex].Name + u'>';
    if (const QString kept = object.KeptCoordText(); !kept.isEmpty())
        return kept;
    const TVisualTools* kind = object.KindRow();
    const double left = object.Left() - card.Left;
    const double top = object.Top() - card.Top;
    const double right = object.Right() - card.Left;
    const double bottom = object.Bottom() - card.Top;
    double v[4] = { left, top, object.Width(), object.Height() };
    if (kind->Geometry != 1) {
        const bool rightGoing = object.LineDirection <= 2;
        const bool downGoing = object.LineDirection <= 1 || object.LineDirection == 3;
        const double x1 = rightGoing ? left : right;
        const double x2 = rightGoing ? right : left;
        const double y1 = downGoing ? top : bottom;
        const double y2 = downGoing ? bottom : top;
        const bool signedSize = kind->Geometry == 3;
        v[0] = x1;
        v[1] = y1;
        v[2] = signedSize ? x2 - x1 : x2;
        v[3] = signedSize ? y2 - y1 : y2;
    }
    const bool sizes = object.SnapSize;
    return FormatCoordX(deck, card, object.SnapPosition, false, v[0]) + u','
        + FormatCoordY(deck, card, object.SnapPosition, false, v[1]) + u','
        + FormatCoordX(deck, card, sizes, sizes, v[2]) + u',' + FormatCoordY(deck, card, sizes, sizes, v[3]);
}

// Split at the comment break by hand rather than by the delimited-list reader, which would take
// a comment beginning with a double quote for a quoted item; leading blanks still go.
void AppendCommentLines(QString& out, const QString& joined, const QString& prefix)
{
    for (QStringView part : QStringView(joined).split(TVisualObject::CommentBreak)) {
        qsizetype start = 0;
        while (start < part.size() && part[start] <= u' ')
            ++start;
        out += prefix + part.mid(start) + u'\n';
    }
}

bool WritesCommentLines(const TVisualObject& object)
{
    return object.Comment != QLatin1String(object.KindRow()->Caption) || object.Locked()
        || !object.Group.isEmpty() || object.SnapPosition || object.SnapSize;
}

void AppendKeptLines(QString& out, const QStringList& lines, const TDMBase& base)
{
    for (const QString& line : lines)
        out += line + u'\n';
    // An empty line keeps a kept comment from joining the comment block below it.
    if (!lines.isEmpty() && base.IsCommentLine(lines.last()))
        out += u'\n';
}

} // namespace

QString FormatCoordX(const TDeck& deck, const VisualCardView& card, bool snap, bool isSize, double pixels)
{
    return FormatCoord(deck.OriginPercentX, card.Width, card.HSteps, snap, isSize, pixels);
}

QString FormatCoordY(const TDeck& deck, const VisualCardView& card, bool snap, bool isSize, double pixels)
{
    return FormatCoord(deck.OriginPercentY, card.Height, card.VSteps, snap, isSize, pixels);
}

std::optional<double> CoordPercent(QStringView item)
{
    const QStringView text = item.trimmed();
    if (!text.endsWith(u'%'))
        return std::nullopt;
    const QStringView number = text.chopped(1);
    if (!IsCoordFraction(text))
        return TryStrToFloat(number);
    const QStringView body = number.sliced(1, number.size() - 2);
    const qsizetype slash = body.indexOf(u'/');
    return double(*TryStrToInt(body.first(slash))) / double(*TryStrToInt(body.sliced(slash + 1)));
}

bool IsCoordFraction(QStringView item)
{
    const QStringView text = item.trimmed();
    if (!text.startsWith(u'{') || !text.endsWith(u"}%") || text.contains(u' '))
        return false;
    const QStringView body = text.sliced(1, text.size() - 3);
    const qsizetype slash = body.indexOf(u'/');
    if (slash < 0)
        return false;
    const std::optional<int32_t> divisor = TryStrToInt(body.sliced(slash + 1));
    return TryStrToInt(body.first(slash)).has_value() && divisor.value_or(0) != 0;
}

bool HoldsCoordExpression(const QStringList& items, qsizetype first)
{
    for (qsizetype i = std::max<qsizetype>(first, 0); i < first + 4 && i < items.size(); ++i)
        if (IsBracketed(items[i]) || (HasBraces(items[i]) && !IsCoordFraction(items[i])))
            return true;
    return false;
}

QString CoordItemsText(const QStringList& items, qsizetype first)
{
    if (first < 0 || items.size() < first + 4 || HoldsCoordExpression(items, first))
        return QString();
    return JoinItemsQuoted(items, first, first + 3);
}

qsizetype FirstCoordItem(const TVisualTools& kind)
{
    return (kind.HasRange ? 1 : 0) + (*kind.ContentLabel != '\0' ? 1 : 0);
}

int32_t PercentToPixel(double side, double percent)
{
    const double v = std::nearbyint(side * percent / 100);
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9));
}

QString RangeToCardMask(TDeck& deck, const QString& range, int32_t cardCount)
{
    QString expanded = range;
    if (HasBraces(range))
        expanded = ExpandTextExpressions(range, deck.Counters, &deck.Labels, false);
    QString mask(std::max(cardCount, 0), u'0');
    for (int32_t card = 1; card <= cardCount; ++card) {
        if (CardInRange(expanded, card, std::numeric_limits<int32_t>::max()))
            mask[card - 1] = u'1';
    }
    return mask;
}

QString CardMaskToRange(QStringView mask)
{
    QString cards;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] != u'1')
            continue;
        if (!cards.isEmpty())
            cards += u',';
        cards += QString::number(i + 1);
    }
    return cards.isEmpty() ? QStringLiteral("-1") : CompactRange(cards);
}

QString RangeLabelArgs(const QString& range)
{
    if (!range.contains(u"LABELRANGE(", Qt::CaseInsensitive) || range.size() < 12)
        return QString();
    return range.mid(11, range.size() - 12);
}

QString ReplaceLabelRange(const QString& params, const QString& newRange)
{
    const qsizetype start = params.indexOf(u"LABELRANGE(", 0, Qt::CaseInsensitive);
    const qsizetype close = params.indexOf(u')');
    if (start < 0 || close < 0)
        return params;
    return params.left(start) + newRange + params.mid(close + 1);
}

bool IsLabelCountRange(QStringView range)
{
    return range.startsWith(u"1-{(") && range.endsWith(u")}");
}

QString ReplaceLabelCountRange(const QString& params, const QString& newRange)
{
    const qsizetype close = params.indexOf(u")}");
    if (close < 0)
        return params;
    qsizetype rest = close + 2;
    if (rest < params.size() && params[rest] == u'"')
        ++rest;
    return newRange + params.mid(rest);
}

bool IsContentDirective(QStringView name)
{
    static const QStringList names { "HTMLFILE", "HTMLTEXT", "ICONS", "IMAGE", "QRCODE", "RTFFILE",
        "RTFTEXT", "SYMBOL", "TEXT", "TEXTFONT", "VECTOR" };
    return names.contains(name);
}

void JoinParamItems(QStringList& items, qsizetype index)
{
    if (index < 0 || index + 1 >= items.size())
        return;
    const QString next = items.takeAt(index + 1);
    items[index] += next == u")" ? next : u',' + next;
}

void JoinRangeItem(QStringList& items)
{
    while (items.size() > 1 && items[0].contains(u'(') && !items[0].contains(u')'))
        JoinParamItems(items, 0);
}

QStringList RangeLineItems(const QString& line)
{
    TStringListD parsed;
    parsed.SetCommaText(line);
    QStringList items = parsed;
    JoinRangeItem(items);
    return items;
}

RangeLabelParts SplitRangeLabelArgs(const QString& args)
{
    const qsizetype comma = args.indexOf(u',');
    if (comma < 0)
        return { args.trimmed(), QString() };
    return { args.left(comma).trimmed(), args.mid(comma + 1).trimmed() };
}

uint8_t LineDirectionOf(const QStringList& items, qsizetype first, bool twoPoints)
{
    double v[4] = {};
    for (qsizetype i = 0; i < 4; ++i) {
        const qsizetype at = first + i;
        QString item = at < items.size() ? items[at].trimmed() : QString();
        if (const std::optional<double> percent = CoordPercent(item)) {
            v[i] = *percent;
            continue;
        }
        if (item.endsWith(u'%'))
            item.chop(1);
        v[i] = StrToFloatDef(item, 0);
    }
    const bool rightGoing = twoPoints ? v[2] >= v[0] : v[2] >= 0;
    const bool downGoing = twoPoints ? v[3] >= v[1] : v[3] >= 0;
    if (rightGoing)
        return downGoing ? 1 : 2;
    return downGoing ? 3 : 4;
}

QString JoinItemsQuoted(const QStringList& items, qsizetype first, qsizetype last)
{
    const qsizetype to = last < 0 ? items.size() - 1 : std::min(last, items.size() - 1);
    QString out;
    for (qsizetype i = std::max<qsizetype>(first, 0); i <= to; ++i) {
        if (!out.isEmpty() || i > std::max<qsizetype>(first, 0))
            out += u',';
        const QString& item = items[i];
        if (NeedsItemQuotes(item))
            out += u'"' + QString(item).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        else
            out += item;
    }
    return out;
}

QString FormatVisualLine(const TVisualObject& object, const VisualBlock& block, const TDeck& deck,
    const VisualCardView& card, const VisualLineOptions& options)
{
    const TVisualTools* kind = object.KindRow();
    if (!kind)
        return QString();
    QString line;
    if (options.WithName)
        line = QLatin1String(kind->Directive) + u'=';
    if (kind->HasRange)
        line += RangePart(object, deck, options) + u',';
    if (object.IsContentKind())
        line += ContentPart(object, options) + u',';
    if (kind->Geometry != 0)
        line += CoordinatesPart(object, block, deck, card, options) + u',';
    if (object.TailParams.isEmpty())
        line.chop(1);
    else
        line += object.TailParams;
    if (options.WithInlineComment && !object.InlineComment.isEmpty())
        line += DMBase().InlineCommentPrefix() + object.InlineComment;
    return line;
}

QString BuildVisualBlock(const VisualBlock& block, TDeck& deck, const VisualCardView& card)
{
    const TDMBase& base = DMBase();
    const QString prefix = base.CommentPrefix();
    VisualLineOptions options;
    options.OmitFullRange = deck.CardsFixed || deck.LinkedCards != 0;
    QString out;
    out.reserve(static_cast<qsizetype>(block.Objects.size() + block.Frames.size()) * 64);
    for (const VisualBlockFrame& frame : block.Frames)
        if (!frame.Deleted)
            out += u'<' + frame.Name + u">=" + frame.Coo.AsText() + u'\n';
    QHash<const TVisualObject*, qsizetype> keptIndex;
    keptIndex.reserve(static_cast<qsizetype>(block.KeptBefore.size()));
    for (size_t i = 0; i < block.KeptBefore.size(); ++i)
        keptIndex.insert(block.KeptBefore[i].Before, static_cast<qsizetype>(i));
    std::vector<bool> keptWritten(block.KeptBefore.size(), false);
    for (const auto& object : block.Objects) {
        const auto kept = keptIndex.constFind(object.get());
        if (kept != keptIndex.cend()) {
            AppendKeptLines(out, block.KeptBefore[*kept].Lines, base);
            keptWritten[*kept] = true;
        }
        if (WritesCommentLines(*object))
            AppendCommentLines(out, object->DisplayName(true), prefix);
        out += FormatVisualLine(*object, block, deck, card, options) + u'\n';
    }
    // Lines whose object was deleted in the editor go to the end rather than being lost.
    QStringList atEnd;
    for (size_t i = 0; i < block.KeptBefore.size(); ++i) {
        if (!keptWritten[i])
            atEnd += block.KeptBefore[i].Lines;
    }
    atEnd += block.KeptAtEnd;
    AppendKeptLines(out, atEnd, base);
    if (!block.TrailingComments.isEmpty())
        AppendCommentLines(out, block.TrailingComments, prefix);
    return out;
}
