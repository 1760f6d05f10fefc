// Sequences: "|"-separated values of which each card of a line's range takes one, nested groups
// of them, and the small helpers around them.
//
// A card's position is its 1-based place among the cards of the range in ascending order (the
// written direction does not matter; a card listed twice keeps its first place), or the card
// number itself when the line pairs element n with card n or the range is empty. Position p of n
// elements takes element ((p - 1) mod n) + 1. Group markers: code 1 opens a nested group, code 2
// closes it. Nothing here reports errors: a card outside the range or an empty sequence gives the
// empty text.
#pragma once

#include "u_Function_Search.h" // PairPositions
#include "u_TStringListD.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

inline constexpr QChar GroupOpenMarker = QChar(1);
inline constexpr QChar GroupCloseMarker = QChar(2);

// The elements of a sequence. A text without "|" is one element, unchanged. Otherwise elements
// keep their blanks (leading ones too); a sequence wrapped as a whole in one pair of double
// quotes loses that pair unless it holds "\"|\"" ("a"|"b" keeps all its quotes); leading group
// openers and trailing group closers of an element are dropped; a no-break space comes out as a
// blank.
TStringListD SplitSequence(QStringView sequence);

// SplitSequence of a sequence held in a QString. A long one (a label of a linked column) is
// split once and kept for as long as the same shared text comes back.
TStringListD SequenceElements(const QString& sequence);

// 1 + the number of "|" anywhere in the text, quoted ones included.
int32_t SequenceLength(QStringView sequence);

// The element count with groups counted apart: the larger of the elements outside groups and the
// largest element count inside one group. Groups do not nest here: a closer ends the group
// whatever opened before it.
int32_t SequenceLengthGrouped(QStringView sequence);

// The element for a card. The range is read with its blanks removed; a range that is empty then,
// and useCardAsIndex, make the card its own position, so card 0 (the canvas) and negative cards
// take the empty text. Spans a-b and a#n whose side is not an integer count that side as 1; other
// items (expressions, text) take part in the order as texts. Cards are ordered as their
// eight-digit zero-padded texts; "-1" holds no card.
QString SequenceElementForCard(QStringView range, QStringView sequence, int32_t card, bool useCardAsIndex);

// The element for a card after every nested group, innermost first, has been replaced by its own
// element for the card (each group wraps over its own length). A sequence without "|" is returned
// as it stands, markers included.
QString ResolveSequenceForCard(QStringView range, QStringView sequence, int32_t card, bool useCardAsIndex);

// The same element of a sequence held in a QString. A long one (a linked column of every row)
// is read once, its groups paired and its elements split, and kept for as long as the same
// shared text comes back: each later card only picks its elements.
QString ResolveSequenceForCard(QStringView range, const QString& sequence, int32_t card, bool useCardAsIndex);

// The card's 1-based position among the sorted cards of the range, 0 when absent. Blanks are not
// removed (the comma-text reader splits at them); a span whose side is not an integer holds no
// card. An empty range makes a card from 1 up its own position.
int32_t CardPositionInRange(QStringView range, int32_t card);

// The innermost pair: open = the last occurrence of open before the first occurrence of close
// that follows an open, close = that occurrence. Both 0 without an open (or with an empty open);
// close 0 when no close follows. Close is looked for before open, so equal markers pair up.
PairPositions FindInnermostPair(QStringView text, QStringView open, QStringView close);

// FindInnermostPair over a text that is rewritten step by step, each step at or after the pair
// found last: what lies wholly before a rewrite was read already and is not read again, so that
// rewriting every pair of a long text costs about as much as reading it once.
class InnermostPairs {
public:
    InnermostPairs(QStringView open, QStringView close);

    // FindInnermostPair(text, open, close), where text is the text of the previous call changed
    // from changedFrom (0-based) on only; the first call reads from 0 whatever it is given.
    PairPositions Next(QStringView text, qsizetype changedFrom);

private:
    QString m_open;
    QString m_close;
    std::vector<qsizetype> m_opens; // 0-based starts of the openers read, ascending
    qsizetype m_read = 0; // every start before it has been read
};

// The text without any group marker.
QString RemoveGroupMarkers(QStringView text);

// The text without its leading group openers and its trailing group closers.
QString TrimGroupMarkers(QStringView text);

// Longer than 2 characters, begins with a group opener and a double quote, ends with a double
// quote and a group closer.
bool IsQuotedGroup(QStringView text);

// For a text longer than 2 characters: when its second character is a double quote, the first two
// become one group opener; then, when its second-to-last is a double quote, the last two become
// one group closer. Other texts are returned unchanged.
QString StripQuotesInGroup(QStringView text);

// n numbered elements cycling through the elements of the sequence, joined by "|". In element i,
// "§§§" becomes "i/n" (empty when that reads "1/1"), then "§§" n, then "§" i; the escaped forms
// "&#xA7\59\" count the same. n of 0 or less gives the empty text; n is capped at
// RangeExpansionLimit.
QString RepeatSequenceNumbered(QStringView sequence, int32_t n);

// The elements of the sequence each written "{" element "}", joined by "|".
QString BraceSequenceElements(QStringView sequence);

// The parts between "!" characters, read as a delimited list (quoted parts kept whole).
TStringListD SplitByExclamation(QStringView text);

// A and B with A x B = count, A >= B, as close to each other as possible (12 gives 4 x 3, 7 gives
// 7 x 1). A count of 1 or less gives 1 x 1.
struct GridFactors {
    int32_t A = 1;
    int32_t B = 1;
    friend bool operator==(const GridFactors&, const GridFactors&) = default;
};
GridFactors NearestSquareGrid(int32_t count);
