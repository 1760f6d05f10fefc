#include "u_TListDeck.h"

#include "u_TDeck.h"

#include <utility>

TListDeck::TListDeck() = default;

TListDeck::~TListDeck()
{
    Clear();
}

int32_t TListDeck::Add(std::unique_ptr<TDeck> deck)
{
    if (!deck)
        return -1;
    m_decks.push_back(std::move(deck));
    return Count() - 1;
}

TDeck* TListDeck::GetItem(int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_decks[static_cast<size_t>(index)].get();
}

void TListDeck::Delete(int32_t index)
{
    if (index < 0 || index >= Count())
        return;
    // Out of the list before it is freed: nothing that reaches decks through the list while
    // this one closes its windows can find it half destroyed.
    std::unique_ptr<TDeck> deck = std::move(m_decks[static_cast<size_t>(index)]);
    m_decks.erase(m_decks.begin() + index);
    deck.reset();
}

void TListDeck::Clear()
{
    while (!m_decks.empty())
        Delete(0);
}
