// Cutting texts and sequences into pieces: the workers of LABELSTRING, LABELSUB, LENGTH,
// STRINGLABEL and STRINGSUB.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

struct TarCounters;

// The elements run together, with "|" after every n-th element but the last; n 0: no "|".
QString GroupElements(QStringView sequence, int32_t n);
// The elements at the range's card numbers in the order written (numbers past the end wrap,
// numbers below 1 are skipped), joined by "|".
QString ElementsInRange(QStringView sequence, QStringView range);
// The length of every element, joined by "|".
QString ElementLengths(QStringView sequence);
// For each string element i the substring from start element i and of length element i (both
// cycling, evaluated as expressions with context and rounded; an empty start is 1, an empty
// length runs to the end), joined by "|".
QString SubstringSequences(QStringView strings, QStringView starts, QStringView lengths, TarCounters& context);
