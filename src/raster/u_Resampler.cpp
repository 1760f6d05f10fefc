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

void AddNearest(ContributorTable& table, int32_t sourceSize, int32_t destSize, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i) {
        const int64_t j = (2 * int64_t(i) + 1) * sourceSize / (2 * int64_t(destSize));
        table.First.push_back(int32_t(std::min<int64_t>(j, sourceSize - 1)));
        table.Count.push_back(1);
        table.Offset.push_back(int32_t(table.Weights.size()));
        table.Weights.push_back(ContributorWeightOne);
    }
}

// The kernel about each destination pixel's centre, the pixels past the edges folded onto the
// edge pixels so that an edge neither darkens nor fades.
void AddFiltered(
    ContributorTable& table, ImageFilterKind kind, int32_t sourceSize, int32_t destSize, int32_t from, int32_t to)
{
    const double scale = double(destSize) / sourceSize;
    const double stretch = std::min(scale, 1.0); // kernel widens by 1 / scale when shrinking
    const double support = KernelRadius(kind) / stretch;
    std::vector<double> weights;
    for (int32_t i = from; i < to; ++i) {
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

// Destination row y from the rows of across, whose row 0 is source row sourceTop.
void ResampleColumn(const QImage& across, int32_t sourceTop, QRgb* out, int32_t width, int32_t y,
    const ContributorTable& table, std::vector<int32_t>& sums)
{
    std::fill(sums.begin(), sums.end(), 0);
    const int32_t first = table.First[size_t(y)] - sourceTop;
    const int32_t* weights = table.Weights.data() + table.Offset[size_t(y)];
    for (int32_t k = 0; k < table.Count[size_t(y)]; ++k) {
        const auto* row = reinterpret_cast<const QRgb*>(across.constScanLine(first + k));
        const int32_t w = weights[k];
        int32_t* s = sums.data();
        for (int32_t x = 0; x < width; ++x, s += 4) {
            s[0] += qAlpha(row[x]) * w;
            s[1] += qRed(row[x]) * w;
            s[2] += qGreen(row[x]) * w;
            s[3] += qBlue(row[x]) * w;
        }
    }
    for (int32_t x = 0; x < width; ++x) {
        Accumulator sum;
        std::copy_n(sums.data() + 4 * x, 4, sum.Channel.begin());
        out[x] = sum.Pixel();
    }
}

// Whether every pixel takes its own source pixel whole and nothing else; entry 0 is for pixel
// first.
bool IsIdentity(const ContributorTable& table, int32_t first)
{
    for (size_t i = 0; i < table.First.size(); ++i) {
        const int32_t own = first + int32_t(i) - table.First[i];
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

// The source rows the table reads: first, and one past the last.
std::pair<int32_t, int32_t> SourceSpan(const ContributorTable& table)
{
    int32_t low = table.First.front();
    int32_t high = low;
    for (size_t i = 0; i < table.First.size(); ++i) {
        low = std::min(low, table.First[i]);
        high = std::max(high, table.First[i] + table.Count[i]);
    }
    return { low, high };
}

// The rows of an image that threads write: its memory is taken once, before they start, as
// each QImage::bits() call also updates the image.
class Rows {
public:
    explicit Rows(QImage& image)
        : m_bits(image.bits())
        , m_stride(image.bytesPerLine())
    {
    }
    QRgb* operator[](int32_t y) const { return reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_stride); }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

QImage ResampleNearest(
    const QImage& source, QSize size, const ContributorTable& columns, const ContributorTable& rows)
{
    QImage dest(size, QImage::Format_ARGB32_Premultiplied);
    const Rows to(dest);
    for (int32_t y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(rows.First[size_t(y)]));
        for (int32_t x = 0; x < size.width(); ++x)
            to[y][x] = from[columns.First[size_t(x)]];
    }
    return dest;
}

// The source rows top .. bottom - 1 resampled across to the window's columns; when the columns
// copy their own pixels, those rows and columns of the source in place.
QImage ResampleAcross(const QImage& source, int32_t top, int32_t bottom, const QRect& window,
    const ContributorTable& columns)
{
    if (IsIdentity(columns, window.left()))
        return QImage(source.constScanLine(top) + qsizetype(window.left()) * 4, window.width(), bottom - top,
            source.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    QImage across(window.width(), bottom - top, QImage::Format_ARGB32_Premultiplied);
    const Rows to(across);
    ForEachRowBand(0, bottom - top, int64_t(window.width()) * MeanCount(columns),
        [&](int32_t first, int32_t last, int32_t) {
            for (int32_t y = first; y < last; ++y)
                ResampleRow(reinterpret_cast<const QRgb*>(source.constScanLine(top + y)), to[y], window.width(),
                    columns);
        });
    return across;
}

} // namespace

ImageFilterKind ImageFilterOf(uint8_t filter)
{
    return filter <= uint8_t(LastFilter) ? ImageFilterKind(filter) : ImageFilterKind::Linear;
}

ContributorTable BuildContributors(ImageFilterKind kind, int32_t sourceSize, int32_t destSize)
{
    return BuildContributors(kind, sourceSize, destSize, 0, destSize);
}

ContributorTable BuildContributors(
    ImageFilterKind kind, int32_t sourceSize, int32_t destSize, int32_t first, int32_t count)
{
    ContributorTable table;
    if (sourceSize <= 0 || destSize <= 0)
        return table;
    const int32_t from = std::clamp(first, 0, destSize);
    const auto to = int32_t(std::clamp(first + int64_t(count), int64_t(from), int64_t(destSize)));
    kind = EffectiveKind(kind, sourceSize, destSize);
    if (kind == ImageFilterKind::Nearest)
        AddNearest(table, sourceSize, destSize, from, to);
    else
        AddFiltered(table, kind, sourceSize, destSize, from, to);
    return table;
}

QImage ResamplePremultiplied(const QImage& source, QSize part, QSize size, ImageFilterKind kind)
{
    return ResamplePremultiplied(source, part, size, kind, QRect(QPoint(0, 0), size));
}

QImage ResamplePremultiplied(
    const QImage& source, QSize part, QSize size, ImageFilterKind kind, const QRect& window)
{
    const QRect area = window & QRect(QPoint(0, 0), size);
    if (part.isEmpty() || area.isEmpty())
        return {};
    const ContributorTable columns
        = BuildContributors(kind, part.width(), size.width(), area.left(), area.width());
    const ContributorTable rows = BuildContributors(kind, part.height(), size.height(), area.top(), area.height());
    if (kind == ImageFilterKind::Nearest)
        return ResampleNearest(source, area.size(), columns, rows);
    // An axis whose table copies each pixel (a kernel that interpolates, at the same size) is
    // left as it is: the pass would give back its own pixels.
    const std::pair<int32_t, int32_t> span = SourceSpan(rows);
    const int32_t top = span.first;
    const QImage across = ResampleAcross(source, top, span.second, area, columns);
    QImage dest(area.size(), QImage::Format_ARGB32_Premultiplied);
    const Rows to(dest);
    const int32_t width = area.width();
    if (IsIdentity(rows, area.top())) {
        const size_t bytes = size_t(width) * sizeof(QRgb);
        for (int32_t y = 0; y < area.height(); ++y)
            std::memcpy(to[y], across.constScanLine(area.top() + y - top), bytes);
        return dest;
    }
    ForEachRowBand(0, area.height(), int64_t(width) * MeanCount(rows), [&](int32_t first, int32_t last, int32_t) {
        std::vector<int32_t> sums(size_t(width) * 4);
        for (int32_t y = first; y < last; ++y)
            ResampleColumn(across, top, to[y], width, y, rows, sums);
    });
    return dest;
}
