// The expression evaluator on one text: counters, dice of the default record, operators,
// groups and functions, with and without plain counters.
#include "core/u_Function_Expressions.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    TarCounters counters = DefaultCounters();
    EvalExpression(text, counters, &error);
    TarCounters plain = DefaultCounters();
    plain.PlainCounters = true;
    EvalExpressionText(text, plain, &error);
    return 0;
}
