// Card ranges: the set of cards a directive acts on, and the operations on range texts.
//
// A range is a comma list of items: "n" (one card), "a-b" (a span, either way round), "a#n"
// (n cards from a; below 1 the span runs downwards), expressions in braces (kept as text) and
// any other text (kept, matched by nothing). The empty range holds every card from 1 to the
// card count; "-1" holds no card. A range may end in "$FROM>TO", a pattern that reorders it.
// Nothing here reports errors: bad items are carried as text or match nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Expansions stop after this many cards, so that a span such as 1-2000000000 cannot exhaust
// memory; tests and counts never expand and have no such limit.
inline constexpr int32_t RangeExpansionLimit = 1'000'000;

// Whether card lies in range. Blanks are removed first; the empty range holds cards 1 to
// cardCount. Spans are tested arithmetically, never expanded.
bool CardInRange(QStringView range, int32_t card, int32_t cardCount);

// The items expanded into card numbers in range order (7-3 runs downwards unless ascending,
// which walks every span upwards). Other items (plain numbers, expressions, text, empty items)
// are kept as they stand; duplicates are kept and nothing is sorted.
QStringList RangeToList(QStringView range, bool ascending);

// Whether the decimal text of number is one of the items of RangeToList(range, true).
bool NumberInRangeList(QStringView range, int32_t number);

// The number of items RangeToList(range, false) would give, counted without expanding.
int32_t RangeListCount(QStringView range);

// The items joined by "," without quoting.
QString JoinWithCommas(const QStringList& items);

// Syntax test of the directive check: true for the empty text, "-1" and texts holding "{",
// "}" or "$"; otherwise only digits, ",", "-", "#" and blanks, not starting with "-" and not
// ending in its first "-".
bool IsValidRangeText(QStringView range);

// The cards of range rearranged by a FROM>TO letter pattern (case-insensitive): the cards are
// taken in groups of len(FROM) letters and each group is written out as TO spells it. Without
// ">" the range is returned unchanged; an empty side gives the empty text.
QString ReorderRangeByPattern(QStringView range, QStringView pattern);

// The part before "$" reordered by the pattern after it; a text without "$" unchanged.
QString ApplyRangePattern(QStringView range);

// The union of two ranges written as runs first-last (a single card as 5-5). Items that are
// not numbers are ignored; two empty ranges give the empty text.
QString MergeRanges(QStringView a, QStringView b);

// The range sorted, without duplicates, runs written first-last ("5,3,4,9,9,1" -> "1,3-5,9").
// A 0 is kept only when nothing else is left; non-numeric items are dropped.
QString CompactRange(QStringView range);

// From, "-" and To.
QString FormatRange(int32_t from, int32_t to);

// The sorted cards at 1-based positions start .. start+count-1 (count 0: to the end), compacted.
QString RangeSlice(QStringView range, int32_t start, int32_t count);

// Every card plus offset, compacted; non-numeric items are dropped.
QString ShiftRange(QStringView range, int32_t offset);

// The 1-based positions of the "1" characters of flags, compacted; "-1" when there is none.
QString RangeFromFlags(QStringView flags);

// True when flags holds no "0" (also for the empty text).
bool AllFlagsSet(QStringView flags);

// cardCount cards cut into parts ranges "first-last" for workers that build in parallel: each of
// cardCount div parts cards, the last one up to cardCount. The parts are capped at the card
// count, so that no worker gets an empty range (which the range reader would take for cards 0
// and 1); empty when there is no card or no part.
QStringList SplitCardRange(int32_t cardCount, int32_t parts);
