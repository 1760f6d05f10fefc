// A small per-thread memory of the last few texts and what was read from them.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The same few range and sequence texts are asked about once per card of the deck: their
// expensive readings are kept per thread for the last few texts.
template <class Value> class RecentTexts {
public:
    RecentTexts() { m_entries.reserve(kEntries); }

    // The value of text, made by make(text) when it is not kept. The reference stays valid until
    // the next call.
    template <class Make> const Value& Get(QStringView text, Make&& make)
    {
        for (const Entry& e : m_entries)
            if (e.text == text)
                return e.value;
        Entry entry { text.toString(), make(text) };
        if (m_entries.size() < kEntries) {
            m_entries.push_back(std::move(entry));
            return m_entries.back().value;
        }
        Entry& slot = m_entries[m_next];
        m_next = (m_next + 1) % kEntries;
        slot = std::move(entry);
        return slot.value;
    }

private:
    static constexpr size_t kEntries = 8;
    struct Entry {
        QString text;
        Value value;
    };
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};
