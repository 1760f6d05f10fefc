/*
 * Splits script text into lines and rejoins them with carriage return and line feed endings,
 * adding forum markup or building a mailto link. Every formatter passes through TextLines and
 * JoinTextLines, so any mix of input line breaks comes out as CRLF. BgdfMarkup and DiscordMarkup
 * share Wrapped, which returns nothing for a text with no lines. BggMarkup instead tags an empty
 * text on one empty line.
 */
#include "u_ScriptMarkup.h"

#include <QRegularExpression>

namespace {

// The lines with a prefix on the first and a suffix on the last; nothing without lines.
QString Wrapped(const QString& text, const QString& prefix, const QString& suffix)
{
    QStringList lines = TextLines(text);
    if (lines.isEmpty())
        return QString();
    lines.first().prepend(prefix);
    lines.last().append(suffix);
    return JoinTextLines(lines);
}

} // namespace

QStringList TextLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    // CRLF is tried before the single characters, so it counts as one break rather than a carriage
    // return followed by an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // "a\n" splits into "a" and "", and the empty tail is dropped; "a\n\n" keeps one empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString JoinTextLines(const QStringList& lines)
{
    QString joined;
    for (const QString& line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

QString BggMarkup(const QString& text, const QString& colour)
{
    QStringList lines = TextLines(text);
    // Unlike Wrapped, an empty text still gets the colour tags on one empty line.
    if (lines.isEmpty())
        lines << QString();
    lines.first().prepend(QStringLiteral("[c][COLOR=") + colour + u']');
    lines.last().append(QStringLiteral("[/COLOR][/c]"));
    // The escaping runs after the tags are added, which leaves them untouched because they use
    // only square brackets.
    return JoinTextLines(lines).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
}

QString RedditMarkup(const QString& text)
{
    QStringList lines = TextLines(text);
    for (QString& line : lines)
        line.prepend(QStringLiteral("    "));
    return JoinTextLines(lines);
}

QString BgdfMarkup(const QString& text)
{
    return Wrapped(text, QStringLiteral("[color=blue][size=12pt][font=courier]"), QStringLiteral("[/font][/size][/color]"));
}

QString DiscordMarkup(const QString& text)
{
    return Wrapped(text, QStringLiteral("```"), QStringLiteral("```"));
}

QUrl ScriptMailUrl(const QString& address, const QString& script, const QString& workFile)
{
    // A line of 20 "=" characters separates the greeting, the script and the work file.
    const QString separator = QString(20, u'=') + QStringLiteral("\r\n");
    QString body = QStringLiteral("Hello, I have a question:") + QString(QStringLiteral("\r\n")).repeated(4) + separator
        + JoinTextLines(TextLines(script));
    if (!workFile.isEmpty())
        body += separator + JoinTextLines(TextLines(workFile));
    // "@" stays literal in the address, while subject and body are fully percent-encoded, line
    // breaks included, before the strict parse.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject="
        + QUrl::toPercentEncoding(QStringLiteral("Question about Quarvex")) + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
