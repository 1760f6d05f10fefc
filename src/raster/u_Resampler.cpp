#include "u_Resampler.h"

#include "u_ParallelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr ImageFilterKind LastFilter = ImageFilterKind::Mitchell;

double Sinc(double x)
{
    if (x == 0)
        return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// How far from its centre a kernel reaches, in source pixels at scale 1.
double KernelRadius(ImageFilterKind kind)
{
    switch (kind) {
    case ImageFilterKind::Nearest:
    case ImageFilterKind::Draft:
        return 0.5;
    case ImageFilterKind::Linear:
    case ImageFilterKind::Cosine:
        return 1;
    case ImageFilterKind::Spline:
    case ImageFilterKind::Mitchell:
        return 2;
    case ImageFilterKind::Lanczos:
        return 3;
    }
    return 1;
}

double MitchellWeight(double x)
{
    constexpr double B = 1.0 / 3;
    constexpr double C = 1.0 / 3;
    if (x < 1)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x
                   + (8 * B + 24 * C))
            / 6;
    return 0;
}

double SplineWeight(double x)
{
    if (x < 1)
        return 2.0 / 3 - x * x + x * x * x / 2;
    if (x < 2)
        return (2 - x) * (2 - x) * (2 - x) / 6;
    return 0;
}

// The kernel's weight at distance x from its centre (x at least 0, in source pixels at scale 1).
double KernelWeight(ImageFilterKind kind, double x)
{
    switch (kind) {
    case ImageFilterKind::Nearest:
    case ImageFilterKind::Draft:
        return x <= 0.5 ? 1 : 0;
    case ImageFilterKind::Linear:
        return x < 1 ? 1 - x : 0;
    case ImageFilterKind::Cosine:
        return x < 1 ? (std::cos(std::numbers::pi * x) + 1) / 2 : 0;
    case ImageFilterKind::Spline:
        return SplineWeight(x);
    case ImageFilterKind::Lanczos:
        return x < 3 ? Sinc(x) * Sinc(x / 3) : 0;
    case ImageFilterKind::Mitchell:
        return MitchellWeight(x);
    }
    return 0;
}

// Draft averages boxes when shrinking, where speed matters most, and interpolates when enlarging.
ImageFilterKind EffectiveKind(ImageFilterKind kind, int32_t sourceSize, int32_t destSize)
{
    if (kind == ImageFilterKind::Draft && destSize > sourceSize)
        return ImageFilterKind::Linear;
    return kind;
}

// Rounded fixed-point weights whose sum is exactly ContributorWeightOne; the rounding error goes
// to the largest weight, where it changes the result least.
std::vector<int32_t> FixedWeights(const std::vector<double>& weights)
{
    double sum = 0;
    for (const double w : weights)
        sum += w;
    std::vector<int32_t> fixed(weights.size());
    if (sum == 0) {
        fixed[fixed.size() / 2] = ContributorWeightOne;
        return fixed;
    }
    int32_t total = 0;
    size_t largest = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        fixed[k] = int32_t(std::lround(weights[k] / sum * ContributorWeightOne));
        total += fixed[k];
        if (fixed[k] > fixed[largest])
            largest = k;
    }
    fixed[largest] += ContributorWeightOne - total;
    return fixed;
}

void AddNearest(ContributorTable& table, int32_t sourceSize, int32_t destSize)
{
    for (int32_t i = 0; i < destSize; ++i) {
        const int64_t j = (2 * int64_t(i) + 1) * sourceSize / (2 * int64_t(destSize));
        table.First.push_back(int32_t(std::min<int64_t>(j, sourceSize - 1)));
        table.Count.push_back(1);
        table.Offset.push_back(int32_t(table.Weights.size()));
        table.Weights.push_back(ContributorWeightOne);
    }
}

// The kernel about each destination pixel's centre, the pixels past the edges folded onto the
// edge pixels so that an edge neither darkens nor fades.
void AddFiltered(ContributorTable& table, ImageFilterKind kind, int32_t sourceSize, int32_t destSize)
{
    const double scale = double(destSize) / sourceSize;
    const double stretch = std::min(scale, 1.0); // kernel widens by 1 / scale when shrinking
    const double support = KernelRadius(kind) / stretch;
    std::vector<double> weights;
    for (int32_t i = 0; i < destSize; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int32_t low = int32_t(std::ceil(centre - support));
        const int32_t high = int32_t(std::floor(centre + support));
        const int32_t first = std::clamp(low, 0, sourceSize - 1);
        const int32_t last = std::clamp(high, 0, sourceSize - 1);
        weights.assign(size_t(last - first + 1), 0.0);
        for (int32_t j = low; j <= high; ++j)
            weights[size_t(std::clamp(j, 0, sourceSize - 1) - first)]
                += KernelWeight(kind, std::abs(j - centre) * stretch);
        table.First.push_back(first);
        table.Count.push_back(last - first + 1);
        table.Offset.push_back(int32_t(table.Weights.size()));
        for (const int32_t w : FixedWeights(weights))
            table.Weights.push_back(w);
    }
}

struct Accumulator {
    std::array<int32_t, 4> Channel {};
    void Add(QRgb pixel, int32_t weight)
    {
        Channel[0] += qAlpha(pixel) * weight;
        Channel[1] += qRed(pixel) * weight;
        Channel[2] += qGreen(pixel) * weight;
        Channel[3] += qBlue(pixel) * weight;
    }
    // The sums back to one premultiplied pixel: no colour above the alpha.
    QRgb Pixel() const
    {
        constexpr int32_t half = ContributorWeightOne / 2;
        const int32_t a = std::clamp((Channel[0] + half) >> 14, 0, 255);
        const auto colour = [&](int32_t sum) { return std::clamp((sum + half) >> 14, 0, a); };
        return qRgba(colour(Channel[1]), colour(Channel[2]), colour(Channel[3]), a);
    }
};

