// The checks of the shape, pen, brush, fill and background directives: counts, size warnings,
// ranges and the test of every parameter, each message in the order the line gives it.
#include "CheckFixture.h"

#include "TestFiles.h"

#include <QTemporaryDir>

namespace {

// One script line and the exact messages its Check must give, in order.
struct LineCase {
    const char* line;
    QStringList messages;
};

class ValidateShapesTest : public CheckTest {
protected:
    // Each case runs in its own Check, and a failure prints the line that caused it.
    void ExpectMessages(const std::vector<LineCase>& cases)
    {
        for (const LineCase& c : cases)
            EXPECT_EQ(Check({ QString::fromUtf8(c.line) }), c.messages) << c.line;
    }
};

TEST_F(ValidateShapesTest, ShapesTestEveryItemByItsKind)
{
    // The cases show how each item is tested. EMPTY passes as a colour keyword while NONE is
    // refused. An empty colour item passes but an empty number does not. A % is refused where a
    // plain number is needed. Items past the tested ones, such as STAR's anything, draw no
    // message. Zoom accepts abc but refuses max.
    ExpectMessages({
        // A plain zero size is a log line; expressions and percentages are not plain numbers.
        { "RECTANGLE=1,0,0,0,2,#FF0000", { "1: Warning - element's width equal to zero" } },
        { "ELLIPSE=1,0,0,2,0.0,#FF0000", { "1: Warning - element's height equal to zero" } },
        { "RECTANGLE=1,0,0,0%,2,#FF0000", {} },
        { "RECTANGLE=1,0,0,{0},2,#FF0000", {} },
        // The size marker of a reference to several frames silences both warnings.
        { "RECTANGLE=1,0,0,\" 000 \",0,#FF0000", {} },
        { "RECTANGLE=1,0,0,1,1,#000000,EMPTY", {} },
        { "CIRCLE=1,0,0,1,1,#000000,empty", {} },
        { "RHOMBUS=1,0,0,1,1,#000000,NONE", { "1: Invalid color | keyword <NONE>" } },
        { "RECTANGLE=1,0,0,1,1,,", {} },
        { "RECTANGLE=1,,0,1,1,#000000", { "1: Invalid expression <>" } },
        // Zero-size warnings first, then the range, then the items by position.
        { "RECTANGLE=x-,a?,0,0,b?,#QQ,#000000,c?",
            { "1: Warning - element's width equal to zero", "1: Wrong range <x->",
                "1: Invalid expression <a?>", "1: Invalid expression <b?>", "1: Invalid color <#QQ>",
                "1: Invalid expression <c?>" } },
        { "TRIANGLE=1,0,0,1,1,2,a%,#000000", {} },
        { "TRIANGLE=1,0,0,1,1,2,0,#000000,#FF0000%50,x?", { "1: Invalid expression <x?>" } },
        { "STAR=1,0,0,2,2,5%,0,50,#FFFF00", { "1: Invalid expression <5%>" } },
        { "STAR=1,0,0,2,2,5,0,50,#FFFF00,,0.1,45%,anything", { "1: Invalid expression <45%>" } },
        { "PIE=1,0,0,2,2,0,90,#000000,#FFFFFF,?", { "1: Invalid expression <?>" } },
        { "POLY=1,0,0,#000000,#00FF00", {} },
        { "POLY=1,0,0,#000000|#FF0000,x|y|?", { "1: Invalid color | keyword <x|y|?>" } },
        { "POLYGON=1,0,0,2,2,6,0,#000000,#FF0000,0.1,,5", {} },
        { "POLYGON=1,0,0,2,2,6,0,#000000,#FF0000,0.1,1,6,max", { "1: Zoom not valid: max" } },
        { "POLYGON=1,0,0,2,2,6,0,#000000,#FF0000,0.1,1,6,abc", {} },
        { "POLYGON=1,0,0,2,2,6,0,#000000,#FF0000,,1,6,1,,,%,,schema", { "1: Invalid expression <%>" } },
        { "BUTTON=1,0,0,2,2,0.1,X", { "1: Invalid BUTTON flags <X>, only I/O/G are accepted" } },
        { "BUTTON=1,0,0,2,2,0.1,o|i", {} },
        { "ROUNDRECT=1,0,0,2,2,#000000,#FFFFFF,0.1,,5", { "1: Invalid expression <>" } },
        { "ROUNDRECT=1,0,0,2,2,#000000,#FFFFFF,0.1,1,1,FX",
            { "1: Invalid ROUNDRECT flags <FX>, only F/R are accepted" } },
        { "MANDALA=1,0,0,5,5,8,16,32,0.1,0.5", {} },
        { "MANDALA=1,0,0,5,5,8,16,32,0.1,0.5,0.2,1,#FF0000,255|0",
            { "1: Invalid integer expression <255|0>" } },
        { "MANDALA=1,0,0,5,5,,,,,,,,#FF0000%", { "1: Invalid color <#FF0000%>" } },
        { "QRCODE=1,text with blanks,0,0,3,3", {} },
        { "QRCODE=1,x,0,0,3,3,#000000@45,#FFFFFF|#000000", {} },
        { "SYMBOL=1,INFXYZ,0,0,2,2,#000000", {} },
        { "SYMBOL=1,INFXYZ,0,0,0,2,#000000,#FFFFFF,x?",
            { "1: Warning - element's width equal to zero", "1: Invalid expression <x?>" } },
    });
}

TEST_F(ValidateShapesTest, AWrongCountIsTheOnlyMessage)
{
    // A wrong item count is reported alone, even when the range x- would also be refused; a
    // directive with no = counts too.
    ExpectMessages({
        { "RECTANGLE=x-,0,0,1,1", { WrongCount(u"RECTANGLE", "RECTANGLE=x-,0,0,1,1") } },
        { "POLYGON=1,0,0,2,2,6,0,#000000,#FF0000,0.1,2",
            { WrongCount(u"POLYGON", "POLYGON=1,0,0,2,2,6,0,#000000,#FF0000,0.1,2") } },
        { "MANDALA=1,0,0,5,5,8,16,32,0.1", { WrongCount(u"MANDALA", "MANDALA=1,0,0,5,5,8,16,32,0.1") } },
        { "QRCODE=1,x,0,0,3", { WrongCount(u"QRCODE", "QRCODE=1,x,0,0,3") } },
        { "BUTTON=1,0,0,2,2,0.1", { WrongCount(u"BUTTON", "BUTTON=1,0,0,2,2,0.1") } },
        { "RECTANGLE", { WrongCount(u"RECTANGLE", "RECTANGLE") } },
    });
}

TEST_F(ValidateShapesTest, EveryMessageDisablesTheLineButSizeWarningsDoNot)
{
    // The first line's two refused expressions each add an apostrophe and each enter WarningLines.
    // The zero width on either line adds nothing.
    Check({ "RECTANGLE=1,a?,b?,0,1,#000000", "RECTANGLE=1,0,0,0,1,#000000" });
    EXPECT_EQ(deck.WorkLines[0], u"''RECTANGLE=1,a?,b?,0,1,#000000");
    EXPECT_EQ(deck.WorkLines[1], u"RECTANGLE=1,0,0,0,1,#000000");
    EXPECT_EQ(deck.WarningLines.size(), 2);
}

TEST_F(ValidateShapesTest, PensAndFillsTestTheirKeywordsAndItems)
{
    // Tail shared by the EDGE style messages.
    const char* const edgeStyles
        = ">, only SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM are accepted";
    // Keywords match regardless of case, and the join message shows the value upper-cased. Edge
    // patterns are demanded and checked only for CUSTOM, where an empty pattern passes. BRUSH
    // items after the style are checked only for CUSTOM, which then needs the image and both
    // sizes.
    ExpectMessages({
        { "EDGE=1,dash", {} },
        { "EDGE=1,DASHED", { QStringLiteral("1: Invalid style <DASHED") + edgeStyles } },
        // The blank before the comma belongs to the value.
        { "EDGE=1,DASH ,ROUND", { QStringLiteral("1: Invalid style <DASH ") + edgeStyles } },
        { "EDGE=1,CUSTOM", { "1: You must specify a custom edge pattern" } },
        { "EDGE=1,CUSTOM,OSD", {} },
        { "EDGE=1,CUSTOM,", {} },
        { "EDGE=1,CUSTOM,OSX", { "1: Invalid pattern <OSX>, only O/D/S are accepted" } },
        { "EDGE=1,DASH,XYZ", {} },
        { "EDGE=1,SOLID,,round,miter", {} },
        { "EDGE=1,SOLID,,ROUNDED", { "1: Invalid tip <ROUNDED>, only ROUND/SQUARE/FLAT are accepted" } },
        { "EDGE=1,SOLID,,,mitre", { "1: Invalid join <MITRE>, only ROUND/BEVEL/MITER are accepted" } },
        { "EDGE=x-,BOLD,,SQUAREISH",
            { "1: Wrong range <x->", QStringLiteral("1: Invalid style <BOLD") + edgeStyles,
                "1: Invalid tip <SQUAREISH>, only ROUND/SQUARE/FLAT are accepted" } },
        { "BRUSH=1,square", {} },
        { "BRUSH=1,SQUARE,x,y,z", {} },
        { "BRUSH=1,STRIPES",
            { "1: Invalid style <STRIPES>, only "
              "SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM are "
              "accepted" } },
        { "BRUSH=1,CUSTOM", { "1: You must specify a custom brush image, width and height" } },
        { "BRUSH=1,CUSTOM,dots.gif", { WrongCount(u"BRUSH", "BRUSH=1,CUSTOM,dots.gif") } },
        { "GRADIENTS=1,1,0,P,2", { WrongCount(u"GRADIENTS", "GRADIENTS=1,1,0,P,2") } },
        { "GRADIENTS=1,1,0,P,2,3", {} },
        { "GRADIENTS=1,1,0|45", { "1: Invalid expression <0|45>" } },
        { "GRADIENTS=1,,0", { "1: Invalid expression <>" } },
        { "GRADIENTS=1,1,0,NX", { "1: Invalid GRADIENTS flags <NX>, only N/F/M/A/P/D are accepted" } },
        { "GRADIENTS=1,1,0,N,0,0,#QQ,1,x%,1,map",
            { "1: Invalid color <#QQ>", "1: Invalid expression <x%>" } },
        { "FILL=1,1,1,#00FF00,#000000", {} },
        { "FILL=1,1,1,#00FF00,#000000%50", { "1: Invalid color <#000000%50>" } },
        { "FILL=1,1,1,#00FF00,#000000,C", { "1: Invalid FILL flags <C>, only B/A are accepted" } },
        { "VORONOI=1,1,1,4,7,voro*", {} },
        { "VORONOI=1,1,1,4,7,voro*,EQ", { "1: Invalid VORONOI flags <EQ>, only E/M/R/H are accepted" } },
        { "BLEED=1,1,1,4,7", {} },
        { "BLEED=1,1,1,4,7,0.5,0.5,5,?", { "1: Invalid expression <?>" } },
        { "BLEED=1,1,1,4,7,0.5,0.5,5", { WrongCount(u"BLEED", "BLEED=1,1,1,4,7,0.5,0.5,5") } },
        { "BACKGROUND=1,0,0,0,9,frames", { "1: Warning - element's width equal to zero" } },
        { "BACKGROUND=1,0,0,6,9,frames,EQ",
            { "1: Invalid BACKGROUND flags <EQ>, only E/M/S/I/N/O are accepted" } },
        { "BACKGROUND=1,0,0,6,9,frames,E,0.1,255,%,0", { "1: Invalid expression <%>" } },
    });
}

TEST_F(ValidateShapesTest, CustomBrushImagesAreLookedForUnlessTheScriptSaves)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An empty Dots.gif in the deck's folder is the only image file there.
    WriteBytes(folder.filePath("Dots.gif"), {});
    deck.Folder = folder.path();

