// FRAMELINE, FRAMEDISK, FRAMERECT, FRAMETRI, FRAMENET and FRAMEPATH on FRAMEBOX and FRAMEHEX
// grids: what each selects, the group check, and the path that goes around deleted frames.
#include "frames/u_FrameFunctions.h"

#include "RecordingScriptLine.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

class FrameSelections : public ::testing::Test {
protected:
    // The line text "3" becomes the "3: " prefix of every message logged in the group test below.
    void SetUp() override { engine.SetLineText("3"); }

    QString Eval(const QString& value, const QString& label)
    {
        return EvalFrameFunction(engine, deck, label, value);
    }

    QStringList CoordsOf(const QString& name) const
    {
        QStringList coords;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            if (deck.Frames->GetFrame(i)->Name() == name)
                coords.append(deck.Frames->GetFrame(i)->CoordText());
        return coords;
    }

    QString First(const QString& name) const
    {
        // Gives the coordinate text of the frame that IndexOfName finds, so results can be
        // compared by name with the hex cells.
        return deck.Frames->GetFrame(deck.Frames->IndexOfName(name))->CoordText();
    }

    // Selects with the call under a new label and gives the selected texts.
    QStringList Select(const QString& call)
    {
        Eval(call, "[sel]");
        QStringList selected = CoordsOf("SEL");
        // Deleting the SEL frames after reading them makes each Select start empty, and keeps them
        // out of the frame counts the path tests check.
        deck.DeleteFrames("SEL");
        return selected;
    }

    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameSelections, LineDiskAndTriangleOnAHexGrid)
{
    Eval("FRAMEHEX(0, 0, 18, 20, 1, E)", "[base]");
    // The line includes both end cells, and the start appears only once.
    const QStringList line = Select("FRAMELINE(basea1, <baseh9>)");
    ASSERT_GE(line.size(), 8);
    EXPECT_EQ(line.first(), First("BASEA1"));
    EXPECT_EQ(line.last(), First("BASEH9"));
    EXPECT_EQ(line.count(First("BASEA1")), 1);

    // Within 1.1 times two rows: the hexagon, its ring of 6 and the 12 of the second ring.
    EXPECT_EQ(Select("FRAMEDISK(basee6, basee4)").size(), 19);
    EXPECT_EQ(Select("FRAMEDISK(basee6, basee4, H)").size(), 19);
    // C keeps only the outer ring: the 12 of the second ring, with the centre left out and the
    // second frame kept.
    const QStringList ring = Select("FRAMEDISK(basee6, basee4, C)");
    EXPECT_EQ(ring.size(), 12);
    EXPECT_FALSE(ring.contains(First("BASEE6")));
    EXPECT_TRUE(ring.contains(First("BASEE4")));
    EXPECT_EQ(Select("FRAMEDISK(basee6, basee4, R)").size(), 13);

    const QStringList sides = Select("FRAMETRI(baseb3, basei6, basec10, I)");
    const QStringList inside = Select("FRAMETRI(baseb3, basei6, basec10, O)");
    EXPECT_TRUE(Select("FRAMETRI(baseb3, basei6, basec10, OI)").isEmpty());
    EXPECT_FALSE(inside.isEmpty());
    for (const QString& corner : { First("BASEB3"), First("BASEI6"), First("BASEC10") }) {
        EXPECT_TRUE(sides.contains(corner));
        EXPECT_FALSE(inside.contains(corner));
    }
    const QStringList whole = Select("FRAMETRI(baseb3, basei6, basec10)");
    // Without flags, the selection is exactly the union of the sides and the inside.
    EXPECT_EQ(QSet<QString>(whole.begin(), whole.end()),
        QSet<QString>(sides.begin(), sides.end()) + QSet<QString>(inside.begin(), inside.end()));
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameSelections, RectangleOnABoxGrid)
{
    Eval("FRAMEBOX(0, 0, 4, 4, 1, 1, C)", "[g]");
    // With the C names, g22 is the cell at 1,1 and g34 the cell at 2,3, so the rectangle takes
    // columns 1 to 2 and rows 1 to 3 in row order.
    EXPECT_EQ(Select("FRAMERECT(g22, g34)"),
        QStringList({ "1,1,1,1", "2,1,1,1", "1,2,1,1", "2,2,1,1", "1,3,1,1", "2,3,1,1" }));
    EXPECT_TRUE(Select("FRAMERECT(g34, g22)").isEmpty());
}

