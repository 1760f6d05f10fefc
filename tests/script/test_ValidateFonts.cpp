// The checks of the font and plain-text directives: counts, the text box's size warnings, ranges,
// the test of every item, installed fonts through FONTCHANGE, the missing-font list and the
// form-field font that FONT stores.
#include "CheckFixture.h"

#include "GuiFonts.h"

namespace {

// Checks font and text lines with Check, while SuiteGuiApplication is started for the whole suite
// and names are looked up among installed families. ExpectMessages runs each LineCase as a
// one-line script and compares its full message list in item order. Other tests read what a run
// leaves on the deck: the form-field font, the MissingFonts list, and ChangedFontName, which maps
// names through FONTCHANGE lines and the window's IconFontName.
struct LineCase {
    const char* line;
    QStringList messages;
};

class ValidateFontsTest : public CheckTest {
protected:
    // Started once before the suite's first test and stopped after its last, so all its tests
    // share it.
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void ExpectMessages(const std::vector<LineCase>& cases)
    {
        for (const LineCase& c : cases)
            EXPECT_EQ(Check({ QString::fromUtf8(c.line) }), c.messages) << c.line;
    }
};

// Fixed head of the style message; cases append the bad value and ">".
const QString kStyle = QStringLiteral("Invalid style (B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L) <");

TEST_F(ValidateFontsTest, FontCountsAndItems)
{
    // FONT refuses two items and six, while four, five, seven, ten and eleven pass below.
    for (const char* line : { "FONT=Arial,10", "FONT=Arial,10,B,#000000,#FFFFFF,0" })
        EXPECT_EQ(Check({ line }), QStringList { WrongCount(u"FONT", line) }) << line;
    // Each bad item reports on its own, so one line can give nine messages; a braced name, size or
    // style passes untested.
    ExpectMessages({
        { "FONT=Arial,10,B,#000000", {} },
        { "FONT=arial,10,b,#000000,#FFFFFF", {} },
        { "FONT=Times New Roman,10,,#000000,#FFFFFF,0.1,5%", {} },
        { "FONT=DejaVu Sans,10,BIUSTNCRHQEZFVPODGAXYL,#000000,#FFFFFF,0,0,3,3", {} },
        { "FONT=Courier New,{s},{st},#000000,#FFFFFF,0,0,3,3,0.1", {} },
        { "FONT={fn},10,B,#000000", {} },
        { "FONT=Arial,ten,K,#QQ,#Q?,a?,b?,c?,d?,e?",
            { "1: Invalid size <ten>", "1: " + kStyle + "K>", "1: Invalid color <#QQ>",
                "1: Invalid color <#Q?>", "1: Invalid expression <a?>", "1: Invalid expression <b?>",
                "1: Invalid expression <c?>", "1: Invalid expression <d?>", "1: Invalid expression <e?>" } },
        // FONT's style item may not hold a sequence.
        { "FONT=Arial,10,b|i,#000000", { "1: " + kStyle + "b|i>" } },
        { "FONT=Quarvex No Such Font,,,",
            { "1: Unknown font <Quarvex No Such Font>", "1: Invalid size <>" } },
    });
}

TEST_F(ValidateFontsTest, FontStoresTheFormFieldFontOfEachValidItem)
{
    Check({ "FONT=Courier New,14,B,#FF0000,#00FF00" });
    EXPECT_EQ(deck.FieldFontName, u"Courier New");
    EXPECT_EQ(deck.FieldFontSize, 14);
    EXPECT_EQ(deck.FieldFontColor, 0x0000FF); // red in the low byte
    EXPECT_EQ(deck.FieldBackColor, 0x00FF00);

    // A braced name is stored as written, a braced size as 10; an unknown name keeps the last.
    Check({ "FONT={fn},{sz},B,#000000" });
    EXPECT_EQ(deck.FieldFontName, u"{fn}");
    EXPECT_EQ(deck.FieldFontSize, 10);
    Check({ "FONT=Liberation Sans,12,,#0000FF", "FONT=Quarvex No Such Font,9,B,#000000",
        "FONT=Quarvex No Such Font,x,,#ZZ" });
    EXPECT_EQ(deck.FieldFontName, u"Liberation Sans");
    EXPECT_EQ(deck.FieldFontSize, 9);
    EXPECT_EQ(deck.FieldFontColor, 0x000000);
    EXPECT_EQ(deck.FieldBackColor, 0xFFFFFF); // every validation starts from white
}

TEST_F(ValidateFontsTest, MissingFontsAreListedOnceAsWritten)
{
    // Each unknown name is reported on every line but listed once, in first-seen order and as
    // written; FONTRANGE reports the braced name that FONT lets pass.
    const QStringList log = Check({ "FONT=NoSuchFont,12,B,#000000", "FONT=NoSuchFont,10,,#000000",
        "FONTRANGE=1-5,{fn},10,B,#000000", "TEXTFONT=1,Hi,0,0,6,2,center,center,0,100,Gone Font" });
    EXPECT_EQ(log,
        QStringList({ "1: Unknown font <NoSuchFont>", "2: Unknown font <NoSuchFont>",
            "3: Unknown font <{fn}>", "4: Unknown font <Gone Font>" }));
    EXPECT_EQ(deck.MissingFonts, QStringList({ "NoSuchFont", "{fn}", "Gone Font" }));
    // The size and colour of the line with the unknown font are stored still.
    EXPECT_EQ(deck.FieldFontSize, 10);

    Check({ "FONT=Arial,10,,#000000" });
    EXPECT_TRUE(deck.MissingFonts.isEmpty());
}

TEST_F(ValidateFontsTest, FontChangeAppliesToTheLinesAfterIt)
{
    // Before the FONTCHANGE line Calibri is unknown; after it Calibri passes in any case in FONT,
    // FONTRANGE and TEXTFONT, but a "|" sequence is reported as one whole name, and FieldFontName
    // keeps the text as written.
    EXPECT_EQ(Check({ "FONT=Calibri,10,,#000000", "FONTCHANGE=Calibri,Arial", "FONT=calibri,10,,#000000",
                  "FONTRANGE=1,Calibri,10,,#000000", "FONTRANGE=1,Calibri|Arial,10,,#000000",
                  "TEXTFONT=1,Hi,0,0,6,2,center,center,0,100,Calibri" }),
        QStringList({ "1: Unknown font <Calibri>", "5: Unknown font <Calibri|Arial>" }));
    EXPECT_EQ(deck.FieldFontName, u"calibri");
    EXPECT_EQ(deck.ChangedFontName(QStringLiteral("Calibri")), u"Arial");

    // An unknown target is reported and the mapping is not made, so Calibri is still reported
    // later and both names are listed.
    EXPECT_EQ(Check({ "FONTCHANGE=Calibri,NoSuchFont", "FONT=Calibri,10,,#000000" }),
        QStringList({ "1: Unknown font <NoSuchFont>", "2: Unknown font <Calibri>" }));
    EXPECT_EQ(deck.ChangedFontName(QStringLiteral("Calibri")), u"Calibri");
    EXPECT_EQ(deck.MissingFonts, QStringList({ "NoSuchFont", "Calibri" }));
    for (const char* line : { "FONTCHANGE=Calibri", "FONTCHANGE=a,b,c" })
        EXPECT_EQ(Check({ line }), QStringList { WrongCount(u"FONTCHANGE", line) }) << line;
}

TEST_F(ValidateFontsTest, GameIconsNetNamesTheIconFontTheProgramRegistered)
{
    const QStringList lines { "HTMLFONT=i,game-icons-net,16,,#000000", "FONT=Game-Icons-Net,10,,#000000" };
    // With no icon font known to the window, both spellings are unknown.
    EXPECT_EQ(Check(lines),
        QStringList({ "1: Unknown font <game-icons-net>", "2: Unknown font <Game-Icons-Net>" }));

    // An installed family stands in for the icon font's file name.
    MainWindow().IconFontName = QStringLiteral("DejaVu Sans");
    // Both spellings now map to the window's family, so neither line is reported.
    EXPECT_TRUE(Check(lines).isEmpty());
    EXPECT_EQ(deck.ChangedFontName(QStringLiteral("game-icons-net")), u"DejaVu Sans");
    // A FONTCHANGE line of the script maps the name anew.
    EXPECT_TRUE(Check({ "FONTCHANGE=game-icons-net,Arial", "FONT=game-icons-net,10,,#000000" }).isEmpty());
    EXPECT_EQ(deck.ChangedFontName(QStringLiteral("game-icons-net")), u"Arial");

    // Each validation starts from the icon font the window knows at that time.
    MainWindow().IconFontName.clear();
    Check({ "; none" });
    EXPECT_EQ(deck.ChangedFontName(QStringLiteral("game-icons-net")), u"game-icons-net");
}

TEST_F(ValidateFontsTest, FontRangeAndFontAlias)
{
    // FONTRANGE refuses four and seven items, FONTALIAS a single one.
    for (const char* line : { "FONTRANGE=1,Arial,10,B", "FONTRANGE=1,Arial,10,B,#000000,#FFFFFF,0" })
        EXPECT_EQ(Check({ line }), QStringList { WrongCount(u"FONTRANGE", line) }) << line;
    EXPECT_EQ(Check({ "FONTALIAS=1" }), QStringList { WrongCount(u"FONTALIAS", "FONTALIAS=1") });
    // Unlike FONT, FONTRANGE items may be "|" sequences, and a bad sequence is reported whole; in
    // the bad line the empty sixth item passes while the three empty items before b? each report.
    ExpectMessages({
        { "FONTRANGE=1-5,Arial|DejaVu Sans,10|12,B|I,#000000", {} },
        { "FONTRANGE=1-5,Arial,10,B,#000000,#FFFFFF,0,0,5,1,0.1", {} },
        { "FONTRANGE=x-,Arial|Nope Font,1 0|?,B|K,#QQ,,a?,,,,b?",
            { "1: Wrong range <x->", "1: Unknown font <Arial|Nope Font>", "1: Invalid size <1 0|?>",
                "1: " + kStyle + "B|K>", "1: Invalid color <#QQ>", "1: Invalid expression <a?>",
                "1: Invalid expression <>", "1: Invalid expression <>", "1: Invalid expression <>",
                "1: Invalid expression <b?>" } },
        { "FONTALIAS=1-3,on", {} },
        { "FONTALIAS=1,maybe", { "1: Invalid font aliasing value <maybe>, only ON/OFF are accepted" } },
        { "FONTALIAS=y-,OFF", { "1: Wrong range <y->" } },
    });
}

TEST_F(ValidateFontsTest, TextItems)
{
    // TEXT refuses five and sixteen items, while six and fifteen pass below.
    for (const char* line : { "TEXT=1,Hi,0,0,6", "TEXT=1,Hi,0,0,6,2,,,,,,,,,,x" })
        EXPECT_EQ(Check({ line }), QStringList { WrongCount(u"TEXT", line) }) << line;
    // Horizontal alignment may be a sequence but not empty, vertical alignment lists its own
    // words, and a braced width skips the zero-width warning.
    ExpectMessages({
        { "TEXT=1,Hi,0,0,6,2", {} },
        { "TEXT=1,Hi,0,0,6,2,left|RIGHT,wwtop,45,50,,,,,", {} },
        { "TEXT=1,Hi,0,0,6,2,,center", { "1: Invalid alignment <>, only LEFT/CENTER/RIGHT are accepted" } },
        { "TEXT=1,Hi,0,0,6,2,center,middle",
            { "1: Invalid alignment <middle>, only "
              "TOP/CENTER/BOTTOM/WORDWRAP/CHARWRAP/WWTOP/WWCENTER/WWBOTTOM "
              "are accepted" } },
        { "TEXT=1,Hi,0,0,6,2,center,center,a?,b?,c?,d?,e?,f?,g?",
            { "1: Invalid expression <a?>", "1: Invalid expression <b?>", "1: Invalid expression <c?>",
                "1: Invalid expression <d?>", "1: Invalid expression <e?>", "1: Invalid expression <f?>",
                "1: Invalid expression <g?>" } },
        // Size warnings come first and keep the line; the range comes next.
        { "TEXT=z-,Hi,?,0,0,2",
            { "1: Warning - element's width equal to zero", "1: Wrong range <z->",
                "1: Invalid expression <?>" } },
        { "TEXT=1,Hi,0,0,{w},2", {} },
        { "TEXT=1,Hi,0,0,6,0.0", { "1: Warning - element's height equal to zero" } },
    });
    // A zero width warns but, unlike a failed check, leaves the line uncommented.
    Check({ "TEXT=1,Hi,0,0,0,2" });
    EXPECT_FALSE(deck.WorkLines[0].startsWith(u'\''));
}

TEST_F(ValidateFontsTest, TextFontItems)
{
    EXPECT_EQ(
        Check({ "TEXTFONT=1,Hi,0,0,6" }), QStringList { WrongCount(u"TEXTFONT", "TEXTFONT=1,Hi,0,0,6") });
    // TEXTFONT's tenth item is tested even when empty, and unlike FONT its style may be a
    // sequence.
    ExpectMessages({
        { "TEXTFONT=1,Hi,0,0,6,2", {} },
        { "TEXTFONT=1,Hi,0,0,6,2,center,center,0,,Arial", { "1: Invalid expression <>" } },
        { "TEXTFONT=1,Hi,0,0,6,2,center,center,0,100,Arial,{s},b|i,#000000,#FFFFFF,,,,,,", {} },
        { "TEXTFONT=1,Hi,0,0,6,2,center,center,0,100,{fn},12,B", {} },
        { "TEXTFONT=1,Hi,0,0,6,2,center,center,0,100,Arial,x,K,#QQ,,a?,,b?,,,c?",
            { "1: Invalid size <x>", "1: " + kStyle + "K>", "1: Invalid color <#QQ>",
                "1: Invalid expression <a?>", "1: Invalid expression <b?>", "1: Invalid expression <c?>" } },
    });
}

TEST_F(ValidateFontsTest, TextLimitSwitches)
{
    // TEXTLIMIT takes one to three items; the second is the text switch, the third the HTML one.
    for (const char* line : { "TEXTLIMIT=", "TEXTLIMIT=1,ON,ON,ON" })
        EXPECT_EQ(Check({ line }), QStringList { WrongCount(u"TEXTLIMIT", line) }) << line;
    ExpectMessages({
        { "TEXTLIMIT=1", {} },
        { "TEXTLIMIT=1,on", {} },
        { "TEXTLIMIT=1,yes", { "1: Invalid flag for text <YES>, only ON/OFF are accepted" } },
        { "TEXTLIMIT=1,ON,no", { "1: Invalid flag for HTML <NO>, only ON/OFF are accepted" } },
    });
}

TEST_F(ValidateFontsTest, LinesWithScriptFunctionsTestOnlyTheirRange)
{
    // With a script function in the line only the range is tested, so the FONT and FONTCHANGE
    // lines give no message despite the unknown font and bad style.
    ExpectMessages({
        { "FONT=NoSuchFont,length(x),K,#000000", {} },
        { "FONTCHANGE=a,length(NoSuchFont)", {} },
        { "FONTRANGE=x-,NoSuchFont,length(x),K,#000000", { "1: Wrong range <x->" } },
        { "TEXT=x-,length(a)", { "1: Wrong range <x->" } },
    });
}

} // namespace
