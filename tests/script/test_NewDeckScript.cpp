// A new deck's starting script: the page lines, the gaps, the grid and colour labels, the image
// list of a folder, the checks of the choices and the automatic layout of a linked file.
#include "script/u_NewDeckScript.h"

#include "TestFiles.h"
#include "core/u_DefaultColors.h"
#include "deck/ScopedSettingsFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs NewDeckScript and records a test failure whenever the failure text it fills is not empty,
// so each test can compare the returned lines directly.
QStringList Script(const NewDeckChoices& choices)
{
    QString failure;
    QStringList lines = NewDeckScript(choices, failure);
    EXPECT_EQ(failure, QString());
    return lines;
}

// These are the six lines, in order, that default choices produce. Later tests slice after
// kPageLines.size() to reach whatever the script adds behind them.
const QStringList kPageLines { "BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300",
    "CARDSIZE=6,9", "BASERANGE=,ON" };

} // namespace

TEST(NewDeckScript, DefaultChoicesGiveTheSixPageLines)
{
    EXPECT_EQ(Script({}), kPageLines);
}

TEST(NewDeckScript, PageChoicesShapeTheirLines)
{
    // Change edits default choices. Line holds two expected adjacent script lines joined by '|'.
    // The first part locates a position in the script and the second must be the very next line.
    struct Case {
        void (*Change)(NewDeckChoices&);
        QString Line;
    };
    // With only GapH set, BASERANGE still follows CARDSIZE, so no GAP line appears; both gaps give
    // GAP=0.5,0.5. Letter in inches gives 8.5,11. With BORDER=NONE the colour is dropped, while
    // MARK without a colour gets #000000. " 72 " is trimmed to DPI=72. With BaseRangeOn off,
    // CARDS=12 is followed directly by the border line.
    const Case cases[] = {
        { [](NewDeckChoices& c) { c.GapH = "0.5"; }, "CARDSIZE=6,9|BASERANGE=,ON" },
        { [](NewDeckChoices& c) { c.GapH = c.GapV = "0.5"; }, "CARDSIZE=6,9|GAP=0.5,0.5" },
        { [](NewDeckChoices& c) { c.PageSize = NewDeckPageSize::Letter, c.Unit = NewDeckUnit::Inch; },
            "UNIT=INCH|PAGE=8.5,11,PORTRAIT,HV" },
        { [](NewDeckChoices& c) {
             c.PageSize = NewDeckPageSize::A3, c.Unit = NewDeckUnit::Mm, c.Landscape = true;
         },
            "UNIT=MM|PAGE=297,420,LANDSCAPE,HV" },
        { [](NewDeckChoices& c) { c.CenterPage = false, c.MarginTop = "2"; },
            "CARDSIZE=6,9|MARGINS=1,1,2,1" },
        { [](NewDeckChoices& c) { c.BorderColor = "#FF0000", c.BorderThickness = "0.1"; },
            "BORDER=RECTANGLE,#FF0000,0.1|UNIT=CM" },
        { [](NewDeckChoices& c) { c.Border = NewDeckBorder::Mark, c.BorderThickness = "0.1"; },
            "BORDER=MARK,#000000,0.1|UNIT=CM" },
        { [](NewDeckChoices& c) { c.Border = NewDeckBorder::None, c.BorderColor = "#FF0000"; },
            "BORDER=NONE|UNIT=CM" },
        { [](NewDeckChoices& c) { c.Dpi = NewDeckDpi::Custom, c.CustomDpi = " 72 "; },
            "DPI=72|CARDSIZE=6,9" },
        { [](NewDeckChoices& c) { c.CardCount = "12", c.BaseRangeOn = false; }, "CARDS=12|BORDER=RECTANGLE" },
    };
    // The first half must be found and the second half must sit right after it. Failure messages
    // print the case and, on a miss, the whole script.
    for (const Case& test : cases) {
        NewDeckChoices choices;
        test.Change(choices);
        const QStringList lines = Script(choices);
        const QStringList pair = test.Line.split(u'|');
        const qsizetype at = lines.indexOf(pair[0]);
        ASSERT_GE(at, 0) << test.Line.toStdString() << "\n" << lines.join(u'\n').toStdString();
        ASSERT_LT(at + 1, lines.size()) << test.Line.toStdString();
        EXPECT_EQ(lines[at + 1], pair[1]) << test.Line.toStdString();
    }
    // Turning BaseRangeOn off must remove the BASERANGE line entirely, not just move it.
    NewDeckChoices noBaseRange;
    noBaseRange.BaseRangeOn = false;
    EXPECT_FALSE(Script(noBaseRange).contains("BASERANGE=,ON"));
}