    // Found in the script's folder, whatever the letter case.
    EXPECT_TRUE(Check({ "BRUSH=1,CUSTOM,dots.gif,5%,5%" }).isEmpty());

    const QStringList missing { "BRUSH=1,CUSTOM,nofile.gif|dots.gif,5%,5%,AX" };
    // The first missing name gets its own message, and the whole list gets a second one.
    EXPECT_EQ(Check(missing),
        (QStringList { "1: Missing image file <nofile.gif>", "1: Invalid image <nofile.gif|dots.gif>",
            "1: Invalid BRUSH flags <AX>, only A/R/T/P are accepted" }));
    // The image message leaves the line active; the flags message disables it.
    EXPECT_EQ(deck.WorkLines[0], u"'" + missing[0]);
    // Without bad flags, the two image messages alone leave the line active.
    EXPECT_EQ(Check({ "BRUSH=1,CUSTOM,nofile.gif,5%,5%" }).size(), 2);
    EXPECT_EQ(deck.WorkLines[0], u"BRUSH=1,CUSTOM,nofile.gif,5%,5%");

    // With a SAVE line before it, the missing image is not looked for and no message appears.
    EXPECT_TRUE(Check({ "SAVE=1,card.png", "BRUSH=1,CUSTOM,nofile.gif,5%,5%" }).isEmpty());
}

} // namespace

