// FILTER: it reports nothing and never fails, save for a result past the bounds.
#include "u_TEngine.h"

#include "core/u_Function_Text.h"
#include "u_Function_Filter.h"

namespace {

constexpr int32_t kFilter = 16;

} // namespace

QString TEngine::FuncFilter(TDeck& deck, const QString& arguments)
{
    QStringList items = PrepareArguments(deck, arguments);
    for (QString& item : items)
        if (IsQuoted(item))
            item = StripQuotes(item);
    const std::optional<QString> result = FilterSequence(items);
    return result ? FunctionResult(*result) : ResultTooLarge(kFilter);
}
