/*
 * Reads the service's replies: ReadLoginReply tries the line reading of ReadLoginLines first and
 * parses JSON only when that finds no id. Both it and ReplyValue walk dotted paths with
 * JsonAtPath, and JsonText turns the values found into text.
 */
#include "u_TgcReplies.h"

#include "core/u_Function_Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Trimmed, then one leading and one trailing double quote removed.
QString LineField(QStringView text)
{
    return StripQuotes(text.trimmed());
}

TgcLoginIds ReadLoginLines(const QString& reply)
{
    TgcLoginIds ids;
    // Lines are split on "\n" only; a "\r" left at a line's end is removed by the trim in
    // LineField.
    for (QStringView line : QStringView(reply).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = LineField(line.left(colon));
        // Commas go before unquoting, so a value ` "abc",` becomes `"abc"` after trimming and then
        // abc.
        QString value = line.mid(colon + 1).toString();
        value.remove(u',');
        if (key == u"id")
            ids.SessionId = LineField(value);
        else if (key == u"user_id")
            ids.UserId = LineField(value);
    }
    return ids;
}

} // namespace

TgcLoginIds ReadLoginReply(const QByteArray& reply)
{
    TgcLoginIds ids = ReadLoginLines(QString::fromUtf8(reply));
    // One id found by lines is enough to skip the JSON reading, even if the other is empty.
    if (!ids.SessionId.isEmpty() || !ids.UserId.isEmpty())
        return ids;
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject())
        return ids;
    const QJsonValue root = document.object();
    ids.SessionId = JsonText(JsonAtPath(root, u"result.id"));
    ids.UserId = JsonText(JsonAtPath(root, u"result.user_id"));
    return ids;
}

QJsonValue JsonAtPath(const QJsonValue& root, QStringView path)
{
    QJsonValue value = root;
    for (QStringView step : path.split(u'.')) {
        // An array root fails at the first step, since a split path always has at least one step,
        // so an array reply always gives undefined.
        if (!value.isObject())
            return QJsonValue(QJsonValue::Undefined);
        value = value.toObject().value(step);
    }
    return value;
}

QJsonValue ReplyValue(const QByteArray& reply, QStringView path)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (document.isObject())
        return JsonAtPath(document.object(), path);
    if (document.isArray())
        return JsonAtPath(document.array(), path);
    return QJsonValue(QJsonValue::Undefined);
}

QString JsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below 1e15 a whole double converts to qint64 exactly, so 3.0 gives "3". Fractions and
        // larger values use 'g' with 17 digits, so 2.5 gives "2.5".
        if (std::trunc(number) == number && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    default:
        return {};
    }
}