void ResampleRow(const QRgb* source, QRgb* dest, int32_t width, const ContributorTable& table)
{
    for (int32_t x = 0; x < width; ++x) {
        Accumulator sum;
        const QRgb* from = source + table.First[size_t(x)];
        const int32_t* weights = table.Weights.data() + table.Offset[size_t(x)];
        for (int32_t k = 0; k < table.Count[size_t(x)]; ++k)
            sum.Add(from[k], weights[k]);
        dest[x] = sum.Pixel();
    }
}

void ResampleColumn(
    const QImage& rows, QImage& dest, int32_t y, const ContributorTable& table, std::vector<int32_t>& sums)
{
    const int32_t width = dest.width();
    std::fill(sums.begin(), sums.end(), 0);
    const int32_t first = table.First[size_t(y)];
    const int32_t* weights = table.Weights.data() + table.Offset[size_t(y)];
    for (int32_t k = 0; k < table.Count[size_t(y)]; ++k) {
        const auto* row = reinterpret_cast<const QRgb*>(rows.constScanLine(first + k));
        const int32_t w = weights[k];
        int32_t* s = sums.data();
        for (int32_t x = 0; x < width; ++x, s += 4) {
            s[0] += qAlpha(row[x]) * w;
            s[1] += qRed(row[x]) * w;
            s[2] += qGreen(row[x]) * w;
            s[3] += qBlue(row[x]) * w;
        }
    }
    auto* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
    for (int32_t x = 0; x < width; ++x) {
        Accumulator sum;
        std::copy_n(sums.data() + 4 * x, 4, sum.Channel.begin());
        out[x] = sum.Pixel();
    }
}

// Whether every pixel takes its own source pixel whole and nothing else.
bool IsIdentity(const ContributorTable& table)
{
    for (size_t i = 0; i < table.First.size(); ++i) {
        const int32_t own = int32_t(i) - table.First[i];
        if (own < 0 || own >= table.Count[i])
            return false;
        const int32_t* weights = table.Weights.data() + table.Offset[i];
        for (int32_t k = 0; k < table.Count[i]; ++k)
            if (weights[k] != (k == own ? ContributorWeightOne : 0))
                return false;
    }
    return true;
}

// The work of a pass per destination pixel, which decides whether its rows go to threads.
int64_t MeanCount(const ContributorTable& table)
{
    return table.First.empty() ? 1 : std::max<int64_t>(1, int64_t(table.Weights.size()) / int64_t(table.First.size()));
}

QImage ResampleNearest(
    const QImage& source, QSize size, const ContributorTable& columns, const ContributorTable& rows)
{
    QImage dest(size, QImage::Format_ARGB32_Premultiplied);
    for (int32_t y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(rows.First[size_t(y)]));
        auto* to = reinterpret_cast<QRgb*>(dest.scanLine(y));
        for (int32_t x = 0; x < size.width(); ++x)
            to[x] = from[columns.First[size_t(x)]];
    }
    return dest;
}

} // namespace

ImageFilterKind ImageFilterOf(uint8_t filter)
{
    return filter <= uint8_t(LastFilter) ? ImageFilterKind(filter) : ImageFilterKind::Linear;
}

ContributorTable BuildContributors(ImageFilterKind kind, int32_t sourceSize, int32_t destSize)
{
    ContributorTable table;
    if (sourceSize <= 0 || destSize <= 0)
        return table;
    kind = EffectiveKind(kind, sourceSize, destSize);
    if (kind == ImageFilterKind::Nearest)
        AddNearest(table, sourceSize, destSize);
    else
        AddFiltered(table, kind, sourceSize, destSize);
    return table;
}

QImage ResamplePremultiplied(const QImage& source, QSize part, QSize size, ImageFilterKind kind)
{
    if (part.isEmpty() || size.isEmpty())
        return {};
    const ContributorTable columns = BuildContributors(kind, part.width(), size.width());
    const ContributorTable rows = BuildContributors(kind, part.height(), size.height());
    if (kind == ImageFilterKind::Nearest)
        return ResampleNearest(source, size, columns, rows);
    // An axis whose table copies each pixel (a kernel that interpolates, at the same size) is
    // left as it is: the pass would give back its own pixels.
    QImage across;
    if (IsIdentity(columns)) {
        across = source;
    } else {
        across = QImage(size.width(), part.height(), QImage::Format_ARGB32_Premultiplied);
        ForEachRowBand(0, part.height(), int64_t(size.width()) * MeanCount(columns),
            [&](int32_t first, int32_t last, int32_t) {
                for (int32_t y = first; y < last; ++y)
                    ResampleRow(reinterpret_cast<const QRgb*>(source.constScanLine(y)),
                        reinterpret_cast<QRgb*>(across.scanLine(y)), size.width(), columns);
            });
    }
    QImage dest(size, QImage::Format_ARGB32_Premultiplied);
    if (IsIdentity(rows)) {
        const size_t bytes = size_t(size.width()) * sizeof(QRgb);
        for (int32_t y = 0; y < size.height(); ++y)
            std::memcpy(dest.scanLine(y), across.constScanLine(y), bytes);
        return dest;
    }
    ForEachRowBand(0, size.height(), int64_t(size.width()) * MeanCount(rows), [&](int32_t first, int32_t last, int32_t) {
        std::vector<int32_t> sums(size_t(size.width()) * 4);
        for (int32_t y = first; y < last; ++y)
            ResampleColumn(across, dest, y, rows, sums);
    });
    return dest;
}
