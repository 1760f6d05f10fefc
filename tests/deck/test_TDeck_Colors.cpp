// Colour texts with placeholder digits, the COLORS variables and adjustments, gradient key
// colours and alpha parameters.
#include "deck/u_TDeck.h"

#include "core/u_Random.h"
#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

class DeckColorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    // The colour text of ParseColor's value.
    QString Parsed(const QString& text) { return ColorToHtml(deck.ParseColor(text)); }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

// Six random digits as ParseColor draws them from the given seed.
QString RandomDigitsFromSeed(uint32_t seed)
{
    ScriptRandom::Process().SetSeed(seed);
    QString digits;
    for (int i = 0; i < 6; ++i)
        digits += RandomHexDigit();
    return digits;
}

TEST_F(DeckColorTest, PlaceholdersFollowTheLastColourInParseOrder)
{
    EXPECT_EQ(deck.ParseColor(u"#A0B0C0"), 0xC0B0A0u);
    EXPECT_EQ(deck.ParseColor(u"#LLLL00"), RgbToColor({ 160, 176, 0 }));
    EXPECT_EQ(deck.LastColor, u"#A0B000");
    EXPECT_EQ(Parsed(u"#IIIIII"_s), u"#5F4FFF");
    EXPECT_EQ(deck.LastColor, u"#5F4FFF");
}

TEST_F(DeckColorTest, PlaceholderResolutionTable)
{
    struct Case {
        const char16_t* last;
        const char16_t* text;
        const char16_t* value; // ColorToHtml of the result
        const char16_t* stored; // LastColor afterwards
    };
    const Case cases[] = {
        // A new deck's variables are black.
        { u"#A0B0C0", u"#ZZ0000", u"#000000", u"#000000" },
        // Too short to be a colour: black, nothing stored.
        { u"#A0B0C0", u"#LLLLL", u"#000000", u"#A0B0C0" },
        { u"#A0B0C0", u"", u"#000000", u"#A0B0C0" },
        // Characters past the seventh are stored with the colour and ignored by the value.
        { u"#A0B0C0", u"#LL0000@90", u"#A00000", u"#A00000@90" },
        // A source too short for the position leaves the letter, which reads as no digit.
        { u"#AB", u"#LLLL00", u"#AB0000", u"#ABLL00" },
        { u"", u"#IIFF00", u"#00FF00", u"#IIFF00" },
        // Complements: either case reads as the same digit; anything else gives 0.
        { u"#a0b0c0", u"#IIIIII", u"#5F4F3F", u"#5F4F3F" },
        { u"#F9xA7-", u"#IIIIII", u"#060580", u"#060580" },
        // Lower-case letters are no placeholders; only the first character goes unexamined.
        { u"#A0B0C0", u"#llii00", u"#000000", u"#llii00" },
        { u"#A0B0C0", u"LLLLLLL", u"#A0B0C0", u"LA0B0C0" },
    };
    for (const Case& c : cases) {
        deck.LastColor = QString::fromUtf16(c.last);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Parsed(text), QString::fromUtf16(c.value)) << text.toStdString();
        EXPECT_EQ(deck.LastColor, QString::fromUtf16(c.stored)) << text.toStdString();
    }
}

TEST_F(DeckColorTest, EachVariableLetterReadsItsOwnVariable)
{
    deck.SetColorVar(u"Z", u"#11AAAA"_s);
    deck.SetColorVar(u"Y", u"#AA22AA"_s);
    deck.SetColorVar(u"X", u"#AAAA33"_s);
    deck.SetColorVar(u"W", u"#44AAAA"_s);
    deck.SetColorVar(u"V", u"#AA55AA"_s);
    EXPECT_EQ(deck.ResolveColorText(u"#ZZYYXX"), u"#112233");
    EXPECT_EQ(deck.ResolveColorText(u"#WWVV00"), u"#445500");
    EXPECT_EQ(deck.ResolveColorText(u"#ZZZZZZ"), deck.ColorVarZ);

    // Only the exact upper-case letter names a variable.
    for (const char16_t* letter : { u"z", u"ZZ", u"", u"L", u"H" })
        deck.SetColorVar(QStringView(letter), u"#FFFFFF"_s);
    EXPECT_EQ(deck.ColorVarZ, u"#11AAAA");
    EXPECT_EQ(deck.LastColor, u"#000000");
}

