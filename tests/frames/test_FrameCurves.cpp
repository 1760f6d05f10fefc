// FRAMECLOCK, FRAMEBAR and FRAMEBEZIER through the label-value evaluation: places, numbering,
// arcs, spirals, angle labels, schemas, and the numbers that are refused.
#include "frames/u_FrameFunctions.h"

#include "RecordingScriptLine.h"
#include "core/u_LabelList.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

class FrameCurves : public ::testing::Test {
protected:
    // Every message of these tests begins "3: ".
    void SetUp() override { engine.SetLineText("3"); }

    // Frames are cleared and the log size marked before each call, so Frames and Messages show
    // only that call's work.
    QString Eval(const QString& value, const QString& label)
    {
        deck.ClearFrames();
        mark = log.History().size();
        return EvalFrameFunction(engine, deck, label, value);
    }

    QStringList Messages() const { return log.History().mid(mark); }

    // Every frame as "NAME=x,y,w,h", in store order.
    QStringList Frames() const
    {
        QStringList frames;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            frames.append(deck.Frames->GetFrame(i)->Name() + u'=' + deck.Frames->GetFrame(i)->CoordText());
        return frames;
    }

    // "(none)" tells a missing label from one whose value is empty.
    QString Label(const QString& name) const
    {
        const QString* value = deck.Labels.Find(name);
        return value ? *value : QStringLiteral("(none)");
    }

    qsizetype mark = 0;
    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameCurves, ClockRunsClockwiseFromTheTop)
{
    // Eight 1 by 1 frames centred on the circle of radius 2 about (2, 2), 45 degrees apart, with
    // frame 1 at 45 degrees.
    Eval("FRAMECLOCK(0, 0, 4, 4, 1, 1, 8)", "[clock]");
    const QStringList frames = Frames();
    ASSERT_EQ(frames.size(), 8);
    // Frame 2 at 90 degrees is centred on (4, 2), so its corner is 3.5, 1.5; frame 1 at 45 degrees
    // is centred on (2 + 2 sin 45, 2 - 2 cos 45), which is 3.414, 0.586.
    EXPECT_EQ(frames[1], "CLOCK2=3.5,1.5,1,1");
    EXPECT_EQ(frames[3], "CLOCK4=1.5,3.5,1,1");
    EXPECT_EQ(frames[5], "CLOCK6=-0.5,1.5,1,1");
    EXPECT_EQ(frames[7], "CLOCK8=1.5,-0.5,1,1");
    EXPECT_EQ(frames[0], "CLOCK1=2.91421356237309,0.0857864376269046,1,1");
    // The angle label is the label's name plus _ANG; the top position is written 360, not 0.
    EXPECT_EQ(Label("[CLOCK_ANG]"), "45|90|135|180|225|270|315|360");
    EXPECT_EQ(deck.Frames->GetFrame(0)->Tag, "CLOCK");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FrameCurves, ArcsAndTurns)
{
    struct Case {
        const char* call;
        QStringList frames;
        const char* angles;
    };
    // The eighth number turns the places but not the angles: with 90, frame 1 sits at the bottom.
    // The ninth is a zoom in percent: 50 makes 0.5 frames on the same centres. The tenth and
    // eleventh bound an arc; 0 to 180 keeps five positions, and 270 to 90 keeps positions 1, 2, 6,
    // 7 and 8, stored in number order.
    const Case cases[] = {
        // A half circle from the top down the right: the top frame is number 1 and comes first.
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 0, 180)",
            { "C1=1.5,-0.5,1,1", "C2=2.91421356237309,0.0857864376269046,1,1", "C3=3.5,1.5,1,1",
                "C4=2.9142135623731,2.91421356237309,1,1", "C5=1.5,3.5,1,1" },
            "45|90|135|180|360" },
        // Through 0: the start is not 0, so the numbers stay those of the positions.
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 270, 90)",
            { "C1=2.91421356237309,0.0857864376269046,1,1", "C2=3.5,1.5,1,1", "C6=-0.5,1.5,1,1",
                "C7=0.0857864376269057,0.0857864376269042,1,1", "C8=1.5,-0.5,1,1" },
            "45|90|270|315|360" },
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 4, 90)",
            { "C1=1.5,3.5,1,1", "C2=-0.5,1.5,1,1", "C3=1.5,-0.5,1,1", "C4=3.5,1.5,1,1" }, "90|180|270|360" },
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 4, 0, 50)",
            { "C1=3.75,1.75,0.5,0.5", "C2=1.75,3.75,0.5,0.5", "C3=-0.25,1.75,0.5,0.5",
                "C4=1.75,-0.25,0.5,0.5" },
            "90|180|270|360" },
        // One frame of a logarithmic spiral sits on the rim.
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 1, 0, 100, 0, 360, 1, L)", { "C1=1.5,-0.5,1,1" }, "360" },
    };
    for (const Case& c : cases) {
        Eval(c.call, "[c]");
        EXPECT_EQ(Frames(), c.frames) << c.call;
        EXPECT_EQ(Label("[C_ANG]"), c.angles) << c.call;
        EXPECT_TRUE(Messages().isEmpty()) << c.call;
    }
}

