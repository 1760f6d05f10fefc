// What an upload to the print-on-demand service sends for the script's decks: the decks, the
// border colour each card takes, the cards whose images a deck needs and the remote cards it
// gets.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One deck to upload.
struct TDeckTGC {
    QString Name;
    QString FaceRange;
    QString BackRange; // the individual backs of the face cards, position by position; empty none
    int32_t BackCard = -1; // the common back; -1 none
    TColor BorderColor = 0xFFFFFF;
};

// The colour of the last deck whose face range, non-empty back range or back card holds the
// card; fallback when no deck does. Ranges hold cards whatever the deck's card count.
TColor TgcDeckBorderColor(const std::vector<TDeckTGC>& decks, int32_t card, TColor fallback);

// The cards whose images the deck needs: its face range, joined with its back range
// (MergeRanges) when that is not empty, then "," and the back card when there is one that the
// range does not hold already.
QString TgcUploadRange(const TDeckTGC& deck);

// The card an item of an expanded range names: none for an item that is no integer, or -1.
std::optional<int32_t> TgcRangeCard(const QString& item);

// One remote card: its face card and the card of its own back (0: none).
struct TgcCardPair {
    int32_t Face = 0;
    int32_t Back = 0;
    bool operator==(const TgcCardPair&) const = default;
};

// The deck's remote cards: one per face item in the order written, skipping items TgcRangeCard
// refuses; the back is the back item at the same position when that is an integer, else 0.
std::vector<TgcCardPair> TgcDeckCardPairs(const TDeckTGC& deck);
