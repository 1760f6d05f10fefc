/*
 * Generates a maze on a grid whose cells are stored column by column, each with four wall states.
 * The constructor gives edge walls to the border and to every cell the mask blocks, then picks a
 * start. GenerateMaze carves a random depth-first maze from that start, numbering cells in carving
 * order and recording depths, and derives the exit, the solution and the carving-order map from
 * those numbers. MapText and the accessors only read the result.
 */
#include "u_TMaze.h"

#include "core/u_Random.h"

#include <algorithm>

namespace {

// Every caller uses the result as an index below range, or adds 1 to it for a 1-based coordinate.
int32_t Draw(int32_t range)
{
    return ScriptRandom::Process().Next(range);
}

// Top 0 faces bottom 2 and right 1 faces left 3: side 3 gives (3 + 2) % 4 = 1.
constexpr int32_t OppositeSide(int32_t side)
{
    return (side + 2) % 4;
}

} // namespace

TMaze::TMaze(int32_t columns, int32_t rows, int32_t startX, int32_t startY, bool solution, bool map, bool edge,
    const TarMatrixBool& mask)
    : Columns(std::max(1, columns))
    , Rows(std::max(1, rows))
    , EdgeFlag(edge)
    , SolutionFlag(solution)
    , MapFlag(map)
{
    Cells.resize(size_t(Columns) * size_t(Rows));
    for (int32_t c = 0; c < Columns; ++c) {
        // Because neighbours wrap, the top edge of row 0 also sets the bottom wall of the last
        // row; the columns behave the same way.
        SetWall(c, 0, WallEdge, DIR_TOP);
        SetWall(c, Rows - 1, WallEdge, DIR_BOT);
    }
    for (int32_t r = 0; r < Rows; ++r) {
        SetWall(0, r, WallEdge, DIR_LEF);
        SetWall(Columns - 1, r, WallEdge, DIR_RIG);
    }
    // The mask is read row by row (j % Columns, j / Columns) although the cells are stored by
    // column.
    const size_t inGrid = std::min(mask.size(), Cells.size());
    for (size_t j = 0; j < inGrid; ++j) {
        if (mask[j])
            continue;
        ++BlockedCount;
        // All four walls of a blocked cell, and through SetWall the facing walls of its
        // neighbours, become edges, so carving never enters it.
        for (int32_t side = DIR_TOP; side <= DIR_LEF; ++side)
            SetWall(int32_t(j % size_t(Columns)), int32_t(j / size_t(Columns)), WallEdge, side);
    }
    // With every cell blocked no start is chosen, StartX stays 0 and GenerateMaze carves nothing.
    if (BlockedCount < Columns * Rows)
        ChooseStart(mask, startX, startY);
}

TMaze::CellPos TMaze::Neighbour(CellPos cell, int32_t side) const
{
    switch (side) {
    case DIR_TOP:
        // Wraps around: with Rows = 5, the top neighbour of row 0 is row (0 + 4) % 5 = 4.
        return { cell.X, (cell.Y + Rows - 1) % Rows };
    case DIR_RIG:
        return { (cell.X + 1) % Columns, cell.Y };
    case DIR_BOT:
        return { cell.X, (cell.Y + 1) % Rows };
    default:
        return { (cell.X + Columns - 1) % Columns, cell.Y };
    }
}

void TMaze::SetWall(int32_t column, int32_t row, uint8_t state, int32_t side)
{
    if (!Inside(column, row))
        return;
    Cells[Index(column, row)].Walls[size_t(side)] = state;
    const CellPos other = Neighbour({ column, row }, side);
    Cells[Index(other.X, other.Y)].Walls[size_t(OppositeSide(side))] = state;
}

bool TMaze::IsOpenInMask(const TarMatrixBool& mask, int32_t column, int32_t row) const
{
    const size_t at = size_t(row) * size_t(Columns) + size_t(column);
    return at >= mask.size() || mask[at];
}

