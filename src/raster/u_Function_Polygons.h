// Outline geometry of the polygon shape directives, drawn with the canvas's pen and brush.
#pragma once

#include <cstdint>

class TCanvas;

// The rhombus through the midpoints of the box's sides: (mx, top), (right - 1, my), (mx,
// bottom - 1), (left, my) with mx = round((left + right - 1) / 2) and my = round((top + bottom -
// 1) / 2), halves to even; filled with the brush and outlined with the pen.
void DrawRhombus(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);
