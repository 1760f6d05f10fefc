// The maze generator: wall texts of the smallest grids, the tree the carving leaves, the
// solution through open walls, exits on the border, blocked cells and repeatable mazes.
#include "frames/u_TMaze.h"

#include "core/u_Random.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Only right and bottom walls are counted, so each shared wall is seen once; a tree over columns ×
// rows cells has exactly columns × rows − 1 open walls.
int32_t OpenPassages(const TMaze& maze)
{
    int32_t open = 0;
    for (int32_t c = 0; c < maze.Columns; ++c)
        for (int32_t r = 0; r < maze.Rows; ++r) {
            open += maze.CellAt(c, r).Walls[DIR_RIG] == TMaze::WallOpen;
            open += maze.CellAt(c, r).Walls[DIR_BOT] == TMaze::WallOpen;
        }
    return open;
}

// Whether the two cells are next to each other (no wrap) with an open wall between them.
bool OpenBetween(const TMaze& maze, TMaze::CellPos a, TMaze::CellPos b)
{
    const int32_t dx = b.X - a.X;
    const int32_t dy = b.Y - a.Y;
    // Cells count as neighbours only when they differ by one step in x or in y; equal or diagonal
    // cells give false.
    if (std::abs(dx) + std::abs(dy) != 1)
        return false;
    // A negative dy means b lies above a, so a's top wall is checked; dx = 1 picks the right wall,
    // dy = 1 the bottom, and otherwise the left.
    const TDir side = dy < 0 ? DIR_TOP : dx > 0 ? DIR_RIG : dy > 0 ? DIR_BOT : DIR_LEF;
    return maze.CellAt(a.X, a.Y).Walls[side] == TMaze::WallOpen;
}

TEST(Maze, OneCellHasFourEdgesAndNoExit)
{
    // A start of 0, 0 is read back as StartX 1: start and exit are 1-based, while Solution, MapX
    // and CellAt are 0-based.
    TMaze maze(1, 1, 0, 0, true, true, false, {});
    maze.GenerateMaze();
    // MapText has rows × (2 × columns + 1) + columns characters; for 1 × 1 that is 1 × 3 + 1 = 4,
    // all '2' because a lone cell has only edge walls.
    EXPECT_EQ(maze.MapText(), "2222");
    EXPECT_EQ(maze.StartX, 1);
    EXPECT_EQ(maze.ExitX, 0);
    EXPECT_EQ(maze.ExitY, 0);
    // With a single cell no exit is placed, so ExitX and ExitY stay 0 and the solution is empty.
    EXPECT_EQ(maze.SolutionCount(), 0);
    ASSERT_EQ(maze.MapCount(), 1);
    EXPECT_EQ(maze.MapX(0), 0);
    EXPECT_EQ(maze.MapY(0), 0);
}

TEST(Maze, TwoCellsOpenTheirSharedWall)
{
    TMaze maze(2, 1, 1, 1, true, false, false, {});
    maze.GenerateMaze();
    // For 2 × 1 the length is 1 × 5 + 2 = 7; the single '0' is the shared wall the carving opened.
    EXPECT_EQ(maze.MapText(), "2220222");
    EXPECT_EQ(maze.ExitX, 2);
    EXPECT_EQ(maze.ExitY, 1);
    ASSERT_EQ(maze.SolutionCount(), 2);
    // The solution runs from the exit cell, 0-based x 1, back to the start cell, x 0.
    EXPECT_EQ(maze.SolutionX(0), 1);
    EXPECT_EQ(maze.SolutionX(1), 0);
    // Out of range reads 0.
    EXPECT_EQ(maze.SolutionX(2), 0);
    EXPECT_EQ(maze.SolutionY(-1), 0);
}

TEST(Maze, RandomGridsCarveATreeAndSolveThroughOpenWalls)
{
    const std::pair<int32_t, int32_t> sizes[] = { { 5, 5 }, { 13, 7 }, { 1, 9 }, { 20, 20 }, { 31, 2 } };
    for (const auto& [columns, rows] : sizes) {
        // A seed per size makes each grid reproducible on failure.
        ScriptRandom::Process().SetSeed(uint32_t(columns * 100 + rows));
        TMaze maze(columns, rows, 0, 0, true, true, false, {});
        maze.GenerateMaze();
        SCOPED_TRACE(columns * 1000 + rows);
        // Every '0' in MapText is one open wall, so the helper's count and the character count
        // must agree.
        EXPECT_EQ(OpenPassages(maze), columns * rows - 1);
        EXPECT_EQ(maze.MapText().size(), rows * (2 * columns + 1) + columns);
        EXPECT_EQ(maze.MapText().count(u'0'), columns * rows - 1);
        std::set<std::pair<int32_t, int32_t>> carved;
        for (int32_t i = 0; i < maze.MapCount(); ++i)
            carved.insert({ maze.MapX(i), maze.MapY(i) });
        // MapX and MapY list cells in carving order; the set shows each cell is carved exactly
        // once.
        EXPECT_EQ(int32_t(carved.size()), columns * rows);
        ASSERT_GE(maze.SolutionCount(), 2);
        // The − 1 converts the 1-based exit and start to Solution's 0-based cells.
        EXPECT_EQ(maze.SolutionX(0), maze.ExitX - 1);
        EXPECT_EQ(maze.SolutionY(0), maze.ExitY - 1);
        EXPECT_EQ(maze.Solution.back().X, maze.StartX - 1);
        EXPECT_EQ(maze.Solution.back().Y, maze.StartY - 1);
        // Each consecutive pair of solution cells must be neighbours joined by an open wall.
        for (size_t i = 1; i < maze.Solution.size(); ++i)
            EXPECT_TRUE(OpenBetween(maze, maze.Solution[i - 1], maze.Solution[i])) << i;
    }
}

