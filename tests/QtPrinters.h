// Readable Qt values in test failure messages, and the short conversions the tests compare with.
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}

// A QString as std::string, to compare with narrow literals.
inline std::string Str(const QString& text)
{
    return text.toStdString();
}

// A QString of a UTF-16 literal.
inline QString T(const char16_t* text)
{
    return QString::fromUtf16(text);
}
