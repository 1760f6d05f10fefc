// Numbered copies of an object in a Tabletop Simulator save text.
#include "core/u_Random.h"
#include "input/u_TtsSaveFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// One object in a save's object list: a tile whose image is numbered 1, between two others.
QByteArray TileSave(const QByteArray& nickname = "Tile")
{
    // Members are indented six blanks, the tile's closing brace four, and lines end with CRLF. The
    // expected copies below depend on this exact layout.
    return "{\r\n"
           "  \"ObjectStates\": [\r\n"
           "    {\"Name\": \"Before\"},\r\n"
           "    {\r\n"
           "      \"Name\": \"Custom_Tile\",\r\n"
           "      \"Nickname\": \""
        + nickname
        + "\",\r\n"
          "      \"Transform\": {\"posX\": 1.5, \"posY\": 1.0, \"posZ\": -2.25, \"rotY\": 0.0},\r\n"
          "      \"CustomImage\": {\"ImageURL\": \"file:///tiles/tile1.png\", \"ImageSecondaryURL\": "
          "\"\"}\r\n"
          "    },\r\n"
          "    {\"Name\": \"After\"}\r\n"
          "  ]\r\n"
          "}\r\n";
}

// The object list of a save text read by Qt's JSON reader.
QJsonArray Objects(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << text.toStdString();
    // A text that fails to parse gives an empty object here, so after the recorded failure the
    // later size checks fail as well.
    return document.object().value("ObjectStates").toArray();
}

QString ImageOf(const QJsonValue& object)
{
    return object.toObject().value("CustomImage").toObject().value("ImageURL").toString();
}

// Current is the number the image names hold now and Max is the last number to make, so copies run
// from Current + 1 to Max.
TtsDuplication Job(const QString& names, int32_t current, int32_t max)
{
    TtsDuplication job;
    job.ImageNames = TtsImageNames(names);
    job.Current = current;
    job.Max = max;
    return job;
}

} // namespace

TEST(TtsSaveFile, CopiesFollowTheObjectEachAfterACommaANewLineAndFourBlanks)
{
    QByteArray text = TileSave();
    ScriptRandom random(1);
    // Current 1 and max 3 make copies numbered 2 and 3, so two copies are reported.
    ASSERT_EQ(DuplicateTtsObjectText(text, Job("tile1.png", 1, 3), random), 2);

    const QByteArray object
        = "{\r\n"
          "      \"Name\": \"Custom_Tile\",\r\n"
          "      \"Nickname\": \"Tile\",\r\n"
          "      \"Transform\": {\"posX\": 1.5, \"posY\": 1.0, \"posZ\": -2.25, \"rotY\": 0.0},\r\n"
          "      \"CustomImage\": {\"ImageURL\": \"file:///tiles/tile1.png\", \"ImageSecondaryURL\": "
          "\"\"}\r\n"
          "    }";
    QByteArray copy2 = object;
    copy2.replace("tile1.png", "tile2.png");
    QByteArray copy3 = object;
    copy3.replace("tile1.png", "tile3.png");
    QByteArray expected = TileSave();
    // The expected text is the original with the tile replaced by itself and its two copies. The
    // copies differ from the tile only in the image number.
    expected.replace(object, QByteArray(object + ",\r\n    " + copy2 + ",\r\n    " + copy3));
    EXPECT_EQ(text, expected);

    const QJsonArray objects = Objects(text);
    // The three starting objects plus two copies make five; the copies sit at 2 and 3, and "After"
    // moves to 4.
    ASSERT_EQ(objects.size(), 5);
    EXPECT_EQ(ImageOf(objects[1]), "file:///tiles/tile1.png");
    EXPECT_EQ(ImageOf(objects[2]), "file:///tiles/tile2.png");
    EXPECT_EQ(ImageOf(objects[3]), "file:///tiles/tile3.png");
    EXPECT_EQ(objects[4].toObject().value("Name").toString(), "After");
}

