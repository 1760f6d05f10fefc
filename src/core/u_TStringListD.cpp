/*
 * Reads and writes the script's delimited lists and keeps a sorted name list. Read walks the text
 * item by item: it skips leading blanks, then takes a quoted item whole through ReadQuoted or a
 * plain item up to the next delimiter with group markers stripped. Write reverses this, quoting
 * only where needed. CommaTextItems reads short texts directly and hands long ones to a per-thread
 * SharedTextCache. TStringListEx keeps its items sorted, placing each new one by binary search.
 */
#include "u_TStringListD.h"

#include "u_TStringListD_p.h"

#include "u_SharedTextCache.h"

namespace {

// Reads a quoted item starting at the opening quote; returns the item and moves pos past the
// closing quote (or to the end when the quote is never closed).
QString ReadQuoted(QStringView text, qsizetype& pos, QChar quote)
{
    QString item;
    qsizetype p = pos + 1;
    // Example: "a""b",c gives a"b with pos on the comma. Anything between the closing quote and
    // the next delimiter becomes an item of its own, so "a"x,b gives a, x and b.
    while (p < text.size()) {
        if (text[p] == quote) {
            if (p + 1 < text.size() && text[p + 1] == quote) {
                item += quote;
                p += 2;
                continue;
            }
            ++p;
            break;
        }
        item += text[p];
        ++p;
    }
    pos = p;
    return item;
}

// Group markers of nested sequences are dropped from the ends of plain items.
QStringView StripGroupMarkers(QStringView item)
{
    while (!item.isEmpty() && item.front().unicode() == 1)
        item = item.mid(1);
    while (!item.isEmpty() && item.back().unicode() == 2)
        item.chop(1);
    return item;
}

} // namespace

TStringListD CommaTextItems(const QString& text)
{
    const auto read = [](const QString& commaText) {
        TStringListD items;
        items.SetCommaText(commaText);
        return items;
    };
    // The cache is thread_local, so each thread reads and keeps its own copies; short texts skip
    // it.
    if (text.size() < SharedTextMinLength)
        return read(text);
    thread_local SharedTextCache<TStringListD> cache;
    return cache.Get(text, read);
}

void TStringListD::SetDelimitedText(QStringView text) { Read(text, Delimiter); }

void TStringListD::SetCommaText(QStringView text) { Read(text, u','); }

QString TStringListD::GetDelimitedText() const { return Write(Delimiter); }

QString TStringListD::GetCommaText() const { return Write(u','); }

void TStringListD::Read(QStringView text, QChar delimiter)
{
    clear();
    // 32 takes in the space; 31 skips only control characters.
    const ushort skipLimit = TrimLeadingBlanks ? 32 : 31;
    const auto skippable = [&](qsizetype p) {
        return p < text.size() && text[p].unicode() <= skipLimit && text[p] != delimiter;
    };
    qsizetype p = 0;
    bool first = true;
    while (p < text.size()) {
        if (!first && text[p] == delimiter)
            ++p;
        while (skippable(p))
            ++p;
        // A delimiter with nothing after it adds an empty last item: "a," gives a and an empty
        // item, and "," gives two empty items. An empty or all-blank text gives none.
        if (p >= text.size()) {
            if (!first)
                append(QString());
            break;
        }
        if (text[p] == QuoteChar && delimiter != u'|') {
            append(ReadQuoted(text, p, QuoteChar));
        } else {
            qsizetype end = text.indexOf(delimiter, p);
            if (end < 0)
                end = text.size();
            append(StripGroupMarkers(text.mid(p, end - p)).toString());
            p = end;
        }
        while (skippable(p))
            ++p;
        first = false;
    }
}

QString TStringListD::Write(QChar delimiter) const
{
    QString result;
    for (qsizetype i = 0; i < size(); ++i) {
        if (i > 0)
            result += delimiter;
        const QString& item = at(i);
        // The scan for characters that need quoting stops at a NUL, as the platform's does.
        const qsizetype nul = item.indexOf(QChar(0));
        const QStringView scanned = QStringView(item).left(nul < 0 ? item.size() : nul);
        if (scanned.contains(QuoteChar) || scanned.contains(delimiter))
            result += QuoteChar + item + QuoteChar;
        else
            result += item;
    }
    // A lone empty item would otherwise be written as nothing and read back as no item at all.
    if (result.isEmpty() && size() == 1)
        return QString(2, QuoteChar);
    return result;
}

qsizetype TStringListD::IndexOf(QStringView s) const
{
    for (qsizetype i = 0; i < size(); ++i)
        if (QStringView(at(i)).compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TStringListEx::Find(QStringView s, qsizetype& index) const
{
    qsizetype low = 0;
    qsizetype high = m_items.size() - 1;
    bool found = false;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        const int cmp = QStringView(m_items[mid]).compare(s, Qt::CaseSensitive);
        if (cmp < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            // On a match the search goes on to the left, and low ends on the match. Without a
            // match low ends where s would be inserted: C in (B, D) gives 1.
            if (cmp == 0) {
                found = true;
                low = mid;
            }
        }
    }
    index = low;
    return found;
}

qsizetype TStringListEx::Add(const QString& s)
{
    qsizetype index = 0;
    if (!Find(s, index))
        m_items.insert(index, s);
    return index;
}

qsizetype TStringListEx::IndexOf(QStringView s) const
{
    qsizetype index = 0;
    return Find(s, index) ? index : -1;
}

QStringList ReadCommaText(QStringView text)
{
    QStringList items;
    commatext::ForEachItem(text, [&](QStringView item) {
        items.append(item.toString());
        return false;
    });
    return items;
}
