// The range functions AUTORANGE, LABELRANGE and RANGEADD to RANGETRANS.
#include "u_TEngine.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "u_Function_RangeCalls.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t kLabelRange = 28;
constexpr int32_t kRangeAdd = 38;
constexpr int32_t kRangeCount = 39;
constexpr int32_t kRangeIns = 40;
constexpr int32_t kRangeInt = 41;
constexpr int32_t kRangeLabel = 42;
constexpr int32_t kRangeMerge = 43;
constexpr int32_t kRangeMul = 44;
constexpr int32_t kRangeRem = 45;
constexpr int32_t kRangeRep = 46;
constexpr int32_t kRangeSub = 47;
constexpr int32_t kRangeTrans = 48;

QString NoneWhenEmpty(const QString& range) { return range.isEmpty() ? QStringLiteral("-1") : range; }

// The prepared range with its "$" pattern applied, compacted.
QString CompactedRange(const QString& range) { return CompactRange(ApplyRangePattern(range)); }

int32_t ClampedCard(int64_t card) { return int32_t(std::clamp<int64_t>(card, INT32_MIN, INT32_MAX)); }

} // namespace

QString TEngine::FuncAutoRange(TDeck& deck, const QString& arguments)
{
    const QString text = TrimBlanks(ExpandTextExpressions(arguments, deck.Counters, &deck.Labels, false));
    const int64_t first = deck.AutoRangeLast;
    if (text.isEmpty()) {
        deck.AutoRangeLast = ClampedCard(first + deck.LinkedCards);
        return FormatRange(ClampedCard(first + 1), deck.AutoRangeLast);
    }
    if (const auto n = TryStrToInt(text)) {
        if (*n == 0)
            return QStringLiteral("0");
        const int64_t from = *n < 0 ? 0 : first;
        deck.AutoRangeLast = ClampedCard(from + std::abs(int64_t(*n)));
        return FormatRange(ClampedCard(from + 1), deck.AutoRangeLast);
    }
    if (IsBraced(text)) {
        const QString running = deck.AutoRangeExpr.isEmpty() ? QStringLiteral("0") : deck.AutoRangeExpr;
        deck.AutoRangeExpr = running + u'+' + StripBraces(text);
        return u'{' + running + QStringLiteral("+1}-{") + deck.AutoRangeExpr + u'}';
    }
    return FunctionResult(arguments);
}

QString TEngine::FuncLabelRange(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 1 || items.size() > 3)
        return WrongFunction(kLabelRange, arguments, items);
    const QString value = items.size() >= 2 ? items[1] : QStringLiteral("1");
    const QString result = LabelRangeWorker(items[0], value, IntItemOr(items, 2, 0), deck.ScriptCards);
    deck.AddLabelRangeLog(QString(arguments + QStringLiteral(" ==> ") + result));
    return FunctionResult(result);
}

QString TEngine::FuncRangeAdd(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty())
        return WrongFunction(kRangeAdd, arguments, items);
    QStringList patterned;
    for (const QString& item : items)
        patterned.append(ApplyRangePattern(item));
    return FunctionResult(NoneWhenEmpty(CompactRange(patterned.join(u','))));
}

QString TEngine::FuncRangeCount(TDeck& deck, const QString& arguments)
{
    TStringListD items;
    items.SetCommaText(arguments);
    if (items.size() > 1)
        return WrongFunction(kRangeCount, arguments, PrepareArguments(deck, arguments));
    if (items.isEmpty())
        return QStringLiteral("0");
    QStringList cards = RangeToList(ExpandTextExpressions(items[0], deck.Counters, &deck.Labels, false), false);
    cards.removeAll(QStringLiteral("-1"));
    return QString::number(cards.size());
}

QString TEngine::FuncRangeIns(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 3 || items.size() > 5)
        return WrongFunction(kRangeIns, arguments, items);
    const auto position = TryStrToInt(items[1]);
    if (!position)
        return QString();
    const std::optional<QString> result
        = InsertIntoRange(items[0], *position, items[2], IntItemOr(items, 3, -1), IntItemOr(items, 4, 0));
    return result ? FunctionResult(*result) : ResultTooLarge(kRangeIns);
}

QString TEngine::FuncRangeInt(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2)
        return WrongFunction(kRangeInt, arguments, items);
    return FunctionResult(IntersectRanges(items));
}

QString TEngine::FuncRangeLabel(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() > 1)
        return WrongFunction(kRangeLabel, arguments, items);
    if (items.isEmpty())
        return QString();
    if (items[0].contains(u'|'))
        return FunctionResult(QString(items[0]).replace(u'|', u','));
    return FunctionResult(RangeToList(items[0], false).join(u'|'));
}

QString TEngine::FuncRangeMerge(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2)
        return WrongFunction(kRangeMerge, arguments, items);
    const std::optional<QString> result = MergeRangeCards(items);
    return result ? FunctionResult(*result) : ResultTooLarge(kRangeMerge);
}

QString TEngine::FuncRangeMul(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() % 2 != 0)
        return WrongFunction(kRangeMul, arguments, items);
    const std::optional<QString> result = RepeatRanges(items);
    return result ? FunctionResult(*result) : ResultTooLarge(kRangeMul);
}

QString TEngine::FuncRangeRem(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty())
        return WrongFunction(kRangeRem, arguments, items);
    return FunctionResult(RemoveFromRange(items));
}

QString TEngine::FuncRangeRep(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty())
        return WrongFunction(kRangeRep, arguments, items);
    return FunctionResult(FillRangeGaps(items));
}

QString TEngine::FuncRangeSub(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2 || items.size() > 3)
        return WrongFunction(kRangeSub, arguments, items);
    const int32_t count = IntItemOr(items, 2, 0);
    int32_t start = IntItemOr(items, 1, 0);
    if (start == 0)
        start = deck.NextRangeSubStart(items[0], count);
    return FunctionResult(NoneWhenEmpty(RangeSlice(CompactedRange(items[0]), start, count)));
}

QString TEngine::FuncRangeTrans(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 2)
        return WrongFunction(kRangeTrans, arguments, items);
    return FunctionResult(NoneWhenEmpty(ShiftRange(CompactedRange(items[0]), IntItemOr(items, 1, 0))));
}
