#include "u_LinkMenu.h"

#include "u_Function_Files.h"
#include "u_Function_Text.h"
#include "u_TStringListD.h"

#include <algorithm>

namespace {

bool NamesLabelOrExpression(QStringView file)
{
    return std::any_of(
        file.begin(), file.end(), [](QChar c) { return c == u'[' || c == u']' || c == u'{' || c == u'}'; });
}

LinkMenuTarget TargetOf(QStringView file)
{
    if (IsCsvFileName(file))
        return LinkMenuTarget::CsvEditor;
    if (IsSpreadsheetFileName(file))
        return LinkMenuTarget::SheetEditor;
    return LinkMenuTarget::OnlineSheet;
}

QString HintOf(const QString& separator, const TStringListD& items)
{
    QString hint = QuoteIfNeeded(separator);
    for (qsizetype i = 1; i < items.size(); ++i)
        hint += u',' + QuoteIfNeeded(items.at(i));
    return hint;
}

} // namespace

std::vector<LinkMenuItem> LinkMenuItems(
    const QStringList& lines, const std::function<bool(QStringView)>& isComment)
{
    std::vector<LinkMenuItem> items;
    QString separator = QStringLiteral(",");
    for (const QString& line : lines) {
        if (isComment(line))
            continue;
        const qsizetype equal = line.indexOf(u'=');
        const QString key = TrimBlanks(QStringView(line).left(equal < 0 ? line.size() : equal)).toUpper();
        const QString value = equal < 0 ? QString() : TrimBlanks(QStringView(line).mid(equal + 1));
        if (key == u"LINKSEP") {
            separator = value.left(1);
            continue;
        }
        if (key != u"LINK")
            continue;
        TStringListD parts;
        parts.SetDelimitedText(value);
        if (parts.isEmpty())
            continue;
        QString file = TrimBlanks(parts.first());
        if (NamesLabelOrExpression(file))
            continue;
        file.truncate(file.indexOf(u'!') < 0 ? file.size() : file.indexOf(u'!'));
        const bool listed = std::any_of(
            items.begin(), items.end(), [&file](const LinkMenuItem& item) { return item.Caption == file; });
        if (file.isEmpty() || listed)
            continue;
        const LinkMenuTarget target = TargetOf(file);
        items.push_back(
            { file, target == LinkMenuTarget::OnlineSheet ? QString() : HintOf(separator, parts), target });
    }
    return items;
}

LinkHint ReadLinkHint(const QString& hint)
{
    LinkHint read;
    TStringListD items;
    items.SetDelimitedText(hint);
    if (items.isEmpty())
        return read;
    if (!items.first().isEmpty())
        read.Separator = items.first().front();
    read.FieldNames = items.mid(1);
    return read;
}
