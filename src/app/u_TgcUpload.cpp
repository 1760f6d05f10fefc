/*
 * Works out what an upload sends for each deck: the cards it needs images of, its remote face and
 * back pairs, and which deck's border colour a card takes. Ranges are tested against the largest
 * int32_t as card count, so an item counts whether or not the deck has built that card.
 */
#include "u_TgcUpload.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"

#include <QStringList>

#include <limits>

namespace {

// Deck ranges name cards whether or not the deck has built them.
constexpr int32_t AnyCardCount = std::numeric_limits<int32_t>::max();

bool DeckHoldsCard(const TDeckTGC& deck, int32_t card)
{
    return CardInRange(deck.FaceRange, card, AnyCardCount)
        || (!deck.BackRange.isEmpty() && CardInRange(deck.BackRange, card, AnyCardCount))
        || deck.BackCard == card;
}

} // namespace

TColor TgcDeckBorderColor(const std::vector<TDeckTGC>& decks, int32_t card, TColor fallback)
{
    // Searched from the end, so the last deck holding the card gives its colour.
    for (auto deck = decks.rbegin(); deck != decks.rend(); ++deck)
        if (DeckHoldsCard(*deck, card))
            return deck->BorderColor;
    return fallback;
}

QString TgcUploadRange(const TDeckTGC& deck)
{
    QString range = deck.BackRange.isEmpty() ? deck.FaceRange : MergeRanges(deck.FaceRange, deck.BackRange);
    if (deck.BackCard != -1 && !CardInRange(range, deck.BackCard, AnyCardCount))
        range += u',' + QString::number(deck.BackCard);
    return range;
}

std::optional<int32_t> TgcRangeCard(const QString& item)
{
    const std::optional<int32_t> card = TryStrToInt(item);
    if (card == -1)
        return std::nullopt;
    return card;
}

std::vector<TgcCardPair> TgcDeckCardPairs(const TDeckTGC& deck)
{
    const QStringList faces = RangeToList(deck.FaceRange, false);
    const QStringList backs = RangeToList(deck.BackRange, false);
    std::vector<TgcCardPair> pairs;
    for (qsizetype i = 0; i < faces.size(); ++i) {
        const std::optional<int32_t> face = TgcRangeCard(faces.at(i));
        if (!face)
            continue;
        // Backs are matched by the face item's position, which still counts when a face item is
        // skipped: faces "1,x,3" with backs "7,8,9" give {1,7} and {3,9}.
        pairs.push_back({ *face, i < backs.size() ? TryStrToInt(backs.at(i)).value_or(0) : 0 });
    }
    return pairs;
}
