// Where the items of PATTERN and ICONS go.
#include "u_Function_ObjectLayout.h"

#include "core/u_Function_Convert.h" // RoundToInt32
#include "core/u_Function_Sequences.h" // NearestSquareGrid

#include <algorithm>
#include <cmath>
#include <set>

namespace {

struct GridShape {
    int64_t Cols = 1;
    int64_t Rows = 1;
};

// Cells of a grid as close to a square as the count allows, wider than high by rows and higher
// than wide by columns; or a single line.
GridShape InitialShape(const ObjectLayout& layout)
{
    if (layout.OneLine)
        return layout.ByRows ? GridShape { layout.Count, 1 } : GridShape { 1, layout.Count };
    const GridFactors f = NearestSquareGrid(layout.Count);
    return layout.ByRows ? GridShape { f.A, f.B } : GridShape { f.B, f.A };
}

// Rows of items laid from the left, a new row whenever the next item would overrun the width; an
// item wider than the area stands alone.
GridShape FitGridToWidth(const ObjectLayout& layout)
{
    const int64_t perRow = layout.ObjW <= 0 ? layout.Count : std::max<int64_t>(1, layout.AreaW / layout.ObjW);
    const int64_t cols = std::clamp<int64_t>(perRow, 1, std::max(1, layout.Count));
    return { cols, std::max<int64_t>(1, (layout.Count + cols - 1) / cols) };
}

GridShape ShapeOf(const ObjectLayout& layout, bool fit)
{
    const GridShape shape = InitialShape(layout);
    const bool overruns = int64_t(layout.ObjW) * shape.Cols > layout.AreaW || int64_t(layout.ObjH) * shape.Rows > layout.AreaH;
    return fit && !layout.OneLine && overruns ? FitGridToWidth(layout) : shape;
}

// The item's size after spreading, with the halves it keeps; empty when a spread size is 0.
struct ItemSize {
    int64_t W = 0;
    int64_t H = 0;
    double HalfW = 0;
    double HalfH = 0;
};

std::optional<ItemSize> SpreadItem(const ObjectLayout& layout, const GridShape& shape)
{
    ItemSize size { layout.ObjW, layout.ObjH, layout.ObjW / 2.0, layout.ObjH / 2.0 };
    if (layout.KeepW)
        size.W = RoundToInt32(double(layout.AreaW) / double(shape.Cols));
    if (layout.KeepH)
        size.H = RoundToInt32(double(layout.AreaH) / double(shape.Rows));
    if ((layout.KeepW || layout.KeepH) && (size.W == 0 || size.H == 0))
        return std::nullopt;
    return size;
}

int64_t WholeCell(int64_t size, double percent)
{
    return percent == 100 ? size : int64_t(std::trunc(double(size) * percent / 100 + 1e-9));
}

double RealCell(int64_t size, double percent)
{
    return percent == 100 ? double(size) : double(size) * percent / 100 + 1e-9;
}

// The distinct drawn items on line `line` of perLine cells.
int64_t PresentOnLine(const std::vector<int32_t>& present, int64_t perLine, int64_t line)
{
    std::set<int32_t> seen;
    for (const int32_t q : present)
        if (q > 0 && (q - 1) / perLine == line)
            seen.insert(q);
    return int64_t(seen.size());
}

// The position of an item in the grid of lines of perLine cells, and how many items share its
// line.
struct GridPlace {
    int64_t InLine = 0; // index along the line
    int64_t Line = 0; // which line
    int64_t OnLine = 0; // items on this line
    int64_t Lines = 0;
};

GridPlace PlaceOf(int32_t index, const ObjectLayout& layout, int64_t perLine)
{
    GridPlace p;
    p.Line = (index - 1) / perLine;
    p.InLine = (index - 1) % perLine;
    p.OnLine = layout.Present.empty() ? std::min<int64_t>(perLine, p.InLine + 1 + layout.Count - index)
                                      : PresentOnLine(layout.Present, perLine, p.Line);
    p.Lines = (int64_t(layout.Count) - 1) / perLine + 1;
    return p;
}

// The grid an item is shown in: columns and rows of its line's block, and its own column and
// row, reversed lines counted from the far side.
struct GridCell {
    int64_t Cols = 0;
    int64_t Rows = 0;
    int64_t Col = 0;
    int64_t Row = 0;
};

GridCell CellOf(int32_t index, const ObjectLayout& layout, int64_t perLine)
{
    const GridPlace p = PlaceOf(index, layout, perLine);
    GridCell c;
    c.Cols = layout.ByRows ? p.OnLine : p.Lines;
    c.Rows = layout.ByRows ? p.Lines : p.OnLine;
    const int64_t col = layout.ByRows ? p.InLine : p.Line;
    const int64_t row = layout.ByRows ? p.Line : p.InLine;
    c.Col = !layout.ByRows && layout.Reverse ? p.Lines - 1 - col : col;
    c.Row = layout.ByRows && layout.Reverse ? p.Lines - 1 - row : row;
    return c;
}

// The share of the free space an alignment takes: 0, a half or all of it.
double AlignShare(const QString& align, const QString& farName)
{
    if (align == u"CENTER")
        return 0.5;
    return align == farName ? 1.0 : 0.0;
}

// Whole pixels, halves taken toward zero as integer division does.
int64_t AlignOffset(const QString& align, const QString& farName, int64_t freeSpace)
{
    const double share = AlignShare(align, farName);
    return share == 0.5 ? freeSpace / 2 : int64_t(share) * freeSpace;
}

// Steps 7 and 8: the item's rectangle in its cell, narrowed back to its own size about the
// centre where it was spread.
EdgeRect ItemRect(const ObjectLayout& layout, const ItemSize& size, int64_t left, int64_t top)
{
    EdgeRect r { RoundToInt32(double(left)), RoundToInt32(double(top)), RoundToInt32(double(left + size.W)),
        RoundToInt32(double(top + size.H)) };
    if (layout.KeepW) {
        const double c = (double(r.Left) + r.Right) / 2;
        r.Left = RoundToInt32(c - size.HalfW);
        r.Right = RoundToInt32(c + size.HalfW);
    }
    if (layout.KeepH) {
        const double c = (double(r.Top) + r.Bottom) / 2;
        r.Top = RoundToInt32(c - size.HalfH);
        r.Bottom = RoundToInt32(c + size.HalfH);
    }
    return r;
}

bool ValidIndex(int32_t index, const ObjectLayout& layout)
{
    return layout.Count >= 1 && index >= 1 && index <= layout.Count;
}

} // namespace

