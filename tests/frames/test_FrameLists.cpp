// FRAMELIST, FRAMESUB, FRAMECOUNT and FRAMEMELD over frames that FRAMEBOX made: orders, steps,
// numbering, spans, differences, counts and the merged frames.
#include "frames/u_FrameFunctions.h"

#include "RecordingScriptLine.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

class FrameLists : public ::testing::Test {
protected:
    void SetUp() override { engine.SetLineText("3"); }

    // Unlike the FrameMazes and FrameTransforms fixtures, this Eval takes the call first and the
    // label second, and passes them to EvalFrameFunction in the opposite order; swapping the
    // arguments at a call site would evaluate the label as the function.
    QString Eval(const QString& value, const QString& label)
    {
        return EvalFrameFunction(engine, deck, label, value);
    }

    // A FRAMEBOX grid of 3 columns and 2 rows named G1 ... G6 in row order.
    void MakeGrid()
    {
        // Clearing first keeps frames from an earlier grid, or the list frames a previous call
        // left under [l], out of the next FRAMELIST result.
        deck.ClearFrames();
        Eval("FRAMEBOX(0, 0, 3, 2, 1, 1, N)", "[g]");
    }

    // The grid numbers of the frames a FRAMELIST call gives, in the order given.
    QList<int> Order(const QString& call)
    {
        // The grid is rebuilt on every call, so each case in a table sees the same six frames and
        // none of the frames made by the case before.
        MakeGrid();
        QString result = Eval(call, "[l]");
        // A result can come back wrapped in double quotes, as the label test below shows;
        // stripping them leaves the plain "x,y,w,h|x,y,w,h" list.
        if (result.startsWith(u'"'))
            result = result.mid(1).chopped(1);
        QList<int> numbers;
        for (const QString& coord : result.split(u'|', Qt::SkipEmptyParts)) {
            const QStringList items = coord.split(u',');
            // Only x and y are read, and turned back into the grid number as row times 3 columns
            // plus column plus one; for example "1,1,1,1" gives 1 * 3 + 1 + 1 = 5, the frame G5.
            numbers.append(items[1].toInt() * 3 + items[0].toInt() + 1);
        }
        return numbers;
    }

    // Names are compared exactly and case-sensitively, so the tests pass the upper-case names the
    // evaluation gives. The texts come back in store order.
    QStringList CoordsOf(const QString& name) const
    {
        QStringList coords;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            if (deck.Frames->GetFrame(i)->Name() == name)
                coords.append(deck.Frames->GetFrame(i)->CoordText());
        return coords;
    }

