// Per-pixel work spread over threads by bands of rows.
#pragma once

#include <cstdint>
#include <functional>

// Calls work(first, last) for consecutive bands of the rows top .. bottom - 1 (last exclusive),
// the bands on threads of their own, and returns when all are done. The bands are cut by index
// alone, so work whose rows do not depend on one another gives the same result on any machine.
// Small areas run on the calling thread.
void ForEachRowBand(int32_t top, int32_t bottom, int64_t pixelsPerRow,
    const std::function<void(int32_t first, int32_t last, int32_t band)>& work);

// The most bands ForEachRowBand cuts an area into: the band argument lies below it.
int32_t MaxRowBands();
