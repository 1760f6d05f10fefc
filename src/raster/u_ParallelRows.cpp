/*
 * Runs a callback over a range of rows cut into bands: every band but the first goes to a new
 * thread, the first runs on the caller, and all threads are joined before returning.
 */
#include "raster/u_ParallelRows.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Below this many pixels a thread costs more than it saves.
constexpr int64_t PixelsPerBand = 16384;

} // namespace

int32_t MaxRowBands()
{
    static const int32_t bands = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    return bands;
}

void ForEachRowBand(int32_t top, int32_t bottom, int64_t pixelsPerRow,
    const std::function<void(int32_t first, int32_t last, int32_t band)>& work)
{
    const int64_t rows = int64_t(bottom) - top;
    if (rows <= 0)
        return;
    // Bands by work size: 100 rows of 500 pixels give 50000 / 16384 = 3 bands, then capped by
    // MaxRowBands and the row count.
    const int64_t bySize = std::max<int64_t>(1, rows * std::max<int64_t>(pixelsPerRow, 1) / PixelsPerBand);
    const int32_t bands = int32_t(std::min<int64_t>({ int64_t(MaxRowBands()), rows, bySize }));
    if (bands == 1) {
        work(top, bottom, 0);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(size_t(bands) - 1);
    // Band b starts at top + rows * b / bands, so consecutive bands meet with no gap or overlap.
    const auto bandStart = [&](int32_t band) { return int32_t(top + rows * band / bands); };
    for (int32_t band = 1; band < bands; ++band)
        threads.emplace_back(work, bandStart(band), bandStart(band + 1), band);
    work(bandStart(0), bandStart(1), 0);
    for (std::thread& thread : threads)
        thread.join();
}
