// The four-neighbour blur and the grey conversions.
#include "u_Function_Blur.h"

#include "core/u_Function_Convert.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The blurred area after ordering and clamping: rows and columns Left .. Right, Top .. Bottom,
// both ends included; empty when Left > Right or Top > Bottom.
struct BlurArea {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool IsEmpty() const { return Left > Right || Top > Bottom; }
};

BlurArea ClampedArea(const QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return { std::max(1, x1), std::max(1, y1), std::min(bitmap.width() - 2, x2), std::min(bitmap.height() - 2, y2) };
}

// The truncated mean of four pixels, channel by channel. Red and blue share one 32-bit sum and
// green another: four bytes add up to at most 1020, which cannot carry into the next channel.
inline QRgb MeanOfFour(QRgb a, QRgb b, QRgb c, QRgb d)
{
    constexpr QRgb redBlue = 0x00FF00FF;
    constexpr QRgb green = 0x0000FF00;
    const QRgb rb = ((a & redBlue) + (b & redBlue) + (c & redBlue) + (d & redBlue)) >> 2;
    const QRgb g = ((a & green) + (b & green) + (c & green) + (d & green)) >> 2;
    return 0xFF000000 | (rb & redBlue) | (g & green);
}

// Blurs the area, reading the neighbours from a copy of the rows around it; keep(x, y) says
// whether a pixel may change.
template <typename Keep>
void BlurArea4(QImage& bitmap, const BlurArea& area, Keep keep)
{
    if (bitmap.format() != QImage::Format_RGB32 || area.IsEmpty())
        return;
    const QImage before = bitmap.copy(area.Left - 1, area.Top - 1, area.Right - area.Left + 3,
        area.Bottom - area.Top + 3);
    if (before.isNull())
        return;
    const int width = area.Right - area.Left + 1;
    for (int y = area.Top; y <= area.Bottom; ++y) {
        const int by = y - area.Top + 1;
        const QRgb* above = reinterpret_cast<const QRgb*>(before.constScanLine(by - 1)) + 1;
        const QRgb* here = reinterpret_cast<const QRgb*>(before.constScanLine(by)) + 1;
        const QRgb* below = reinterpret_cast<const QRgb*>(before.constScanLine(by + 1)) + 1;
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y)) + area.Left;
        for (int i = 0; i < width; ++i) {
            if (keep(area.Left + i, y))
                row[i] = MeanOfFour(above[i], below[i], here[i - 1], here[i + 1]);
        }
    }
}

// round(0.3 r + 0.59 g + 0.11 b) with the products taken from tables: the same doubles, added
// in the same order, as the formula gives.
struct GreyTables {
    std::array<double, 256> Red {};
    std::array<double, 256> Green {};
    std::array<double, 256> Blue {};
    GreyTables()
    {
        for (int i = 0; i < 256; ++i) {
            Red[size_t(i)] = 0.3 * i;
            Green[size_t(i)] = 0.59 * i;
            Blue[size_t(i)] = 0.11 * i;
        }
    }
    QRgb Grey(QRgb pixel) const
    {
        const double sum = Red[qRed(pixel)] + Green[qGreen(pixel)] + Blue[qBlue(pixel)];
        const int grey = std::clamp(int(RoundHalfEven(sum)), 0, 255);
        return qRgba(grey, grey, grey, qAlpha(pixel));
    }
};

// Two buffers of the area with a one-pixel ring, each pass reading one and writing the other, so
// that a pass sees the pixels as the one before left them.
class PingPongBlur {
public:
    // The buffers are the caller's, so that their memory can serve the next blur too.
    PingPongBlur(const QImage& bitmap, const BlurArea& area, std::vector<QRgb>& first, std::vector<QRgb>& second)
        : m_width(area.Right - area.Left + 3)
        , m_height(area.Bottom - area.Top + 3)
        , m_read(first)
        , m_write(second)
    {
        m_read.resize(size_t(m_width) * size_t(m_height));
        for (int y = 0; y < m_height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(area.Top - 1 + y)) + area.Left - 1;
            std::copy(row, row + m_width, Row(m_read, y));
        }
        // The ring never changes: both buffers hold it from the start.
        m_write = m_read;
    }

    void Pass(const std::vector<uint8_t>* mask)
    {
        const int inner = m_width - 2;
        for (int y = 1; y + 1 < m_height; ++y) {
            const QRgb* above = Row(m_read, y - 1) + 1;
            const QRgb* here = Row(m_read, y) + 1;
            const QRgb* below = Row(m_read, y + 1) + 1;
            QRgb* out = Row(m_write, y) + 1;
            const uint8_t* keep = mask ? mask->data() + size_t(y - 1) * size_t(inner) : nullptr;
            for (int i = 0; i < inner; ++i)
                out[i] = !keep || keep[i] ? MeanOfFour(above[i], below[i], here[i - 1], here[i + 1]) : here[i];
        }
        m_read.swap(m_write);
    }

    void WriteBack(QImage& bitmap, const BlurArea& area) const
    {
        for (int y = 1; y + 1 < m_height; ++y) {
            const QRgb* row = Row(m_read, y) + 1;
            std::copy(row, row + m_width - 2, reinterpret_cast<QRgb*>(bitmap.scanLine(area.Top - 1 + y)) + area.Left);
        }
    }

