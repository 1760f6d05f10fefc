/*
 * Builds ready-made script text for the editor's insert commands from label values, folder
 * contents, Base64 lines, name lists and font settings. Each function builds and returns a QString
 * from its arguments alone, except FolderLabelOfFolder, which lists a folder and passes the sorted
 * paths to FolderLabelText. The tag-line builders scan or cut a label's value into keys and emit
 * one line per key. FontStyleLetters produces letters in the form FontLine takes as its styles
 * argument.
 */
#include "u_ScriptInsertText.h"

#include "u_Function_Colors.h"
#include "u_Function_Files.h"
#include "u_Function_Sequences.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

QString IconTagLines(const QString& value, int32_t width)
{
    // Raising the width to at least 1 keeps the inner loop advancing; for example width 2 on
    // element "ab c" gives pieces "ab" and " c", hence keys "ab" and "c".
    const qsizetype step = std::max<int32_t>(1, width);
    // A sorted set drops duplicate keys across all elements and fixes the output order.
    std::set<QString> keys;
    for (const QString& element : SplitSequence(value)) {
        // The last piece of an element may be shorter than step, since mid stops at the element's
        // end.
        for (qsizetype at = 0; at < element.size(); at += step)
            if (QString key = element.mid(at, step).trimmed(); !key.isEmpty())
                keys.insert(std::move(key));
    }
    QString lines;
    for (const QString& key : keys)
        lines += QStringLiteral("ICON=,") + key + u',' + key + QStringLiteral(".png\n");
    return lines;
}

QString HtmlImageTagLines(const QString& value, const QString& open, const QString& close,
    const QString& width, const QString& height, const QString& flags)
{
    if (open.isEmpty() || close.isEmpty())
        return {};
    QString rest = value;
    QString lines;
    for (;;) {
        const qsizetype start = rest.indexOf(open);
        if (start < 0)
            break;
        // Searched after the opening mark, so that equal marks or longer ones pair up.
        const qsizetype end = rest.indexOf(close, start + open.size());
        if (end < 0)
            break;
        // The key is whatever lies between the marks and may be empty: "<>" with marks "<" and ">"
        // gives the key "" and the image name ".png".
        const QString key = rest.mid(start + open.size(), end - start - open.size());
        const QString tag = open + key + close;
        // The tag always occurs in rest, because it is exactly the text just found, so rest
        // shrinks each round and the loop ends; "x<a>y<A>z" yields one line for "a", since both
        // tags go.
        rest.remove(tag, Qt::CaseInsensitive);
        lines += QStringLiteral("HTMLIMAGE=,") + tag + u',' + key + QStringLiteral(".png,") + width + u','
            + height + u',' + flags + u'\n';
    }
    return lines;
}

QString FolderLabelText(const QString& name, const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    // For name "art" and paths "a", "b" the text is {[art]=" then a line break, then a|, a line
    // break, and b"}.
    QString text = QStringLiteral("{[") + name + QStringLiteral("]=\"\n");
    text += paths.join(QStringLiteral("|\n"));
    text += QStringLiteral("\"}");
    return text;
}

QString FolderLabelOfFolder(const QString& folder)
{
    const QDir dir(folder);
    QStringList paths;
    // Without QDir::Dirs no folders are listed, while hidden and system files are kept, all sorted
    // by name.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    // cleanPath drops a trailing separator, so "/x/cards/" is named "cards"; a root folder has no
    // last component and falls back to "folder".
    QString label = QFileInfo(QDir::cleanPath(folder)).fileName();
    if (label.isEmpty())
        label = QStringLiteral("folder");
    return FolderLabelText(label, paths);
}

QString ImageEncodingText(const QString& name, const QStringList& base64Lines)
{
    QString text = QStringLiteral("IMAGEENC=") + name + u'\r';
    // The reserve covers the header, each line plus its carriage return, and 12 more for the
    // 11-character "ENDIMAGEENC".
    qsizetype size = text.size() + 12;
    for (const QString& line : base64Lines)
        size += line.size() + 1;
    text.reserve(size);
    for (const QString& line : base64Lines) {
        text += line;
        text += u'\r';
    }
    text += QStringLiteral("ENDIMAGEENC");
    return text;
}

QString MissingLabelLines(const QStringList& names)
{
    QString lines;
    for (const QString& name : names) {
        const QString lower = name.toLower();
        QStringList values;
        // Numbers 1 to 10 follow the lower-cased name, so "Suit" gives
        // [suit]=suit1|suit2|...|suit10.
        for (int k = 1; k <= 10; ++k)
            values.append(lower + QString::number(k));
        lines += u'[' + lower + QStringLiteral("]=") + values.join(u'|') + u'\n';
    }
    return lines;
}

QString MissingFontLines(const QStringList& names)
{
    QString lines;
    for (const QString& name : names)
        lines += QStringLiteral("FONTCHANGE=") + name + QStringLiteral(",Arial\n");
    return lines;
}

QString FontStyleLetters(bool bold, bool italic, bool underline, bool strikeOut)
{
    QString letters;
    if (bold)
        letters += u'B';
    if (italic)
        letters += u'I';
    if (underline)
        letters += u'U';
    if (strikeOut)
        letters += u'S';
    return letters;
}

QString FontLine(
    int32_t htmlCounter, const QString& family, int32_t points, const QString& styles, const QColor& color)
{
    // A counter of 3 starts the line with HTMLFONT=font3, and a counter of 0 or below with FONT=.
    const QString head = htmlCounter > 0
        ? QStringLiteral("HTMLFONT=font") + QString::number(htmlCounter) + u','
        : QStringLiteral("FONT=");
    // TColor packs red in the low byte, green above it and blue above that: red 255, green 128,
    // blue 0 becomes 0x0080FF before ColorToHtml writes it.
    return head + u'"' + family + QStringLiteral("\",") + QString::number(points) + u',' + styles + u','
        + ColorToHtml(
            TColor(uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16));
}

QString LoremIpsumText()
{
    return QStringLiteral("\"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                          "incididunt ut labore et "
                          "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco "
                          "laboris nisi ut aliquip ex "
                          "ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit "
                          "esse cillum dolore eu "
                          "fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in "
                          "culpa qui officia deserunt "
                          "mollit anim id est laborum.\"");
}
