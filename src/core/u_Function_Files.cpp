#include "u_Function_Files.h"

#include "u_Function_Text.h" // TrimBlanks

#include <algorithm>

QString LowerFileExt(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    if (dot < 0 || dot < separator)
        return QString();
    return fileName.sliced(dot).toString().toLower();
}

QString SanitizeFileName(QStringView text, bool pathFlag)
{
    const QString trimmed = TrimBlanks(text);
    const QStringView forbidden = pathFlag ? QStringView(u"*?\"<>") : QStringView(u"\\/:*?\"<>|");
    QString out;
    out.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (!forbidden.contains(c))
            out += c;
        else if (!pathFlag)
            out += u'_';
    }
    return out;
}