std::optional<EdgeRect> LayoutObjectsInRect(int32_t index, const ObjectLayout& layout)
{
    if (!ValidIndex(index, layout))
        return std::nullopt;
    const std::optional<ItemSize> size = SpreadItem(layout, ShapeOf(layout, true));
    if (!size)
        return std::nullopt;
    const int64_t cellW = WholeCell(size->W, layout.PctH);
    const int64_t cellH = WholeCell(size->H, layout.PctV);
    const int64_t lineCell = layout.ByRows ? cellW : cellH;
    if (lineCell <= 0)
        return std::nullopt;
    const int64_t perLine = RoundToInt32(double(layout.ByRows ? layout.AreaW : layout.AreaH) * 1.01) / lineCell;
    if (perLine <= 0)
        return std::nullopt;
    const GridCell c = CellOf(index, layout, perLine);
    const int64_t left = layout.AreaX + AlignOffset(layout.HAlign, QStringLiteral("RIGHT"), layout.AreaW - c.Cols * cellW)
        + c.Col * cellW + (cellW - size->W) / 2;
    const int64_t top = layout.AreaY + AlignOffset(layout.VAlign, QStringLiteral("BOTTOM"), layout.AreaH - c.Rows * cellH)
        + c.Row * cellH + (cellH - size->H) / 2;
    return ItemRect(layout, *size, left, top);
}

std::optional<EdgeRect> LayoutObjectsInRectF(int32_t index, const ObjectLayout& layout)
{
    if (!ValidIndex(index, layout))
        return std::nullopt;
    const std::optional<ItemSize> size = SpreadItem(layout, ShapeOf(layout, false));
    if (!size)
        return std::nullopt;
    const double cellW = RealCell(size->W, layout.PctH);
    const double cellH = RealCell(size->H, layout.PctV);
    const double lineCell = layout.ByRows ? cellW : cellH;
    if (lineCell <= 0)
        return std::nullopt;
    const int64_t perLine = RoundHalfEven(double(layout.ByRows ? layout.AreaW : layout.AreaH) * 1.01 / lineCell);
    if (perLine <= 0)
        return std::nullopt;
    const GridCell c = CellOf(index, layout, perLine);
    const double hOffset = AlignShare(layout.HAlign, QStringLiteral("RIGHT")) * (layout.AreaW - double(c.Cols) * cellW);
    const double vOffset = AlignShare(layout.VAlign, QStringLiteral("BOTTOM")) * (layout.AreaH - double(c.Rows) * cellH);
    const int64_t cellLeft = RoundHalfEven(layout.AreaX + hOffset + double(c.Col) * cellW);
    const int64_t cellTop = RoundHalfEven(layout.AreaY + vOffset + double(c.Row) * cellH);
    const int64_t left = RoundHalfEven(double(cellLeft) + (cellW - double(size->W)) / 2);
    const int64_t top = RoundHalfEven(double(cellTop) + (cellH - double(size->H)) / 2);
    return ItemRect(layout, *size, left, top);
}

int32_t CellsLeftInLine(int32_t index, int32_t areaW, int32_t areaH, int32_t objW, int32_t objH, double pctH,
    double pctV, bool byRows)
{
    const int64_t cell = byRows ? WholeCell(objW, pctH) : WholeCell(objH, pctV);
    if (cell <= 0 || index < 1)
        return 0;
    const int64_t perLine = RoundToInt32(double(byRows ? areaW : areaH) * 1.01) / cell;
    if (perLine <= 0)
        return 0;
    const int64_t r = (int64_t(index) - 1) % perLine;
    return r == 0 ? 0 : int32_t(perLine - r);
}
