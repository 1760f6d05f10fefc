// The maze generator of FRAMEMAZE: a depth-first carving through a grid of cells, some of them
// blocked, with its walls, start, exit, solution path and carving order.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The four sides of a cell, in the order walls are stored and candidates examined.
enum TDir : uint8_t { DIR_TOP = 0, DIR_RIG = 1, DIR_BOT = 2, DIR_LEF = 3 };

// A false entry blocks the cell at that index, read row by row with Columns values per row.
using TarMatrixBool = std::vector<bool>;

class TMaze {
public:
    // The states of a wall.
    static constexpr uint8_t WallClosed = 0;
    static constexpr uint8_t WallOpen = 1;
    // The grid's border or a blocked cell: never opened.
    static constexpr uint8_t WallEdge = 2;

    struct Cell {
        // 0 until carved, then the carving number from 1.
        int32_t Number = 0;
        std::array<uint8_t, 4> Walls { WallClosed, WallClosed, WallClosed, WallClosed };
    };
    struct CellPos {
        int32_t X = 0;
        int32_t Y = 0;
    };

    // A closed grid with edges on the border and around blocked cells, and the start chosen:
    // a given startX or startY (from 1) is kept, a 0 is drawn from the shared generator, until
    // the start is an open cell. A given start that the mask blocks (or a given column or row
    // without an open cell) is replaced by a random open cell and StartMoved is set. Cells
    // beyond the mask are open; mask entries beyond the grid are ignored. With every cell
    // blocked there is no start (StartX and StartY 0). Sizes below 1 count as 1.
    TMaze(int32_t columns, int32_t rows, int32_t startX, int32_t startY, bool solution, bool map, bool edge,
        const TarMatrixBool& mask);
    virtual ~TMaze() = default;

    // Carves the maze from the start; the exit is the first cell reached at the greatest depth
    // (with EdgeFlag, the first such cell on the border, with its side). Then the solution and
    // the map when their flags are set. A grid of one open cell has no exit and no solution.
    void GenerateMaze();

    // One digit per wall in the order of the grid edge table: "1" closed, "0" open, "2" edge;
    // Rows * (2 * Columns + 1) + Columns digits.
    QString MapText() const;

    // The path from the exit back to the start, 0-based cells; 0 for an index out of range.
    int32_t SolutionCount() const { return int32_t(Solution.size()); }
    int32_t SolutionX(int32_t i) const;
    int32_t SolutionY(int32_t i) const;
    // The cells in the order of their numbers, (-1, -1) for a number nobody received.
    int32_t MapCount() const { return int32_t(Map.size()); }
    int32_t MapX(int32_t i) const;
    int32_t MapY(int32_t i) const;

    const Cell& CellAt(int32_t column, int32_t row) const { return Cells[Index(column, row)]; }

    int32_t Columns = 1;
    int32_t Rows = 1;
    int32_t StartX = 0;
    int32_t StartY = 0;
    // 0 none, 1 top, 2 right, 3 bottom, 4 left.
    int32_t EntranceSide = 0;
    int32_t ExitX = 0;
    int32_t ExitY = 0;
    int32_t ExitSide = 0;
    bool EdgeFlag = false;
    bool SolutionFlag = false;
    bool MapFlag = false;
    int32_t BlockedCount = 0;
    // The given start was blocked and a random open cell was taken instead.
    bool StartMoved = false;

    std::vector<CellPos> Solution;
    std::vector<CellPos> Map;

private:
    // Column first, as the grid is addressed by column and row.
    size_t Index(int32_t column, int32_t row) const { return size_t(column) * size_t(Rows) + size_t(row); }
    bool Inside(int32_t column, int32_t row) const
    {
        return column >= 0 && column < Columns && row >= 0 && row < Rows;
    }
    // Neighbours wrap around the grid; the border's edges keep the carving inside it.
    CellPos Neighbour(CellPos cell, int32_t side) const;
    // Sets the wall and the facing wall of the neighbour; nothing for a cell outside the grid.
    void SetWall(int32_t column, int32_t row, uint8_t state, int32_t side);
    bool IsOpenInMask(const TarMatrixBool& mask, int32_t column, int32_t row) const;
    bool HasOpenCellOn(const TarMatrixBool& mask, int32_t givenX, int32_t givenY) const;
    void ChooseStart(const TarMatrixBool& mask, int32_t givenX, int32_t givenY);
    // The side code of a border cell (1 top, 2 right, 3 bottom, 4 left), 0 inside.
    int32_t BorderSide(CellPos cell) const;
    void ConsiderExit(CellPos cell, int32_t depth, int32_t& bestDepth);
    // The neighbour through an open wall with the smallest number below the cell's: its parent
    // in the carving tree. (-1, -1) for the start.
    CellPos WalkBack(CellPos cell) const;
    void TraceSolution();
    void BuildMap();
    QChar WallDigit(int32_t column, int32_t row, int32_t side) const;

    std::vector<Cell> Cells;
    // The carving depth of each cell, so that a dead end never walks the path back to count it.
    std::vector<int32_t> Depths;
    // The cell of each carving number (index 0 unused).
    std::vector<CellPos> ByNumber;
};
