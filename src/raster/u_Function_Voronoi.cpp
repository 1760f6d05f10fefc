#include "raster/u_Function_Voronoi.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "raster/u_ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The gap a pixel has to the cell border when its seed is the only one.
constexpr double NoNeighbourGap = 2147483647.0;
constexpr int32_t NoSeed = -1;

QRgb ToPixel(TColor color)
{
    const TColorRGB rgb = ColorToRgb(color);
    return qRgb(rgb.R, rgb.G, rgb.B);
}

// Distances are compared without square roots: squared (Euclidean) or plain (Manhattan), each
// multiplied by the square or the inverse of the weight.
struct SeedTable {
    explicit SeedTable(const std::vector<TVoroSeed>& seeds, bool euclidean)
        : Euclidean(euclidean)
    {
        for (const TVoroSeed& seed : seeds) {
            X.push_back(seed.Point.x());
            Y.push_back(seed.Point.y());
            const double inverse = 1.0 / seed.Weight;
            Scale.push_back(euclidean ? inverse * inverse : inverse);
            Pixel.push_back(ToPixel(seed.Color));
            Gradient.push_back(seed.ColorCount() > 1);
        }
    }

    size_t Size() const { return X.size(); }

    double Key(size_t i, double px, double py) const
    {
        const double dx = px - X[i];
        const double dy = py - Y[i];
        return Euclidean ? (dx * dx + dy * dy) * Scale[i] : (std::abs(dx) + std::abs(dy)) * Scale[i];
    }

    double Distance(double key) const { return Euclidean ? std::sqrt(key) : key; }

    bool Euclidean;
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<double> Scale;
    std::vector<QRgb> Pixel;
    std::vector<bool> Gradient;
};

// Rows of a bitmap detached once before the threads start: scanLine() may detach a shared image,
// which must not happen on several threads at once.
struct Rows {
    explicit Rows(QImage& bitmap)
        : Bits(bitmap.bits())
        , Stride(bitmap.bytesPerLine())
    {
    }
    QRgb* Row(int32_t y) const { return reinterpret_cast<QRgb*>(Bits + Stride * y); }
    uchar* Bits;
    qsizetype Stride;
};

struct Nearest {
    int32_t Index = NoSeed;
    double Distance = 0;
    double Gap = NoNeighbourGap;
};

// The nearest seed and, when withGap, the pixel's gap to its cell border: the second nearest
// seed's distance cut after six decimals, less the nearest distance. (Any seed farther than the
// second gives a larger gap, or one below a millionth when the second does too.)
Nearest FindNearest(const SeedTable& table, double px, double py, bool withGap)
{
    double best = std::numeric_limits<double>::infinity();
    double second = best;
    int32_t index = 0;
    for (size_t i = 0; i < table.Size(); ++i) {
        const double key = table.Key(i, px, py);
        if (key < best) {
            second = best;
            best = key;
            index = int32_t(i);
        } else if (key < second)
            second = key;
    }
    Nearest nearest { index, table.Distance(best) };
    if (withGap && table.Size() > 1) {
        const double cut = std::trunc(table.Distance(second) * 1e6) / 1e6;
        nearest.Gap = std::abs(cut - nearest.Distance);
    }
    return nearest;
}

// The ratio of m to m + q; 0 where both are 0 (a pixel on both points at once).
double Share(double m, double q)
{
    const double sum = m + q;
    return sum > 0 ? m / sum : 0.0;
}

// The colour blended along all seeds in list order.
QRgb BlendedPixel(const std::vector<TVoroSeed>& seeds, bool euclidean, bool hsb, QPointF p)
{
    TColor color = seeds.front().Color;
    QPointF point = seeds.front().Point;
    double weight = seeds.front().Weight;
    for (size_t k = 1; k < seeds.size(); ++k) {
        const TVoroSeed& seed = seeds[k];
        const double m = FloatPointDistance(p, point, euclidean) / weight;
        const double q = FloatPointDistance(p, seed.Point, euclidean) / seed.Weight;
        const double t = Share(m, q);
        color = LerpColor(hsb, t, seed.Color, color);
        point += (seed.Point - point) * t;
        weight = seed.Weight;
    }
    return ToPixel(color);
}

// What the first pass leaves for the second: each pixel's seed and distance, for the pixels of
// seeds with a gradient of their own.
struct CellMap {
    int32_t Width = 0;
    std::vector<int32_t> Seed;
    std::vector<double> Distance;
};

