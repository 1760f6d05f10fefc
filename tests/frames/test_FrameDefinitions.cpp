// Frame definitions, frames taken from grid edges, the FRAMETRANS worker and the small routines
// that live beside them.
#include "frames/u_FrameDefinitions.h"

#include "TestFiles.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_TListFrame.h"
#include "RecordingScriptLine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh log, an engine that writes its messages to that log, and an empty deck.
// Define and Transform pass all three on, so a test can read back frames, validity and messages
// after a call.
class FrameDefinitions : public ::testing::Test {
protected:
    // Passing add as false is how the label pass handles a closing name, per the comment in
    // AddReplaceAndRepeat. The last argument is always an empty QString here.
    void Define(const QString& nameText, const QString& params, bool add = true)
    {
        DefineFrame(engine, deck, nameText, params, add, QString());
    }

    QString Transform(const QString& frame, const QString& dx, const QString& dy, const QString& mode,
        const QString& p1, const QString& p2, const QString& angle = "0")
    {
        return TransformFrameText(engine, deck, frame, dx, dy, mode, p1, p2, angle);
    }

    // The log must stay declared before the engine. Members are built in declaration order, and
    // the engine is constructed with a reference to the log, so moving the log below it would hand
    // the engine an unbuilt object.
    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameDefinitions, AddReplaceAndRepeat)
{
    Define("<box>", "1, 2, 3, 4");
    Define("<BOX>", "1,2,3,4"); // identical after trimming: nothing
    Define("<box>", "5,2,3,4"); // different: a second frame of the name
    Define("<box>", "9,9,9,9", false); // the label pass turns "</box>" into this
    // The first frame's "1,2,3,4" has been replaced in place by the non-adding definition, so it
    // now leads the list ahead of "5,2,3,4".
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "9,9,9,9", "5,2,3,4" }));
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameDefinitions, TheFifthItemIsTheFrameStringUntrimmed)
{
    // The quotes are stripped, but the space inside them survives. The lookup under "A" shows the
    // name is stored upper-cased without its brackets.
    Define("<a>", "1,2,3,4,\"#FF0000%10 \"");
    EXPECT_EQ(deck.GetFrameString("A"), "#FF0000%10 ");
}

TEST_F(FrameDefinitions, BadDefinitionsAreReportedAndDefineNothing)
{
    // The line text becomes the prefix of every message, giving "12: ...".
    engine.SetLineText("12");
    // The cases are three items, six items, a name with no brackets and a name with no closing
    // bracket.
    for (const auto& [name, params] : { std::pair<QString, QString> { "<a>", "1,2,3" },
             { "<a>", "1,2,3,4,5,6" }, { "a", "1,2,3,4" }, { "<a", "1,2,3,4" } }) {
        // Validity is reset for each case, so one failure cannot hide the next case's result.
        engine.SetValid(true);
        Define(name, params);
        EXPECT_FALSE(engine.Valid()) << name.toStdString() << " = " << params.toStdString();
    }
    EXPECT_EQ(deck.Frames->Count(), 0);
    ASSERT_EQ(log.History().size(), 4);
    EXPECT_EQ(log.History()[0],
        "12: Invalid frame definition, syntax: <name> = position x, position y, width, height");
}

TEST(GridEdges, NumberingOfACell)
{
    // The arguments are the number of columns, then the column, then the row. Edges are numbered
    // row by row: each row of cells has 3 tops then 4 verticals, which is 7 edges. For column 2 of
    // row 2, the top is 7+1=8, the left is 7+3+1=11, the right is 12, and the bottom is 14+1=15.
    // The count is 2*7+3=17.
    const GridCellEdges edges = GridEdgeTable(3, 2, 2);
    EXPECT_EQ(edges.Top, 8);
    EXPECT_EQ(edges.Left, 11);
    EXPECT_EQ(edges.Right, 12);
    EXPECT_EQ(edges.Bottom, 15);
    EXPECT_EQ(GridEdgeCount(3, 2), 17);
    // The first cell's edges, and the last bottom edge is the last of the list.
    const GridCellEdges first = GridEdgeTable(3, 1, 1);
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Left, 3);
    EXPECT_EQ(first.Right, 4);
    EXPECT_EQ(first.Bottom, 7);
    // Column 3 of row 2 has its bottom at 14+2=16, which is the count minus one.
    EXPECT_EQ(GridEdgeTable(3, 3, 2).Bottom, GridEdgeCount(3, 2) - 1);
}