// Two rows and three columns on a 6 x 9 card give cells 6/3 = 2 wide and 9/2 = 4.5 high. Numbering
// runs along a row first, so Cell4 starts the second row at y = 4.5. A blank line separates the
// cells from the page lines.
TEST(NewDeckScript, GridLabelsCutTheCardIntoCellsRowByRow)
{
    NewDeckChoices choices;
    choices.GridLabels = true;
    choices.GridRows = "2";
    choices.GridColumns = "3";
    EXPECT_EQ(Script(choices).mid(kPageLines.size()),
        (QStringList { "", "[Cell1]=0,0,2,4.5", "[Cell2]=2,0,2,4.5", "[Cell3]=4,0,2,4.5",
            "[Cell4]=0,4.5,2,4.5", "[Cell5]=2,4.5,2,4.5", "[Cell6]=4,4.5,2,4.5" }));
    // GridVisible appends a GRID line whose range is empty without a card count and becomes "1-2"
    // once CardCount is "2". It ends with the column count, then the row count.
    choices.GridVisible = true;
    EXPECT_EQ(Script(choices).last(), "GRID=,0,0,6,9,#000000,0,3,2");
    choices.CardCount = "2";
    EXPECT_EQ(Script(choices).last(), "GRID=1-2,0,0,6,9,#000000,0,3,2");

    // With 4 rows and 3 columns there are 12 cells, so the numbers get two digits
    // (Cell01..Cell12). Each cell is 9/4 = 2.25 high, and the last cell starts at x = 4, y = 6.75.
    const QStringList many = GridLabelLines("6", "9", 4, 3, false, {});
    EXPECT_EQ(many.first(), "[Cell01]=0,0,2,2.25");
    EXPECT_EQ(many.last(), "[Cell12]=4,6.75,2,2.25");
}

// Colour labels come before the page lines: 1106 label lines, one blank line, then the six page
// lines. The first label is built from DefaultColors[0]'s name and Html value.
TEST(NewDeckScript, ColourLabelsNameEveryColourThenABlank)
{
    NewDeckChoices choices;
    choices.ColorLabels = true;
    const QStringList lines = Script(choices);
    ASSERT_EQ(lines.size(), 1106 + 1 + kPageLines.size());
    EXPECT_EQ(lines[0], u'[' + DefaultColors[0].Name + "]=" + QLatin1String(DefaultColors[0].Html));
    EXPECT_TRUE(lines[1105].startsWith(u'[')) << lines[1105].toStdString();
    EXPECT_EQ(lines[1106], QString());
    EXPECT_EQ(lines.mid(1107), kPageLines);
}

// The image lines and the text lines each follow their own blank line, with the image block placed
// first.
TEST(NewDeckScript, ImageAndTextListsFollowThePageLines)
{
    NewDeckChoices choices;
    choices.ImageLines = QStringList { "IMAGE=1,a.png,0,0,6,9" };
    choices.TextLines = QStringList { "FONT=Arial,12,,#000000", "TEXT=1,Hello,0,0,6,9" };
    EXPECT_EQ(Script(choices).mid(kPageLines.size()),
        (QStringList { "", "IMAGE=1,a.png,0,0,6,9", "", "FONT=Arial,12,,#000000", "TEXT=1,Hello,0,0,6,9" }));
}

