/*
 * Builds GIF palettes and maps colours onto them. ColorHistogram collects pixel counts and channel
 * sums in 32768 bins of 5 bits per channel, plus distinct colours up to one past the exact limit.
 * Palette returns those colours sorted, or else cuts the occupied bins by median cut and averages
 * each box. PaletteMapper answers colour-to-index queries by exact lookup first, else by the entry
 * nearest the colour's bin centre, cached per bin, which is why IndexOf is not const.
 */
#include "u_ColorQuantizer_p.h"

#include <algorithm>
#include <numeric>

namespace imagefiles {

namespace {

constexpr int MaxExactColors = 256;

int BinOf(QRgb color)
{
    // Red takes the highest bits: rgb(255, 128, 0) lands in 31 × 1024 + 16 × 32 + 0 = 32256, so
    // indices run 0 .. 32767.
    return (qRed(color) >> 3) << 10 | (qGreen(color) >> 3) << 5 | (qBlue(color) >> 3);
}

int Channel(int bin, int axis)
{
    return bin >> (10 - 5 * axis) & 31;
}

struct Box {
    std::vector<int> Bins;
    uint64_t Count = 0;
    int LongestAxis = 0;
    int Span = 0;
};

template<typename BinList>
void MeasureBox(Box& box, const BinList& bins)
{
    std::array<int, 3> low {31, 31, 31}, high {0, 0, 0};
    box.Count = 0;
    for (int bin : box.Bins) {
        box.Count += bins[size_t(bin)].Count;
        for (int axis = 0; axis < 3; ++axis) {
            low[size_t(axis)] = std::min(low[size_t(axis)], Channel(bin, axis));
            high[size_t(axis)] = std::max(high[size_t(axis)], Channel(bin, axis));
        }
    }
    // Starting at -1 lets an axis win even when every span is 0; on equal spans the lower axis is
    // kept.
    box.Span = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (high[size_t(axis)] - low[size_t(axis)] > box.Span) {
            box.Span = high[size_t(axis)] - low[size_t(axis)];
            box.LongestAxis = axis;
        }
    }
}

int64_t DistanceSquared(QRgb a, QRgb b)
{
    const int64_t r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

} // namespace

void ColorHistogram::Add(const QImage& image, const QRect& rect, bool skipColor, QRgb skip)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Alpha is forced opaque on both sides, so only RGB decides skipping and counting.
            const QRgb color = pixels[x] | 0xFF000000u;
            if (skipColor && color == (skip | 0xFF000000u))
                continue;
            Bin& bin = m_bins[size_t(BinOf(color))];
            ++bin.Count;
            bin.Red += uint64_t(qRed(color));
            bin.Green += uint64_t(qGreen(color));
            bin.Blue += uint64_t(qBlue(color));
            // Checked before inserting: once 257 colours are held none is added, and 257 already
            // exceeds any maxColors.
            if (m_exact.size() <= MaxExactColors)
                ++m_exact[color];
        }
    }
}

std::vector<QRgb> ColorHistogram::Palette(int maxColors) const
{
    maxColors = std::clamp(maxColors, 1, 256);
    // An empty histogram lands here and gives an empty palette; the sort makes the order
    // independent of the hash.
    if (m_exact.size() <= maxColors) {
        std::vector<QRgb> exact(m_exact.keyBegin(), m_exact.keyEnd());
        std::sort(exact.begin(), exact.end());
        return exact;
    }
    std::vector<Box> boxes(1);
    for (int bin = 0; bin < int(m_bins.size()); ++bin) {
        if (m_bins[size_t(bin)].Count > 0)
            boxes[0].Bins.push_back(bin);
    }
    MeasureBox(boxes[0], m_bins);
    while (int(boxes.size()) < maxColors) {
        // The most populous box that can still be cut; the first such on ties.
        auto target = boxes.end();
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->Span > 0 && (target == boxes.end() || it->Count > target->Count))
                target = it;
        }
        if (target == boxes.end())
            break;
        const int axis = target->LongestAxis;
        std::vector<int>& bins = target->Bins;
        std::stable_sort(bins.begin(), bins.end(), [&](int a, int b) { return Channel(a, axis) < Channel(b, axis); });
        // Cut where half the pixels lie on each side, never leaving a side empty.
        uint64_t seen = 0;
        size_t cut = 1;
        // A cuttable box has at least two bins and the bound stops before the last one, so neither
        // side is empty. Counts 5, 1, 1, 1 cut after the first bin, since 5 × 2 ≥ 8.
        for (; cut < bins.size() - 1; ++cut) {
            seen += m_bins[size_t(bins[cut - 1])].Count;
            if (seen * 2 >= target->Count)
                break;
        }
        Box upper;
        upper.Bins.assign(bins.begin() + qsizetype(cut), bins.end());
        bins.resize(cut);
        // Both halves are measured before push_back, which may reallocate boxes and leave target
        // and bins dangling.
        MeasureBox(*target, m_bins);
        MeasureBox(upper, m_bins);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        uint64_t red = 0, green = 0, blue = 0;
        for (int bin : box.Bins) {
            red += m_bins[size_t(bin)].Red;
            green += m_bins[size_t(bin)].Green;
            blue += m_bins[size_t(bin)].Blue;
        }
        const uint64_t n = std::max<uint64_t>(box.Count, 1);
        // The rounded mean pixel colour of the box; n is at least 1, so the division cannot be by
        // zero.
        palette.push_back(qRgb(int((red + n / 2) / n), int((green + n / 2) / n), int((blue + n / 2) / n)));
    }
    return palette;
}

PaletteMapper::PaletteMapper(const std::vector<QRgb>& palette)
    : m_palette(palette)
{
    for (size_t i = 0; i < palette.size(); ++i)
        m_exact.insert(palette[i] | 0xFF000000u, uint8_t(i));
}

uint8_t PaletteMapper::IndexOf(QRgb color)
{
    color |= 0xFF000000u;
    if (const auto found = m_exact.constFind(color); found != m_exact.constEnd())
        return found.value();
    // -1 marks a bin not looked up yet; through the reference the answer is written straight into
    // the cache.
    int16_t& nearest = m_nearest[size_t(BinOf(color))];
    if (nearest < 0) {
        // The bin's centre stands for every colour in it, so the answer can be cached per bin.
        const int bin = BinOf(color);
        const QRgb centre = qRgb(Channel(bin, 0) * 8 + 4, Channel(bin, 1) * 8 + 4, Channel(bin, 2) * 8 + 4);
        size_t best = 0;
        // The strict comparison keeps the lowest index among equally near entries.
        for (size_t i = 1; i < m_palette.size(); ++i) {
            if (DistanceSquared(m_palette[i], centre) < DistanceSquared(m_palette[best], centre))
                best = i;
        }
        nearest = int16_t(best);
    }
    return uint8_t(nearest);
}

} // namespace imagefiles
