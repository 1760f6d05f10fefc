// Searching the editor's text where it lies, letter case ignored.
#include "u_EditorSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// The first byte of sub in both cases: memchr finds each candidate start at memory speed,
// which keeps a search through megabytes of script well under a keystroke's time.
qsizetype NextCandidate(QByteArrayView text, qsizetype from, qsizetype lastStart, char lower, char upper)
{
    const char* const data = text.data();
    const size_t span = size_t(lastStart - from + 1);
    const void* a = std::memchr(data + from, lower, span);
    const void* b = lower == upper ? nullptr : std::memchr(data + from, upper, span);
    if (!a && !b)
        return -1;
    if (!a || (b && b < a))
        return static_cast<const char*>(b) - data;
    return static_cast<const char*>(a) - data;
}

} // namespace

qsizetype FindIgnoringCase(QByteArrayView text, QByteArrayView sub, qsizetype from)
{
    const qsizetype lastStart = text.size() - sub.size();
    if (sub.isEmpty() || lastStart < 0)
        return -1;
    const char upper = char(Fold(sub[0]));
    const char lower = upper >= 'A' && upper <= 'Z' ? char(upper + 32) : upper;
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= lastStart; ++at) {
        at = NextCandidate(text, at, lastStart, lower, upper);
        if (at < 0)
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
        qsizetype start = end;
        while (start > 0 && text[start - 1] != '\n')
            --start;
        if (end - start >= prefix.size() && EqualIgnoringCase(text.data() + start, prefix.data(), prefix.size()))
            return start;
        end = start - 1;
    }
    return -1;
}