void FirstPassRows(const Rows& rows, const QRect& span, const std::vector<TVoroSeed>& seeds,
    const SeedTable& table, const VoronoiStyle& style, int32_t first, int32_t last, std::vector<double>& maxDistance,
    CellMap* cells)
{
    const bool withGap = style.Separation > 0;
    for (int32_t y = first; y < last; ++y) {
        QRgb* row = rows.Row(y);
        for (int32_t x = span.left(); x <= span.right(); ++x) {
            const Nearest nearest = FindNearest(table, x, y, withGap);
            double& farthest = maxDistance[size_t(nearest.Index)];
            farthest = std::max(farthest, nearest.Distance);
            if (table.Gradient[size_t(nearest.Index)]) {
                const size_t at = size_t(y - span.top()) * size_t(cells->Width) + size_t(x - span.left());
                cells->Seed[at] = nearest.Index;
                cells->Distance[at] = nearest.Distance;
                continue;
            }
            if (style.Separation > nearest.Gap)
                continue;
            row[x] = style.Flat ? table.Pixel[size_t(nearest.Index)]
                                : BlendedPixel(seeds, style.Euclidean, style.Hsb, QPointF(x, y));
        }
    }
}

void SecondPassRows(const Rows& rows, const QRect& span, const std::vector<TVoroSeed>& seeds, const CellMap& cells,
    int32_t first, int32_t last)
{
    for (int32_t y = first; y < last; ++y) {
        QRgb* row = rows.Row(y);
        const size_t rowStart = size_t(y - span.top()) * size_t(cells.Width);
        for (int32_t x = span.left(); x <= span.right(); ++x) {
            const size_t at = rowStart + size_t(x - span.left());
            const int32_t index = cells.Seed[at];
            if (index == NoSeed)
                continue;
            const TVoroSeed& seed = seeds[size_t(index)];
            // A cell of one pixel, the seed's own, has no farthest distance: it starts the gradient.
            const double t = seed.MaxDistance > 0 ? cells.Distance[at] / seed.MaxDistance : 0.0;
            row[x] = ToPixel(seed.ColorAt(t));
        }
    }
}

} // namespace

TColor LerpColor(bool hsb, double t, TColor to, TColor from)
{
    const TColorRGB a = ColorToRgb(from);
    const TColorRGB b = ColorToRgb(to);
    if (!hsb) {
        const auto channel = [t](uint8_t f, uint8_t e) { return uint8_t(RoundHalfEven((e - f) * t + f)); };
        return RgbToColor({ channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B) });
    }
    const TColorHSB h1 = ColorToHsb(a);
    const TColorHSB h2 = ColorToHsb(b);
    const auto lerp = [t](double f, double e) { return (e - f) * t + f; };
    return RgbToColor(HsbToRgb({ lerp(h1.Hue, h2.Hue), lerp(h1.Saturation, h2.Saturation),
        lerp(h1.Brightness, h2.Brightness) }));
}

void DrawVoronoi(QImage& bitmap, const QRect& area, std::vector<TVoroSeed>& seeds, const VoronoiStyle& style)
{
    if (seeds.empty())
        return;
    for (TVoroSeed& seed : seeds)
        seed.MaxDistance = 0;
    const QRect span = area.intersected(bitmap.rect());
    if (span.isEmpty())
        return;
    const SeedTable table(seeds, style.Euclidean);
    const Rows rows(bitmap);
    const bool gradients = std::any_of(seeds.begin(), seeds.end(), [](const TVoroSeed& s) { return s.ColorCount() > 1; });
    CellMap cells;
    if (gradients) {
        cells.Width = span.width();
        cells.Seed.assign(size_t(span.width()) * size_t(span.height()), NoSeed);
        cells.Distance.assign(cells.Seed.size(), 0.0);
    }
    // Each band keeps its own farthest distances; they are merged once all bands are done.
    std::vector<std::vector<double>> bandMax(size_t(MaxRowBands()), std::vector<double>(seeds.size(), 0.0));
    const int64_t work = int64_t(span.width()) * int64_t(seeds.size());
    ForEachRowBand(span.top(), span.bottom() + 1, work, [&](int32_t first, int32_t last, int32_t band) {
        FirstPassRows(rows, span, seeds, table, style, first, last, bandMax[size_t(band)], gradients ? &cells : nullptr);
    });
    for (const std::vector<double>& band : bandMax)
        for (size_t i = 0; i < seeds.size(); ++i)
            seeds[i].MaxDistance = std::max(seeds[i].MaxDistance, band[i]);
    if (!gradients)
        return;
    ForEachRowBand(span.top(), span.bottom() + 1, span.width(), [&](int32_t first, int32_t last, int32_t) {
        SecondPassRows(rows, span, seeds, cells, first, last);
    });
}