TEST_F(DeckColorTest, RandomDigitsAreDrawnForEveryHAlsoOneAPlaceholderBrought)
{
    const QString expected = u'#' + RandomDigitsFromSeed(4711);
    ScriptRandom::Process().SetSeed(4711);
    deck.ParseColor(u"#HHHHHH");
    EXPECT_EQ(deck.LastColor, expected);

    deck.ColorVarZ = u"#HHHHHH"_s;
    ScriptRandom::Process().SetSeed(4711);
    EXPECT_EQ(deck.ResolveColorText(u"#ZZZZZZ"), expected);
}

TEST_F(DeckColorTest, ResolvingKeepsTheLastColour)
{
    deck.ParseColor(u"#123456");
    EXPECT_EQ(deck.ResolveColorText(u"#IILL00"), u"#ED3400");
    EXPECT_EQ(deck.ResolveColorText(u"#LLLL"), u"#LLLL");
    EXPECT_EQ(deck.LastColor, u"#123456");
}

TEST_F(DeckColorTest, EveryColourInALogTextIsResolved)
{
    deck.ParseColor(u"#123456");
    deck.ColorVarZ = u"#ABCDEF"_s;
    EXPECT_EQ(deck.ResolveColorsInText(u"fill #LLLLLL, line #ZZ0000 and #ZZ"),
        u"fill #123456, line #AB0000 and #ZZ");
    // A "#" among the characters of an earlier colour starts one of its own.
    EXPECT_EQ(deck.ResolveColorsInText(u"#LL#ZZZZZZ"), u"#12#DEFDEF");
    EXPECT_EQ(deck.ResolveColorsInText(u""), u"");
    EXPECT_EQ(deck.ResolveColorsInText(u"######"), u"######");
    EXPECT_EQ(deck.LastColor, u"#123456");
}

TEST_F(DeckColorTest, HsbAdjustmentsTable)
{
    using Op = QString (TDeck::*)(QStringView, int32_t, int32_t, int32_t);
    struct Case {
        Op op;
        const char16_t* color;
        int32_t s, b, h;
        const char16_t* expected;
    };
    const Case cases[] = {
        // A grey has hue 300: saturating it tints it with that hue.
        { &TDeck::ShiftHsb, u"#808080", 100, 0, 0, u"#800080" },
        { &TDeck::ShiftHsb, u"#808080", 0, 500, 0, u"#FFFFFF" },
        { &TDeck::ShiftHsb, u"#808080", 0, -500, 0, u"#000000" },
        { &TDeck::ShiftHsb, u"#FF0000", 0, 0, 120, u"#00FF00" },
        { &TDeck::ShiftHsb, u"#FF0000", 0, 0, -240, u"#00FF00" },
        { &TDeck::ShiftHsb, u"#FF0000", 0, 0, 720, u"#FF0000" },
        { &TDeck::ShiftHsb, u"#FF0000", 0, 0, -720, u"#FF0000" },
        // Whole turns away: the same as 127 degrees, without walking them one by one.
        { &TDeck::ShiftHsb, u"#FF0000", 0, 0, std::numeric_limits<int32_t>::max(), u"#00FF1E" },
        { &TDeck::ShiftHsb, u"#FF0000", 0, 0, 127, u"#00FF1E" },
        { &TDeck::ScaleHsb, u"#FF0000", 0, -50, 0, u"#800000" },
        { &TDeck::ScaleHsb, u"#00FF00", 0, 0, 100, u"#0000FF" },
        { &TDeck::ScaleHsb, u"#FF8080", -100, 0, 0, u"#FFFFFF" },
        { &TDeck::SetHsb, u"#FF0000", -1, -1, 120, u"#00FF00" },
        { &TDeck::SetHsb, u"#FF0000", -1, 0, -1, u"#000000" },
        { &TDeck::SetHsb, u"#FF0000", 0, -1, -1, u"#FFFFFF" },
        { &TDeck::SetHsb, u"#FF0000", -1, -1, 360, u"#FF0000" },
        // Short texts read as black.
        { &TDeck::ShiftHsb, u"", 0, 10, 0, u"#1A1A1A" },
    };
    for (const Case& c : cases) {
        const QString color = QString::fromUtf16(c.color);
        EXPECT_EQ((deck.*c.op)(color, c.s, c.b, c.h), QString::fromUtf16(c.expected))
            << color.toStdString() << " " << c.s << " " << c.b << " " << c.h;
    }
}