TEST(Maze, EdgeFlagPutsTheExitOnTheBorderWithItsSide)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        ScriptRandom::Process().SetSeed(seed);
        TMaze maze(9, 6, 1, 3, false, false, true, {});
        maze.GenerateMaze();
        // The start at x 1 lies in the left column, which gives entrance side 4.
        EXPECT_EQ(maze.EntranceSide, 4);
        const int32_t x = maze.ExitX;
        const int32_t y = maze.ExitY;
        // Sides are tried top (y 1), right (x 9), bottom (y 6), left (x 1) in that order, so a
        // corner takes the first that matches; 0 would mean an exit off the border.
        const int32_t expected = y == 1 ? 1 : x == 9 ? 2 : y == 6 ? 3 : x == 1 ? 4 : 0;
        EXPECT_NE(expected, 0) << seed;
        EXPECT_EQ(maze.ExitSide, expected) << seed;
    }
    TMaze plain(9, 6, 1, 3, false, false, false, {});
    // Without the edge flag EntranceSide is 0 right after construction.
    EXPECT_EQ(plain.EntranceSide, 0);
}

TEST(Maze, ABlockedColumnKeepsTheCarvingOnTheStartsSide)
{
    // Column 3 of 5 blocked on all 4 rows.
    TarMatrixBool mask(20, true);
    // The mask is row-major with index r × 5 + c; c = 2 is the third column, blocked on all four
    // rows.
    for (int32_t r = 0; r < 4; ++r)
        mask[size_t(r * 5 + 2)] = false;
    ScriptRandom::Process().SetSeed(7);
    TMaze maze(5, 4, 1, 1, false, true, false, mask);
    EXPECT_EQ(maze.BlockedCount, 4);
    maze.GenerateMaze();
    ASSERT_EQ(maze.MapCount(), 20);
    // From the start in 1-based column 1 the carving reaches only the 2 × 4 = 8 cells left of the
    // block; the other 12 entries read −1, −1.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_LT(maze.MapX(i), 2) << i;
    for (int32_t i = 8; i < 20; ++i) {
        EXPECT_EQ(maze.MapX(i), -1) << i;
        EXPECT_EQ(maze.MapY(i), -1) << i;
    }
    // CellAt is 0-based: the blocked cell's top wall is an edge, and so is the right wall of its
    // left neighbour, so carving never crosses into blocked cells.
    EXPECT_EQ(maze.CellAt(2, 1).Walls[DIR_TOP], TMaze::WallEdge);
    EXPECT_EQ(maze.CellAt(1, 1).Walls[DIR_RIG], TMaze::WallEdge);
}

TEST(Maze, ABlockedGivenStartMovesToAnOpenCell)
{
    TarMatrixBool mask(9, true);
    // Index 4 is the middle cell of 3 × 3, the same cell as the 1-based start 2, 2.
    mask[4] = false;
    TMaze maze(3, 3, 2, 2, false, false, true, mask);
    EXPECT_TRUE(maze.StartMoved);
    EXPECT_FALSE(maze.StartX == 2 && maze.StartY == 2);
    // Even with the edge flag set, a moved start gets no entrance side.
    EXPECT_EQ(maze.EntranceSide, 0);
    // An all-false mask blocks every cell: the start stays 0 and no exit is placed.
    TMaze whole(3, 3, 0, 0, false, false, false, TarMatrixBool(9, false));
    EXPECT_EQ(whole.StartX, 0);
    whole.GenerateMaze();
    EXPECT_EQ(whole.ExitX, 0);
}

TEST(Maze, OneSeedGivesOneMaze)
{
    // Reseeding ScriptRandom::Process() before each construction must reproduce the same walls,
    // start and exit.
    ScriptRandom::Process().SetSeed(1234);
    TMaze first(12, 8, 0, 0, true, false, true, {});
    first.GenerateMaze();
    ScriptRandom::Process().SetSeed(1234);
    TMaze second(12, 8, 0, 0, true, false, true, {});
    second.GenerateMaze();
    EXPECT_EQ(first.MapText(), second.MapText());
    EXPECT_EQ(first.StartX, second.StartX);
    EXPECT_EQ(first.ExitX, second.ExitX);
    EXPECT_EQ(first.ExitY, second.ExitY);
}

} // namespace