namespace {

TEST_F(ValidateShapesTest, LinePathAndGridDirectivesTestTheirItems)
{
    // Pattern letters may be any case and may repeat, and LINERECT flags may be any case too.
    // BEZIERS needs only the range. HEXGRID takes card 0 without a range message, and refuses NONE
    // as a colour while EMPTY passes.
    ExpectMessages({
        { "LINE=1,0,0,5,5", {} },
        { "LINE=1,0,0,5,5,#000000,0.1,OSDX", { "1: Invalid pattern <OSDX>, only O/D/S are accepted" } },
        { "LINE=1,0,0,5,5,#000000,0.1,OSDSOS", {} },
        { "LINE=1,0,0,5,5,#000000,0.1,osd", {} },
        { "LINE=1,0,0,5,5,#000000,,OD", { "1: Invalid expression <>" } },
        { "LINE=1,0,0,5,5,#000000,0.1,,,0.5", {} },
        { "LINE=1,0,0,5,5,#000000,0.1,DS,0.2,,-30%", { "1: Invalid expression <-30%>" } },
        { "LINERECT=1,1,1,3,3,#505050,0.1,,0,0,TX",
            { "1: Invalid LINERECT flags <TX>, only T/R/B/L/H/V/D/G are accepted" } },
        { "LINERECT=1,1,1,3,3,#505050,0.1,,0,0,trbl", {} },
        { "BEZIER=1,0,3,1,3,1,6,0,6,#000000", {} },
        { "BEZIER=1,0,3,1,3,1,6,0,6,#QQ,,,,x", { "1: Invalid color <#QQ>", "1: Invalid expression <x>" } },
        { "BEZIERS=1", {} },
        { "BEZIERS=1,0,0,1,1,#000000,0.1", {} },
        { "BEZIERS=1,a?,0,1,1,#QQ", { "1: Invalid expression <a?>", "1: Invalid color <#QQ>" } },
        { "TRACK=1,1,8,5,1,1,#000000,3,4,SE,0.1", {} },
        { "TRACK=1,1,8,5,1,1,#000000,3%,4", { "1: Invalid expression <3%>" } },
        { "TRACK=1,1,8,5,1,1,#000000,,4", { "1: Invalid expression <>" } },
        { "TRACK=1,1,8,5,1,1,#000000,{2|3},4", { "1: Invalid expression <{2|3}>" } },
        { "TRACKRECT=1,0,0,4,4,0.5,#000000,2,3,SX",
            { "1: Invalid TRACKRECT flags <SX>, only S/E/H/L/C/R/F are accepted" } },
        { "GRID=1,0,0,6,9,#000000,0.1,4,4", {} },
        { "GRID=1,0,0,6,9,#000000,thin,4,4", { "1: Invalid expression <thin>" } },
        { "GRID=1,0,0,0,9,#000000,0.1,4,4", { "1: Warning - element's width equal to zero" } },
        { "GRID=1,0,0,6,9,#000000,0.1,4,4,DX", { "1: Invalid pattern <DX>, only O/D/S are accepted" } },
        { "HEXGRID=0,0,0,6,9,0.25,DC,#000000,#00FF00", {} },
        { "HEXGRID=1,0,0,6,9,0.25|0.5,DC,#000000", { "1: Invalid expression <0.25|0.5>" } },
        { "HEXGRID=1,0,0,6,9,0.25,DQ,#000000",
            { "1: Invalid HEXGRID flags <DQ>, only D/L/N/P/C/2/E/X/./-/_ are accepted" } },
        { "HEXGRID=1,0,0,6,9,0.25,,#000000,NONE", { "1: Invalid color <NONE>" } },
        { "HEXGRID=1,0,0,6,9,0.25,,#000000,EMPTY", {} },
    });
}

TEST_F(ValidateShapesTest, LinePathAndGridDirectivesRefuseOtherCounts)
{
    // Each line has an item count the directive does not take.
    for (const char* line : { "LINE=1,0,0,5", "BEZIER=1,0,3,1,3,1,6,0,6,#000000,1,2,3,4,5,6", "BEZIERS=1,0,0",
             "GRID=1,0,0,6,9,#000000,0.1,4", "HEXGRID=1,0,0,6,9,0.25,DC" }) {
        const QStringList messages = Check({ QString::fromUtf8(line) });
        ASSERT_EQ(messages.size(), 1) << line;
        // The message names the directive between < and >, then repeats the whole line after "> :
        // ".
        EXPECT_TRUE(messages[0].startsWith("1: Wrong directive <")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("> : ") + QString::fromUtf8(line)))
            << messages[0].toStdString();
    }
}

// A zero width is a log line only: the grid still builds.
TEST_F(ValidateShapesTest, GridOfZeroWidthStaysValid)
{
    Check({ "GRID=1,0,0,0,9,#000000,0.1,4,4" });
    // The zero-width log line leaves the errors flag unset and the line active.
    EXPECT_FALSE(deck.ValidationErrors);
    EXPECT_TRUE(deck.WorkLines.contains("GRID=1,0,0,0,9,#000000,0.1,4,4"));
}

} // namespace
