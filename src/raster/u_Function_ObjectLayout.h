// Where the items of PATTERN and ICONS go: a grid of cells in an area, each cell the item's size
// widened by two percentages, the lines aligned in the area one by one. Pixels throughout; items
// are numbered from 1.
#pragma once

#include "core/u_Function_Numbers.h" // EdgeRect

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct ObjectLayout {
    int32_t Count = 1; // items (cells)
    int32_t AreaX = 0;
    int32_t AreaY = 0;
    int32_t AreaW = 0;
    int32_t AreaH = 0;
    int32_t ObjW = 0; // the item's size
    int32_t ObjH = 0;
    double PctH = 100; // cell width and height in percent of the item's
    double PctV = 100;
    QString HAlign; // "CENTER", "RIGHT"; anything else aligns left
    QString VAlign; // "CENTER", "BOTTOM"; anything else aligns top
    bool Reverse = false; // by rows the last row first, by columns the last column first
    bool ByRows = true; // fill a row, then the next; else a column, then the next
    bool KeepW = false; // spread the cells over the whole width, items keep their own width
    bool KeepH = false; // the same over the height
    bool OneLine = false; // every item on one row (one column when not ByRows)
    std::vector<int32_t> Present; // the items really drawn, for the count of a line; empty: all
};

// The rectangle of item index with whole-pixel cells (the percentages cut to whole pixels), the
// grid first fitted to the area's width when the nearest-square grid would overrun it. No value
// when a spread cell comes out 0 pixels or no cell fits on a line. Items that do not fit
// vertically are still placed, below the area.
std::optional<EdgeRect> LayoutObjectsInRect(int32_t index, const ObjectLayout& layout);
// The same with cells of real size (ICONS's factors with decimals): no fitting, the cells per
// line rounded rather than cut, positions rounded once per step.
std::optional<EdgeRect> LayoutObjectsInRectF(int32_t index, const ObjectLayout& layout);

// ICONS's new-line key: the cells from item index to the end of its line (0 when index starts a
// line), cells cut to whole pixels. 0 when no cell fits on a line.
int32_t CellsLeftInLine(int32_t index, int32_t areaW, int32_t areaH, int32_t objW, int32_t objH, double pctH,
    double pctV, bool byRows);