TEST(TtsSaveFile, NothingChangesWithoutCopiesToMakeOrWithoutTheName)
{
    ScriptRandom random(1);
    const struct {
        const char* Name;
        TtsDuplication Job;
    } cases[] = {
        { "max equal to current", Job("tile1.png", 1, 1) },
        { "max below current", Job("tile1.png", 3, 2) },
        { "name not in the file", Job("card1.png", 1, 3) },
        { "no name", Job("|", 1, 3) },
    };
    // Every case must report zero copies and leave the text byte for byte as it was. The cases
    // are: max not above current, a name absent from the file, and "|", which splits into no
    // names.
    for (const auto& c : cases) {
        QByteArray text = TileSave();
        EXPECT_EQ(DuplicateTtsObjectText(text, c.Job, random), 0) << c.Name;
        EXPECT_EQ(text, TileSave()) << c.Name;
    }
}

TEST(TtsSaveFile, BracesInsideStringsDoNotCountAsObjects)
{
    // A closing brace in the nickname once ended the object early and the copy broke the file.
    for (const char* nickname : { "a } b", "{ x", "q \\\" } \\\\" }) {
        // Each nickname holds a brace, or an escaped quote and backslash, inside a string. The
        // copied file must still parse, with one new object whose nickname equals the original's.
        QByteArray text = TileSave(nickname);
        ScriptRandom random(1);
        ASSERT_EQ(DuplicateTtsObjectText(text, Job("tile1.png", 1, 2), random), 1);
        const QJsonArray objects = Objects(text);
        ASSERT_EQ(objects.size(), 4) << nickname;
        EXPECT_EQ(ImageOf(objects[2]), "file:///tiles/tile2.png");
        EXPECT_EQ(objects[2].toObject().value("Nickname").toString(),
            objects[1].toObject().value("Nickname").toString());
    }
}

TEST(TtsSaveFile, ACardIsTheObjectThreeLevelsAboveItsImage)
{
    const QByteArray save = "{\"ObjectStates\":[{\"Name\":\"Card\",\"CardID\":100,"
                            "\"CustomDeck\":{\"1\":{\"FaceURL\":\"c1.png\",\"BackURL\":\"b1.png\"}}}]}";
    // TtsSaveText turns the compact save into the CRLF text the duplicator works on.
    QByteArray text = TtsSaveText(save);
    ScriptRandom random(1);
    // The face and back names both carry number 1, so the card's copy gets c2.png and b2.png
    // together.
    TtsDuplication job = Job("c1.png|b1.png", 1, 2);
    job.Kind = TtsObjectKind::Card;
    ASSERT_EQ(DuplicateTtsObjectText(text, job, random), 1);
    const QJsonArray objects = Objects(text);
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject deck = objects[1].toObject().value("CustomDeck").toObject().value("1").toObject();
    EXPECT_EQ(deck.value("FaceURL").toString(), "c2.png");
    EXPECT_EQ(deck.value("BackURL").toString(), "b2.png");

    // As a tile, only the deck entry is copied, inside the card.
    text = TtsSaveText(save);
    // The job is reused with only its kind changed, so the names and numbers stay as they were for
    // the card.
    job.Kind = TtsObjectKind::TileOrToken;
    ASSERT_EQ(DuplicateTtsObjectText(text, job, random), 1);
    EXPECT_TRUE(
        text.contains("\"CustomDeck\":{\"1\":{\"FaceURL\":\"c1.png\",\"BackURL\":\"b1.png\"}},\r\n    "
                      "{\"1\":{\"FaceURL\":\"c2.png\",\"BackURL\":\"b2.png\"}}"))
        << text.toStdString();
}

TEST(TtsSaveFile, RenumberingIsOnePassOverAllNames)
{
    // "1.png" lies inside "x11.png": renumbering the names one after the other gave "x111.png".
    QByteArray text = TtsSaveText("{\"ObjectStates\":[{\"CustomImage\":{\"ImageURL\":\"x1.png\"}}]}");
    ScriptRandom random(1);
    TtsDuplication job = Job("x1.png|1.png", 1, 11);
    // Max 11 makes ten copies numbered 2 to 11, so object 10 is the last of them.
    ASSERT_EQ(DuplicateTtsObjectText(text, job, random), 10);
    const QJsonArray objects = Objects(text);
    ASSERT_EQ(objects.size(), 11);
    EXPECT_EQ(ImageOf(objects[10]), "x11.png");
}

