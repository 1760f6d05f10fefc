// Allocation-free walk over the items of a comma text, shared by the readers that need speed.
#pragma once

#include <QString>
#include <QStringView>

namespace commatext {

inline bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Calls onItem(QStringView) for each item of the platform comma text (see ReadCommaText) until
// it returns true; returns whether it stopped early. A quoted item with doubled quotes is
// unescaped into a temporary; every other item is a view into text. With another delimiter the
// platform's delimited-text reader splits the same way: items still end at blanks and control
// characters, a double quote still starts a quoted item.
template <class OnItem>
bool ForEachItem(QStringView text, OnItem&& onItem, QChar delimiter = u',')
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text = text.left(nul);
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n && IsBlank(text[p]))
        ++p;
    while (p < n) {
        bool stop = false;
        if (text[p] == u'"') {
            const qsizetype start = ++p;
            bool doubled = false;
            while (p < n) {
                if (text[p] == u'"') {
                    if (p + 1 < n && text[p + 1] == u'"') {
                        doubled = true;
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
            const QStringView raw = text.mid(start, p - start);
            if (p < n)
                ++p; // closing quote
            if (doubled) {
                QString unescaped = raw.toString();
                unescaped.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                stop = onItem(QStringView(unescaped));
            } else {
                stop = onItem(raw);
            }
        } else {
            const qsizetype start = p;
            while (p < n && text[p].unicode() > 32 && text[p] != delimiter)
                ++p;
            stop = onItem(text.mid(start, p - start));
        }
        if (stop)
            return true;
        while (p < n && IsBlank(text[p]))
            ++p;
        if (p < n && text[p] == delimiter) {
            if (p + 1 == n && onItem(QStringView()))
                return true;
            do
                ++p;
            while (p < n && IsBlank(text[p]));
        }
    }
    return false;
}

} // namespace commatext
