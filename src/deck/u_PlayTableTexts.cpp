/*
 * Computes table record lengths from script text and builds the pipe-joined texts that the
 * tabletop export reads from deck records. JoinDecks gives exactly one entry per deck.
 * JoinOptionalEntries keeps each deck's place even when it gives no number, so entry p always
 * follows p separators. Offsets and back positions expand card ranges with RangeToList and read
 * their first card as an integer.
 */
#include "u_PlayTableTexts.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "deck/u_TDeck.h"

#include <QStringList>

#include <optional>

namespace {

template <typename Field> QString JoinDecks(const std::vector<TDeckInfo>& decks, Field field)
{
    QStringList entries;
    entries.reserve(qsizetype(decks.size()));
    for (const TDeckInfo& info : decks)
        entries.append(field(info));
    return entries.join(u'|');
}

// Entries that a deck may leave out still keep their place: each deck after the first adds "|".
template <typename Entry> QString JoinOptionalEntries(const std::vector<TDeckInfo>& decks, Entry entry)
{
    // Decks giving 3, nothing and 5 make 3||5.
    QString text;
    for (size_t p = 0; p < decks.size(); ++p) {
        if (p > 0)
            text += u'|';
        if (const std::optional<int32_t> value = entry(decks[p]))
            text += QString::number(*value);
    }
    return text;
}

std::optional<int32_t> FirstCard(const QStringList& cards)
{
    if (cards.isEmpty())
        return std::nullopt;
    // A first entry that is not an integer leaves the deck's entry empty.
    return TryStrToInt(cards.first());
}

QStringList BackCards(const TDeckInfo& info)
{
    if (info.BackRange.isEmpty())
        return { QString::number(info.BackCard) };
    return RangeToList(info.BackRange, false);
}

} // namespace

TableLength TableLengthOf(const TDeck& deck, QStringView text, bool position)
{
    // Only positions treat empty text specially; an empty width or height goes on to evaluation.
    if (position && text.isEmpty())
        return { TablePositionNotGiven, false };
    TableLength length;
    if (text.endsWith(u'%')) {
        length.Percent = true;
        // Chopping a view only shortens it: 50% evaluates 50 with Percent set.
        text.chop(1);
    }
    // Evaluation runs on a copy, so nothing it changes in the counters reaches the deck.
    TarCounters counters = deck.Counters;
    length.Value = RoundToInt32(EvalExpression(text, counters));
    return length;
}

QString DeckNamesText(const std::vector<TDeckInfo>& decks)
{
    return JoinDecks(decks, [](const TDeckInfo& info) { return info.Name; });
}

QString DeckRangesText(const std::vector<TDeckInfo>& decks)
{
    return JoinDecks(decks, [](const TDeckInfo& info) { return info.Range; });
}

QString DeckBacksText(const std::vector<TDeckInfo>& decks)
{
    return JoinDecks(decks, [](const TDeckInfo& info) {
        return info.BackRange.isEmpty() ? QString::number(info.BackCard) : info.BackRange;
    });
}

QString DeckOffsetsText(const std::vector<TDeckInfo>& decks)
{
    return JoinOptionalEntries(decks, [](const TDeckInfo& info) -> std::optional<int32_t> {
        const std::optional<int32_t> first = FirstCard(RangeToList(info.Range, false));
        if (!first)
            return std::nullopt;
        // Computed in 64 bits and then clamped, so an extreme first card cannot overflow; first
        // card 5 gives -4.
        return ClampToInt32(1 - int64_t(*first));
    });
}

QString DeckBackPositionsText(const std::vector<TDeckInfo>& decks, const TDeck& deck)
{
    return JoinOptionalEntries(decks, [&deck](const TDeckInfo& info) -> std::optional<int32_t> {
        const std::optional<int32_t> back = FirstCard(BackCards(info));
        if (!back)
            return std::nullopt;
        // The back card is looked up by its text in the expanded display range.
        const qsizetype index
            = RangeToList(deck.DisplayRangeOf(info.Name), false).indexOf(QString::number(*back));
        if (index < 0)
            return std::nullopt;
        // Back card 10 found at index 2 gives 2 - 10 + 1 = -7.
        return ClampToInt32(int64_t(index) - *back + 1);
    });
}
