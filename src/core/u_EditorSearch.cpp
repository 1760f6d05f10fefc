// Searching the editor's text where it lies, letter case ignored.
#include "u_EditorSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string.h> // memrchr

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

unsigned char Fold(char c)
{
    return kFold[static_cast<unsigned char>(c)];
}

bool EqualIgnoringCase(const char* a, const char* b, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

// The starts of sub, found by its first byte in either case: memchr finds each at memory
// speed, which keeps a search through megabytes of script well under a keystroke's time. Each
// case keeps its own next position, so neither is searched for again before it is passed.
class Candidates {
public:
    Candidates(QByteArrayView text, qsizetype lastStart, char first)
        : m_text(text)
        , m_end(lastStart + 1)
        , m_upper(char(Fold(first)))
        , m_lower(m_upper >= 'A' && m_upper <= 'Z' ? char(m_upper + 32) : m_upper)
    {
    }

    // The first start at or after from; -1 when none.
    qsizetype Next(qsizetype from)
    {
        if (m_nextLower < from)
            m_nextLower = Find(m_lower, from);
        if (m_lower == m_upper)
            return m_nextLower;
        if (m_nextUpper < from)
            m_nextUpper = Find(m_upper, from);
        if (m_nextLower < 0 || (m_nextUpper >= 0 && m_nextUpper < m_nextLower))
            return m_nextUpper;
        return m_nextLower;
    }

private:
    // Positions past the end are remembered as m_end, which no from reaches: never again.
    qsizetype Find(char c, qsizetype from) const
    {
        const void* found = from < m_end ? std::memchr(m_text.data() + from, c, size_t(m_end - from)) : nullptr;
        return found ? static_cast<const char*>(found) - m_text.data() : m_end;
    }

    QByteArrayView m_text;
    qsizetype m_end;
    char m_upper;
    char m_lower;
    qsizetype m_nextLower = -1;
    qsizetype m_nextUpper = -1;
};

} // namespace

qsizetype FindIgnoringCase(QByteArrayView text, QByteArrayView sub, qsizetype from)
{
    const qsizetype lastStart = text.size() - sub.size();
    if (sub.isEmpty() || lastStart < 0)
        return -1;
    Candidates candidates(text, lastStart, sub[0]);
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= lastStart; ++at) {
        at = candidates.Next(at);
        if (at > lastStart)
            return -1;
        if (EqualIgnoringCase(text.data() + at + 1, sub.data() + 1, sub.size() - 1))
            return at;
    }
    return -1;
}

qsizetype FindLastIgnoringCase(QByteArrayView text, QByteArrayView sub, qsizetype lastStart)
{
    if (sub.isEmpty())
        return -1;
    for (qsizetype at = std::min(lastStart, text.size() - sub.size()); at >= 0; --at)
        if (EqualIgnoringCase(text.data() + at, sub.data(), sub.size()))
            return at;
    return -1;
}

ReplacedText ReplaceAllIgnoringCase(QByteArrayView text, QByteArrayView sub, QByteArrayView replacement)
{
    ReplacedText result;
    qsizetype copied = 0;
    for (qsizetype at = FindIgnoringCase(text, sub, 0); at >= 0; at = FindIgnoringCase(text, sub, copied)) {
        result.text.append(text.sliced(copied, at - copied));
        result.text.append(replacement);
        copied = at + sub.size();
        ++result.count;
    }
    if (result.count == 0)
        return { text.toByteArray(), 0 };
    result.text.append(text.sliced(copied));
    return result;
}

qsizetype FindLineAboveStartingWith(QByteArrayView text, qsizetype lineStart, QByteArrayView prefix)
{
    if (prefix.isEmpty())
        return -1;
    // end is the "\n" that ends the line above the one being looked at.
    qsizetype end = std::min(lineStart, text.size()) - 1;
    while (end >= 0) {
        // memrchr finds the line break before the line at memory speed.
        const void* previous = ::memrchr(text.data(), '\n', size_t(end));
        const qsizetype start = previous ? static_cast<const char*>(previous) - text.data() + 1 : 0;
        if (end - start >= prefix.size() && EqualIgnoringCase(text.data() + start, prefix.data(), prefix.size()))
            return start;
        end = start - 1;
    }
    return -1;
}
