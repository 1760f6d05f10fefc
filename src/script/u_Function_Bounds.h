// Bounds on the results of the functions that multiply their input (repeats, products,
// permutations): past them the function reports and gives up instead of exhausting memory.
#pragma once

#include <QtGlobal>

inline constexpr qsizetype ResultElementLimit = 1'000'000;
inline constexpr qsizetype ResultLengthLimit = 10'000'000;

// Whether a result of that many elements and characters stays within the bounds.
constexpr bool ResultFits(qsizetype elements, qsizetype length)
{
    return elements <= ResultElementLimit && length <= ResultLengthLimit;
}
