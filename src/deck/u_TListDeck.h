// The decks of the main window, one per editor tab, owned by the list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TDeck;

class TListDeck {
public:
    TListDeck();
    // Frees every deck.
    ~TListDeck();
    TListDeck(const TListDeck&) = delete;
    TListDeck& operator=(const TListDeck&) = delete;

    // Appends the deck and returns its index; a null deck is not stored and gives -1.
    int32_t Add(std::unique_ptr<TDeck> deck);
    // The deck at index, or null outside the list. The list keeps owning it.
    TDeck* GetItem(int32_t index) const;
    // Frees the deck at index and removes it; an index outside the list does nothing.
    void Delete(int32_t index);
    // Frees every deck, first to last.
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(m_decks.size()); }

private:
    std::vector<std::unique_ptr<TDeck>> m_decks;
};
