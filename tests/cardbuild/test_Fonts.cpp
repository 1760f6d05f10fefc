// FONT, FONTRANGE and FONTALIAS: the draw target's font and the deck's text settings after a
// line, per card, and the family each font name draws with.
#include "ShapeFixture.h"

#include "GuiFonts.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Fonts.h"
#include "core/u_MainWindowServices.h"

#include <QFont>
#include <QFontInfo>

#include <climits>

namespace {

class FontTest : public ShapeTest {
protected:
    // QFontInfo and DrawingFont resolve real fonts, which needs the GUI application; it is started
    // once for the whole suite and stopped after its last test.
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    void SetUp() override
    {
        ShapeTest::SetUp();
        Prepare({ "; fonts" }); // 300 DPI, cards 1 to 3
    }
    void TearDown() override
    {
        // Font smoothing is a global switch that FontAliasSwitchesSmoothedText turns off, so it is
        // turned back on here before the next test can see it.
        SetFontSmoothing(true);
        ShapeTest::TearDown();
    }

    // FONT as a build runs it, on working line 1 unless told.
    void Font(const QString& params, int32_t card = 1, int32_t line = 1)
    {
        // A line of 0 makes the call count as coming from outside a build, which changes how the
        // background colour is chosen.
        engine.DoFont(deck, params, card, line);
    }
    bool FontRange(const QString& params, int32_t card, int32_t line = 1)
    {
        // Returns false when the card is outside the line's range, and then leaves the deck's font
        // as it was.
        return engine.DoFontRange(deck, params, card, false, line);
    }
};

TEST_F(FontTest, FontSetsTheTargetsFontAndEveryTextSetting)
{
    Font(QStringLiteral("Times New Roman,12,bius,#FF0000,#00FF00,0.1,0.2,5,1,0.05"));
    EXPECT_EQ(deck.DrawFont(), (BitmapFont { "Times New Roman", 38, 15 })); // 12 x 300 / 96 = 37.5
    EXPECT_EQ(deck.FontColor, u"#FF0000");
    EXPECT_EQ(deck.FontBackColor, u"#00FF00");
    EXPECT_EQ(deck.FontOutlineX, 12); // 0.1 cm at 300 DPI
    // 0.2 cm at 300 DPI is 23.6 pixels, rounded to 24.
    EXPECT_EQ(deck.FontOutlineY, 24);
    EXPECT_EQ(deck.FontStepX, 5);
    EXPECT_EQ(deck.FontStepY, 2); // fewer than two repetitions draw no outline
    EXPECT_FALSE(deck.FontCircleJustify);
    // The tenth value is the character spacing in centimetres: 0.05 cm is 5.9 pixels, kept as 6.
    EXPECT_EQ(deck.FontCharSpace, 6.0);

    // Absent values go back to their defaults; the background stays on a script line.
    Font(QStringLiteral("Arial,10,,"));
    // 10 points become 10 x 300 / 96 = 31.25 pixels, so 31; an empty style gives 0.
    EXPECT_EQ(deck.DrawFont(), (BitmapFont { "Arial", 31, 0 }));
    EXPECT_EQ(deck.FontColor, u"#000000");
    EXPECT_EQ(deck.FontBackColor, u"#00FF00");
    EXPECT_EQ(deck.FontOutlineX, 0);
    // With no step values given, both steps fall back to 3.
    EXPECT_EQ(deck.FontStepX, 3);
    EXPECT_EQ(deck.FontStepY, 3);
    EXPECT_TRUE(deck.FontCircleJustify);
    EXPECT_EQ(deck.FontCharSpace, 0.0);

    // A call from outside a build (line 0) starts from a white background.
    Font(QStringLiteral("Arial,10,,#000000"), 1, 0);
    EXPECT_EQ(deck.FontBackColor, u"#FFFFFF");
}

TEST_F(FontTest, StyleLettersSetTheirFlagsAndTheArc)
{
    const struct {
        const char* letters;
        uint8_t arc;
    } arcs[] = { { "", 0 }, { "h", 2 }, { "hq", 3 }, { "HQE", 1 }, { "QE", 1 } };
    for (const auto& c : arcs) {
        Font(QStringLiteral("Arial,10,%1,#000000").arg(QLatin1String(c.letters)));
        EXPECT_EQ(deck.FontArc, c.arc) << c.letters;
    }

    // None of the letters B, I, U or S appear here, so every flag below is set while the bitmap
    // style stays 0.
    Font(QStringLiteral("Arial,10,TNCRZFVPDGAXYL,#000000"));
    for (bool flag :
        { deck.FontTransparent, deck.FontNoClip, deck.FontCircular, deck.FontCircularReversed,
            deck.FontOnBezier, deck.FontFit, deck.FontVertical, deck.FontNoClipArea, deck.FontDiagonalDown,
            deck.FontDiagonalUp, deck.FontGradientOnText, deck.FontShrink, deck.FontStretch, deck.FontFlagL })
        EXPECT_TRUE(flag);
    EXPECT_FALSE(deck.FontTransparentText);
    EXPECT_EQ(deck.DrawFont().Style, 0);

    // Hollow text has no background to be transparent.
    Font(QStringLiteral("Arial,10,TO,#000000"));
    EXPECT_TRUE(deck.FontTransparentText);
    EXPECT_FALSE(deck.FontTransparent);
    // FontCircular was set by the line before, so its false value shows that each FONT clears the
    // flags it is not given.
    EXPECT_FALSE(deck.FontCircular);
}

TEST_F(FontTest, FontRangeTakesEachValueOfItsCardFromSequences)
{
    // After the range, each item is a |-separated sequence, and each card takes its own element;
    // the background is left empty.
    const QString line = QStringLiteral("1-3,Arial|Times New Roman,10|20,B|I,#FF0000|#00FF00,");
    const struct {
        int32_t card;
        const char* name;
        int32_t size;
        uint8_t style;
        const char* colour;
    } cards[] = {
        { 1, "Arial", 31, FontStyleBold, "#FF0000" },
        { 2, "Times New Roman", 62, FontStyleItalic, "#00FF00" },
        { 3, "Arial", 31, FontStyleBold, "#FF0000" }, // the sequence wraps over the range
    };
    for (const auto& c : cards) {
        ASSERT_TRUE(FontRange(line, c.card)) << c.card;
        EXPECT_EQ(deck.DrawFont(), (BitmapFont { c.name, c.size, c.style })) << c.card;
        EXPECT_EQ(deck.FontColor, QString::fromLatin1(c.colour)) << c.card;
        EXPECT_EQ(deck.FontBackColor, u"#FFFFFF") << c.card; // an empty background is white
    }

    // Card 4 lies outside 1-3, so the line is not applied and card 3's Arial stays.
    deck.LastCard = deck.Cards = 4;
    EXPECT_FALSE(FontRange(QStringLiteral("1-3,Courier New,10,,#000000"), 4));
    EXPECT_EQ(deck.DrawFont().Name, u"Arial");
}

TEST_F(FontTest, FontRangeStepsAndCharSpace)
{
    deck.FontCharSpace = 4;
    ASSERT_TRUE(FontRange(QStringLiteral("1,Arial,10,,#000000,#FFFFFF,0,0,5,1"), 1));
    EXPECT_EQ(deck.FontStepX, 5);
    EXPECT_EQ(deck.FontStepY, 2);
    EXPECT_EQ(deck.FontCharSpace, 4.0); // FONTRANGE keeps it unless it gives one
    EXPECT_TRUE(deck.FontCircleJustify);
    // The eleventh value, 0.1 cm, is 11.8 pixels and becomes 12; giving it also turns off circle
    // justification.
    ASSERT_TRUE(FontRange(QStringLiteral("1,Arial,10,,#000000,#FFFFFF,0,0,5,1,0.1"), 1));
    EXPECT_EQ(deck.FontCharSpace, 12.0);
    EXPECT_FALSE(deck.FontCircleJustify);
}

TEST_F(FontTest, ColourBracesAreEvaluatedAfterTheCardsElement)
{
    // Card 2 takes the second element, #{2+2}00000, and only then are the braces evaluated, giving
    // #400000.
    ASSERT_TRUE(FontRange(QStringLiteral("1-2,Arial,10,,#{1+1}00000|#{2+2}00000"), 2));
    EXPECT_EQ(deck.FontColor, u"#400000");
    // Braces are evaluated in the name, size and style as well, not only in the colour.
    Font(QStringLiteral("{\"Ari\"}al,{5+5},{\"b\"},#{7+2}00000"));
    EXPECT_EQ(deck.FontColor, u"#900000");
}

TEST_F(FontTest, FontChangeMapsTheName)
{
    // Validate runs the script line, which maps every later use of Calibri to Courier New before
    // drawing.
    Validate({ "FONTCHANGE=Calibri,Courier New" });
    Font(QStringLiteral("Calibri,10,,#000000"));
    EXPECT_EQ(deck.DrawFont().Name, u"Courier New");
    EXPECT_EQ(QFontInfo(DrawingFont(deck.DrawFont())).family(), u"Liberation Mono");
}

TEST_F(FontTest, EachWorkBitmapKeepsItsOwnFont)
{
    // Setting up the work bitmaps gives each one its own default font.
    deck.SetupWorkBitmaps();
    EXPECT_EQ(deck.DrawFont(), BitmapFont {});
    // This call goes to target 0; the next one goes to target 2, and neither may change the other.
    Font(QStringLiteral("Courier New,10,,#000000"), 0);
    deck.DrawTarget = 2;
    Font(QStringLiteral("Times New Roman,10,,#000000"));
    deck.DrawTarget = 0;
    EXPECT_EQ(deck.DrawFont().Name, u"Courier New");
    EXPECT_EQ(deck.WorkFonts[2].Name, u"Times New Roman");
    deck.SetupWorkBitmaps();
    EXPECT_EQ(deck.WorkFonts[2], BitmapFont {});
}

TEST_F(FontTest, WindowsNamesDrawWithTheirMetricCompatibleFamilies)
{
    const struct {
        const char* name;
        const char* family;
    } cases[] = { { "Arial", "Liberation Sans" }, { "Times New Roman", "Liberation Serif" },
        { "Courier New", "Liberation Mono" }, { "DejaVu Sans", "DejaVu Sans" } };
    for (const auto& c : cases) {
        Font(QStringLiteral("%1,12,b,#000000").arg(QLatin1String(c.name)));
        const QFont font = DrawingFont(deck.DrawFont());
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(font.pixelSize(), 51) << c.name; // 38 points on the 96 DPI screen
        EXPECT_TRUE(font.bold()) << c.name;
    }
}

TEST_F(FontTest, BadValuesNeverBreakTheHandlers)
{
    // Each string is malformed: empty items, unknown names, huge or negative numbers, or
    // unbalanced braces. Both handlers must survive it, and FONT must still leave a pixel size
    // from 1 to MaxFontPixelSize and an X step of at least 2.
    for (const char* params : { "", ",,,", "NoSuchFont,1e300,ZZZ,#12", "Arial,-1e300,,,,,x,y,,,", "{,},{,}",
             "Arial,999999999999,b,#000000,#FFFFFF,1e30,1e30,1e30,-1e30,1e30" }) {
        Font(QString::fromLatin1(params));
        EXPECT_GE(DrawingFont(deck.DrawFont()).pixelSize(), 1) << params;
        EXPECT_LE(DrawingFont(deck.DrawFont()).pixelSize(), MaxFontPixelSize) << params;
        EXPECT_GE(deck.FontStepX, 2) << params;
        // Only the absence of a crash matters here, so the result is ignored.
        FontRange(QString::fromLatin1(params), 1);
    }
    // An empty name stays empty in the deck, yet it still draws with some family.
    Font(QStringLiteral(",10,,#000000"));
    EXPECT_TRUE(deck.DrawFont().Name.isEmpty());
    EXPECT_FALSE(QFontInfo(DrawingFont(deck.DrawFont())).family().isEmpty());
}

TEST_F(FontTest, FontAliasSwitchesSmoothedText)
{
    const struct {
        const char* params;
        int32_t card;
        bool ran;
        bool smoothing;
    } steps[] = {
        { "1,off", 1, true, false },
        { "1,maybe", 1, true, false },
        { "2,ON", 1, false, false },
        { "2,ON", 2, true, true },
        { "", 3, true, true },
    };
    for (const auto& s : steps) {
        EXPECT_EQ(engine.DoFontAlias(deck, QString::fromLatin1(s.params), s.card, false), s.ran) << s.params;
        EXPECT_EQ(FontSmoothingEnabled(), s.smoothing) << s.params;
    }
}

TEST_F(FontTest, ABuildRunsTheFontLinesOfEveryCard)
{
    DMBase().BaseRangeOn = true;
    MainWindow().PartialBuild = false;
    Validate(
        { "FONT=Times New Roman,12,BU,#FF0000", "FONTRANGE=2,Courier New,9,I,#00FF00", "FONTALIAS=1,OFF" });
    deck.Cards = 2;
    engine.Build(deck);
    // A font the build could not find would show up in the log as not available.
    for (const QString& line : log.History())
        EXPECT_FALSE(line.contains(u"not available")) << line.toStdString();
    // Card 2's FONTRANGE replaces FONT's font on target 0: 9 points is 28.1 pixels, so 28.
    EXPECT_EQ(deck.WorkFonts[0], (BitmapFont { "Courier New", 28, FontStyleItalic }));
    EXPECT_EQ(deck.WorkFonts[1], (BitmapFont { "Times New Roman", 38, FontStyleBold | FontStyleUnderline }));
    // The colour left after the build comes from card 2's FONTRANGE, the last line to run.
    EXPECT_EQ(deck.FontColor, u"#00FF00");
    EXPECT_TRUE(FontSmoothingEnabled()); // the build puts the switch back after each card
}

} // namespace
