// Reading the print-on-demand service's replies: the login's ids and values at dotted paths.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

// The ids a login reply gives; either may be empty.
struct TgcLoginIds {
    QString SessionId;
    QString UserId;
};

// The login reply read one key per line: in every line holding ":", the key is the text before
// the first ":" and the value the text after it without any ",", both trimmed and unquoted;
// key "id" gives the session id and "user_id" the user id, a later line winning. When no line
// gives either id and the reply is one JSON object, its "result.id" and "result.user_id" are
// taken instead, so a reply written on one line logs in as well.
TgcLoginIds ReadLoginReply(const QByteArray& reply);

// The value at a dotted path ("result.items") below root; undefined when a step is missing or
// is not an object.
QJsonValue JsonAtPath(const QJsonValue& root, QStringView path);
// The reply parsed as JSON (undefined when it is not JSON) and the value at the path.
QJsonValue ReplyValue(const QByteArray& reply, QStringView path);
// A value as the text the lists keep: strings as they are, numbers without exponent or
// fraction when they are integers, true and false as 1 and 0; empty for anything else.
QString JsonText(const QJsonValue& value);