private:
    QRgb* Row(std::vector<QRgb>& buffer, int y) const { return buffer.data() + size_t(y) * size_t(m_width); }
    const QRgb* Row(const std::vector<QRgb>& buffer, int y) const
    {
        return buffer.data() + size_t(y) * size_t(m_width);
    }

    int m_width;
    int m_height;
    std::vector<QRgb>& m_read;
    std::vector<QRgb>& m_write;
};

} // namespace

std::vector<uint8_t> BlurAreaColorMask(const QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    TColor color)
{
    const BlurArea area = ClampedArea(bitmap, x1, y1, x2, y2);
    if (bitmap.format() != QImage::Format_RGB32 || area.IsEmpty())
        return {};
    const QRgb wanted = ColorToQRgb(color) & 0x00FFFFFF;
    const int width = area.Right - area.Left + 1;
    std::vector<uint8_t> mask(size_t(width) * size_t(area.Bottom - area.Top + 1));
    for (int y = area.Top; y <= area.Bottom; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y)) + area.Left;
        uint8_t* out = mask.data() + size_t(y - area.Top) * size_t(width);
        for (int i = 0; i < width; ++i)
            out[i] = (row[i] & 0x00FFFFFF) == wanted;
    }
    return mask;
}

void BlurRectPasses(QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t passes,
    const std::vector<uint8_t>* mask)
{
    const BlurArea area = ClampedArea(bitmap, x1, y1, x2, y2);
    if (passes <= 0 || bitmap.format() != QImage::Format_RGB32 || area.IsEmpty())
        return;
    const size_t pixels = size_t(area.Right - area.Left + 1) * size_t(area.Bottom - area.Top + 1);
    if (mask && mask->size() != pixels)
        return;
    // Kept from blur to blur up to a card's size: fresh pages for every card cost more than the
    // blur itself.
    constexpr size_t KeptPixels = 4'000'000;
    thread_local std::vector<QRgb> first;
    thread_local std::vector<QRgb> second;
    {
        PingPongBlur blur(bitmap, area, first, second);
        for (int32_t pass = 0; pass < passes; ++pass)
            blur.Pass(mask);
        blur.WriteBack(bitmap, area);
    }
    if (first.size() > KeptPixels) {
        first = {};
        second = {};
    }
}

void BlurRect(QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    BlurArea4(bitmap, ClampedArea(bitmap, x1, y1, x2, y2), [](int, int) { return true; });
}

void BlurRectWhereColor(QImage& bitmap, const QImage& mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    TColor color)
{
    const QImage key = mask.format() == QImage::Format_RGB32 ? mask : mask.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = ColorToQRgb(color) & 0x00FFFFFF;
    const auto keep = [&key, wanted](int x, int y) {
        if (x >= key.width() || y >= key.height())
            return false;
        return (reinterpret_cast<const QRgb*>(key.constScanLine(y))[x] & 0x00FFFFFF) == wanted;
    };
    BlurArea4(bitmap, ClampedArea(bitmap, x1, y1, x2, y2), keep);
}

void BlurBitmap(QImage& bitmap)
{
    BlurRect(bitmap, 0, 0, bitmap.width(), bitmap.height());
}

void GrayscaleBitmap(QImage& bitmap)
{
    if (bitmap.format() != QImage::Format_RGB32)
        return;
    static const GreyTables tables;
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            row[x] = tables.Grey(row[x]);
    }
}

void GrayscaleBitmap32(QImage& bitmap)
{
    if (bitmap.depth() != 32)
        return;
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb p = row[x];
            const int grey = (61 * qRed(p) + 174 * qGreen(p) + 21 * qBlue(p)) / 256;
            row[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
}
