// The checks of the image directives: counts, size warnings, ranges, every parameter's test and
// the image-file test, each message in the order the line gives it.
#include "CheckFixture.h"

#include "TestFiles.h"

#include <QTemporaryDir>

namespace {

// One single-line script, its messages in order, and whether the build line ends up commented out.
struct LineCase {
    const char* line;
    QStringList messages;
    bool disabled = false; // the line is commented out for the build
};

class ValidateImagesTest : public CheckTest {
protected:
    // The single file a.png is created in a fresh temporary folder, and the deck's file name is
    // placed in that folder. In the cases a.png is then found, while none.png and nofile.png are
    // not.
    void SetUp() override
    {
        CheckTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The file holds only the byte "x"; the cases show that only its presence is tested.
        WriteBytes(m_dir.filePath("a.png"), "x");
        deck.FileName = m_dir.filePath("deck.txt");
        // Placeholders are off for these checks and set back to true in TearDown, so later tests
        // see them on again.
        DMBase().UsePlaceholders = false;
    }
    void TearDown() override
    {
        DMBase().UsePlaceholders = true;
        CheckTest::TearDown();
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ValidateImagesTest, ImageDirectivesTestEveryItemByItsKind)
{
    // The full lists, in the order the messages give them, used to build the expected filter and
    // blend messages.
    const QString filters = "NEAREST/DRAFT/LINEAR/COSINE/SPLINE/LANCZOS/MITCHELL";
    const QString blends = "SOLID/ADD/SUB/MOD/DIV/DARKEN/LIGHTEN/SCREEN/DODGE/BURN/DIFFERENCE/EXCLUSION/AVERAGE/"
                           "SCALE/BLENDADD/BLENDMOD";
    // IMAGE accepts 6, 9 and 11 items here and refuses 10, and a wrong count comments the line
    // out.
    const std::vector<LineCase> cases {
        // IMAGE: counts, the file after tag removal, flags, alpha and the extra positions.
        { "IMAGE=1,a.png,0,0,6,6", {} },
        { "IMAGE=1,a.png,0,0,6,6,0,P,100", {} },
        { "IMAGE=1,a.png,0,0,6,6,0,P,100,1", { WrongCount(u"IMAGE", "IMAGE=1,a.png,0,0,6,6,0,P,100,1") }, true },
        { "IMAGE=1,a.png,0,0,6,6,0,P,100,1,2", {} },
        { "IMAGE=1,<b>a.png</b>,0,0,6,6", {} },
        { "IMAGE=1,<b>none.png</b>,0,0,6,6", { "1: Missing image file <none.png>", "1: Invalid image <none.png>" } },
        { "IMAGE=1,a.png|nofile.png,0,0,6,6",
            { "1: Missing image file <nofile.png>", "1: Invalid image <a.png|nofile.png>" } },
        { "IMAGE=1,{img},0,0,6,6", {} },
        { "IMAGE=1,https://example.org/a.png,0,0,6,6", {} },
        { "IMAGE=1,a.png,0,0,6,6,0,PQ", { "1: Invalid IMAGE flags <PQ>, only T/A/P/D/G/X/H/V/N/R/C/U/E/S/W/I/J/O are accepted" },
            true },
        { "IMAGE=1,a.png,0,0,6,6,0,P|T", {} },
        { "IMAGE=x-,a.png,0,0,0,6,y?,P,", { "1: Warning - element's width equal to zero", "1: Wrong range <x->",
                                              "1: Invalid expression <y?>", "1: Invalid expression <>" },
            true },
        { "IMAGE=1,a.png,0,0,6,6,0,P,100,,q?", { "1: Invalid expression <q?>" }, true },
        // ICON: the key, the factors and offsets, the file last.
        { "ICON=1,A,a.png", {} },
        { "ICON=1, ,none.png,x?,1,1,y?,z?,w?",
            { "1: Icon key can't be empty", "1: Invalid width factor <x?>", "1: Invalid vertical offset <y?>",
                "1: Invalid expression <z?>", "1: Invalid expression <w?>", "1: Missing image file <none.png>",
                "1: Invalid image <none.png>" },
            true },
        // ICONS: positions, flags, alignments, key length; the size warning last, without frames.
        { "ICONS=1,AB,0,0,0,1,1,1", { "1: Warning - element's width equal to zero" } },
        { "ICONS=1,AB,0,0,0,1,1,1,0,T,LEFT,TOP,255,1,100,100,frames", {} },
        { "ICONS=1,AB,0,0,1,1,1,1,0,Q,MIDDLE,UP,255,x",
            { "1: Invalid ICONS flags <Q>, only T/A/R/N/P/C/V/W/H/L/X are accepted",
                "1: Invalid alignment <MIDDLE>, only LEFT/CENTER/RIGHT are accepted",
                "1: Invalid alignment <UP>, only TOP/CENTER/BOTTOM are accepted", "1: Invalid key length <x>" },
            true },
        // PATTERN: size warning, range, file, then the items.
        { "PATTERN=1,a.png,1,0,0,1,1,0,0", {} },
        { "PATTERN=1,none.png,?,0,0,0,1,0,0,0,Z",
            { "1: Warning - element's width equal to zero", "1: Missing image file <none.png>",
                "1: Invalid image <none.png>", "1: Invalid expression <?>",
                "1: Invalid PATTERN flags <Z>, only T/A/R/N/P/V are accepted" },
            true },
        // IMAGESIZE and IMAGELIMIT.
        { "IMAGESIZE=1,a.png", {} },
        { "IMAGESIZE=1,none.png", { "1: Missing image file <none.png>", "1: Invalid image <none.png>" } },
        { "IMAGESIZE=1", { WrongCount(u"IMAGESIZE", "IMAGESIZE=1") }, true },
        { "IMAGELIMIT=1,0,0,1,1,#FFFFFF,10", {} },
        { "IMAGELIMIT=1,0,0,0,1,#QQ,x?",
            { "1: Warning - element's width equal to zero", "1: Invalid color <#QQ>",
                "1: Invalid integer expression <x?>" },
            true },
        // IMAGEFILTER: names in any case; the mask is the build's.
        { "IMAGEFILTER=lanczos,screen,whatever.gif", {} },
        { "IMAGEFILTER=LINEAR,normal", { "1: Invalid blend <NORMAL>, only " + blends + " are accepted" }, true },
        { "IMAGEFILTER=cubic", { "1: Invalid filter <CUBIC>, only " + filters + " are accepted" }, true },
    };
    // Every line is validated alone, and its whole message list is compared in order.
    for (const LineCase& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(Check({ line }), c.messages) << c.line;
        // value(0) gives an empty string when no work line is left, which counts as not disabled.
        EXPECT_EQ(deck.WorkLines.value(0).startsWith(u'\''), c.disabled) << c.line;
    }
}

// With a SAVE line in the script, neither the IMAGE nor the IMAGESIZE file is reported missing, so
// no message at all is logged.
TEST_F(ValidateImagesTest, AScriptWithSaveTestsNoImageFile)
{
    EXPECT_EQ(Check({ "SAVE=1,x.png,0,0,1,1", "IMAGE=1,none.png,0,0,6,6", "IMAGESIZE=1,gone.png" }), QStringList());
}

} // namespace