TEST_F(FrameCurves, SpiralsGrowOutwardsAndTurnBothWays)
{
    // The twelfth number is 1 here and -1 below, which mirrors the spiral; the last frame ends at
    // the top of the rim.
    Eval("FRAMECLOCK(0, 0, 10, 10, 1, 1, 10, 0, 100, 0, 360, 1, I)", "[s]");
    const QStringList right = Frames();
    ASSERT_EQ(right.size(), 10);
    EXPECT_EQ(right[4], "S5=4.5,7,1,1");
    EXPECT_EQ(right[9], "S10=4.5,-0.5,1,1");
    Eval("FRAMECLOCK(0, 0, 10, 10, 1, 1, 10, 0, 100, 0, 360, -1, I)", "[s]");
    const QStringList left = Frames();
    ASSERT_EQ(left.size(), 10);
    // Mirrored about the centre line x = 5: x + 0.5 becomes 10 - (x + 0.5).
    const double x3 = right[2].section(u'=', 1).section(u',', 0, 0).toDouble();
    EXPECT_NEAR(left[2].section(u'=', 1).section(u',', 0, 0).toDouble(), 9 - x3, 1e-9);
    // The mirror leaves y unchanged.
    EXPECT_EQ(left[2].section(u',', 1, 1), right[2].section(u',', 1, 1));
}

TEST_F(FrameCurves, SpirographStaysWithinItsReach)
{
    // Each frame centre, x + 0.5 and y + 0.5, must lie within 4.5 of the area centre (5, 5).
    Eval("FRAMECLOCK(0, 0, 10, 10, 1, 1, 24, 0, 100, 3, 1, 0.5, S)", "[g]");
    const QStringList frames = Frames();
    ASSERT_EQ(frames.size(), 24);
    for (const QString& frame : frames) {
        const QStringList v = frame.section(u'=', 1).split(u',');
        const double dx = v[0].toDouble() + 0.5 - 5;
        const double dy = v[1].toDouble() + 0.5 - 5;
        EXPECT_LE(std::hypot(dx, dy), 4.5 + 1e-9) << frame.toStdString();
    }
}

TEST_F(FrameCurves, BarsFromPointToPoint)
{
    // Five frames from (0, 0) to (6, 6) are centred 1.5 apart, each corner half a frame up and
    // left of its centre.
    Eval("FRAMEBAR(0, 0, 6, 6, 1, 1, 5)", "[bar]");
    EXPECT_EQ(Frames(),
        QStringList({ "BAR1=-0.5,-0.5,1,1", "BAR2=1,1,1,1", "BAR3=2.5,2.5,1,1", "BAR4=4,4,1,1",
            "BAR5=5.5,5.5,1,1" }));
    // The middle of three frames is centred halfway, on (3, 4.5).
    Eval("FRAMEBAR(1, 1, 5, 8, 1, 1, 3)", "[bar]");
    EXPECT_EQ(Frames()[1], "BAR2=2.5,4,1,1");
    EXPECT_EQ(Eval("FRAMEBAR(0, 0, 6, 6, 1, 1, 1)", "[bar]"), "\"-0.5,-0.5,1,1\"");
    // A count of 0 is not refused: it gives an empty result and stores no frames.
    EXPECT_EQ(Eval("FRAMEBAR(0, 0, 6, 6, 1, 1, 0)", "[bar]"), "");
    EXPECT_TRUE(Frames().isEmpty());
    // Zoom 50|100 alternates, so the 2 by 2 frames at the ends become 1 by 1 on the same centres.
    Eval("FRAMEBAR(0, 0, 6, 6, 2, 2, 3, 50|100)", "[bar]");
    EXPECT_EQ(Frames(), QStringList({ "BAR1=-0.5,-0.5,1,1", "BAR2=2,2,2,2", "BAR3=5.5,5.5,1,1" }));
}