TEST_F(DeckColorTest, HsbAdjustmentsParseTheColour)
{
    deck.ParseColor(u"#102030");
    EXPECT_EQ(deck.ShiftHsb(u"#IIIIII", 0, 0, 0), u"#EFDFCF");
    EXPECT_EQ(deck.LastColor, u"#EFDFCF");
}

TEST_F(DeckColorTest, LevelChoiceTable)
{
    struct Case {
        const char16_t* selection;
        const char16_t* expected;
    };
    const Case cases[] = {
        // Brightness 100 is at least 50.
        { u"#FFFFFF>#000000<#FFFFFF", u"#000000" },
        { u"#FFFFFF>#000000<#FFFFFF$B101", u"#FFFFFF" },
        { u"#FFFFFF>#000000<#FFFFFF$b100", u"#000000" },
        { u"#404040>#000000<#FFFFFF", u"#FFFFFF" },
        // Components as percentages of 255: 128 is 50.
        { u"#800000>#111111<#222222$R50", u"#111111" },
        { u"#800000>#111111<#222222$R51", u"#222222" },
        { u"#800000>#111111<#222222$G1", u"#222222" },
        // The hue in degrees as a percentage of 255: green (120) is 47, grey (300) 118.
        { u"#00FF00>#111111<#222222$H47", u"#111111" },
        { u"#00FF00>#111111<#222222$H48", u"#222222" },
        { u"#808080>#111111<#222222$H118", u"#111111" },
        { u"#FF8080>#111111<#222222$S50", u"#111111" },
        { u"#FF8080>#111111<#222222$S51", u"#222222" },
        // A threshold that is no integer counts as 50; an unknown letter measures brightness.
        { u"#808080>#111111<#222222$R", u"#111111" },
        { u"#7E7E7E>#111111<#222222$Rx", u"#222222" },
        { u"#808080>#111111<#222222$Q50", u"#111111" },
        { u"#808080>#111111<#222222$", u"#111111" },
        // The chosen text is returned as written; the order of the parts does not matter.
        { u"#FFFFFF>#LLLLLL<#000000", u"#LLLLLL" },
        { u"#FFFFFF<#000000>#111111", u"#111111" },
        { u"#FFFFFF>#1<#2>#3", u"#1#3" },
        // A missing part gives black.
        { u"#FFFFFF>#111111", u"#000000" },
        { u">#111111<#222222", u"#000000" },
        { u"#FFFFFF><#222222", u"#000000" },
        { u"", u"#000000" },
        { u"#FFF>#111111<#222222", u"#222222" },
    };
    for (const Case& c : cases) {
        const QString selection = QString::fromUtf16(c.selection);
        EXPECT_EQ(deck.ChooseColorByLevel(selection), QString::fromUtf16(c.expected))
            << selection.toStdString();
    }
}

TEST_F(DeckColorTest, LevelChoiceMeasuresTheResolvedColour)
{
    deck.ParseColor(u"#000000");
    EXPECT_EQ(deck.ChooseColorByLevel(u"#IIIIII>#111111<#222222"), u"#111111");
    EXPECT_EQ(deck.LastColor, u"#FFFFFF");
}

