// Outline geometry of the polygon shape directives.
#include "u_Function_Polygons.h"

#include "core/u_Function_Convert.h"
#include "raster/u_TCanvas.h"

#include <array>

void DrawRhombus(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Halves of 64-bit sums: no overflow at the ends of the int32 range.
    const int32_t mx = RoundToInt32((int64_t(left) + right - 1) / 2.0);
    const int32_t my = RoundToInt32((int64_t(top) + bottom - 1) / 2.0);
    const std::array<QPoint, 4> points { QPoint(mx, top), QPoint(right - 1, my), QPoint(mx, bottom - 1),
        QPoint(left, my) };
    canvas.Polygon(points);
}
