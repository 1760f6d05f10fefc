/*
 * Caches decoded images in a most-recently-used list, with a hash from key to list iterator. The
 * key holds the bitness prefix, the variant, the file's modification time in nanoseconds, its size
 * and its name. A file that changes on disk therefore gets a new key. Find moves a hit to the
 * front. Add evicts from the back until the new entry fits the byte limit. Prune drops entries
 * whose file stamp no longer matches. m_memoryBytes is the sum of MemoryBytes of the entries held.
 */
#include "u_ImageCache.h"

#include <QFile>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

QString KeyOf(bool is24Bit, const QString& variant, const QString& fileName, const FileStamp& stamp)
{
    // The file name comes last, so a "|" inside it cannot be read as a separator between the other
    // fields.
    return (is24Bit ? QStringLiteral("std|") : QStringLiteral("b32|")) + variant + u'|'
        + QString::number(stamp.ModifiedNs) + u'|' + QString::number(stamp.Size) + u'|' + fileName;
}

} // namespace

FileStamp StampOfFile(const QString& fileName)
{
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Any filesystem error, such as a missing file, gives a default-constructed stamp.
    if (error)
        return {};
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    return { int64_t(ns.count()), int64_t(size) };
}

const TCacheImg* TImageCache::Find(
    bool is24Bit, const QString& fileName, const FileStamp& stamp, const QString& variant)
{
    const auto found = m_index.constFind(KeyOf(is24Bit, variant, fileName, stamp));
    if (found == m_index.constEnd())
        return nullptr;
    // Splicing moves the node without invalidating iterators, so the iterators stored in the index
    // stay valid.
    m_entries.splice(m_entries.begin(), m_entries, found.value());
    return &found.value()->second;
}

void TImageCache::Add(TCacheImg entry)
{
    const int64_t bytes = entry.MemoryBytes();
    // An entry larger than the whole limit is never cached.
    if (bytes > m_byteLimit)
        return;
    const QString key = KeyOf(entry.Is24Bit, entry.Variant, entry.FileName, { entry.FileTime, entry.FileSize });
    // An entry under the same key is removed first so its bytes are not counted twice.
    if (const auto old = m_index.constFind(key); old != m_index.constEnd())
        Erase(old.value());
    while (!m_entries.empty() && m_memoryBytes + bytes > m_byteLimit)
        Erase(std::prev(m_entries.end()));
    m_entries.emplace_front(key, std::move(entry));
    m_index.insert(key, m_entries.begin());
    m_memoryBytes += bytes;
}

void TImageCache::Prune()
{
    for (auto at = m_entries.begin(); at != m_entries.end();) {
        const TCacheImg& entry = at->second;
        // The next iterator is taken before Erase invalidates this one.
        const auto next = std::next(at);
        // Entries without a file name are kept.
        if (!entry.FileName.isEmpty() && StampOfFile(entry.FileName) != FileStamp { entry.FileTime, entry.FileSize })
            Erase(at);
        at = next;
    }
}

void TImageCache::Clear()
{
    m_entries.clear();
    m_index.clear();
    m_memoryBytes = 0;
}

int64_t TImageCache::ByteSize() const
{
    int64_t total = 0;
    for (const auto& [key, entry] : m_entries)
        total += entry.ByteSize();
    return total;
}

void TImageCache::Erase(Entries::iterator at)
{
    // The bytes and the index entry are removed before the node, because the iterator is invalid
    // after the erase.
    m_memoryBytes -= at->second.MemoryBytes();
    m_index.remove(at->first);
    m_entries.erase(at);
}
