// The icons ICONS records on a card and the sections COOICON reads from them.
#include "deck/u_IconSections.h"
#include "deck/u_TDeck.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Small.h"
#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

namespace {

class IconSectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    // Pixel values as the script-unit text, x and y alternating.
    QString Units(std::initializer_list<int32_t> pixels) const
    {
        QStringList texts;
        for (const int32_t p : pixels)
            texts << FloatToGeneral(texts.size() % 2 == 0 ? deck.PixelsToUnitsX(p) : deck.PixelsToUnitsY(p));
        return texts.join(u',');
    }

    QString Coords(const QString& key, const QString& type, const QString& w = QStringLiteral("100"),
        int32_t index = 0)
    {
        // The same percent w is passed for both width and height.
        return IconSectionCoords(deck, key, type, w, w, index);
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(IconSectionTest, SectionsOfTwoIcons)
{
    // Both icons are recorded under one key, looked up below as "a".
    deck.AddIconRect(QStringLiteral("A"), { 10, 10, 30, 30 });
    deck.AddIconRect(QStringLiteral("A"), { 40, 10, 60, 30 });
    struct Case {
        const char* Type;
        const char* Width;
        int32_t Index;
        QString Expected;
    };
    // Index 0 spans every icon, 10,10 to 60,30, giving x,y,width,height 10,10,50,20. Index 2 is
    // the second icon. BR at 50% gives x = 60 - 25 = 35 and y = 30 - 10 = 20. CW centres a 10-high
    // band: 10 + (20 - 10)/2 = 15.
    const Case cases[] = {
        { "", "100", 0, Units({ 10, 10, 50, 20 }) },
        { "", "100", 2, Units({ 40, 10, 20, 20 }) },
        { "TC", "50", 0, Units({ 22, 10, 26, 10 }) }, // w 25: round(35 - 12.5) = 22 (to even), round(47.5) = 48
        { "BR", "50", 0, Units({ 35, 20, 25, 10 }) },
        { "CW", "50", 0, Units({ 10, 15, 50, 10 }) },
        { "HR", "x", 0, Units({ 10, 10, 50, 20 }) }, // not a whole number: 100
        { "PCC", "100", 0, Units({ 35, 20 }) },
        { "TTC", "100", 0, Units({ 35, 10, 60, 30, 10, 30 }) },
        { "EG", "100", 0, Units({ 10, 30, 60, 10 }) },
        { "XX", "100", 0, Units({ -999, -999, 0, 0 }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Coords(QStringLiteral("a"), QString::fromLatin1(c.Type), QString::fromLatin1(c.Width), c.Index),
            c.Expected)
            << c.Type;
}

TEST_F(IconSectionTest, TopCentreOfHalfTheWidth)
{
    deck.AddIconRect(QStringLiteral("K"), { 0, 0, 60, 10 });
    // Half of 60 is 30, centred at 30 - 15 = 15, with half the height, 5.
    EXPECT_EQ(Coords(QStringLiteral("K"), QStringLiteral("TC"), QStringLiteral("50")), Units({ 15, 0, 30, 5 }));
}

TEST_F(IconSectionTest, NothingDrawnGivesPlaceholders)
{
    deck.AddIconRect(QStringLiteral("A"), { 10, 10, 30, 30 });
    // The placeholder's form follows the type: four values for a rectangle, two for a point, six
    // for a triangle, four for an edge.
    EXPECT_EQ(Coords(QStringLiteral("B"), QString()), QStringLiteral("-999,-999,0.0000001,0.0000001"));
    EXPECT_EQ(Coords(QStringLiteral("B"), QStringLiteral("TL")), QStringLiteral("-999,-999,0.0000001,0.0000001"));
    EXPECT_EQ(Coords(QStringLiteral("B"), QStringLiteral("PTL")), QStringLiteral("-999,-999"));
    EXPECT_EQ(Coords(QStringLiteral("B"), QStringLiteral("HTL")), QStringLiteral("-999,-999,-999,-999,-999,-999"));
    EXPECT_EQ(Coords(QStringLiteral("B"), QStringLiteral("ED")), QStringLiteral("-999,-999,-999,-999"));
    // An index beyond the recorded icons gives the same placeholder as an unknown key.
    EXPECT_EQ(Coords(QStringLiteral("A"), QStringLiteral("TL"), QStringLiteral("100"), 2),
        QStringLiteral("-999,-999,0.0000001,0.0000001"));
}

TEST_F(IconSectionTest, KeysArePiecesAtStepsOfTheRecordedLength)
{
    deck.AddIconRect(QStringLiteral("AB"), { 0, 0, 10, 10 });
    deck.AddIconRect(QStringLiteral("CD"), { 90, 90, 100, 100 });
    // "ABCD" is cut into pieces as long as the recorded keys, AB and CD, and their icons are
    // joined into 0,0 to 100,100.
    EXPECT_EQ(Coords(QStringLiteral("ABCD"), QString()), Units({ 0, 0, 100, 100 }));
    // The pieces XA and BY match no record.
    EXPECT_EQ(Coords(QStringLiteral("XABY"), QString()), QStringLiteral("-999,-999,0.0000001,0.0000001"));
    EXPECT_EQ(Coords(QStringLiteral("xcd"), QString()), QStringLiteral("-999,-999,0.0000001,0.0000001"));
    // A single piece is matched without regard to case.
    EXPECT_EQ(Coords(QStringLiteral("cd"), QString()), Units({ 90, 90, 10, 10 }));
}

TEST_F(IconSectionTest, OSelectsTheUnscaledSpaces)
{
    deck.AddIconRect(QStringLiteral("A"), { 0, 0, 10, 10 });
    // O on a key without a shifted record finds nothing.
    EXPECT_EQ(Coords(QStringLiteral("A"), QStringLiteral("O")), QStringLiteral("-999,-999,0.0000001,0.0000001"));
    deck.AddIconRect(ShiftChars(u"1", 32), { 0, 0, 40, 20 });
    deck.AddIconRect(QStringLiteral("1"), { 10, 0, 30, 20 });
    deck.AddIconRect(ShiftChars(u"1", 32), { 50, 0, 90, 20 });
    deck.AddIconRect(QStringLiteral("1"), { 60, 0, 80, 20 });
    // OTL joins the shifted records, 0 to 90. TL joins the plain ones, 10 to 80, which is 70 wide.
    EXPECT_EQ(Coords(QStringLiteral("1"), QStringLiteral("OTL")), Units({ 0, 0, 90, 20 }));
    EXPECT_EQ(Coords(QStringLiteral("1"), QStringLiteral("TL")), Units({ 10, 0, 70, 20 }));
    // Each record numbers its own occurrences, the shifted ones too.
    EXPECT_EQ(Coords(QStringLiteral("1"), QStringLiteral("O"), QStringLiteral("100"), 2), Units({ 50, 0, 40, 20 }));
}

TEST_F(IconSectionTest, RecordingAndClearing)
{
    // None of these keys is recorded.
    for (const char* key : { "<", "<<", ">>>", "__", "" })
        deck.AddIconRect(QString::fromLatin1(key), { 0, 0, 10, 10 });
    EXPECT_TRUE(deck.GetIconRects().empty());
    // The key is trimmed, so " A " counts under "a"; "A<" is recorded as written.
    deck.AddIconRect(QStringLiteral(" A "), { 0, 0, 10, 10 });
    deck.AddIconRect(QStringLiteral("A<"), { 0, 0, 10, 10 });
    EXPECT_EQ(deck.CountIconRects(QStringLiteral("a")), 1);
    EXPECT_EQ(deck.CountIconRects(QStringLiteral("A<")), 1);
    // Resetting the card's build state drops every recorded icon.
    deck.ResetCardBuildState();
    EXPECT_EQ(deck.CountIconRects(QStringLiteral("A")), 0);
}

TEST(IconSectionTypes, NamesWithAndWithoutO)
{
    // An optional "O" may prefix a section type, and the empty type is valid.
    for (const char* type : { "", "O", "TL", "OTL", "BR", "HTL", "PCC", "TBR", "EG", "OEOGO" })
        EXPECT_TRUE(IsIconSectionType(QString::fromLatin1(type))) << type;
    // Lower-case, partial and unknown names are rejected.
    for (const char* type : { "XX", "tl", "T", "TLL", "E" })
        EXPECT_FALSE(IsIconSectionType(QString::fromLatin1(type))) << type;
}

} // namespace