TEST(TtsSaveFile, RandomPositionsDrawXAndZOnly)
{
    QByteArray text = TileSave();
    ScriptRandom random(7);
    TtsDuplication job = Job("tile1.png", 1, 20);
    job.RandomPosition = true;
    // With max 20, nineteen copies follow the original at index 1, so the copies are objects 2 to
    // 20.
    ASSERT_EQ(DuplicateTtsObjectText(text, job, random), 19);
    const QJsonArray objects = Objects(text);
    ASSERT_EQ(objects.size(), 22);
    for (qsizetype i = 2; i < 21; ++i) {
        const QJsonObject transform = objects[i].toObject().value("Transform").toObject();
        for (const char* key : { "posX", "posZ" }) {
            // The fallback 99 lies outside the range, so a missing or non-numeric position fails
            // the check.
            const double value = transform.value(key).toDouble(99);
            EXPECT_GE(value, -15);
            EXPECT_LT(value, 15);
        }
        // posY and rotY must keep the original's 1.0 and 0.0.
        EXPECT_EQ(transform.value("posY").toDouble(), 1.0);
        EXPECT_EQ(transform.value("rotY").toDouble(), 0.0);
    }
    // Neighbouring copies must differ, which shows that each copy draws its own position.
    EXPECT_NE(objects[2].toObject().value("Transform"), objects[3].toObject().value("Transform"));
}

TEST(TtsSaveFile, RandomPositionsReplaceOnlyTheNumbers)
{
    // "posZ" last in its object once lost the object's closing brace with its old value.
    const struct {
        const char* Name;
        QByteArray Transform;
    } cases[] = {
        { "posZ last on one line", "{\"posX\": 1.5, \"posY\": 1.0, \"posZ\": -2.25}" },
        { "posZ last before a line end", "{\r\n\"posY\": 1.0,\r\n\"posX\":1.5,\r\n\"posZ\": -2.25\r\n}" },
        { "both last of objects", "{\"A\": {\"posY\": 1.0, \"posX\": 1.5}, \"B\": {\"posZ\": 2}}" },
    };
    for (const auto& c : cases) {
        QByteArray text = TtsSaveText("{\"ObjectStates\": [{\"Transform\": " + c.Transform
            + ", \"CustomImage\": {\"ImageURL\": \"t1.png\"}}]}");
        ScriptRandom random(3);
        TtsDuplication job = Job("t1.png", 1, 2);
        job.RandomPosition = true;
        ASSERT_EQ(DuplicateTtsObjectText(text, job, random), 1) << c.Name;
        const QJsonArray objects = Objects(text);
        ASSERT_EQ(objects.size(), 2) << c.Name;
        const QJsonObject source = objects[0].toObject().value("Transform").toObject();
        const QJsonObject copy = objects[1].toObject().value("Transform").toObject();
        // Equal key lists show that replacing the numbers neither dropped nor added a member of
        // the transform.
        ASSERT_EQ(copy.keys(), source.keys()) << c.Name;
        // The members of the transform, or of its inner objects A and B.
        const auto member = [](const QJsonObject& transform, const char* key) {
            for (const QJsonObject& object :
                { transform, transform.value("A").toObject(), transform.value("B").toObject() })
                if (object.contains(key))
                    return object.value(key);
            return QJsonValue();
        };
        for (const char* key : { "posX", "posZ" }) {
            const QJsonValue drawn = member(copy, key);
            EXPECT_TRUE(drawn.isDouble() && drawn.toDouble() >= -15 && drawn.toDouble() < 15)
                << c.Name << key;
            // Each drawn value must differ from the source's, which shows the number was replaced
            // and not kept.
            EXPECT_NE(drawn, member(source, key)) << c.Name << key;
        }
        EXPECT_EQ(member(copy, "posY"), member(source, "posY")) << c.Name;
        EXPECT_EQ(ImageOf(objects[1]), "t2.png") << c.Name;
    }
}

