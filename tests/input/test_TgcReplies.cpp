// The print-on-demand service's replies: the login's ids in both reply forms, dotted paths and
// the texts of JSON values.
#include "input/u_TgcReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TEST(TgcReplies, LoginIdsComeFromKeyLinesOrFromOneJsonObject)
{
    struct Case {
        const char* Reply;
        const char* SessionId;
        const char* UserId;
    };
    // The compact and the pretty-printed JSON reply both give S1 and U1, and numeric ids come back
    // as their digits. The key-line reply is expected to drop the comma inside the quoted "S,1".
    // An error object, a top-level array and an empty reply give no ids.
    const Case cases[] = {
        { "{\n  \"result\" : {\n    \"id\" : \"S1\",\n    \"user_id\" : \"U1\",\n    \"object_name\" : "
          "\"session\"\n  }\n}\n",
            "S1", "U1" },
        { "{\"result\":{\"id\":\"S1\",\"user_id\":\"U1\",\"object_name\":\"session\"}}", "S1", "U1" },
        { "{\"result\":{\"id\":12,\"user_id\":34}}", "12", "34" },
        { "id: \"S,1\"\r\nuser_id:U1\r\n", "S1", "U1" },
        // A later line wins.
        { "\"id\": \"A\",\n\"id\": \"S1\",\n\"user_id\": \"U1\"", "S1", "U1" },
        // What the key lines give stays, even when JSON would give more.
        { "{\"result\":{\"id\":\"S1\",\n\"user_id\":\"U1\"\n}}", "", "U1" },
        { "{\"error\":{\"message\":\"Bad password\"}}", "", "" },
        { "[\"id\"]", "", "" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        // Empty strings in a case mean ReadLoginReply must return no id for that field.
        const TgcLoginIds ids = ReadLoginReply(c.Reply);
        EXPECT_EQ(ids.SessionId, QString::fromUtf8(c.SessionId)) << c.Reply;
        EXPECT_EQ(ids.UserId, QString::fromUtf8(c.UserId)) << c.Reply;
    }
}

TEST(TgcReplies, DottedPathsStopAtMissingStepsAndNonObjects)
{
    // Each path walks object members one dotted step at a time, starting from the top-level
    // object.
    const QByteArray reply = R"({"result":{"items":[{"name":"a"}],"id":"7","deep":{"x":{"y":5}}}})";
    EXPECT_EQ(ReplyValue(reply, u"result.items").toArray().size(), 1);
    EXPECT_EQ(JsonText(ReplyValue(reply, u"result.id")), "7");
    EXPECT_EQ(JsonText(ReplyValue(reply, u"result.deep.x.y")), "5");
    // Each path fails at one step: a missing key, a step into the string "7", a step into the
    // items array, an empty path, or an empty step between two dots.
    for (const char16_t* path :
        { u"result.missing", u"result.id.x", u"result.items.name", u"", u"result..id" })
        EXPECT_TRUE(ReplyValue(reply, path).isUndefined()) << QString::fromUtf16(path).toStdString();
    // A reply that is not JSON, or whose top level is an array and not an object, gives undefined
    // for any path.
    EXPECT_TRUE(ReplyValue("not json", u"result").isUndefined());
    EXPECT_TRUE(ReplyValue("[1,2]", u"result").isUndefined());
}

TEST(TgcReplies, ValuesBecomeTheTextsTheListsKeep)
{
    // The integer-valued double must print in full as 123456789012, with no exponent or decimal
    // point, while 1.5 keeps its fraction. True becomes "1", and null and an object both become
    // empty text.
    const QJsonObject values { { "s", "B52-A" }, { "i", 123456789012.0 }, { "f", 1.5 }, { "t", true },
        { "n", QJsonValue::Null }, { "o", QJsonObject {} } };
    EXPECT_EQ(JsonText(values["s"]), "B52-A");
    EXPECT_EQ(JsonText(values["i"]), "123456789012");
    EXPECT_EQ(JsonText(values["f"]), "1.5");
    EXPECT_EQ(JsonText(values["t"]), "1");
    EXPECT_EQ(JsonText(values["n"]), "");
    EXPECT_EQ(JsonText(values["o"]), "");
}
