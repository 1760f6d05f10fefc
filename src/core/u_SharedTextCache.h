// A per-thread memory of what was read from texts that are handed in again and again as the
// same shared QString: a parameter list, a linked table's column as one "|" sequence.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

// A build hands every card the same few texts, some of them as long as the deck (a linked
// column holds every row). Reading such a text anew for each card makes the build quadratic in
// the number of cards; kept here, the reading is done once and found again in constant time.
//
// A text is known by the address and length of its characters. Each entry keeps a copy of its
// text, which shares those characters, and Qt copies shared characters before anything writes
// to them: while the entry lives, characters at that address with that length are that text.
// A copy made elsewhere (new characters) is read again as a new text. When the entries pass a
// bound in number or in characters, all of them are dropped.
// Texts shorter than this are read again at less cost than keeping them.
inline constexpr qsizetype SharedTextMinLength = 256;

template <class Value> class SharedTextCache {
public:
    // The value of text, made by make(text) when the text is not kept. The reference stays
    // valid until the next call.
    template <class Make> Value& Get(const QString& text, Make&& make)
    {
        const Key key { text.constData(), text.size() };
        if (const auto it = m_entries.find(key); it != m_entries.end())
            return it->second.value;
        if (m_entries.size() >= kMaxEntries || m_characters + text.size() > kMaxCharacters)
            Clear();
        m_characters += text.size();
        Entry entry { text, make(text) };
        return m_entries.emplace(key, std::move(entry)).first->second.value;
    }

    void Clear()
    {
        m_entries.clear();
        m_characters = 0;
    }

private:
    static constexpr size_t kMaxEntries = 1024;
    // All the columns of a linked deck must fit, or cards ask for them in turn, each drops
    // the others, and every card reads every column again: 64 Mi characters hold those of
    // 100,000-card decks with room to spare; the texts themselves are the deck's own.
    static constexpr qsizetype kMaxCharacters = qsizetype(1) << 26;

    using Key = std::pair<const QChar*, qsizetype>;
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept
        {
            return std::hash<const QChar*>()(key.first) ^ (std::hash<qsizetype>()(key.second) << 1);
        }
    };
    struct Entry {
        QString text; // holds the characters the key points at
        Value value;
    };
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    qsizetype m_characters = 0;
};