// notes.txt sits among the pictures to show that only picture files reach the explicit list
// checked further down.
TEST(NewDeckScript, AFolderOfPicturesBecomesAnImageList)
{
    QTemporaryDir dir;
    for (const char* name : { "b.PNG", "a.jpg", "notes.txt", "C.gif" })
        WriteBytes(dir.filePath(name), "x");
    NewDeckChoices choices;
    choices.ImageFolder = dir.path();
    const QString folder = dir.path() + u'/';
    // By default the folder becomes a DIRFILES label, and one IMAGE line covers cards 1 to the
    // label's item count, filling the whole 6 x 9 card.
    EXPECT_EQ(Script(choices).mid(kPageLines.size()),
        (QStringList { "", "[IMAGELIST]=DIRFILES(" + dir.path() + ")", "",
            "IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,6,9,0,P" }));
    // Without DIRFILES, the pictures are written as a braced multi-line label of full paths. They
    // are sorted without regard to case (a.jpg, b.PNG, C.gif), each but the last ends in '|', and
    // notes.txt is absent.
    choices.UseDirFiles = false;
    EXPECT_EQ(Script(choices).mid(kPageLines.size()),
        (QStringList { "", "{[IMAGELIST]=", '"' + folder + "a.jpg|", folder + "b.PNG|", folder + "C.gif\"",
            "}", "", "IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,6,9,0,P" }));
}

// Each refused field gives one message quoting its raw text in angle brackets. The messages come
// in a fixed order, matching the list below.
TEST(NewDeckScript, ChecksNameEveryRefusedField)
{
    NewDeckChoices choices;
    choices.BorderColor = "red";
    EXPECT_EQ(NewDeckProblems(choices), QStringList { "<red> is not a valid border color." });
    // With no border the colour is not checked, so the same "red" no longer counts as a problem.
    choices.Border = NewDeckBorder::None;
    EXPECT_EQ(NewDeckProblems(choices), QStringList());

    // This case refuses a comma decimal ("20,5"), an unset custom page height, an empty custom
    // DPI, an empty gap, a unit suffix, a negative margin, a fractional card count, zero rows and
    // a non-numeric column count.
    NewDeckChoices many;
    many.PageSize = NewDeckPageSize::Custom;
    many.PageWidth = "20,5";
    many.Dpi = NewDeckDpi::Custom;
    many.GapV = "";
    many.CardHeight = "9cm";
    many.MarginBottom = "-1";
    many.CardCount = "2.5";
    many.GridLabels = true;
    many.GridRows = "0";
    many.GridColumns = "x";
    EXPECT_EQ(NewDeckProblems(many),
        (QStringList { "<20,5> is not a valid page width.", "<> is not a valid page height.",
            "<> is not a valid DPI value.", "<> is not a valid vertical gap.",
            "<9cm> is not a valid card height.", "<-1> is not a valid bottom margin.",
            "<2.5> is not a valid card number.", "<0> is not a valid row number.",
            "<x> is not a valid column number." }));
    // The same comma form is converted to "2.5" when NormalisedNumberText is given ',' as the
    // separator, and surrounding spaces are trimmed.
    EXPECT_EQ(NormalisedNumberText(" 2,5 ", u','), "2.5");
}

// Link writes the given bytes as cards.csv in the temporary folder and returns its path. Layout
// runs AutoLinkLayout for a 6 x 9 card and fails the test if an error text comes back. The
// settings folder is held for the fixture's lifetime.
class AutoLinkLayoutTest : public ::testing::Test {
protected:
    QString Link(const QByteArray& bytes)
    {
        const QString file = dir.filePath("cards.csv");
        WriteBytes(file, bytes);
        return file;
    }
    QStringList Layout(const QString& file, bool grid = false, bool frames = false)
    {
        QStringList lines;
        EXPECT_EQ(AutoLinkLayout(file, "6", "9", grid, frames, lines), QString());
        return lines;
    }

    ScopedSettingsFolder settings;
    QTemporaryDir dir;
};

