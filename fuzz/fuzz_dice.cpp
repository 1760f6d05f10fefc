// Dice on one text: the input holds the die's faces, number and flags and an expression, split
// at NUL bytes; the die is rolled directly and through the expression (as counter D).
#include "FuzzSupport.h"

#include "core/u_Function_Dice.h"
#include "core/u_Function_Expressions.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

QString Text(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArrayView> parts = SplitAtNul(data, size, 4);
    if (parts.size() < 4)
        return 0;
    TarCounters counters = DefaultCounters();
    TarCounter& die = counters.Counters[3];
    die.DiceRange = Text(parts[0]);
    die.DiceNumber = Text(parts[1]);
    die.DiceFlags = Text(parts[2]);
    const QString expression = Text(parts[3]);
    // Small operands, as a script writes them; the expression reaches the large ones.
    const auto operand = [&](qsizetype at) { return parts[3].size() > at ? int32_t(uint8_t(parts[3][at]) % 32) : 0; };
    die.Reroll = operand(2);
    QString error;
    RollDice(u"D", die.DiceRange, die.DiceNumber, die.DiceFlags, operand(0), operand(1), die.Reroll, counters, &error);
    TarCounters fresh = counters;
    EvalExpression(expression, fresh, &error);
    return 0;
}