// The edge frames of a grid of 2 x 1 cells of size 2, with edges 0.2 thick.
QStringList TwoCellEdges()
{
    // The order follows that numbering for 2 columns and 1 row: 2 tops, 3 verticals, 2 bottoms, 7
    // edges in all.
    return {
        "0,0,2,0.2", "2,0,2,0.2", // tops
        "0,0,0.2,2", "2,0,0.2,2", "4,0,0.2,2", // verticals
        "0,2,2,0.2", "2,2,2,0.2", // bottoms
    };
}

TEST_F(FrameDefinitions, GridCellsAndEdges)
{
    // Cell 2 takes top 1, left 3, right 4 and bottom 6. The frame starts inside both edges, at
    // x=2+0.2 and y=0+0.2. Its width is 4-2.2=1.8 and its height is 2-0.2=1.8.
    DefineGridCellFrame(engine, deck, TwoCellEdges(), 2, 2, 1, "<cell>", true, "g");
    // Side 2 takes the cell's right edge, index 4. Side 3 on the next line takes cell 1's bottom
    // edge, index 5.
    DefineGridEdgeFrame(engine, deck, TwoCellEdges(), 2, 2, 1, 2, "<right>", true, "g");
    DefineGridEdgeFrame(engine, deck, TwoCellEdges(), 2, 1, 1, 3, "<bottom>", true, "g");
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "2.2,0.2,1.8,1.8", "4,0,0.2,2", "0,2,2,0.2" }));
    EXPECT_EQ(deck.FrameTag("CELL"), "g");
    // Beyond the list or another side: nothing, silently.
    DefineGridCellFrame(engine, deck, TwoCellEdges(), 2, 1, 2, "<none>", true, "g");
    DefineGridEdgeFrame(engine, deck, TwoCellEdges(), 2, 1, 1, 5, "<none>", true, "g");
    EXPECT_EQ(deck.Frames->Count(), 3);
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameDefinitions, TransformModes)
{
    // H, V and M mirror about x=p1, y=p2 or both: 2*5-1-2=7. C scales the width by p1 about the
    // centre, giving a width of 4 around centre 2, so x is 0. R rotates by the angle about
    // (p1,p2), turning x 1..3, y 0..2 into x -2..0, y 1..3. S shifts by dx,dy and adds p1,p2 to
    // the size.
    EXPECT_EQ(Transform("1,1,2,2", "0", "0", "H", "5", "0"), "7,1,2,2");
    EXPECT_EQ(Transform("1,1,2,2", "0", "0", "C", "2", "0"), "0,1,4,2");
    EXPECT_EQ(Transform("1,0,2,2", "0", "0", "R", "0", "0", "90"), "-2,1,2,2");
    EXPECT_EQ(Transform("1,1,2,2", "1", "-1", "S", "1", "0"), "2,0,3,2");
    EXPECT_EQ(Transform("1,1,2,2", "0", "0", "V", "0", "5"), "1,7,2,2");
    EXPECT_EQ(Transform("1,1,2,2", "0", "0", "M", "5", "5"), "7,7,2,2");
    // X and the lower-case h both come back with the offset applied and zero size.
    EXPECT_EQ(Transform("1,1,2,2", "0.5", "0", "X", "5", "5"), "1.5,1,0,0");
    EXPECT_EQ(Transform("1,1,2,2", "0", "0", "h", "5", "0"), "1,1,0,0"); // modes are exact
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameDefinitions, TransformOffsetsInPercentOfTheCard)
{
    // The card is 6 x 9 cm: 50% across is 3, 10% down is 0.9.
    EXPECT_EQ(Transform("1,1,2,2", "50%", "10%", "S", "0", "0"), "4,1.9,2,2");
}

