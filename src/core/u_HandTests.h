// Tests of drawn hands against the simulator's schemas: value shapes, runs and presence counts.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

// A text and how often it occurred.
struct CountedText {
    QString Text;
    int32_t Count = 0;
};
using CountedTexts = std::vector<CountedText>;

// Largest count first; items of equal count keep their order.
void SortByCountDesc(CountedTexts& list);

// Every item is a whole decimal number (TryStrToInt); true for an empty list.
bool AllIntegers(const QStringList& list);

// The smallest and the largest of the integer items, starting from 2147483647 and from 0, so an
// empty list gives (2147483647, 0) and a list of negative numbers a largest of 0.
std::pair<int32_t, int32_t> IntMinMax(const QStringList& list);

// Every integer item becomes its decimal text left-padded with "0" to width; others stay.
void ZeroPadIntegers(QStringList& list, int32_t width);

// Both lists ranked by SortByCountDesc: true when, rank by rank, the hand has an item whose count
// is at least the pattern's. True for an empty pattern.
bool CountsCover(CountedTexts pattern, CountedTexts hand);

// While text holds separator, the part after its last occurrence is appended to list and the
// text is cut before it; the remaining head is returned ("a!b!c" gives "a" and appends c, b).
QString SplitAtLast(QString text, QStringView separator, QStringList& list);

// False unless both lists hold only integers. The values, zero-padded to the digit count of the
// largest and sorted as text, give the differences of neighbours (next minus previous); true when
// each pattern item equals the difference at its index (further differences are not tested).
bool DiffsMatch(const QStringList& pattern, QStringList values);

// DiffsMatch, then once per alias "N>M" (others skipped) with every value whose text is N
// replaced by M in the original values; true at the first success.
bool DiffsMatchWithAliases(const QStringList& pattern, const QStringList& values, const QStringList& aliases);
