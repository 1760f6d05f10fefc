// Ready-made script text the editor's insert commands write: tag lines from a label's value,
// a label listing files, an encoded image, definitions for what validation found missing, and
// the font lines of the font pickers.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QColor;

// One "ICON=,key,key.png" line (each ended by a line break) per distinct key, in sorted order:
// every element of the sequence is cut from its start into pieces of width characters, each
// piece trimmed is a key, empty pieces skipped. A width below 1 counts as 1.
QString IconTagLines(const QString& value, int32_t width);

// One "HTMLIMAGE=,<open>key<close>,key.png,width,height,flags" line (each ended by a line break)
// per key, in the order found: the text between the first opening mark and the first closing
// mark after it is a key, every occurrence of the marked key is then taken out of the value
// (letter case ignored) and the search starts again, until no pair is left. Empty marks give
// no lines.
QString HtmlImageTagLines(const QString& value, const QString& open, const QString& close,
    const QString& width, const QString& height, const QString& flags);

// A label definition in braces whose value is the sequence of the paths: "{[name]=" and a
// double quote, then each path on its own line followed by "|", the last one by a double
// quote and "}". Empty for no paths.
QString FolderLabelText(const QString& name, const QStringList& paths);

// The files of the folder (no subfolders) by full path, sorted, and the label FolderLabelText
// makes of them, named by the folder's last component ("folder" when it has none). Empty for
// an empty or unreadable folder.
QString FolderLabelOfFolder(const QString& folder);

// "IMAGEENC=" and the name, the Base64 lines, "ENDIMAGEENC", the lines joined by carriage
// returns.
QString ImageEncodingText(const QString& name, const QStringList& base64Lines);

// "[name]=name1|...|name10" per name, names in lower case, each line ended by a line break.
QString MissingLabelLines(const QStringList& names);
// "FONTCHANGE=name,Arial" per name, each line ended by a line break.
QString MissingFontLines(const QStringList& names);

// The style letters B, I, U and S of the styles set, in that order.
QString FontStyleLetters(bool bold, bool italic, bool underline, bool strikeOut);
// "FONT=" and the font's parameters: the name in double quotes, the size in points, the style
// letters and the colour as "#RRGGBB". With a counter above 0 "HTMLFONT=font" and the counter
// and a comma come first instead.
QString FontLine(
    int32_t htmlCounter, const QString& family, int32_t points, const QString& styles, const QColor& color);

// The classic four-sentence placeholder paragraph in double quotes.
QString LoremIpsumText();
