// COUNTER and DICE: the ten integer and ten decimal counters that expressions read and advance,
// set at build time, and the integer counters turned into dice.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "deck/u_TDeck.h"

#include <optional>
#include <type_traits>

namespace {

// The counter's index 0 to 9 from the first letter of its name (A to J in either case); no value
// for any other name.
std::optional<size_t> CounterIndex(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    const int32_t number = name.front().toUpper().unicode() - 64;
    if (number < 1 || number > CounterCount)
        return std::nullopt;
    return size_t(number - 1);
}

// COUNTER's value, increment and limit texts: the card's element only for a "|" sequence, then
// braces expanded; empty when missing.
QString CounterText(HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return {};
    const QString item = call.Item(i);
    return call.ExpandBraces(item.contains(u'|') ? call.ElementOf(item) : item);
}

// The value, increment, limit and reset of one counter from the three texts, each evaluated with
// the deck's counters (and rounded for an integer counter). The value as the trace writes it.
template <typename Number>
QString SetCounter(CounterRecord<Number>& counter, TarCounters& context, const QString& value,
    const QString& increment, const QString& limit)
{
    const auto eval = [&context](const QString& text) {
        const double result = EvalExpression(text, context);
        if constexpr (std::is_integral_v<Number>)
            return RoundToInt32(result);
        else
            return result;
    };
    counter.Value = eval(value);
    if (!increment.isEmpty())
        counter.Increment = eval(increment);
    if (!limit.isEmpty()) {
        counter.Limit = eval(limit);
        counter.Reset = counter.Value;
    }
    counter.IsDice = false;
    counter.Initialized = true;
    if constexpr (std::is_integral_v<Number>)
        return QString::number(counter.Value);
    else
        return FloatToGeneral(counter.Value);
}

} // namespace

bool TEngine::DoCounter(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const QString name = call->Item(1);
    const std::optional<size_t> index = CounterIndex(name);
    if (!index)
        return true;
    const QString value = CounterText(*call, 2);
    const QString increment = CounterText(*call, 3);
    const QString limit = CounterText(*call, 4);
    QString trace;
    if (name.size() == 1)
        trace = SetCounter(deck.Counters.Counters[*index], deck.Counters, value, increment, limit);
    else
        trace = SetCounter(deck.Counters.CountersFl[*index], deck.Counters, value, increment, limit);
    deck.AddCounterLog(card, name, trace);
    return true;
}

bool TEngine::DoDice(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const std::optional<size_t> index = CounterIndex(call->Item(1));
    if (!index)
        return true;
    TarCounter& die = deck.Counters.Counters[*index];
    die.IsDice = true;
    die.DiceRange = call->Item(2);
    die.DiceNumber = call->Count() < 4 ? QStringLiteral("1") : call->Item(3);
    die.Initialized = true;
    if (call->Has(4))
        die.DiceFlags = call->FlagsParam(4, QStringLiteral("DICE"));
    if (call->Has(5))
        die.Default1 = TryStrToInt(call->Item(5)).value_or(1);
    if (call->Has(6))
        die.Default2 = TryStrToInt(call->Item(6)).value_or(1);
    if (call->Has(7))
        die.Reroll = TryStrToInt(call->Item(7)).value_or(0);
    return true;
}
