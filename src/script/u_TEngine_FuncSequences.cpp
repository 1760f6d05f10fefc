// The sequence functions GROUP, INDEX, JOIN, JOINIF, LOOKUP, PRODUCT, REPEAT and SCHEMA.
#include "u_TEngine.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "u_Function_Bounds.h"
#include "u_Function_SequenceCalls.h"

#include <algorithm>

namespace {

constexpr int32_t kGroup = 18;
constexpr int32_t kIndex = 21;
constexpr int32_t kJoinIf = 27;
constexpr int32_t kLookup = 32;
constexpr int32_t kProduct = 37;
constexpr int32_t kRepeat = 49;
constexpr int32_t kSchema = 53;

} // namespace

QString TEngine::FuncJoin(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2)
        return arguments;
    QString result = items[0];
    for (qsizetype i = 1; i < items.size(); ++i)
        result = JoinSequences(result, items[i]);
    return FunctionResult(result);
}

QString TEngine::FuncProduct(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2)
        return FunctionResult(items.join(QString()));
    std::optional<QString> result = items[0];
    for (qsizetype i = 1; i < items.size() && result; ++i)
        result = ProductSequences(*result, items[i]);
    return result ? FunctionResult(*result) : ResultTooLarge(kProduct);
}

QString TEngine::FuncJoinIf(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 5 || items.size() > 7)
        return WrongFunction(kJoinIf, arguments, items);
    const QString flags = UpperAscii(items.value(6));
    const JoinIfFlags mode { flags.contains(u'M'), flags.contains(u'N') };
    return FunctionResult(
        JoinIfSequences(items[0], items[1], items[2], items[3], items[4], items.value(5), mode));
}

QString TEngine::FuncIndex(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2 || items.size() > 3)
        return WrongFunction(kIndex, arguments, items);
    return FunctionResult(IndexSequences(items[0], items[1], IntItemOr(items, 2, 1)));
}

QString TEngine::FuncGroup(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 1 || items.size() > 2)
        return WrongFunction(kGroup, arguments, items);
    const QString function = UpperAscii(items.value(1));
    if (items.size() == 2 && function != u"COUNT") {
        m_log.AddProblem(
            QStringLiteral("Invalid parameter <%1>, only COUNT (or none) are accepted").arg(function),
            m_lineText);
        m_valid = false;
        return FunctionResult(items.join(QString()));
    }
    return FunctionResult(GroupSequence(items[0], items.size() == 2));
}

QString TEngine::FuncRepeat(TDeck& deck, const QString& arguments)
{
    TStringListD items;
    items.SetCommaText(arguments);
    if (items.size() != 2)
        return WrongFunction(kRepeat, arguments, PrepareArguments(deck, arguments));
    const TStringListD texts = SplitSequence(items[0]);
    const TStringListD counts = SplitSequence(items[1]);
    const qsizetype positions = std::max(texts.size(), counts.size());
    QString result;
    for (qsizetype i = 0; i < positions; ++i) {
        if (i > 0)
            result += u'|';
        const QString countText = ExpandTextExpressions(counts[i % counts.size()], deck.Counters, &deck.Labels, false);
        const int32_t count = TryStrToInt(countText).value_or(0);
        for (int32_t c = 0; c < count; ++c) {
            result += ExpandTextExpressions(texts[i % texts.size()], deck.Counters, &deck.Labels, false);
            if (!ResultFits(positions, result.size()))
                return ResultTooLarge(kRepeat);
        }
    }
    return FunctionResult(result);
}

QString TEngine::FuncLookup(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 2)
        return WrongFunction(kLookup, arguments, items);
    return FunctionResult(LookupPositions(UpperAscii(items[0]), UpperAscii(items[1])));
}

QString TEngine::FuncSchema(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 5) {
        WrongFunction(kSchema, arguments, items);
        return QString();
    }
    const std::optional<QString> result
        = SchemaSequence(items[0], items[2], items[3], TryStrToInt(items[1]).value_or(1), items.mid(4));
    return result ? FunctionResult(*result) : ResultTooLarge(kSchema);
}