TEST_F(DeckColorTest, GradientPlaceholderTable)
{
    struct Case {
        const char16_t* painted;
        const char16_t* other;
        const char16_t* expected;
    };
    const Case cases[] = {
        { u"#000000", u"#000000", u"#010000" },
        { u"#000000", u"#FFFFFF", u"#000001" },
        { u"#FFFFFF", u"#FFFFFF", u"#FFFFFE" },
        // The one step carries from red into green.
        { u"#000100", u"#FFFFFF", u"#FF0000" },
        { u"#FF0000", u"#FF0000", u"#000100" },
        // Only the first 7 characters of each text count.
        { u"#102030#FFFFFF@90", u"#102030", u"#112030" },
        { u"#102030#FFFFFF@90", u"#FFFFFF", u"#0F2030" },
        // Texts compare exactly: the same colour in other letters steps down.
        { u"#ABCDEF", u"#abcdef", u"#AACDEF" },
        // A key that would be the other part's colour steps the other way.
        { u"#010000#FFFFFF", u"#000000", u"#020000" },
        { u"#000000#FFFFFF", u"#000001", u"#010000" },
        { u"#FFFFFF#000000", u"#FEFFFF", u"#FFFFFE" },
        // An other part whose colour is not fixed in its text is not compared.
        { u"#010000#FFFFFF", u"#LLLLLL", u"#000000" },
    };
    for (const Case& c : cases) {
        const QString painted = QString::fromUtf16(c.painted);
        const QString other = QString::fromUtf16(c.other);
        EXPECT_EQ(deck.MakeGradientPlaceholder(painted, other), QString::fromUtf16(c.expected))
            << painted.toStdString() << " / " << other.toStdString();
    }
}

TEST_F(DeckColorTest, GradientPlaceholderOfAShortTextIsARandomKey)
{
    ScriptRandom::Process().SetSeed(99);
    const QString expected = RandomDistinctColor();
    ScriptRandom::Process().SetSeed(99);
    deck.LastColor = u"#123456"_s;
    EXPECT_EQ(deck.MakeGradientPlaceholder(u"EMPTY", u"#000000"), expected);
    EXPECT_EQ(deck.LastColor, u"#123456");

    deck.MakeGradientPlaceholder(u"#LL0000#FFFFFF", u"");
    EXPECT_EQ(deck.LastColor, u"#120000");
}

TEST_F(DeckColorTest, AlphaTable)
{
    struct Case {
        const char16_t* text;
        int32_t startBefore; // StartAlpha the record held
        int32_t alpha;
        int32_t startAlpha;
        double angle;
        int32_t amount;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        { u"50", 0, 127, 0, 9999, 100 },
        { u"050100@90", 0, 255, 127, 90, 100 },
        { u"@", 0, 255, 0, 0, 100 },
        // An empty level before "@" keeps the start alpha; a short one replaces it.
        { u"@45", 77, 255, 77, 45, 100 },
        { u"50@", 77, 127, 0, 0, 100 },
        { u"50", 77, 127, 0, 9999, 100 },
        // Levels are rounded half to even, taken as 0 below 0 and not clamped above.
        { u"2.5", 0, 5, 0, 9999, 100 },
        { u"12.5+0.6", 0, 33, 0, 9999, 100 },
        { u"200", 0, 510, 0, 9999, 100 },
        { u"0-20", 0, 0, 0, 9999, 100 },
        { u"", 0, 0, 0, 9999, 100 },
        { u"99999999999999999999", 0, kMax, 0, 9999, 100 },
        // From six characters on the text before "@" is a start and an end level.
        { u"0100200@45+45", 0, 510, 25, 90, 100 },
        { u"0501000@0", 0, 2550, 127, 0, 100 },
        { u"50@12.5", 0, 127, 0, 12.5, 100 },
        { u"50@xyz", 0, 127, 0, 0, 100 },
        // The amount after the first "&"; 100 when it is no integer.
        { u"50&30", 0, 127, 0, 9999, 30 },
        { u"050100@90&-5", 0, 255, 127, 90, -5 },
        { u"50&", 0, 127, 0, 9999, 100 },
        { u"50&3&4", 0, 127, 0, 9999, 100 },
        // Everything after the "&" is the amount, and nothing before it is a level of 0.
        { u"&30@90", 0, 0, 0, 9999, 100 },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        TAlphaSpec spec;
        spec.StartAlpha = c.startBefore;
        deck.ParseAlpha(text, spec);
        EXPECT_EQ(spec.Alpha, c.alpha) << text.toStdString();
        EXPECT_EQ(spec.StartAlpha, c.startAlpha) << text.toStdString();
        EXPECT_DOUBLE_EQ(spec.Angle, c.angle) << text.toStdString();
        EXPECT_EQ(spec.Amount, c.amount) << text.toStdString();
    }
}

