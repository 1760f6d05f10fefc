// The Screentop JSON: card variants and frame anchors, their exact layout and their values.
#include "output/u_ScreentopJson.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A parse error is a non-fatal failure that shows the text. The empty object is still returned, so
// the test goes on and its value checks fail too.
QJsonObject Parsed(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return document.object();
}

// Fields in order: kind, name, front asset, front range, front offset, back asset, back range,
// back offset. The § in the default name becomes the variant number, as in "Variant 1".
SggVariantFields Variants(
    const QString& frontRange, const QString& backRange, const QString& name = "Variant \u00A7")
{
    return { "TILE", name, "deck", frontRange, "0", "back", backRange, "0" };
}

SggAnchorFields DefaultAnchors()
{
    // The four "null" texts come out as the capacity, autoRotate, setContainer and setTile values.
    // The two "1000"s are the container sizes, then offsets 0 and 0, not relative.
    return { "POINT", "Anchor \u00A7", "null", "null", "null", "null", "", "1000", "1000", "0", "0", false };
}

} // namespace

class ScreentopJson : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        // The card is 6 by 9, so its centre is at 3, 4.5.
        deck.CardWidth = 6;
        deck.CardHeight = 9;
    }

    // Frame A centred on the card, frame B on its top-left corner, given in the deck's unit.
    void AddCentreAndCorner(const QStringList& a, const QStringList& b)
    {
        deck.AddFrame("A", a[0], a[1], a[2], a[3], false, {});
        deck.AddFrame("B", b[0], b[1], b[2], b[3], false, {});
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(ScreentopJson, AnchorsOfTheCardCentreAndCorner)
{
    AddCentreAndCorner({ "2", "3.5", "2", "2" }, { "-1", "-1", "2", "2" });
    const std::optional<SggAnchors> anchors = BuildSggAnchors(deck, DefaultAnchors());
    ASSERT_TRUE(anchors);
    EXPECT_EQ(anchors->Count, 2);
    // Frame A's centre is the card centre, giving 0, 0. Frame B's centre is the corner, 3 and 4.5
    // from the centre, and times 1000 / 9 these give -333 and -500. The text uses CRLF line breaks
    // and a two-space indent, with null written bare.
    EXPECT_EQ(anchors->Json,
        "{\r\n"
        "  \"1\": {\r\n"
        "    \"kind\": \"POINT\",\r\n"
        "    \"name\": \"Anchor 1\",\r\n"
        "    \"x\": 0,\r\n"
        "    \"y\": 0,\r\n"
        "    \"capacity\": null,\r\n"
        "    \"autoRotate\": null,\r\n"
        "    \"setContainer\": null,\r\n"
        "    \"setTile\": null\r\n"
        "  },\r\n"
        "  \"2\": {\r\n"
        "    \"kind\": \"POINT\",\r\n"
        "    \"name\": \"Anchor 2\",\r\n"
        "    \"x\": -333,\r\n"
        "    \"y\": -500,\r\n"
        "    \"capacity\": null,\r\n"
        "    \"autoRotate\": null,\r\n"
        "    \"setContainer\": null,\r\n"
        "    \"setTile\": null\r\n"
        "  }\r\n"
        "}");
}

TEST_F(ScreentopJson, AnchorsAreTheSameInEveryUnit)
{
    // Frames in millimetres or in shares of the card were once read as centimetres.
    const struct {
        const char* Name;
        uint8_t Units;
        QStringList A;
        QStringList B;
    } cases[] = {
        { "mm", 1, { "20", "35", "20", "20" }, { "-10", "-10", "20", "20" } },
        { "%", 0, { "25%", "25%", "50%", "50%" }, { "-10%", "-10%", "20%", "20%" } },
        { "inch", 2, { "1", "1.5", "0.3622047244", "0.5433070866" }, { "-0.5", "-0.5", "1", "1" } },
    };
    for (const auto& c : cases) {
        TDeck other;
        other.CardWidth = 6;
        other.CardHeight = 9;
        other.Units = c.Units;
        other.AddFrame("A", c.A[0], c.A[1], c.A[2], c.A[3], false, {});
        other.AddFrame("B", c.B[0], c.B[1], c.B[2], c.B[3], false, {});
        const QJsonObject json = Parsed(BuildSggAnchors(other, DefaultAnchors())->Json);
        // The default 99 makes a missing value fail instead of passing as 0.
        EXPECT_EQ(json["1"]["x"].toInt(99), 0) << c.Name;
        EXPECT_EQ(json["1"]["y"].toInt(99), 0) << c.Name;
        EXPECT_EQ(json["2"]["x"].toInt(), -333) << c.Name;
        EXPECT_EQ(json["2"]["y"].toInt(), -500) << c.Name;
    }
}

TEST_F(ScreentopJson, AnchorsOfARelativeAreaWithOffsetsAndBareValues)
{
    // Two frames spanning 4 x 2 cm: the longer side spans the container.
    AddCentreAndCorner({ "1", "1", "1", "1" }, { "4", "2", "1", "1" });
    // Only two anchors come out of three frames, since A and C share a place.
    deck.AddFrame("C", "1", "1", "1", "1", false, {}); // the same place as A: one anchor
    SggAnchorFields fields = DefaultAnchors();
    fields.Relative = true;
    fields.Capacity = "3";
    fields.AutoRotate = "true";
    fields.OffsetX = "10";
    // OffsetX 10 is added to each x.
    fields.OffsetY = "x"; // no integer: 0
    fields.ContainerWidth = "800";
    fields.Name = "Slot";
    const std::optional<SggAnchors> anchors = BuildSggAnchors(deck, fields);
    ASSERT_TRUE(anchors);
    EXPECT_EQ(anchors->Count, 2);
    // Capacity 3 and autoRotate true are written bare, not quoted.
    EXPECT_TRUE(anchors->Json.contains("    \"capacity\": 3,\r\n    \"autoRotate\": true,\r\n"));
    const QJsonObject json = Parsed(anchors->Json);
    EXPECT_EQ(json["1"]["x"].toInt(), -300 + 10); // 800 x 0.5 / 4 - 400
    EXPECT_EQ(json["1"]["y"].toInt(), -125); // 1000 x 0.5 x 0.5 / 2 - 1000 x 0.5 / 2
    EXPECT_EQ(json["2"]["x"].toInt(), 300 + 10);
    EXPECT_EQ(json["2"]["y"].toInt(), 125);
    // A name without § stays the same for every anchor.
    EXPECT_EQ(json["2"]["name"].toString(), "Slot");
}

TEST_F(ScreentopJson, AnchorsNeedFrames)
{
    // With no frames there are no anchors. The frame reference is trimmed, and blank text becomes
    // *.
    EXPECT_FALSE(BuildSggAnchors(deck, DefaultAnchors()));
    SggAnchorFields fields = DefaultAnchors();
    fields.Frames = "  ";
    EXPECT_EQ(SggFrameReference(fields), "*");
    fields.Frames = " SLOT* ";
    EXPECT_EQ(SggFrameReference(fields), "SLOT*");
}

TEST_F(ScreentopJson, TenCardsGiveTenVariants)
{
    // Offsets of 0 keep each front and back index equal to its card number.
    const QString json = BuildSggVariants(deck, Variants("1-10", "1-10"));
    EXPECT_TRUE(json.startsWith("{\r\n"
                                "  \"1\": {\r\n"
                                "    \"kind\": \"TILE\",\r\n"
                                "    \"name\": \"Variant 1\",\r\n"
                                "    \"frontFillColor\": \"#ffffff\",\r\n"
                                "    \"backFillColor\": \"#ffffff\",\r\n"
                                "    \"strokeColor\": \"#000000\",\r\n"
                                "    \"frontAsset\": \"deck\",\r\n"
                                "    \"frontAssetIndex\": 1,\r\n"
                                "    \"backAsset\": \"back\",\r\n"
                                "    \"backAssetIndex\": 1\r\n"
                                "  },\r\n"))
        << json.toStdString();
    // The last entry carries index 10 and closes with CRLF breaks.
    EXPECT_TRUE(json.endsWith("    \"backAssetIndex\": 10\r\n  }\r\n}"));
    const QJsonObject parsed = Parsed(json);
    ASSERT_EQ(parsed.size(), 10);
    for (int n = 1; n <= 10; ++n) {
        const QJsonValue entry = parsed[QString::number(n)];
        EXPECT_EQ(entry["frontAssetIndex"].toInt(), n);
        EXPECT_EQ(entry["backAssetIndex"].toInt(), n);
    }
}

TEST_F(ScreentopJson, VariantNamesAreNumberedAndMadeDistinct)
{
    deck.SetLabel("[NAMES]", "Ann|Bob");
    const struct {
        const char* Name;
        QStringList Expected;
    } cases[] = {
        { "Card", { "Card", "Card (1)", "Card (2)" } },
        { "Card \u00A7", { "Card 1", "Card 2", "Card 3" } },
        { " [names] ", { "Ann", "Bob", "Ann (1)" } },
        { "[NONE]", { "[NONE]", "[NONE] (1)", "[NONE] (2)" } },
        { "Say \"hi\" \\", { "Say \"hi\" \\", "Say \"hi\" \\ (1)", "Say \"hi\" \\ (2)" } },
    };
    for (const auto& c : cases) {
        const QJsonObject json = Parsed(BuildSggVariants(deck, Variants("1-3", "1", c.Name)));
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(json[QString::number(n)]["name"].toString(), c.Expected[n - 1]) << c.Name;
    }
}

TEST_F(ScreentopJson, VariantsPairRangesOffsetsAndBacks)
{
    // The second front range pairs with the second back range and offsets; card 2 comes twice.
    SggVariantFields fields { "TILE", "V", "f1|f2", "2|1-3", "a|5", "b1|b2", "7|8-9", "0|" };
    const QJsonObject json = Parsed(BuildSggVariants(deck, fields));
    // Sorted: 1, 2 (offset "a": left out, its number used up), 2, 3.
    ASSERT_EQ(json.keys(), QStringList({ "1", "3", "4" }));
    // Cards 1-3 of f2 with offset 5 give fronts 6, 7, 8. Their backs walk b2's range 8-9 and wrap
    // to 8.
    EXPECT_EQ(json["1"]["frontAssetIndex"].toInt(), 6);
    EXPECT_EQ(json["1"]["backAssetIndex"].toInt(), 8); // an empty offset counts as 0
    EXPECT_EQ(json["3"]["frontAssetIndex"].toInt(), 7);
    EXPECT_EQ(json["3"]["backAssetIndex"].toInt(), 9);
    EXPECT_EQ(json["4"]["frontAssetIndex"].toInt(), 8);
    EXPECT_EQ(json["4"]["backAssetIndex"].toInt(), 8); // the back range wraps
    EXPECT_EQ(json["4"]["frontAsset"].toString(), "f2");
    EXPECT_EQ(json["4"]["backAsset"].toString(), "b2");
}

TEST_F(ScreentopJson, VariantsWithoutBackCardsAreNotWritten)
{
    // An empty back range writes no variants, only the braces.
    EXPECT_EQ(BuildSggVariants(deck, Variants("1-3", "")), "{\r\n}");
    // Only the second pair, card 4 with back 1, is written, and it takes key 1.
    EXPECT_EQ(Parsed(BuildSggVariants(deck, Variants("1-3|4", "|1"))).keys(), QStringList({ "1" }));
}
