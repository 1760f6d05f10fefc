// The print-on-demand service's replies: the login's ids by key lines or as one JSON object, and
// the list and id fields at dotted paths; a path must read the same taken whole or step by step.
#include "FuzzSupport.h"

#include "input/u_TgcReplies.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckStepwise(const QJsonValue& root, QStringView first, QStringView rest)
{
    const QString whole = first.toString() + u'.' + rest.toString();
    if (JsonAtPath(root, whole) != JsonAtPath(JsonAtPath(root, first), rest))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    const TgcLoginIds ids = ReadLoginReply(reply);
    if (ids.SessionId.size() > reply.size() || ids.UserId.size() > reply.size())
        std::abort();

    const QJsonValue root = ReplyValue(reply, u"result");
    for (const char16_t* step :
        { u"id", u"user_id", u"root_folder_id", u"face_id", u"back_id", u"file_uri", u"success" })
        JsonText(JsonAtPath(root, step));
    for (const QJsonValue& item : ReplyValue(reply, u"result.items").toArray()) {
        for (const char16_t* key : { u"name", u"id", u"user_id", u"parent_id" })
            JsonText(JsonAtPath(item, key));
        CheckStepwise(item, u"_relationships", u"cards");
    }
    return 0;
}