    // The log is declared before the engine because members are built in declaration order and the
    // engine is constructed with the log.
    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameLists, OrdersOfAThreeByTwoGrid)
{
    struct Case {
        QString call;
        QList<int> order;
    };
    // Expected orders for each prefix. The plain form goes in row order. The 0xA3 character
    // reverses each row. $ reverses every second row (1, 2, 3, 6, 5, 4), and % walks by columns
    // (1, 4, 2, 5, 3, 6). - reverses the whole list, and &n keeps every n-th frame, starting with
    // the n-th. So -g*&2 takes 6, 5, 4, 3, 2, 1 and keeps 5, 3, 1. A backwards range such as
    // g3..g1 gives nothing, and an unknown name is skipped.
    const Case cases[] = {
        { "FRAMELIST(g*)", { 1, 2, 3, 4, 5, 6 } },
        { QString("FRAMELIST(") + QChar(0xA3) + "g*)", { 3, 2, 1, 6, 5, 4 } },
        { "FRAMELIST($g*)", { 1, 2, 3, 6, 5, 4 } },
        { QString("FRAMELIST($") + QChar(0xA3) + "g*)", { 3, 2, 1, 6, 5, 4 } },
        { "FRAMELIST(%g*)", { 1, 4, 2, 5, 3, 6 } },
        { "FRAMELIST(%$g*)", { 1, 4, 5, 2, 3, 6 } },
        { QString("FRAMELIST(%") + QChar(0xA3) + "g*)", { 4, 1, 5, 2, 6, 3 } },
        { "FRAMELIST(-g*)", { 6, 5, 4, 3, 2, 1 } },
        { "FRAMELIST(g*&2)", { 2, 4, 6 } },
        { "FRAMELIST(-g*&2)", { 5, 3, 1 } },
        { "FRAMELIST(<g*>&3)", { 3, 6 } },
        // A step below one counts as one.
        { "FRAMELIST(g*&0)", { 1, 2, 3, 4, 5, 6 } },
        { "FRAMELIST(-g*&-4)", { 6, 5, 4, 3, 2, 1 } },
        { "FRAMELIST(g1..g3)", { 1, 2, 3 } },
        { "FRAMELIST(g3..g1)", {} },
        { "FRAMELIST(g6, g1..g2, nothing)", { 6, 1, 2 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Order(c.call), c.order) << c.call.toStdString();
    // None of the cases logs anything, not even the backwards range or the unknown name.
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameLists, ListFramesTakeTheLabelsNameAndNumbersRestartPerItem)
{
    MakeGrid();
    // Six coordinates joined by five bars.
    EXPECT_EQ(Eval("FRAMELIST(g*)", "[l]").count(u'|'), 5);
    // The list frames are named after the label in upper case, while the tag keeps the label's own
    // text, "l".
    EXPECT_EQ(CoordsOf("L").size(), 6);
    EXPECT_EQ(deck.FrameTag("L"), "l");
    MakeGrid();
    // With + before each item, numbering restarts at each item. G1 and G2 therefore both become
    // L1, and CoordsOf("L1") holds both coordinates.
    EXPECT_EQ(Eval("FRAMELIST(+g1, +g2)", "[l]"), "\"0,0,1,1|1,0,1,1\"");
    EXPECT_EQ(CoordsOf("L1"), QStringList({ "0,0,1,1", "1,0,1,1" }));
    MakeGrid();
    Eval("FRAMELIST(+g*&2)", "[l]");
    // +g*&2 is a single item of three frames, G2, G4 and G6. Its third frame is G6 at column 2,
    // row 1, numbered L3.
    EXPECT_EQ(CoordsOf("L3"), QStringList({ "2,1,1,1" }));
}

TEST_F(FrameLists, SlashGroupNamesReplaceTheShortName)
{
    MakeGrid();
    // An LM frame already exists at 9,9. The expected list below holds only the two new
    // coordinates, so the evaluation replaces it.
    deck.AddFrame("LM", "9", "9", "9", "9", true, "");
    // The label "l/m" gives the name LM, with the slash dropped and the text upper-cased, while
    // the tag keeps "l/m".
    Eval("FRAMELIST(g1, g2)", "[l/m]");
    EXPECT_EQ(CoordsOf("LM"), QStringList({ "0,0,1,1", "1,0,1,1" }));
    EXPECT_EQ(deck.FrameTag("LM"), "l/m");
}

TEST_F(FrameLists, SubLeavesTheBorderAndCountAddsUp)
{
    // 36 unit cells covering 0..6 in both directions.
    Eval("FRAMEBOX(0, 0, 6, 6, 1, 1)", "[a]");
    // 16 unit cells covering 1..5, all of them inside the first grid.
    Eval("FRAMEBOX(1, 1, 4, 4, 1, 1)", "[b]");
    // The call returns its arguments run together without separators. The frames it makes under S
    // are the A cells not matched by a B cell: 36 - 16 = 20 border cells.
    EXPECT_EQ(Eval("FRAMESUB(a*, <b*>)", "[s]"), "a*<b*>");
    const QStringList border = CoordsOf("S");
    EXPECT_EQ(border.size(), 20);
    EXPECT_FALSE(border.contains("1,1,1,1"));
    EXPECT_TRUE(border.contains("5,5,1,1"));
    // The counts of all the arguments add up: 36 + 16 = 52. A pattern that matches nothing counts
    // 0.
    EXPECT_EQ(Eval("FRAMECOUNT(a*, <b*>)", "[n]"), "52");
    EXPECT_EQ(Eval("FRAMECOUNT(nothing*)", "[n]"), "0");
    // Each FRAMECOUNT in the text is replaced by its count and the text around it is kept: S holds
    // the 20 border cells and A holds 36.
    EXPECT_EQ(Eval("[x] FRAMECOUNT(s) FRAMECOUNT(a)", "[n]"), "[x] 20 36");
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameLists, MeldHoldsAllFramesAndSquaresTheirSpread)
{
    deck.AddFrame("F1", "0", "0", "1", "1", true, "");
    deck.AddFrame("F2", "2", "2", "1", "1", true, "");
    EXPECT_EQ(Eval("FRAMEMELD(f1, <f2>)", "[m]"), "f1<f2>");
    // M is the box around both frames, from corner 0,0 to the far corner 3,3.
    EXPECT_EQ(CoordsOf("M"), QStringList({ "0,0,3,3" }));
    // M_AVG is a square centred on the mean of the centres (0.5,0.5 and 2.5,2.5 give 1.5,1.5) with
    // side 5.65685425. Half of that side is 2.82842712, and 1.5 - 2.82842712 = -1.32842712.
    EXPECT_EQ(CoordsOf("M_AVG"), QStringList({ "-1.32842712,-1.32842712,5.65685425,5.65685425" }));
    // One frame has no spread: the merged frame alone.
    Eval("FRAMEMELD(f2)", "[one]");
    EXPECT_EQ(CoordsOf("ONE"), QStringList({ "2,2,1,1" }));
    EXPECT_TRUE(CoordsOf("ONE_AVG").isEmpty());
    // When no frame matches, no NONE frame is made, and the engine still counts as valid.
    Eval("FRAMEMELD(nothing)", "[none]");
    EXPECT_TRUE(CoordsOf("NONE").isEmpty());
    EXPECT_TRUE(engine.Valid());
}

} // namespace
