// FRAMEPER and FRAMEMAZE through the label-value evaluation: side order and sharing, naming,
// margins, and the frames of a maze carved through a FRAMEBOX grid.
#include "frames/u_FrameFunctions.h"

#include "core/u_Random.h"
#include "deck/u_TDeck.h"
#include "deck/u_TFrame.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"
#include "frames/u_FrameDefinitions.h"
#include "RecordingScriptLine.h"

#include <gtest/gtest.h>

namespace {

// This Eval takes the label first and the call second, the reverse of the FrameLists fixture. The
// fixture has no SetUp, so the line text stays empty unless a test sets it.
class FrameMazes : public ::testing::Test {
protected:
    QString Eval(const QString& label, const QString& value)
    {
        return EvalFrameFunction(engine, deck, label, value);
    }

    // The names and texts of the frames in store order, from the first of the name on.
    QStringList Frames(const QString& name) const
    {
        QStringList texts;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i) {
            const TFrame* f = deck.Frames->GetFrame(i);
            // The name must match exactly and case-sensitively; callers pass the upper-case names
            // the evaluation makes.
            if (f->Name() == name)
                texts.append(f->CoordText());
        }
        return texts;
    }

    QStringList NamesOfTag(const QString& tag) const
    {
        QStringList names;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            if (deck.Frames->GetFrame(i)->Tag.compare(tag, Qt::CaseInsensitive) == 0)
                names.append(deck.Frames->GetFrame(i)->Name());
        return names;
    }

    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameMazes, SidesOfAGridComeInRowsWithSharedSidesOnce)
{
    Eval("[cell]", "FRAMEBOX(0, 0, 2, 1, 1, 1)");
    // With thickness 0.1, each side becomes a strip 0.1 thick that reaches 0.05 past both ends.
    // The top of the first cell, for example, is x = -0.05, y = -0.05, length 1 + 0.1 = 1.1.
    Eval("[edge]", "FRAMEPER(cell, 0.1)");
    // Row by row: the two tops, then the three verticals at x 0, 1 and 2 (the shared one only
    // once), then the two bottoms. That makes 7 strips.
    EXPECT_EQ(Frames("EDGE"),
        QStringList({ "-0.05,-0.05,1.1,0.1", "0.95,-0.05,1.1,0.1", "-0.05,-0.05,0.1,1.1", "0.95,-0.05,0.1,1.1",
            "1.95,-0.05,0.1,1.1", "-0.05,0.95,1.1,0.1", "0.95,0.95,1.1,0.1" }));
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameMazes, FlagsChooseSidesDropSharedOnesOrNameThem)
{
    struct Case {
        const char* Flags;
        QStringList Names;
        qsizetype Count;
    };
    // Case by case: E drops the one shared side, 7 - 1 = 6. "13" keeps only the tops and bottoms,
    // 4 strips. V keeps all 7 but orders them by column. N names each side after its cell and
    // direction, which gives 2 cells × 4 sides = 8 strips, and adding E removes none of them.
    const Case cases[] = {
        { "E", { "EDGE" }, 6 },
        { "13", { "EDGE" }, 4 },
        { "V", { "EDGE" }, 7 },
        // Named sides keep the shared vertical twice: once east of one cell, once west of the next.
        { "N", { "CELLN", "CELLE", "CELLS", "CELLW" }, 8 },
        { "NE", { "CELLN", "CELLE", "CELLS", "CELLW" }, 8 },
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the flags to any failure reported inside this loop.
        SCOPED_TRACE(c.Flags);
        deck.ClearFrames();
        Eval("[cell]", "FRAMEBOX(0, 0, 2, 1, 1, 1)");
        Eval("[edge]", QStringLiteral("FRAMEPER(cell, 0.1, %1)").arg(c.Flags));
        QStringList names = NamesOfTag("EDGE");
        // The count is checked before duplicates are removed. The distinct names are then sorted
        // on both sides, so only the set of names is compared.
        EXPECT_EQ(names.size(), c.Count);
        names.removeDuplicates();
        QStringList expected = c.Names;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
    }
    deck.ClearFrames();
    Eval("[cell]", "FRAMEBOX(0, 0, 2, 1, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1, V)");
    // By columns: the left vertical, then the first cell's top and bottom.
    EXPECT_EQ(
        Frames("EDGE").mid(0, 3), QStringList({ "-0.05,-0.05,0.1,1.1", "-0.05,-0.05,1.1,0.1", "-0.05,0.95,1.1,0.1" }));
    deck.ClearFrames();
    Eval("[cell]", "FRAMEBOX(0, 0, 2, 1, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1, 13)");
    // Flags 1 and 3 give only horizontal sides: the tops of the row first, then its bottoms.
    EXPECT_EQ(Frames("EDGE"),
        QStringList({ "-0.05,-0.05,1.1,0.1", "0.95,-0.05,1.1,0.1", "-0.05,0.95,1.1,0.1", "0.95,0.95,1.1,0.1" }));
}