TEST(TtsSaveFile, OnlyJsonBeforeAndAfterIsKept)
{
    const QByteArray card = TtsSaveText("{\"ObjectStates\":[{\"Name\":\"Card\","
                                        "\"CustomDeck\":{\"1\":{\"FaceURL\":\"c1.png\"}}}]}");
    // DuplicateTtsObjectJson is expected to return the copy count when it works on parsed JSON,
    // and nothing otherwise. In the second case the name sits inside the card's deck entry while a
    // tile is sought. The last two texts are not complete JSON.
    const struct {
        const char* Name;
        QByteArray Save;
        TtsObjectKind Kind;
        std::optional<int32_t> Copies;
    } cases[] = {
        { "a card", card, TtsObjectKind::Card, 1 },
        { "a card's inner object among its members", card, TtsObjectKind::TileOrToken, std::nullopt },
        { "no JSON to begin with", TtsSaveText("{\"ObjectStates\":[{\"I\":\"c1.png\"}"),
            TtsObjectKind::TileOrToken, std::nullopt },
        { "no JSON and no name", TtsSaveText("{\"ObjectStates\":["), TtsObjectKind::Card, std::nullopt },
    };
    for (const auto& c : cases) {
        QByteArray text = c.Save;
        ScriptRandom random(1);
        TtsDuplication job = Job("c1.png", 1, 2);
        job.Kind = c.Kind;
        EXPECT_EQ(DuplicateTtsObjectJson(text, job, random), c.Copies) << c.Name;
        // With no count the bytes must be unchanged; with a count the result must parse to the
        // card and its copy.
        if (!c.Copies)
            EXPECT_EQ(text, c.Save) << c.Name;
        else
            EXPECT_EQ(Objects(text).size(), 2) << c.Name;
    }
}

TEST(TtsSaveFile, TheTextKeepsItsBytesAndGetsCrLfLineBreaks)
{
    // A lone LF, a lone CR and a CRLF each become CRLF. A final CRLF is added only when missing,
    // and empty text stays empty.
    EXPECT_EQ(TtsSaveText("a\nb\rc\r\nd"), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_EQ(TtsSaveText("a\r\n"), QByteArray("a\r\n"));
    EXPECT_EQ(TtsSaveText(""), QByteArray());
    // A byte that is no UTF-8 stays; the name is found by its UTF-8 bytes.
    QByteArray text = TtsSaveText("{\"L\":[{\"N\":\"\xE9\",\"I\":{\"U\":\"t\xC3\xA9"
                                  "1.png\"}}]}");
    ScriptRandom random(1);
    // The name is decoded from UTF-8 here, so its é must match the bytes C3 A9 in the text and not
    // the lone E9 before it.
    ASSERT_EQ(DuplicateTtsObjectText(text,
                  Job(QString::fromUtf8("t\xC3\xA9"
                                        "1.png"),
                      1, 2),
                  random),
        1);
    EXPECT_TRUE(text.contains("{\"N\":\"\xE9\",\"I\":{\"U\":\"t\xC3\xA9"
                              "2.png\"}}"))
        << text.toStdString();
}

TEST(TtsSaveFile, NamesMustHoldTheCurrentNumber)
{
    // The result is the first name that lacks the current number's digits. Both names hold 1, so
    // there is none; back.png lacks it; and a1.png does not hold 12.
    EXPECT_EQ(TtsNameWithoutNumber({ "a1.png", "b1.png" }, 1), std::nullopt);
    EXPECT_EQ(TtsNameWithoutNumber({ "a1.png", "back.png" }, 1), QString("back.png"));
    EXPECT_EQ(TtsNameWithoutNumber({ "a1.png" }, 12), QString("a1.png"));
    // Empty parts between or after the bars are dropped.
    EXPECT_EQ(TtsImageNames("a1.png||b1.png|"), QStringList({ "a1.png", "b1.png" }));
}
