// The card-range functions' workers: selecting cards by a sequence and combining range texts.
// Ranges come in as texts and are expanded with RangeToList; "-1" stands for no card.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// The cards offset + i (i = 1..count, count 0: the element count) whose element, the sequence
// cycling, passes value: an optional operator "<>", ">=", "<=", "==", "=", ">", "<", "@"
// (contains) or "#" (does not contain) and an operand compared as an integer, a number or a
// text (wildcards for equality). Joined by ","; "-1" when none passes.
QString LabelRangeWorker(QStringView sequence, QStringView value, int32_t offset, int32_t count);

// The cards of range with the cards of insert put in after every position-th card, at most
// times insertions (below 0: no limit), then turned right rotate times. Empty when position is
// below 1; no value past the bounds on results.
std::optional<QString> InsertIntoRange(QStringView range, int32_t position, QStringView insert, int32_t times, int32_t rotate);

// The cards of the first range that occur in every later one (texts, case ignored), in order
// and with repetitions; "-1" when none is left.
QString IntersectRanges(const QStringList& ranges);

// Position by position, the card at that position of each range in turn, each range cycling,
// until the longest is walked; ranges without a card take no part. No value past the bounds.
std::optional<QString> MergeRangeCards(const QStringList& ranges);

// Each range of the (range, count) pairs written count times; pairs with a count that is not
// an integer are skipped. No value past the bounds.
std::optional<QString> RepeatRanges(const QStringList& items);

// The first range less the first occurrence of every card of the later ones (texts, case
// ignored), compacted; "-1" when no card is left.
QString RemoveFromRange(const QStringList& ranges);

// The first range with every "-1" at position i filled from the later ranges in turn, each
// giving its card at i modulo its count; ranges without a card fill nothing.
QString FillRangeGaps(const QStringList& ranges);
