// FRAMEBOX through the label-value evaluation: frame order, naming letters, chessboard squares,
// percent sizes, zoom, and the refusal of grids that would not end.
#include "frames/u_FrameFunctions.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_TListFrame.h"
#include "RecordingScriptLine.h"

#include <gtest/gtest.h>

namespace {

class FrameBox : public ::testing::Test {
protected:
    // Frames are named from the label; the default [box] gives names such as BOX1_1.
    QString Eval(const QString& value, const QString& label = "[box]")
    {
        return EvalFrameFunction(engine, deck, label, value);
    }

    // Frame names in store order.
    QStringList Names() const
    {
        QStringList names;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            names.append(deck.Frames->GetFrame(i)->Name());
        return names;
    }

    TLog log;
    // Declared after log, which it refers to, since members are built in declaration order.
    RecordingScriptLine engine { log };
    TDeck deck;
};

// With no naming letters every frame takes the label's name, upper-cased, as its name and tag; the
// result is the quoted list of frames, row by row.
TEST_F(FrameBox, TwoByTwoGivesFourFramesOfTheLabelsName)
{
    EXPECT_EQ(Eval("FRAMEBOX(0, 0, 2, 2, 1, 1)", "[a]"), "\"0,0,1,1|1,0,1,1|0,1,1,1|1,1,1,1\"");
    EXPECT_EQ(Names(), QStringList({ "A", "A", "A", "A" }));
    for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
        EXPECT_EQ(deck.Frames->GetFrame(i)->Tag, "A");
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameBox, LowerCaseCallsAndCallsAfterOtherText)
{
    EXPECT_EQ(Eval("framebox(0,0,2,2,1,1)", "[a]"), "\"0,0,1,1|1,0,1,1|0,1,1,1|1,1,1,1\"");
    deck.ClearFrames();
    // One frame already in store, so the count below is it plus the four of the grid.
    deck.AddFrame("F", "0", "0", "1", "1", true, "");
    // Not at the start of the value: evaluated, the reference text read as a coordinate.
    EXPECT_TRUE(Eval("X FRAMEBOX(<f>, 0, 2, 2, 1, 1)").startsWith("X \""));
    EXPECT_EQ(deck.Frames->Count(), 5);
}

TEST_F(FrameBox, FramesGoRowByRowWithCoordinateNames)
{
    // C_ joins column and row, both counted from 1, with an underscore; four columns by three rows
    // give twelve frames.
    const QString result = Eval("FRAMEBOX(0, 0, 4, 3, 1, 1, C_)");
    EXPECT_EQ(Names(),
        QStringList({ "BOX1_1", "BOX2_1", "BOX3_1", "BOX4_1", "BOX1_2", "BOX2_2", "BOX3_2", "BOX4_2",
            "BOX1_3", "BOX2_3", "BOX3_3", "BOX4_3" }));
    // The result is the coordinate list in quotes; mid(1).chopped(1) strips the quotes before
    // comparing.
    EXPECT_EQ(deck.FrameCoordList().join(u'|'), result.mid(1).chopped(1));
    // Frame 4 opens the second row (x 0, y 1); frame 11 ends the third (x 3, y 2).
    EXPECT_EQ(deck.FrameCoordList().value(4), "0,1,1,1");
    EXPECT_EQ(deck.FrameCoordList().value(11), "3,2,1,1");
}

TEST_F(FrameBox, NamingLettersAndChessboards)
{
    struct Case {
        QString call;
        QStringList names;
    };
    // P pads numbers to the width of the count, here two digits; C joins column and row, with . or
    // - between if given; E puts a letter for the column before the row; R counts rows from the
    // bottom. W and B keep the squares whose numbers over the whole grid are odd or even, in
    // either letter case. An empty label gives empty names.
    const Case cases[] = {
        { "FRAMEBOX(0, 0, 4, 3, 1, 1, P)",
            { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12" } },
        { "FRAMEBOX(0, 0, 4, 3, 1, 1, N)",
            { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" } },
        { "FRAMEBOX(0, 0, 4, 3, 1, 1, L)", { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L" } },
        { "FRAMEBOX(0, 0, 2, 2, 1, 1, C)", { "11", "21", "12", "22" } },
        { "FRAMEBOX(0, 0, 2, 2, 1, 1, C.)", { "1.1", "2.1", "1.2", "2.2" } },
        { "FRAMEBOX(0, 0, 2, 2, 1, 1, C-)", { "1-1", "2-1", "1-2", "2-2" } },
        { "FRAMEBOX(0, 0, 2, 2, 1, 1, E)", { "A1", "B1", "A2", "B2" } },
        { "FRAMEBOX(0, 0, 2, 3, 1, 1, R)", { "A3", "B3", "A2", "B2", "A1", "B1" } },
        // The first naming letter in L, N, P, C, E, R order wins, whatever the order written.
        { "FRAMEBOX(0, 0, 2, 1, 1, 1, NL)", { "A", "B" } },
        { "FRAMEBOX(0, 0, 3, 3, 1, 1, NW)", { "1", "3", "5", "7", "9" } },
        { "FRAMEBOX(0, 0, 3, 3, 1, 1, nb)", { "2", "4", "6", "8" } },
        { "FRAMEBOX(0, 0, 2, 1, 1, 1)", { "", "" } },
    };
    for (const Case& c : cases) {
        deck.ClearFrames();
        Eval(c.call, "[]");
        EXPECT_EQ(Names(), c.names) << c.call.toStdString();
    }
    deck.ClearFrames();
    // Ten columns and rows make each coordinate two digits wide, so the first name is BOX0101.
    Eval("FRAMEBOX(0, 0, 10, 10, 1, 1, C)");
    EXPECT_EQ(Names().value(0), "BOX0101");
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameBox, WhiteSquaresOfAFourByFourBoard)
{
    // Only squares whose column plus row is even are kept, two per row, starting at x 1 on odd
    // rows.
    Eval("FRAMEBOX(0, 0, 4, 4, 1, 1, W)");
    EXPECT_EQ(deck.FrameCoordList(),
        QStringList(
            { "0,0,1,1", "2,0,1,1", "1,1,1,1", "3,1,1,1", "0,2,1,1", "2,2,1,1", "1,3,1,1", "3,3,1,1" }));
}

TEST_F(FrameBox, GridSizesAndZoom)
{
    struct Case {
        QString call;
        QString result;
    };
    // Three 0.1 steps across 0.3 give three frames; a 2.5 wide area holds two whole 1 wide frames;
    // a frame larger than its area still gives one. Percent sizes (written %% here) are taken of
    // the grid's width or height: 50% of 6 by 9 is 3 by 4.5. Zoom 50|100 alternates per frame and
    // keeps the centre: 0.5 wide at 0.25. Zoom 200, 50 scales width and height apart. Zoom x is
    // ignored, and {1+1} is evaluated to 2.
    const Case cases[] = {
        { "FRAMEBOX(0, 0, 0.3, 0.1, 0.1, 0.1)", "\"0,0,0.1,0.1|0.1,0,0.1,0.1|0.2,0,0.1,0.1\"" },
        { "FRAMEBOX(0, 0, 2.5, 2, 1, 1)", "\"0,0,1,1|1,0,1,1|0,1,1,1|1,1,1,1\"" },
        { "FRAMEBOX(0, 0, 1, 1, 2, 2)", "\"0,0,2,2\"" },
        { "FRAMEBOX(0, 0, 6, 9, 50%%, 50%%)", "\"0,0,3,4.5|3,0,3,4.5|0,4.5,3,4.5|3,4.5,3,4.5\"" },
        { "FRAMEBOX(0, 0, 3, 1, 1, 1, N, 50|100)", "\"0.25,0.25,0.5,0.5|1,0,1,1|2.25,0.25,0.5,0.5\"" },
        { "FRAMEBOX(0, 0, 2, 1, 1, 1, N, 200, 50)", "\"-0.5,0.25,2,0.5|0.5,0.25,2,0.5\"" },
        { "FRAMEBOX(0, 0, 1, 1, 1, 1, N, x)", "\"0,0,1,1\"" },
        { "FRAMEBOX({1+1}, 0, 1, 1, 1, 1)", "\"2,0,1,1\"" },
    };
    for (const Case& c : cases) {
        deck.ClearFrames();
        EXPECT_EQ(Eval(c.call), c.result) << c.call.toStdString();
    }
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameBox, AnExistingNameIsOverwrittenWithNamingLetters)
{
    // With a naming letter the second grid replaces the frames named 1 and 2, so only its places
    // remain.
    Eval("FRAMEBOX(0, 0, 2, 1, 1, 1, N)");
    Eval("FRAMEBOX(5, 5, 2, 1, 1, 1, N)");
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "5,5,1,1", "6,5,1,1" }));
    // Without naming letters a frame is added unless the first frame of the name has its texts.
    Eval("FRAMEBOX(0, 0, 2, 1, 1, 1)");
    // The second identical call adds only 1,0: its 0,0 matches the first BOX frame, and 1,0 does
    // not.
    Eval("FRAMEBOX(0, 0, 2, 1, 1, 1)");
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "5,5,1,1", "6,5,1,1", "0,0,1,1", "1,0,1,1", "1,0,1,1" }));
}

TEST_F(FrameBox, GridsThatWouldNotEndAreRefused)
{
    // Gives every message the prefix "4: ".
    engine.SetLineText("4");
    struct Case {
        QString call;
        QString message;
    };
    // A percent of zero is reported as the expression it became. 1000 by 1000 is 1000000 frames,
    // past the limit of 100000. A lone zoom is reported twice, as if the height took the width's
    // value.
    const Case cases[] = {
        { "FRAMEBOX(0, 0, 2, 2, 0, 1)", "4: FRAMEBOX frame width must be greater than zero: 0" },
        { "FRAMEBOX(0, 0, 2, 2, 1, -1)", "4: FRAMEBOX frame height must be greater than zero: -1" },
        { "FRAMEBOX(0, 0, 2, 2, 0%%, 1)", "4: FRAMEBOX frame width must be greater than zero: ((2)*0/100)" },
        { "FRAMEBOX(0, 0, 1000, 1000, 1, 1)", "4: FRAMEBOX would generate more than 100000 frames: 1000000" },
        { "FRAMEBOX(0, 0, 1, 1, 1, 1, N, 0)", "4: FRAMEBOX zoom must be greater than zero: 0, 0" },
        { "FRAMEBOX(0, 0, 1, 1, 1, 1, N, 100, -5)", "4: FRAMEBOX zoom must be greater than zero: 100, -5" },
        // So far from the origin that adding the frame width leaves x where it was.
        { "FRAMEBOX(100000000000000000000, 0, 5, 1, 1, 1)",
            "4: FRAMEBOX would generate more than 100000 frames" },
    };
    // Log, valid flag and frames are reset per case, so each case is judged on its own message and
    // state.
    for (const Case& c : cases) {
        log.Clear();
        engine.SetValid(true);
        deck.ClearFrames();
        const QString result = Eval(c.call);
        EXPECT_FALSE(engine.Valid()) << c.call.toStdString();
        ASSERT_FALSE(log.History().isEmpty()) << c.call.toStdString();
        EXPECT_EQ(log.History().last(), c.message);
        // Even when refused, the result does not keep the FRAMEBOX call text.
        EXPECT_FALSE(result.contains("FRAMEBOX")) << c.call.toStdString();
    }
}

} // namespace
