// Scaling of 32-bit pictures with the IMAGEFILTER kernels, one separable resampler for all of
// them: a table of contributing source pixels per axis, built once per call, then two passes
// over scan lines.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

// The kernels in the order of IMAGEFILTER's keyword list; the value is the deck's filter byte.
enum class ImageFilterKind : uint8_t {
    Nearest = 0,
    Draft, // box average when shrinking, Linear when enlarging
    Linear,
    Cosine,
    Spline, // cubic B-spline
    Lanczos, // three lobes
    Mitchell, // Mitchell-Netravali, B = C = 1/3
};
// A filter byte past Mitchell counts as Linear, the deck's default.
ImageFilterKind ImageFilterOf(uint8_t filter);

// The weights are fixed point: ContributorWeightOne is a weight of 1.
inline constexpr int32_t ContributorWeightOne = 1 << 14;

// For each of destSize pixels along one axis, the source pixels (0 .. sourceSize - 1) that make
// it and their weights: pixel i takes Count[i] sources from First[i] on, with the weights
// Weights[Offset[i] ..]. Every pixel's weights sum to exactly ContributorWeightOne. Pixel
// centres map onto each other ((i + 0.5) x sourceSize / destSize), the kernel widens by the
// shrink factor when shrinking, and sources beyond the edges count as the edge pixel.
struct ContributorTable {
    std::vector<int32_t> First;
    std::vector<int32_t> Count;
    std::vector<int32_t> Offset;
    std::vector<int32_t> Weights;
};
// Empty when either size is not positive.
ContributorTable BuildContributors(ImageFilterKind kind, int32_t sourceSize, int32_t destSize);
// Only the destination pixels first .. first + count - 1 (within destSize), index 0 for pixel
// first: each pixel's entry is the one the whole table has for it.
ContributorTable BuildContributors(
    ImageFilterKind kind, int32_t sourceSize, int32_t destSize, int32_t first, int32_t count);

// The top-left part of source (premultiplied ARGB32) resampled to size; the result is
// Format_ARGB32_Premultiplied. Kernels with negative lobes are clamped back into valid
// premultiplied pixels. A null image when part or size is empty.
QImage ResamplePremultiplied(const QImage& source, QSize part, QSize size, ImageFilterKind kind);
// Only the window (inside size's rectangle) of that result, with the same pixels, at a cost that
// follows the window: for pictures mostly outside what they are drawn onto.
QImage ResamplePremultiplied(
    const QImage& source, QSize part, QSize size, ImageFilterKind kind, const QRect& window);