bool TMaze::HasOpenCellOn(const TarMatrixBool& mask, int32_t givenX, int32_t givenY) const
{
    // A given coordinate of 0 matches every column or row, so (0, 3) asks for any open cell in row
    // 3.
    for (int32_t c = 0; c < Columns; ++c)
        for (int32_t r = 0; r < Rows; ++r)
            if ((givenX == 0 || givenX == c + 1) && (givenY == 0 || givenY == r + 1) && IsOpenInMask(mask, c, r))
                return true;
    return false;
}

void TMaze::ChooseStart(const TarMatrixBool& mask, int32_t givenX, int32_t givenY)
{
    // A given cell outside the grid or without an open cell would keep the drawing loop going
    // for ever.
    if (givenX < 0 || givenX > Columns || givenY < 0 || givenY > Rows || !HasOpenCellOn(mask, givenX, givenY)) {
        givenX = 0;
        givenY = 0;
        StartMoved = true;
    }
    // Ends once a draw lands on an open cell; the check above, or the constructor's BlockedCount
    // test after a reset, guarantees that such a cell exists.
    do {
        StartX = givenX != 0 ? givenX : Draw(Columns) + 1;
        StartY = givenY != 0 ? givenY : Draw(Rows) + 1;
    } while (!IsOpenInMask(mask, StartX - 1, StartY - 1));
    if (!EdgeFlag)
        return;
    // Only a given coordinate sets the side, tested top, right, bottom, left, so a given corner
    // (1, 1) gets 1; a reset start gets none.
    if (givenY == 1)
        EntranceSide = 1;
    else if (givenX == Columns)
        EntranceSide = 2;
    else if (givenY == Rows)
        EntranceSide = 3;
    else if (givenX == 1)
        EntranceSide = 4;
}

int32_t TMaze::BorderSide(CellPos cell) const
{
    // Takes a 0-based cell and tests top first, so the corner (Columns - 1, 0) counts as top.
    if (cell.Y == 0)
        return 1;
    if (cell.X == Columns - 1)
        return 2;
    if (cell.Y == Rows - 1)
        return 3;
    if (cell.X == 0)
        return 4;
    return 0;
}

void TMaze::ConsiderExit(CellPos cell, int32_t depth, int32_t& bestDepth)
{
    // Only a strictly deeper cell wins, so among cells of equal depth the first one carved stays
    // the exit.
    if (depth <= bestDepth)
        return;
    const int32_t side = EdgeFlag ? BorderSide(cell) : 0;
    if (EdgeFlag && side == 0)
        return;
    ExitX = cell.X + 1;
    ExitY = cell.Y + 1;
    ExitSide = side;
    bestDepth = depth;
}

void TMaze::GenerateMaze()
{
    ExitX = ExitY = ExitSide = 0;
    Solution.clear();
    Map.clear();
    ByNumber.assign(Cells.size() + 1, CellPos { -1, -1 });
    Depths.assign(Cells.size(), 0);
    if (StartX != 0) {
        // The number of open cells; carving stops once each of them has a number.
        const int32_t total = Columns * Rows - BlockedCount;
        CellPos p { StartX - 1, StartY - 1 };
        Cells[Index(p.X, p.Y)].Number = 1;
        ByNumber[1] = p;
        int32_t carved = 1;
        int32_t bestDepth = 0;
        while (carved < total) {
            std::array<int32_t, 4> sides {};
            int32_t count = 0;
            for (int32_t side = DIR_TOP; side <= DIR_LEF; ++side) {
                const CellPos n = Neighbour(p, side);
                // Only closed walls count: edges keep the wrapping neighbours out, and a neighbour
                // numbered 0 is not yet carved.
                if (Cells[Index(p.X, p.Y)].Walls[size_t(side)] == WallClosed && Cells[Index(n.X, n.Y)].Number == 0)
                    sides[size_t(count++)] = side;
            }
            if (count == 0) {
                // Backtracking follows the carving numbers, not the tree: the cell carved just
                // before this one.
                const int32_t previous = Cells[Index(p.X, p.Y)].Number - 1;
                // Back at the start with nothing left: the remaining open cells are cut off from
                // it by blocked cells and keep number 0.
                if (previous < 1)
                    break;
                p = ByNumber[size_t(previous)];
                continue;
            }
            const int32_t side = sides[size_t(Draw(count))];
            SetWall(p.X, p.Y, WallOpen, side);
            // The new cell is one deeper than the cell it was carved from; the start has depth 0.
            const int32_t depth = Depths[Index(p.X, p.Y)] + 1;
            p = Neighbour(p, side);
            Cells[Index(p.X, p.Y)].Number = ++carved;
            ByNumber[size_t(carved)] = p;
            Depths[Index(p.X, p.Y)] = depth;
            ConsiderExit(p, depth, bestDepth);
        }
    }
    if (SolutionFlag)
        TraceSolution();
    if (MapFlag)
        BuildMap();
}

