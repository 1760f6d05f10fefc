// What the text functions share inside the core: the quote that protects separators and the
// 1-based character positions the script counts in.
#pragma once

#include <QChar>

#include <cstdint>

inline constexpr QChar kQuote = u'"';

inline int32_t ToPosition(qsizetype index)
{
    return static_cast<int32_t>(index + 1);
}
