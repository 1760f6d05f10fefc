// Changing texts and numbers: the workers of CASESTRING, CONCAT, REPLACE, ROUND, TRANSLATE and
// TRIMSTRING. Sequences are worked element by element where the function says so.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

struct TarCounters;

// Upper case unless flags (any case) hold "U", else "L" (lower case), else "F" (capitalised
// words); only a-z and A-Z change.
QString CaseString(QStringView text, QStringView flags);

// The (text, count) pairs of items repeated and run together; an odd last text counts once and
// a count that is not an integer adds nothing. With longest above 0 (the most elements any raw
// item held) the result has that many elements, element k gathering text element k of each pair
// repeated count element k times, both cycling. No value when the result would pass the bounds.
std::optional<QString> ConcatRepeated(QStringList items, int32_t longest);

// The replacements of REPLACE: froms and tos are sequences, pairFlags the per-pair flags ("I"
// ignores case). Every pass replaces all occurrences without rescanning what it inserted; an
// empty from text changes nothing. In the default mode the passes run over the whole text in
// turn; singlePair gives element i of the text only replacement i (all indexes cycling).
QString ReplaceTexts(const QString& text, QStringView froms, QStringView tos, QStringView pairFlags, bool singlePair);

// Each element evaluated as an expression and rounded to precision decimals: "UP" and "DOWN"
// (keyword upper-cased) to the ceiling or floor, otherwise to the nearest with halves to even; a
// negative precision rounds to tens, hundreds... Joined by "|".
QString RoundValues(QStringView sequence, int32_t precision, QStringView keyword, TarCounters& context);

// Every element replaced by the value at the position of its first equal key (case ignored,
// values cycling); an element that is no key gives an empty element.
QString TranslateSequence(QStringView sequence, QStringView keys, QStringView values);

// Blanks removed at the start with "L" in flags and at the end with "R" (any case), one after or
// before every "|" too, and the coded blanks "\32\" the same way.
QString TrimString(QString text, QStringView flags);