TMaze::CellPos TMaze::WalkBack(CellPos cell) const
{
    CellPos best { -1, -1 };
    // Starting from the cell's own number, only a lower-numbered neighbour can win; open walls are
    // only made by carving, so that neighbour is the cell this one was carved from.
    int32_t bestNumber = Cells[Index(cell.X, cell.Y)].Number;
    for (int32_t side = DIR_TOP; side <= DIR_LEF; ++side) {
        if (Cells[Index(cell.X, cell.Y)].Walls[size_t(side)] != WallOpen)
            continue;
        const CellPos n = Neighbour(cell, side);
        const int32_t number = Cells[Index(n.X, n.Y)].Number;
        if (number < bestNumber) {
            best = n;
            bestNumber = number;
        }
    }
    return best;
}

void TMaze::TraceSolution()
{
    if (ExitX == 0)
        return;
    // Runs from the exit to the start and stops when WalkBack returns (-1, -1).
    for (CellPos p { ExitX - 1, ExitY - 1 }; p.X >= 0; p = WalkBack(p))
        Solution.push_back(p);
}

void TMaze::BuildMap()
{
    // Drops the unused index 0; numbers past the last one carved keep (-1, -1).
    Map.assign(ByNumber.begin() + 1, ByNumber.end());
}

QChar TMaze::WallDigit(int32_t column, int32_t row, int32_t side) const
{
    switch (Cells[Index(column, row)].Walls[size_t(side)]) {
    case WallOpen:
        return u'0';
    case WallEdge:
        return u'2';
    default:
        return u'1';
    }
}

QString TMaze::MapText() const
{
    QString text;
    // Each row gives Columns top walls, Columns left walls and the last column's right wall, and
    // the last row then adds Columns bottom walls: a 2 by 2 grid gives 2 * 5 + 2 = 12 digits.
    text.reserve(qsizetype(Rows) * (2 * Columns + 1) + Columns);
    for (int32_t r = 0; r < Rows; ++r) {
        for (int32_t c = 0; c < Columns; ++c)
            text.append(WallDigit(c, r, DIR_TOP));
        for (int32_t c = 0; c < Columns; ++c)
            text.append(WallDigit(c, r, DIR_LEF));
        text.append(WallDigit(Columns - 1, r, DIR_RIG));
    }
    for (int32_t c = 0; c < Columns; ++c)
        text.append(WallDigit(c, Rows - 1, DIR_BOT));
    return text;
}

int32_t TMaze::SolutionX(int32_t i) const
{
    return i >= 0 && i < SolutionCount() ? Solution[size_t(i)].X : 0;
}

int32_t TMaze::SolutionY(int32_t i) const
{
    return i >= 0 && i < SolutionCount() ? Solution[size_t(i)].Y : 0;
}

int32_t TMaze::MapX(int32_t i) const
{
    return i >= 0 && i < MapCount() ? Map[size_t(i)].X : 0;
}

int32_t TMaze::MapY(int32_t i) const
{
    return i >= 0 && i < MapCount() ? Map[size_t(i)].Y : 0;
}