TEST_F(FrameMazes, MarginTakesBackWhatTheThicknessAdded)
{
    Eval("[cell]", "FRAMEBOX(0, 0, 2, 1, 1, 1)");
    // With thickness 0.2, a side reaches 0.1 past each end. The margin of 0.1 takes that back, so
    // the top stays at x = 0 with length 1, while y = -0.1 is still half the thickness above the
    // cell.
    Eval("[edge]", "FRAMEPER(cell, 0.2, 1, 0.1)");
    EXPECT_EQ(Frames("EDGE"), QStringList({ "0,-0.1,1,0.2", "1,-0.1,1,0.2" }));
}

TEST_F(FrameMazes, NegativeCoordinatesKeepTheRowOrder)
{
    // A text key would put "-1..." after "-0..." and the rows out of order.
    Eval("[cell]", "FRAMEBOX(-3, -2, 2, 2, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1, 1)");
    // The rows come in numeric y order (-2.05 before -1.05) and, within a row, in x order (-3.05
    // before -2.05).
    EXPECT_EQ(Frames("EDGE"),
        QStringList({ "-3.05,-2.05,1.1,0.1", "-2.05,-2.05,1.1,0.1", "-3.05,-1.05,1.1,0.1", "-2.05,-1.05,1.1,0.1" }));
}

TEST_F(FrameMazes, InvalidPerimeterFlagsNameTheRemainder)
{
    Eval("[cell]", "FRAMEBOX(0, 0, 2, 1, 1, 1)");
    // The return value is the arguments run together even when the flags are refused.
    EXPECT_EQ(Eval("[edge]", "FRAMEPER(cell, 0.1, V5)"), "cell0.1V5");
    // V is accepted, so the message names only the rest, "5".
    EXPECT_EQ(log.History(), QStringList({ "Invalid FRAMEPER flags <5>, only 1/2/3/4/V/N/E are accepted" }));
    EXPECT_FALSE(engine.Valid());
    // Unlike FRAMETRANS and FRAMEMAZE below, no FRAMEPER frames are made when the flags are
    // refused.
    EXPECT_TRUE(Frames("EDGE").isEmpty());
}

TEST_F(FrameMazes, TheHelpMazeDefinesWallsStartEndAndSolutionInPathOrder)
{
    // A fixed seed makes the carving repeat from run to run; the checks below hold for any maze
    // the generator makes.
    ScriptRandom::Process().SetSeed(99);
    Eval("[cell]", "FRAMEBOX(0, 0, 20, 20, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1)");
    const QStringList edges = Frames("EDGE");
    // A 20 by 20 grid has 20 × 21 horizontal sides plus 21 × 20 vertical ones, 840 in all, with
    // shared sides counted once.
    ASSERT_EQ(edges.size(), GridEdgeCount(20, 20));
    EXPECT_EQ(Eval("[maze]", "FRAMEMAZE(edge, 20, 20, 0, 0, S)"), "edge202000S");
    // 400 cells are joined by opening 399 walls, one fewer than the cells, as a tree over every
    // cell needs; the remaining 441 sides stay as MAZE frames.
    EXPECT_EQ(Frames("MAZE").size(), 840 - 399);
    ASSERT_EQ(Frames("MAZESTART").size(), 1);
    ASSERT_EQ(Frames("MAZEEND").size(), 1);
    const QStringList path = Frames("MAZESOLUTION");
    ASSERT_GE(path.size(), 2);
    EXPECT_EQ(path.first(), Frames("MAZESTART").first());
    EXPECT_EQ(path.last(), Frames("MAZEEND").first());
    // Cells of the path are neighbours: their centres lie one cell apart.
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QStringList a = path[i - 1].split(u',');
        const QStringList b = path[i].split(u',');
        // The x,y values of the texts are compared. All cells have the same size, so the corners
        // differ as the centres do: a side step gives exactly 1, while a diagonal step would give
        // 2.
        const double d = std::abs(a[0].toDouble() - b[0].toDouble()) + std::abs(a[1].toDouble() - b[1].toDouble());
        EXPECT_NEAR(d, 1.0, 1e-9) << i;
    }
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameMazes, MapFlagListsEveryCellInCarvingOrderAndEdgeFlagAddsExits)
{
    Eval("[cell]", "FRAMEBOX(0, 0, 5, 4, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1)");
    // A 5 by 4 grid has 20 cells. M lists every cell once, starting from the start cell, and E
    // adds the entrance and exit strips.
    Eval("[maze]", "FRAMEMAZE(edge, 5, 4, 1, 2, ME)");
    EXPECT_EQ(Frames("MAZEMAP").size(), 20);
    EXPECT_EQ(Frames("MAZEMAP").first(), Frames("MAZESTART").first());
    EXPECT_EQ(NamesOfTag("MAZEMAP").size(), 20);
    // The start's entrance is on the left border, the cell's left edge.
    EXPECT_EQ(Frames("MAZESTARTEDGE"), QStringList({ "-0.05,0.95,0.1,1.1" }));
    EXPECT_EQ(Frames("MAZEENDEDGE").size(), 1);
}