TEST_F(FrameDefinitions, TransformOfABadFrameTextIsReported)
{
    // Three items are refused. The result is empty, the engine turns invalid and one message is
    // written.
    EXPECT_EQ(Transform("1,1,2", "0", "0", "S", "0", "0"), "");
    EXPECT_FALSE(engine.Valid());
    EXPECT_EQ(log.History().size(), 1);
}

TEST(FrameSharedRoutines, FrameFunctionCalls)
{
    // A call counts only when its name opens the text, in any case, and is followed by "(".
    // FRAMELINE is not among the names matched.
    EXPECT_TRUE(IsFrameFunctionCall(u"framebox(0,0,1,1,1,1)"));
    EXPECT_TRUE(IsFrameFunctionCall(u"FRAMEBEZIER(1"));
    EXPECT_TRUE(IsFrameFunctionCall(u"FrameList(a)"));
    EXPECT_FALSE(IsFrameFunctionCall(u"FRAMELINE(a, b)"));
    EXPECT_FALSE(IsFrameFunctionCall(u" FRAMEBOX("));
    EXPECT_FALSE(IsFrameFunctionCall(u"FRAMEBOX"));
}

TEST(FrameSharedRoutines, DigitCounts)
{
    // The sign and the fraction are ignored. A zero integer part still counts as one digit.
    EXPECT_EQ(IntegerDigitCount(0.5), 1);
    EXPECT_EQ(IntegerDigitCount(-123.9), 3);
    EXPECT_EQ(IntegerDigitCount(1000), 4);
    EXPECT_EQ(IntegerDigitCount(999.999), 3);
    EXPECT_EQ(FractionDigits(2.25), 2);
    EXPECT_EQ(FractionDigits(3), 0);
    EXPECT_EQ(FractionDigits(-0.125), 3);
}

TEST(FrameSharedRoutines, ListItems)
{
    EXPECT_EQ(MaxSequenceLength({ "a=1|2|3", "b", "c=x|y" }), 3);
    EXPECT_EQ(MaxSequenceLength({ "a", "b" }), 0);
    const QStringList widths { "3", "x", "5" };
    // Indexes start at 1 and wrap: 6 maps to the third item and 0 to the last. The item "x" and
    // the empty list both give 1.
    EXPECT_EQ(CyclicIntItem(widths, 1), 3);
    EXPECT_EQ(CyclicIntItem(widths, 2), 1);
    EXPECT_EQ(CyclicIntItem(widths, 6), 5);
    EXPECT_EQ(CyclicIntItem(widths, 0), 5);
    EXPECT_EQ(CyclicIntItem({}, 4), 1);
}

TEST(FrameSharedRoutines, VersionDifferences)
{
    // In [a], position 2 differs (2 against 9) and position 4 exists only in the second text. In
    // [b], y adds position 2, which is already listed. The line "plain" is ignored.
    EXPECT_EQ(VersionDiffPositions("[a]=1|2|3\n[b]=x", "[a]=1|9|3|4\n[b]=x|y\nplain"), "2,4");
    EXPECT_EQ(VersionDiffPositions("[a]=1|2", "[a]=1|2"), "");
    // A descending range reverses the items. Lines without "[...]=" and items inside the range
    // pass through unchanged.
    EXPECT_EQ(FilterSequencesByRange("[a]=p|q|r|s\nplain\n[b]=x", "3-1"), "[a]=r|q|p\nplain\n[b]=x");
    EXPECT_EQ(FilterSequencesByRange("[a]=p|q|r|s", "2,4"), "[a]=q|s");
}

TEST(FrameSharedRoutines, ZipSignature)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        WriteBytes(dir.filePath(name), bytes);
        return dir.filePath(name);
    };
    // Only the four-byte signature counts. A three-byte prefix, another format's header and a
    // missing file all give false.
    EXPECT_TRUE(IsZipFile(write("a.qvs", QByteArray("PK\x03\x04rest", 8))));
    EXPECT_FALSE(IsZipFile(write("b.qvs", QByteArray("PK\x03", 3))));
    EXPECT_FALSE(IsZipFile(write("c.qvs", QByteArray("SQLite format 3"))));
    EXPECT_FALSE(IsZipFile(dir.filePath("missing.qvs")));
}

} // namespace
