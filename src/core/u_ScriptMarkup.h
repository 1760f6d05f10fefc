// A script made ready to share: wrapped in the markup of a forum, or as a new mail message.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The text's lines as a text file holds them: a last line break ends the last line rather than
// starting an empty one; an empty text has no lines.
QStringList TextLines(const QString& text);
// Every line followed by a carriage return and a line feed.
QString JoinTextLines(const QStringList& lines);

// "[c][COLOR=colour]" + text + "[/COLOR][/c]" with every "<" written "&lt;" and ">" "&gt;".
QString BggMarkup(const QString& text, const QString& colour);
// Every line indented by four blanks (a code block).
QString RedditMarkup(const QString& text);
// In a blue courier block of 12 points; an empty text stays empty.
QString BgdfMarkup(const QString& text);
// Between two lines of three backquotes; an empty text stays empty.
QString DiscordMarkup(const QString& text);

// A new mail to address (none: the user fills it in) asking "Question about Quarvex", with the
// script and, when there is one, the work file of the last threaded build in its body, every
// character the mail link could misread percent-encoded.
QUrl ScriptMailUrl(const QString& address, const QString& script, const QString& workFile);