TEST_F(FrameSelections, FramesOfAnotherGroupAreRefused)
{
    Eval("FRAMEBOX(0, 0, 4, 4, 1, 1, C)", "[a]");
    Eval("FRAMEBOX(5, 0, 4, 4, 1, 1, C)", "[x]");
    const char* calls[][2] = {
        { "FRAMELINE(a11, x11)", "3: FRAMELINE function must use frames from the same group" },
        { "FRAMEDISK(a11, x11)", "3: FRAMEDISK function must use frames from the same group" },
        { "FRAMERECT(a11, x11)", "3: FRAMERECT function must use frames from the same group" },
        { "FRAMETRI(a11, a22, x11)", "3: FRAMETRI function must use frames from the same group" },
        { "FRAMEPATH(a11, x11, Q)", "3: FRAMEPATH function must use frames from the same group" },
        { "FRAMEPATH(a11, a44, Q)", "3: Invalid FRAMEPATH flags <Q>, only F/L/D/S/E/T are accepted" },
        { "FRAMEDISK(a11, x11, Q)", "3: Invalid FRAMEDISK flags <Q>, only O/H/C/R/A are accepted" },
        { "FRAMENET(a*, x*, 0, 1, N)", "3: Invalid FRAMENET flags <N>, only L/F/1/2/3/4 are accepted" },
    };
    for (const auto& [call, message] : calls) {
        const qsizetype before = log.History().size();
        // The engine stays invalid after an error, so it is reset before each call.
        engine.SetValid(true);
        EXPECT_TRUE(Select(call).isEmpty()) << call;
        EXPECT_FALSE(engine.Valid()) << call;
        // Only the messages added by this call are compared, and there must be exactly one.
        // FRAMEPATH(a11, a44, Q) stays within one group and fails on its flags alone.
        EXPECT_EQ(log.History().mid(before), QStringList({ message })) << call;
    }
}

TEST_F(FrameSelections, NetOfLinesBetweenCentres)
{
    Eval("FRAMEBOX(0, 0, 3, 3, 1, 1)", "[net0]");
    const QStringList all = Select("FRAMENET(net0*, net0*, 0, 4)");
    // There are 9 × 8 = 72 ordered pairs of distinct centres. The first line starts at centre
    // 0.5,0.5 with offset 1,0, reaching the centre to its right.
    EXPECT_EQ(all.size(), 72);
    EXPECT_EQ(all.first(), "0.5,0.5,1,0");
    // Up and to the right, the axes included.
    const QStringList upRight = Select("FRAMENET(net0*, net0*, 0, 4, 1)");
    EXPECT_EQ(upRight.size(), 27);
    for (const QString& line : upRight) {
        const QStringList items = line.split(u',');
        // x offsets are never negative and y offsets never positive; a zero on either axis is
        // allowed.
        EXPECT_GE(items[2].toDouble(), 0) << line.toStdString();
        EXPECT_LE(items[3].toDouble(), 0) << line.toStdString();
    }
    // Only the eight neighbours of the centre cell lie within 1.5 of it; F gives them as they are.
    deck.AddFrame("MID", "1", "1", "1", "1", true, "");
    EXPECT_EQ(Select("FRAMENET(mid, net0*, 0, 1.5, F)").size(), 8);
    // A lower limit of 1.2 drops the four side neighbours at distance 1 and keeps the four
    // diagonals at about 1.414.
    EXPECT_EQ(Select("FRAMENET(mid, net0*, 1.2, 1.5, F)").size(), 4);
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameSelections, PathGoesAroundTheFramesItDeleted)
{
    Eval("FRAMEBOX(0, 0, 16, 16, 1, 1, C)", "[grid]");
    const qsizetype before = deck.Frames->Count();
    // With the C names, grid0203 is the cell at 1,2 and grid1116 the cell at 10,15. D deletes the
    // frames the path passes through.
    const QStringList first = Select("FRAMEPATH(grid0203, grid1116, D)");
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(first.first(), "1,2,1,1");
    EXPECT_EQ(first.last(), "10,15,1,1");
    // The greedy steps of a grid: no detour, one step per cell.
    EXPECT_EQ(first.size(), 9 + 13 + 1);
    // Every frame of the path except its two ends was deleted.
    EXPECT_EQ(deck.Frames->Count(), before - (first.size() - 2));
    const QStringList second = Select("FRAMEPATH(grid0203, grid1116, D)");
    ASSERT_GE(second.size(), 3);
    EXPECT_EQ(second.first(), first.first());
    EXPECT_EQ(second.last(), first.last());
    // The frames of the first path are gone, so the inner cells of the second path differ from
    // them.
    for (qsizetype i = 1; i + 1 < second.size(); ++i)
        EXPECT_FALSE(first.contains(second[i])) << second[i].toStdString();
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameSelections, PathEndsAndDeletions)
{
    Eval("FRAMEBOX(0, 0, 4, 4, 1, 1, C)", "[g]");
    EXPECT_EQ(Select("FRAMEPATH(g11, g41)"), QStringList({ "0,0,1,1", "1,0,1,1", "2,0,1,1", "3,0,1,1" }));
    EXPECT_EQ(Select("FRAMEPATH(g11, g41, FL)"), QStringList({ "1,0,1,1", "2,0,1,1" }));
    EXPECT_EQ(Select("FRAMEPATH(g11, g14, T)"), QStringList({ "0,0,1,1", "0,1,1,1", "0,2,1,1", "0,3,1,1" }));
    // When start and end are the same cell, nothing is selected and all 16 frames remain.
    EXPECT_TRUE(Select("FRAMEPATH(g11, g11, SED)").isEmpty());
    EXPECT_EQ(deck.Frames->Count(), 16);
    // The start is among the exclusions, the end is not.
    EXPECT_EQ(Select("FRAMEPATH(g11, g31, SE, <g1*>)").size(), 3);
    EXPECT_FALSE(CoordsOf("G11").isEmpty());
    EXPECT_TRUE(CoordsOf("G31").isEmpty());
}

} // namespace
