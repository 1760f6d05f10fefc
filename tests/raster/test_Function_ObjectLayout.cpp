/*
 * Checks where LayoutObjectsInRect and LayoutObjectsInRectF place a numbered item in a grid of
 * cells, and how many cells CellsLeftInLine counts to the end of a line. Each case builds a layout
 * with Grid, then changes only the options it tests: cell percentage, alignment, reverse order,
 * filling by columns, spreading with a kept width and present items. It then compares the item's
 * edge rectangle with a worked one, where std::nullopt stands for no placement.
 */
#include "raster/u_Function_ObjectLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

ObjectLayout Grid(int32_t count, int32_t areaW, int32_t areaH, int32_t objW, int32_t objH)
{
    ObjectLayout layout;
    layout.Count = count;
    // Every layout starts at (10, 20), so an item in the first cell has its left and top there,
    // and each expected rectangle is offset by it.
    layout.AreaX = 10;
    layout.AreaY = 20;
    layout.AreaW = areaW;
    layout.AreaH = areaH;
    layout.ObjW = objW;
    layout.ObjH = objH;
    layout.HAlign = QStringLiteral("LEFT");
    layout.VAlign = QStringLiteral("TOP");
    return layout;
}

struct LayoutCase {
    const char* Name;
    ObjectLayout Layout;
    int32_t Index;
    // Empty when the layout gives the item no rectangle, as for an object of width 0, one wider
    // than the area, or an index past Count.
    std::optional<EdgeRect> Expected;
};

} // namespace

TEST(LayoutObjectsInRect, PlacesItemsInTheirCells)
{
    ObjectLayout wide = Grid(6, 300, 200, 50, 50);
    wide.PctH = 200;
    ObjectLayout centred = Grid(5, 150, 200, 50, 50);
    centred.HAlign = QStringLiteral("CENTER");
    ObjectLayout reversed = Grid(4, 100, 200, 50, 50);
    reversed.Reverse = true;
    ObjectLayout spread = Grid(3, 300, 100, 40, 40);
    spread.KeepW = true;
    spread.OneLine = true;
    ObjectLayout right = Grid(2, 300, 100, 50, 40);
    right.HAlign = QStringLiteral("RIGHT");
    right.VAlign = QStringLiteral("BOTTOM");
    ObjectLayout columns = Grid(5, 300, 100, 50, 50);
    columns.ByRows = false;
    columns.VAlign = QStringLiteral("CENTER");
    // Copied after the column settings, so this layout also fills by columns with centred lines
    // and differs only in Reverse.
    ObjectLayout columnsReversed = columns;
    columnsReversed.Reverse = true;
    ObjectLayout zero = Grid(3, 300, 100, 0, 40);
    ObjectLayout tooWide = Grid(3, 300, 100, 400, 40);
    ObjectLayout present = Grid(6, 150, 200, 50, 50);
    present.HAlign = QStringLiteral("CENTER");
    present.Present = { 4, 4, 0, 1, 2, 3 };
    const LayoutCase cases[] = {
        { "six on one line of 303 pixels", Grid(6, 300, 200, 50, 50), 4, EdgeRect { 160, 20, 210, 70 } },
        { "cell twice as wide", wide, 4, EdgeRect { 35, 70, 85, 120 } },
        { "second row centred alone", centred, 4, EdgeRect { 35, 70, 85, 120 } },
        { "first row full", centred, 1, EdgeRect { 10, 20, 60, 70 } },
        { "reverse puts item 1 on the bottom line", reversed, 1, EdgeRect { 10, 70, 60, 120 } },
        { "reverse puts item 3 on the top line", reversed, 3, EdgeRect { 10, 20, 60, 70 } },
        { "spread keeps width 40 centred in 100", spread, 2, EdgeRect { 140, 20, 180, 60 } },
        { "right and bottom", right, 1, EdgeRect { 210, 80, 260, 120 } },
        { "by columns, full column", columns, 4, EdgeRect { 60, 70, 110, 120 } },
        { "by columns, last column centred alone", columns, 5, EdgeRect { 110, 45, 160, 95 } },
        { "by columns reversed", columnsReversed, 1, EdgeRect { 110, 20, 160, 70 } },
        { "object width 0", zero, 1, std::nullopt },
        { "wider than the area", tooWide, 1, std::nullopt },
        { "index beyond the count", Grid(3, 300, 100, 50, 50), 4, std::nullopt },
        { "present items count their line", present, 4, EdgeRect { 60, 70, 110, 120 } },
    };
    // Streams each case's name into a failure, so a failing row names itself while the other rows
    // still run.
    for (const LayoutCase& c : cases)
        EXPECT_EQ(LayoutObjectsInRect(c.Index, c.Layout), c.Expected) << c.Name;
}

