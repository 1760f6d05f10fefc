// Colour reduction for GIF: an exact palette when a picture has few enough colours, else a
// median cut over a 5-bit-per-channel histogram. The result depends only on the pixels, never
// on timing or memory addresses, so equal pictures give equal files.
#pragma once

#include <QHash>
#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

namespace imagefiles {

class ColorHistogram {
public:
    // Counts every pixel of a Format_RGB32 or Format_ARGB32 picture (alpha ignored) inside rect,
    // leaving out pixels of the colour skip when skipColor is set.
    void Add(const QImage& image, const QRect& rect, bool skipColor = false, QRgb skip = 0);
    // The palette of at most maxColors entries (1..256).
    std::vector<QRgb> Palette(int maxColors) const;

private:
    struct Bin {
        uint64_t Count = 0;
        uint64_t Red = 0;
        uint64_t Green = 0;
        uint64_t Blue = 0;
    };
    std::vector<Bin> m_bins = std::vector<Bin>(32768);
    QHash<QRgb, uint32_t> m_exact; // up to 257 colours: one more says there are too many
};

// Nearest palette index of each colour, exact colours of the palette mapping to themselves.
class PaletteMapper {
public:
    explicit PaletteMapper(const std::vector<QRgb>& palette);
    uint8_t IndexOf(QRgb color);

private:
    std::vector<QRgb> m_palette;
    QHash<QRgb, uint8_t> m_exact;
    std::vector<int16_t> m_nearest = std::vector<int16_t>(32768, -1);
};

} // namespace imagefiles
