// The checks of COPY, CORRECTION, LAYER, LAYERDRAW, LOADPDF, MOSAIC, TRANSFORM, VECTOR,
// CHROMAKEY, COLORCHANGE and CONTOUR: counts, size warnings, ranges and every item, each
// message in the order the line gives it.
#include "CheckFixture.h"

#include <QTemporaryDir>

namespace {

// Checks single effect and layer lines with Check and compares each line's whole message list, in
// the order its items come; LineCase pairs a line with those messages. The table runs with a fresh
// temporary directory made current, so relative file and folder names in MOSAIC and VECTOR lines
// resolve inside an empty folder. Two further tests show COPY raising the card count to its last
// range end and a SAVE line silencing VECTOR's file test.
struct LineCase {
    const char* line;
    QStringList messages;
};

} // namespace

TEST_F(CheckTest, EffectAndLayerDirectivesTestEveryItem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Counts differ per directive: COPY takes 5, 9 or 11 items but not 8, LAYER refuses two,
    // TRANSFORM takes 1 or 9 but not 5, CHROMAKEY refuses three. Zero sizes give warnings,
    // VECTOR's missing file gives two messages, MOSAIC's "*.png" in the empty folder gives none,
    // and CHROMAKEY's first item is a keyword or colour, upper-cased when refused.
    const LineCase cases[] {
        { "COPY=1-5|11-15,0,0,2,3", {} },
        { "COPY=1-5|x,0,0,2,3", { "1: Wrong range <x>" } },
        { "COPY=1,0,0,2,3,1,1,2", { WrongCount(u"COPY", "COPY=1,0,0,2,3,1,1,2") } },
        { "COPY=1,0,0,0,3", { "1: Warning - element's width equal to zero" } },
        { "COPY=1,0,0,2,3,1,1,2,0", { "1: Warning - element's height equal to zero" } },
        { "COPY=1,0,0,2,3,1,1,2,2,a?,HX",
            { "1: Invalid expression <a?>", "1: Invalid COPY flags <HX>, only H/V are accepted" } },
        { "COPY=1,0,0,2,3,1,1,2,2,45,h|v", {} },
        { "CORRECTION=1,ON", {} },
        { "CORRECTION=1,maybe", { "1: Invalid correction value <maybe>, only ON/OFF are accepted" } },
        { "LAYER", {} },
        { "LAYER=", {} },
        { "LAYER=50,1", { WrongCount(u"LAYER", "LAYER=50,1") } },
        { "LAYER=50,1|2,1", { "1: Invalid expression <1|2>" } },
        { "LAYER=50@45,0,0,30,name,50,50,c", {} },
        { "LAYER=50,0,0,0,name,50,50,C|C", { "1: Invalid LAYER flags <C|C>, only C are accepted" } },
        { "LAYER=x?", { "1: Invalid expression <x?>" } },
        { "LAYERDRAW=1,A,100,0,x", { "1: Invalid expression <x>" } },
        { "LAYERDRAW=1,A", {} },
        { "LAYERDRAW=1,A,100,0", { WrongCount(u"LAYERDRAW", "LAYERDRAW=1,A,100,0") } },
        { "LAYERDRAW=1,A,100,0,0,a?,50,z?", { "1: Invalid expression <a?>", "1: Invalid expression <z?>" } },
        { "LOADPDF=1,a.pdf,0,0,6,9,2?", { "1: Page number not valid: 2?" } },
        { "LOADPDF=1,a.pdf,0,0,6,9,1,d?,x?,Q",
            { "1: DPI value not valid: d?", "1: Angle not valid: <x?>",
                "1: Invalid LOADPDF flags <Q>, only I/E are accepted" } },
        { "LOADPDF=1,a.pdf,0,0,0,9", { "1: Warning - element's width equal to zero" } },
        { "MOSAIC=1,missing\\*.png,0,0,6,9", { "1: Folder not found: missing\\" } },
        { "MOSAIC=1,*.png,0,0,6,9,1,HS,2", {} },
        { "MOSAIC=1,,0,0,6,9,x?,Q,y?",
            { "1: Page number not valid: x?", "1: Invalid MOSAIC flags <Q>, only H/V/S are accepted",
                "1: Zoom not valid: y?" } },
        { "TRANSFORM=1", {} },
        { "TRANSFORM=1,0,0,100,0", { WrongCount(u"TRANSFORM", "TRANSFORM=1,0,0,100,0") } },
        { "TRANSFORM=1,0,0,100%,0,100,100,0,100", { "1: Invalid expression <100%>" } },
        { "TRANSFORM=1,,0,100,0,100,100,0,100", {} },
        { "VECTOR=1,none.svg,0,0,6,9", { "1: Missing image file <none.svg>", "1: Invalid image <none.svg>" } },
        { "VECTOR=1,none.svg,0,0,6,9,0,100,IEX",
            { "1: Missing image file <none.svg>", "1: Invalid image <none.svg>",
                "1: Invalid VECTOR flags <IEX>, only I/E are accepted" } },
        { "CHROMAKEY=topleft,10", {} },
        { "CHROMAKEY=NULL,x?", { "1: Invalid expression <x?>" } },
        { "CHROMAKEY=#FFFFFF,abc", {} },
        { "CHROMAKEY=#FFFFFF|#000000,10|0", {} },
        { "CHROMAKEY=red", { "1: Invalid parameter <RED>" } },
        { "CHROMAKEY=TOPLEFT|#FFFFFF", { "1: Invalid parameter <TOPLEFT|#FFFFFF>" } },
        { "CHROMAKEY=TOPLEFT,1,2", { WrongCount(u"CHROMAKEY", "CHROMAKEY=TOPLEFT,1,2") } },
        { "COLORCHANGE=1,0,0,6,9,#FF0000,#00FF00,,S", { "1: Invalid integer expression <>" } },
        { "COLORCHANGE=1,0,0,6,9,#FF0000|#0000FF,#00FF00#0000FF,5,SVBQ,mask.png,schema,x?,y?",
            { "1: Invalid COLORCHANGE flags <SVBQ>, only S/V/H/R/L/B/I/N/C/A/P/O/D are accepted",
                "1: Invalid expression <x?>", "1: Invalid integer expression <y?>" } },
        { "COLORCHANGE=1,0,0,0,9,#FF0000%,#00FF00",
            { "1: Warning - element's width equal to zero", "1: Invalid color <#FF0000%>" } },
        { "COLORCHANGE=1,0,0,6,9,#FF0000,#00FF00,1,B,,,,", { "1: Invalid integer expression <>" } },
        { "CONTOUR=1,0,0,6,9,#FF0000,0.1,OSX",
            { "1: Invalid pattern <OSX>, only O/D/S are accepted" } },
        { "CONTOUR=1,0,0,6,9,#FF0000|#00FF00", { "1: Invalid color <#FF0000|#00FF00>" } },
        { "CONTOUR=1,0,0,6,9,#FF0000,,O,,,", {} },
    };
    // Each line is a one-line script, and the streamed text names a failing case.
    for (const LineCase& c : cases)
        EXPECT_EQ(Check({ QString::fromUtf8(c.line) }), c.messages) << c.line;
}

TEST_F(CheckTest, CopyRaisesTheHighestCardToItsDestination)
{
    // "1-5|11-15" raises the card count to 15, the end of the second range.
    EXPECT_TRUE(Check({ "COPY=1-5|11-15,0,0,2,3" }).isEmpty());
    EXPECT_EQ(deck.Cards, 15);
}

TEST_F(CheckTest, VectorFilesAreNotLookedForWhenASaveMayWriteThem)
{
    // With a SAVE line earlier in the script, the missing vector file brings neither of its two
    // messages.
    EXPECT_TRUE(Check({ "SAVE=1,x.png,0,0,1,1", "VECTOR=1,none.svg,0,0,6,9" }).isEmpty());
}