TEST(LayoutObjectsInRect, FitsTheGridToTheWidthBeforeSpreading)
{
    // Four items 60 wide in 150 pixels: the 2 x 2 grid fits; nine overrun 3 x 3 and are fitted
    // to two per row, so spreading the width gives cells of 75.
    ObjectLayout layout = Grid(9, 150, 1000, 60, 10);
    layout.KeepW = true;
    // Item 2 sits in the second 75-pixel cell at 10 + 75 + (75 - 60) / 2 = 92.5, and item 3 opens
    // row two at 10 + 7.5 = 17.5. The expected 92 and 18 send both halves to the even neighbour.
    EXPECT_EQ(LayoutObjectsInRect(2, layout), (EdgeRect { 92, 20, 152, 30 })); // centre 122.5
    EXPECT_EQ(LayoutObjectsInRect(3, layout), (EdgeRect { 18, 30, 78, 40 }));
}

TEST(LayoutObjectsInRectF, RealCellsRoundTheirPositions)
{
    ObjectLayout layout = Grid(4, 200, 100, 40, 40);
    layout.PctH = 175.5; // cells 70.2 wide: round(202 / 70.2) = 3 per line, one more than fits
    EXPECT_EQ(LayoutObjectsInRectF(2, layout), (EdgeRect { 95, 20, 135, 60 })); // round(80.2), then + 15.1
    EXPECT_EQ(LayoutObjectsInRectF(3, layout), (EdgeRect { 165, 20, 205, 60 })); // round(150.4), then + 15.1
    // Item 4 wraps to the second line of 40-pixel rows, so its top is 60 and its left is 10 + 15.1
    // rounded to 25.
    EXPECT_EQ(LayoutObjectsInRectF(4, layout), (EdgeRect { 25, 60, 65, 100 }));
    // The integer layout cuts the cell to 70, which fits twice: item 3 starts the next row.
    EXPECT_EQ(LayoutObjectsInRect(3, layout), (EdgeRect { 25, 60, 65, 100 }));

    // A single column of two 40-pixel items: item 2 is the lower one, from 60 to 100.
    ObjectLayout columns = Grid(2, 300, 100, 40, 40);
    columns.ByRows = false;
    columns.KeepW = true;
    // Only the width is spread (to the 300 pixels of the single column) and narrowed back.
    EXPECT_EQ(LayoutObjectsInRectF(2, columns), (EdgeRect { 140, 60, 180, 100 }));
}

TEST(CellsLeftInLine, CountsToTheEndOfTheLine)
{
    struct Case {
        int32_t Index;
        int32_t Expected;
    };
    // Cells of 50 in 200 pixels: 4 per line.
    for (const Case c : { Case { 1, 0 }, Case { 2, 3 }, Case { 4, 1 }, Case { 5, 0 }, Case { 6, 3 } })
        EXPECT_EQ(CellsLeftInLine(c.Index, 200, 100, 50, 25, 100, 100, true), c.Expected) << c.Index;
    // Passing false counts along columns of the height instead of rows of the width.
    EXPECT_EQ(CellsLeftInLine(2, 200, 100, 50, 25, 100, 100, false), 3); // 101 / 25 = 4 per column
    EXPECT_EQ(CellsLeftInLine(2, 200, 100, 25, 25, 200.9, 100, true), 3); // cell cut to 50
    // An object width of 0 leaves no cells to count.
    EXPECT_EQ(CellsLeftInLine(2, 200, 100, 0, 25, 100, 100, true), 0);
}