TEST_F(FrameMazes, BadMazeInputIsReported)
{
    Eval("[cell]", "FRAMEBOX(0, 0, 3, 3, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1)");
    // The line text becomes the prefix of the logged message, as the startsWith check shows. It is
    // cleared again afterwards.
    engine.SetLineText("[maze]=FRAMEMAZE(edge, 20, 0)");
    EXPECT_EQ(Eval("[maze]", "FRAMEMAZE(edge, 20, 0)"), "edge200");
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_TRUE(log.History()[0].startsWith("[maze]=FRAMEMAZE(edge, 20, 0): Wrong function <FRAMEMAZE("));
    engine.SetLineText(QString());
    EXPECT_FALSE(engine.Valid());
    EXPECT_TRUE(Frames("MAZE").isEmpty());

    // The engine stays invalid once an error is logged, so it is reset before the next case.
    engine.SetValid(true);
    Eval("[maze]", "FRAMEMAZE(edge, 3, 3, 0, 0, Q)");
    ASSERT_EQ(log.History().size(), 2);
    // Q is refused, but the maze is still built: 3 × 4 + 4 × 3 = 24 sides, and 9 cells need 8
    // opened walls, leaving 16.
    EXPECT_EQ(log.History().last(), "Invalid FRAMEMAZE flags <Q>, only S/M/E are accepted");
    // The walls are still made: 24 edges, 8 of them opened.
    EXPECT_EQ(Frames("MAZE").size(), 16);

    // Removing the walls of the previous call lets the next count cover only the new maze.
    deck.DeleteFrames("MAZE");
    // A start outside the 3 by 3 grid is reported with its coordinates, and the walls are still
    // made.
    Eval("[maze]", "FRAMEMAZE(edge, 3, 3, 9, 1)");
    ASSERT_EQ(log.History().size(), 3);
    EXPECT_TRUE(log.History().last().contains("9,1"));
    EXPECT_EQ(Frames("MAZE").size(), 16);

    // The 1000 by 1000 request is refused with its size in the message.
    Eval("[big]", "FRAMEMAZE(edge, 1000, 1000)");
    ASSERT_EQ(log.History().size(), 4);
    EXPECT_TRUE(log.History().last().contains("1000 x 1000"));
}

TEST_F(FrameMazes, ShapeFramesLimitTheMazeToTheirCells)
{
    // Three cells in a row have 3 × 2 + 4 × 1 = 10 sides.
    Eval("[cell]", "FRAMEBOX(0, 0, 3, 1, 1, 1)");
    Eval("[edge]", "FRAMEPER(cell, 0.1)");
    // The two SHAPE frames lie inside the first and second cells (0.2..0.7 and 1.2..1.7); the last
    // FRAMEMAZE argument names them.
    deck.AddFrame("SHAPE", "0.2", "0.2", "0.5", "0.5", true, "SHAPE");
    deck.AddFrame("SHAPE", "1.2", "0.2", "0.5", "0.5", true, "SHAPE");
    Eval("[maze]", "FRAMEMAZE(edge, 3, 1, 1, 1, M, shape)");
    // Only the first two cells are carved; the third stays closed.
    EXPECT_EQ(Frames("MAZEMAP").size(), 2);
    // Two cells are joined by one opened wall, so 10 - 1 sides remain.
    EXPECT_EQ(Frames("MAZE").size(), 10 - 1);
}

} // namespace