// Five fields on a tall card take three rows in two columns, giving six frames of 50% x 33% filled
// down the first column first; the sixth frame is left unused. A FONT line appears only when the
// size changes: 8% before name and 5% before text.
TEST_F(AutoLinkLayoutTest, FiveFieldsOnATallCardTakeThreeRowsOfTwoColumns)
{
    const QString file = Link("name,colour,picture,text,cost\nOrc,#FF0000,orc.png,A big orc,3\n");
    // orc.png is created beside the file so that the picture field's value names an existing file,
    // and that field gets an IMAGE line.
    WriteBytes(dir.filePath("orc.png"), "x");
    EXPECT_EQ(Layout(file, false, true),
        (QStringList { "VISUAL=, 10, 10", "<FRAME1>=0%,0%,50%,33%", "<FRAME2>=0%,33%,50%,33%",
            "<FRAME3>=0%,66%,50%,33%", "<FRAME4>=50%,0%,50%,33%", "<FRAME5>=50%,33%,50%,33%",
            "<FRAME6>=50%,66%,50%,33%", "FONT=Arial,8%,F,#000000", ";Field: name",
            "TEXT=\"1-{(name)}\",[name],<FRAME1>,CENTER,CENTER", ";Field: colour",
            "RECTANGLE=\"1-{(colour)}\",<FRAME2>,[colour]", ";Field: picture",
            "IMAGE=\"1-{(picture)}\",[picture],<FRAME3>,0,P", "FONT=Arial,5%,F,#000000", ";Field: text",
            "TEXT=\"1-{(text)}\",[text],<FRAME4>,CENTER,WWTOP", ";Field: cost",
            "RECTANGLE=\"1-{(cost)}\",<FRAME5>,[cost]", "ENDVISUAL" }));
}

// Without frames the percentages are written inline: two fields stacked in one column, each 50%
// high. With the grid on, each field is followed by a black EMPTY outline at 2% over the same
// area. The quoted "x, y" stays a single value.
TEST_F(AutoLinkLayoutTest, FramesWithoutNamesAndTheVisibleGrid)
{
    const QStringList lines = Layout(Link("a,b\n#00FF00,\"x, y\"\n"), true);
    EXPECT_EQ(lines,
        (QStringList { "VISUAL=, 10, 10", ";Field: a", "RECTANGLE=\"1-{(a)}\",0%,0%,100%,50%,[a]",
            "RECTANGLE=\"1-{(a)}\",0%,0%,100%,50%,#000000,EMPTY,2%", "FONT=Arial,8%,F,#000000", ";Field: b",
            "TEXT=\"1-{(b)}\",[b],0%,50%,100%,50%,CENTER,WWTOP",
            "RECTANGLE=\"1-{(b)}\",0%,50%,100%,50%,#000000,EMPTY,2%", "ENDVISUAL" }));
}

// The second row has only one value, so the first field reads "Words here" and the others are
// empty. Three fields give 33% rows, and the empty third field still gets a RECTANGLE line.
TEST_F(AutoLinkLayoutTest, AShortSecondRowGivesEmptyValues)
{
    const QStringList lines = Layout(Link("first,second,third\nWords here\n"));
    EXPECT_TRUE(lines.contains("TEXT=\"1-{(first)}\",[first],0%,0%,100%,33%,CENTER,WWTOP"))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains("RECTANGLE=\"1-{(third)}\",0%,66%,100%,33%,[third]"))
        << lines.join(u'\n').toStdString();
}

// An empty file gives no lines and no error. A missing file returns an error that names it and
// leaves the lines untouched.
TEST_F(AutoLinkLayoutTest, AnEmptyFileGivesNoLayoutAndAnUnreadableOneIsNamed)
{
    EXPECT_EQ(Layout(Link("")), QStringList());
    QStringList lines;
    const QString failure = AutoLinkLayout(dir.filePath("missing.csv"), "6", "9", false, false, lines);
    EXPECT_TRUE(failure.contains("missing.csv")) << failure.toStdString();
    EXPECT_EQ(lines, QStringList());
}

// A missing link file adds nothing and raises no failure. An existing one adds a blank line, a
// LINK line and the automatic layout, which ends the script with ENDVISUAL.
TEST_F(AutoLinkLayoutTest, TheScriptLinksAnExistingFileOnly)
{
    NewDeckChoices choices;
    choices.LinkFile = dir.filePath("missing.csv");
    choices.AutoLayout = true;
    EXPECT_EQ(Script(choices), kPageLines);
    choices.LinkFile = Link("a\n1\n");
    const QStringList lines = Script(choices);
    EXPECT_EQ(
        lines.mid(kPageLines.size(), 3), (QStringList { "", "LINK=" + choices.LinkFile, "VISUAL=, 10, 10" }));
    EXPECT_EQ(lines.last(), "ENDVISUAL");
}