TEST_F(FrameCurves, BezierFramesFromStartToEnd)
{
    // The first frame is centred on the start point and the last on the end point.
    Eval("FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 10)", "[bez]");
    const QStringList frames = Frames();
    ASSERT_EQ(frames.size(), 10);
    EXPECT_EQ(frames.first(), "BEZ1=-0.5,-0.5,1,1");
    EXPECT_EQ(frames.last(), "BEZ10=5.5,5.5,1,1");
    // A closed curve still ends, with its frames from the start around and back.
    Eval("FRAMEBEZIER(0, 0, 4, 0, 4, 4, 0, 0, 1, 1, 5)", "[bez]");
    ASSERT_EQ(Frames().size(), 5);
    EXPECT_EQ(Frames().last(), "BEZ5=-0.5,-0.5,1,1");
    // A curve whose four points are all one point still gives three frames and no message.
    Eval("FRAMEBEZIER(2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 3)", "[bez]");
    EXPECT_EQ(Frames().size(), 3);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FrameCurves, BezierSchemasAndTheirAngles)
{
    // The schema places frames at 0, 50 and 100 percent of the way; on a straight line along x
    // these are x 0, 3 and 6, each travelling at 0 degrees.
    Eval("FRAMEBEZIER(0, 0, 2, 0, 4, 0, 6, 0, 1, 1, 3, 100, 0-50-100)", "[b]");
    const QStringList frames = Frames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames.first(), "B1=-0.5,-0.5,1,1");
    EXPECT_EQ(frames.last(), "B3=5.5,-0.5,1,1");
    EXPECT_EQ(Label("[B_ANG]"), "0|0|0");
    // Straight down: travel at 90 degrees.
    Eval("FRAMEBEZIER(0, 0, 0, 2, 0, 4, 0, 6, 1, 1, 3, 100, 0-100)", "[b]");
    EXPECT_EQ(Label("[B_ANG]"), "90|90");
    // AUTO spaces the frames evenly: six frames equal the schema 0-20-40-60-80-100.
    const QString autoResult = Eval("FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 6, 100, auto)", "[b]");
    const QStringList autoFrames = Frames();
    EXPECT_EQ(
        Eval("FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 6, 100, 0-20-40-60-80-100)", "[b]"), autoResult);
    EXPECT_EQ(Frames(), autoFrames);
    EXPECT_EQ(autoFrames.size(), 6);
    // Upper-case AUTO works too, and one frame sits at the start.
    Eval("FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 1, 100, AUTO)", "[b]");
    EXPECT_EQ(Frames(), QStringList({ "B1=-0.5,-0.5,1,1" }));
    // A schema it cannot read gives an empty result and an empty angle label, yet no message.
    EXPECT_EQ(Eval("FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 1, 100, 101-x)", "[b]"), "");
    EXPECT_EQ(Label("[B_ANG]"), "");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FrameCurves, RefusedNumbers)
{
    // A count that is not a number, 0, 200000, or not whole for FRAMEBAR is refused, as is a
    // negative one; with AUTO a 0 count is still refused; a spirograph end of 0 has its own
    // message.
    const char* cases[][2] = {
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, x)", "3: Invalid FRAMECLOCK number parameter: x" },
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 0)", "3: Invalid FRAMECLOCK number parameter: 0" },
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 200000)", "3: Invalid FRAMECLOCK number parameter: 200000" },
        { "FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 3, 0, 1, S)", "3: Invalid FRAMECLOCK spirograph end: 0" },
        { "FRAMEBAR(0, 0, 4, 4, 1, 1, 1.5)", "3: Invalid FRAMEBAR number parameter: 1.5" },
        { "FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, -2)", "3: Invalid FRAMEBEZIER number parameter: -2" },
        { "FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 0, 100, AUTO)",
            "3: Invalid FRAMEBEZIER number parameter: 0" },
    };
    for (const auto& [call, message] : cases) {
        // The valid flag stays false after a refusal, so it is set again before each case.
        engine.SetValid(true);
        Eval(call, "[r]");
        EXPECT_TRUE(Frames().isEmpty()) << call;
        EXPECT_FALSE(engine.Valid()) << call;
        // Each refusal gives exactly one message and stores no frame.
        EXPECT_EQ(Messages(), QStringList({ message })) << call;
    }
}

} // namespace