TEST_F(DeckColorTest, AlphaFlagsAndGradientSettings)
{
    deck.GradientPointX = 0.25;
    deck.GradientPointY = 0.75;
    deck.GradientRotation = 30;
    deck.GradientFactor = 2;
    deck.GradientTwist = 3;
    deck.GradientScatter = 4;
    TAlphaSpec spec;
    deck.ParseAlpha(u"5!0$%", spec);
    EXPECT_EQ(spec.Alpha, 127);
    EXPECT_TRUE(spec.FlagExcl);
    EXPECT_TRUE(spec.FlagDollar);
    EXPECT_TRUE(spec.FlagPercent);
    EXPECT_EQ(spec.CentreX, 0.25);
    EXPECT_EQ(spec.CentreY, 0.75);
    EXPECT_EQ(spec.Rotation, 30);
    EXPECT_EQ(spec.Factor, 2);
    EXPECT_EQ(spec.Twist, 3);
    EXPECT_EQ(spec.Scatter, 4);

    deck.ParseAlpha(u"$50", spec);
    EXPECT_FALSE(spec.FlagExcl);
    EXPECT_TRUE(spec.FlagDollar);
    EXPECT_FALSE(spec.FlagPercent);
}

TEST_F(DeckColorTest, AlphaLevelsUseTheDeckCounters)
{
    TarCounter& a = deck.Counters.Counters[0];
    a.Value = 20;
    a.IsDice = false;
    a.Initialized = true;
    TAlphaSpec spec;
    deck.ParseAlpha(u"A@A", spec);
    EXPECT_EQ(spec.Alpha, 51);
    EXPECT_EQ(spec.Angle, 20);
    EXPECT_TRUE(a.Used);
}

// Texts no validator would let through still give an answer.
TEST_F(DeckColorTest, OddTextsGiveAnAnswer)
{
    const QString odd[] = {
        QString(),
        u"#"_s,
        QString(20000, u'#'),
        QString(20000, u'@'),
        u"#\u00E7\u20AC\U0001F600LI"_s,
        u"#ZZZZZZZZZZZZ>>><<<$$$&&&@@@!!!%%%"_s,
        u"1E400@1E400&99999999999999999999"_s,
        u"((((((((((((((((((((((((((((((((((((((((((1"_s,
        u"$R-2147483648>#1<#2"_s,
    };
    for (const QString& text : odd) {
        deck.ParseColor(text);
        deck.ResolveColorsInText(text);
        deck.SetColorVar(text, text);
        deck.ShiftHsb(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
            std::numeric_limits<int32_t>::min());
        deck.ScaleHsb(text, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max());
        deck.SetHsb(text, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -2);
        deck.ChooseColorByLevel(text);
        deck.MakeGradientPlaceholder(text, text);
        TAlphaSpec spec;
        deck.ParseAlpha(text, spec);
        EXPECT_GE(spec.Alpha, 0) << text.left(40).toStdString();
        EXPECT_TRUE(std::isfinite(spec.Angle)) << text.left(40).toStdString();
    }
}

} // namespace
