// The play-test table's records read against a deck: their lengths from the script's texts, and
// the texts the online tabletop export takes from the deck records.
#pragma once

#include "core/u_PlayTableRecords.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class TDeck;

// A length or position of a table record and whether it is a percentage of the view.
struct TableLength {
    int32_t Value = 0;
    bool Percent = false;
};

// A text ending in "%" loses it and is a percentage; the rest is evaluated against a copy of the
// deck's counters (braces and counter references allowed) and rounded. An empty position gives
// TablePositionNotGiven; an empty width or height, or text that is no number, gives 0.
TableLength TableLengthOf(const TDeck& deck, QStringView text, bool position);

// One entry per deck record, joined by "|": the names; the ranges; the back range, or when that
// is empty the back card ("-1" for none).
QString DeckNamesText(const std::vector<TDeckInfo>& decks);
QString DeckRangesText(const std::vector<TDeckInfo>& decks);
QString DeckBacksText(const std::vector<TDeckInfo>& decks);
// Per deck whose range's first card is a number n: 1 - n. Every deck after the first starts its
// entry with "|", also when the decks before it gave none.
QString DeckOffsetsText(const std::vector<TDeckInfo>& decks);
// Per deck whose first back card b (of its back range, else its back card) lies at 0-based
// position i of the range of the DISPLAY sheet named like the deck: i - b + 1. "|" as above.
QString DeckBackPositionsText(const std::vector<TDeckInfo>& decks, const TDeck& deck);
