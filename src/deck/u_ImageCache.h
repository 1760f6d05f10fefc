// The deck's cache of decoded image files, so that a file drawn on many cards is decoded once.
//
// An entry is found by its kind, the file's full path, and the file's modification time to the
// nanosecond and size: a file rewritten even within one second, or another file that differs
// only in letter case, never passes for a cached one. Only successful decodings are kept. The
// cache is bounded in bytes: adding beyond the bound drops the least recently used entries.
#pragma once

#include "deck/u_DeckRecords.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <list>
#include <utility>

// What the file system says about a file's content: a rewrite changes the time or the size.
struct FileStamp {
    int64_t ModifiedNs = 0;
    int64_t Size = -1; // -1 when the file does not exist

    bool Exists() const { return Size >= 0; }
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const QString& fileName);

class TImageCache {
public:
    static constexpr int64_t DefaultByteLimit = int64_t(1) << 30;

    explicit TImageCache(int64_t byteLimit = DefaultByteLimit)
        : m_byteLimit(byteLimit)
    {
    }

    // The entry of that kind (and variant, empty for a decoded file) for the file (a full path) as
    // stamped; null when there is none. A hit becomes the most recently used entry.
    const TCacheImg* Find(bool is24Bit, const QString& fileName, const FileStamp& stamp, const QString& variant = {});
    // Keeps the entry (its kind, name and stamp set by the caller), then drops the least recently
    // used entries until the cache fits its bound; an entry larger than the bound is not kept.
    void Add(TCacheImg entry);
    // Drops the entries whose file is gone or was changed; an entry without a name stays.
    void Prune();
    void Clear();

    // The sums of TCacheImg::ByteSize and TCacheImg::MemoryBytes over the entries.
    int64_t ByteSize() const;
    int64_t MemoryBytes() const { return m_memoryBytes; }
    qsizetype Count() const { return m_index.size(); }

private:
    using Entries = std::list<std::pair<QString, TCacheImg>>;

    void Erase(Entries::iterator at);

    int64_t m_byteLimit;
    int64_t m_memoryBytes = 0;
    Entries m_entries; // the most recently used first
    QHash<QString, Entries::iterator> m_index;
};
