// Blur, invert, scatter, pixelate and brightness sort of a card area.
#include "u_Function_ColorEffects.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Random.h"
#include "input/u_ImageReaders.h"

#include <algorithm>
#include <vector>

namespace {

// Inclusive; empty when First > Last.
struct Span {
    // The defaults make an empty span, so a loop from First to Last over a default Span runs zero
    // times.
    int32_t First = 0;
    int32_t Last = -1;
};

// The overlap of first .. last with low .. high, which is empty when they do not meet: Clip(5, 10,
// 0, 3) gives 5 .. 3. It is also empty when high < low, as for a bitmap too small for the limits a
// caller passes.
Span Clip(int32_t first, int32_t last, int32_t low, int32_t high)
{
    return { std::max(first, low), std::min(last, high) };
}

bool CanWorkRgb32(const QImage& bitmap)
{
    return bitmap.format() == QImage::Format_RGB32 && bitmap.width() > 0 && bitmap.height() > 0;
}

// Integer division truncates toward zero, so the result is cut toward from: 100 to 200 at alpha
// 128 gives 100 + 12800 / 255 = 150, and 200 to 100 gives 200 - 50 = 150. Alpha 0 keeps from;
// alpha 255 reaches to.
int32_t Toward(int32_t from, int32_t to, int32_t alpha)
{
    return from + (to - from) * alpha / 255;
}

// qRgb sets alpha to 255, so the blended pixel is opaque whatever from's alpha was.
QRgb TowardRgb(QRgb from, QRgb to, int32_t alpha)
{
    return qRgb(Toward(qRed(from), qRed(to), alpha), Toward(qGreen(from), qGreen(to), alpha),
        Toward(qBlue(from), qBlue(to), alpha));
}

// A zero radius means square corners, so the corner test is skipped and no pixel is excluded.
bool OutsideCorner(const EffectArea& a, int32_t x, int32_t y)
{
    return a.Radius != 0 && IsOutsideRoundCorner(x, y, a.X1, a.Y1, a.X2, a.Y2, a.Radius);
}

// The mask stretched over range pixels from origin, looked up for the columns of span.
class AreaMask {
public:
    // The mask column of each bitmap column in the span is worked out once here, so Alpha is one
    // vector lookup per pixel. A null mask leaves the table empty and Active false.
    AreaMask(const QImage& mask, QPoint origin, int32_t rangeX, int32_t rangeY, Span columns)
        : m_mask(mask)
        , m_origin(origin)
        , m_rangeY(rangeY)
        , m_first(columns.First)
    {
        if (m_mask.isNull())
            return;
        for (int32_t x = columns.First; x <= columns.Last; ++x)
            m_columns.push_back(Index(x - origin.x(), rangeX, m_mask.width()));
    }

    // Row and Alpha may be called only when this holds; every caller checks it first.
    bool Active() const { return !m_mask.isNull(); }
    // The mask row of bitmap row y; only when Active.
    const QRgb* Row(int32_t y) const
    {
        return reinterpret_cast<const QRgb*>(m_mask.constScanLine(Index(y - m_origin.y(), m_rangeY, m_mask.height())));
    }
    // x must lie in the column span given to the constructor, since the table is indexed from its
    // first column.
    int32_t Alpha(const QRgb* row, int32_t x) const { return qAlpha(row[m_columns[size_t(x - m_first)]]); }

private:
    static int32_t Index(int32_t offset, int32_t range, int32_t size)
    {
        // The clamp keeps the index inside the mask for offsets beyond the range or before the
        // origin, so such pixels read the mask's edge column or row.
        return std::clamp(ScaleToMax(offset, range, size), 0, size - 1);
    }

    // A reference to the caller's image: each AreaMask here lives only inside the effect call that
    // received the mask.
    const QImage& m_mask;
    QPoint m_origin;
    int32_t m_rangeY;
    int32_t m_first;
    std::vector<int32_t> m_columns;
};

// The mask over the whole area (X2 - X1 by Y2 - Y1).
AreaMask WholeAreaMask(const QImage& mask, const EffectArea& a, Span columns)
{
    return AreaMask(mask, { a.X1, a.Y1 }, a.X2 - a.X1, a.Y2 - a.Y1, columns);
}

// A copy of the bitmap's rows and columns of the spans widened by two pixels each side: what
// the 5 x 5 neighbourhoods of a pass read.
class Neighbourhood {
public:
    // The spans must lie at least two pixels inside the bitmap, as InnerSpans makes them, or the
    // widened rows and columns would fall off it. Rows 2 .. 5 copy bitmap rows 0 .. 7, eight rows
    // of m_stride pixels.
    Neighbourhood(const QImage& bitmap, Span rows, Span columns)
        : m_left(columns.First - 2)
        , m_top(rows.First - 2)
        , m_stride(columns.Last - columns.First + 5)
    {
        const int32_t height = rows.Last - rows.First + 5;
        m_pixels.resize(size_t(m_stride) * size_t(height));
        for (int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(m_top + y));
            std::copy_n(row + m_left, m_stride, m_pixels.begin() + ptrdiff_t(y) * m_stride);
        }
    }
    // Cell k of the neighbourhood of bitmap pixel (x, y).
    QRgb Cell(int32_t x, int32_t y, int32_t k) const
    {
        // k runs row by row over the 5 x 5 cells: k / 5 - 2 and k % 5 - 2 are the offsets, so k =
        // 0 is (x - 2, y - 2), k = 12 the pixel itself and k = 24 (x + 2, y + 2).
        return m_pixels[size_t(y - m_top + k / 5 - 2) * size_t(m_stride) + size_t(x - m_left + k % 5 - 2)];
    }

private:
    int32_t m_left;
    int32_t m_top;
    int32_t m_stride;
    std::vector<QRgb> m_pixels;
};

// Rows and columns of the area off the bitmap's two outermost ones.
std::pair<Span, Span> InnerSpans(const QImage& bitmap, const EffectArea& a)
{
    // Keeping two pixels from every edge keeps each 5 x 5 neighbourhood inside the bitmap; a
    // bitmap of height 4 gives rows 2 .. 1, which is empty.
    return { Clip(a.Y1, a.Y2, 2, bitmap.height() - 3), Clip(a.X1, a.X2, 2, bitmap.width() - 3) };
}

// One pass of a neighbourhood effect: every inner pixel of the area (not outside a corner)
// becomes pick(copy, x, y), blended by the mask with its current value, then finished.
template <typename Pick, typename Finish>
void NeighbourhoodPass(QImage& bitmap, const EffectArea& a, const QImage& mask, Pick pick, Finish finish)
{
    const auto [rows, columns] = InnerSpans(bitmap, a);
    if (rows.First > rows.Last || columns.First > columns.Last)
        return;
    // The copy is taken before any pixel is written, so pick sees the picture as the pass found
    // it, not the pixels already changed in this pass.
    const Neighbourhood copy(bitmap, rows, columns);
    const AreaMask areaMask = WholeAreaMask(mask, a, columns);
    for (int32_t y = rows.First; y <= rows.Last; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        const QRgb* maskRow = areaMask.Active() ? areaMask.Row(y) : nullptr;
        for (int32_t x = columns.First; x <= columns.Last; ++x) {
            if (OutsideCorner(a, x, y))
                continue;
            QRgb colour = pick(copy, x, y);
            if (maskRow)
                colour = TowardRgb(row[x], colour, areaMask.Alpha(maskRow, x));
            row[x] = finish(colour);
        }
    }
}

int32_t LimitByte(int32_t value)
{
    return std::clamp(value, 0, 255);
}

// Pure red gives 100 and (128, 0, 0) gives about 50.2.
double Brightness(QRgb c)
{
    return std::max({ qRed(c), qGreen(c), qBlue(c) }) * 100.0 / 255;
}

} // namespace

bool ReadEffectMask(const QString& fileName, QImage& mask)
{
    const PngBitmap32 png = LoadBitmap32FromPNG(fileName);
    // Converting to Format_ARGB32 lets AreaMask read each mask pixel as a QRgb carrying its alpha.
    mask = png && png.ColorTypeHasAlpha ? png.Image.convertToFormat(QImage::Format_ARGB32) : QImage();
    return bool(png);
}

EffectSchema ReadEffectSchema(QStringView text)
{
    EffectSchema cells;
    for (qsizetype k = 0; k < 25; ++k)
        cells[size_t(k)] = k < text.size() && text[k].isDigit() && text[k].unicode() < 128 ? text[k].unicode() - u'0' : 1;
    return cells;
}

void BlurArea(QImage& bitmap, const EffectArea& area, const QImage& mask, QStringView schema, int32_t passes)
{
    if (!CanWorkRgb32(bitmap))
        return;
    // With an empty schema the weight lambda returns 1 for every cell, so these zeros are never
    // read.
    const EffectSchema weights = schema.isEmpty() ? EffectSchema {} : ReadEffectSchema(schema);
    int32_t divisor = 25;
    if (!schema.isEmpty()) {
        divisor = 0;
        for (const int32_t w : weights)
            divisor += w;
        // A schema of all zeros sums to 0, divides by 1 and, every sum being 0, gives black.
        divisor = divisor == 0 ? 1 : divisor;
    }
    const auto weight = [&](size_t k) { return schema.isEmpty() ? 1 : weights[k]; };
    const auto average = [&](const Neighbourhood& copy, int32_t x, int32_t y) {
        int32_t r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < 25; ++k) {
            const QRgb c = copy.Cell(x, y, k);
            const int32_t w = weight(size_t(k));
            r += w * qRed(c);
            g += w * qGreen(c);
            b += w * qBlue(c);
        }
        return qRgb(r / divisor, g / divisor, b / divisor);
    };
    // Each pass builds a fresh Neighbourhood copy, so pass n reads what pass n - 1 wrote; passes
    // of 0 or fewer change nothing.
    for (int32_t pass = 0; pass < passes; ++pass)
        NeighbourhoodPass(bitmap, area, mask, average, [](QRgb c) { return c; });
}

void InvertArea(QImage& bitmap, const EffectArea& area, const QImage& mask)
{
    if (!CanWorkRgb32(bitmap))
        return;
    // Unlike Blur and Scatter, the area is clipped to the whole bitmap, outermost rows and columns
    // included.
    const Span rows = Clip(area.Y1, area.Y2, 0, bitmap.height() - 1);
    const Span columns = Clip(area.X1, area.X2, 0, bitmap.width() - 1);
    if (columns.First > columns.Last)
        return;
    const AreaMask areaMask = WholeAreaMask(mask, area, columns);
    for (int32_t y = rows.First; y <= rows.Last; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        const QRgb* maskRow = areaMask.Active() ? areaMask.Row(y) : nullptr;
        for (int32_t x = columns.First; x <= columns.Last; ++x) {
            if (OutsideCorner(area, x, y))
                continue;
            const QRgb inverted = qRgb(255 - qRed(row[x]), 255 - qGreen(row[x]), 255 - qBlue(row[x]));
            row[x] = maskRow ? TowardRgb(row[x], inverted, areaMask.Alpha(maskRow, x)) : inverted;
        }
    }
}

void ScatterArea(QImage& bitmap, const EffectArea& area, const QImage& mask, QStringView schema, int32_t colourNoise,
    int32_t passes, ScriptRandom& random)
{
    if (!CanWorkRgb32(bitmap))
        return;
    EffectSchema allowed = ReadEffectSchema(schema);
    // Filling with 1 when every cell is 0 guarantees the draw loop in pick finds an allowed cell
    // and ends.
    if (schema.isEmpty() || std::all_of(allowed.begin(), allowed.end(), [](int32_t v) { return v == 0; }))
        allowed.fill(1);
    const auto pick = [&](const Neighbourhood& copy, int32_t x, int32_t y) {
        // Draws repeat until they land on an allowed cell; per pixel the cell is drawn before the
        // blue, green and red noise, and pixels outside a corner draw nothing.
        int32_t k = random.Next(25);
        while (allowed[size_t(k)] == 0)
            k = random.Next(25);
        return copy.Cell(x, y, k);
    };
    const auto noise = [&](QRgb c) {
        if (colourNoise == 0)
            return c;
        // Subtracting colourNoise / 2 centres the offset: colourNoise 10 adds random(10) - 5.
        const int32_t b = LimitByte(qBlue(c) + random.Next(colourNoise) - colourNoise / 2);
        const int32_t g = LimitByte(qGreen(c) + random.Next(colourNoise) - colourNoise / 2);
        const int32_t r = LimitByte(qRed(c) + random.Next(colourNoise) - colourNoise / 2);
        return qRgb(r, g, b);
    };
    for (int32_t pass = 0; pass < passes; ++pass)
        NeighbourhoodPass(bitmap, area, mask, pick, noise);
}

void PixelateArea(QImage& bitmap, const EffectArea& area, const QImage& mask, int32_t size)
{
    if (!CanWorkRgb32(bitmap))
        return;
    size = std::max(size, 1);
    // Columns run X1 .. X1 + w - 1, that is X1 .. X2 - 2: X1 = 10 and X2 = 20 give w = 9 and
    // columns 10 .. 18.
    const int32_t w = area.X2 - area.X1 - 1;
    const int32_t h = area.Y2 - area.Y1 - 1;
    const Span rows = Clip(area.Y1, area.Y1 + h - 1, 0, bitmap.height() - 1);
    const Span columns = Clip(area.X1, area.X1 + w - 1, 0, bitmap.width() - 1);
    if (rows.First > rows.Last || columns.First > columns.Last)
        return;
    const AreaMask areaMask(mask, { area.X1, area.Y1 }, w, h, columns);
    // Blocks start at the region's corner, even where the bitmap cuts it.
    const int32_t firstBlockY = area.Y1 + (rows.First - area.Y1) / size * size;
    // With Y1 = -7, size 4 and rows.First = 0, the first block starts at -7 + 7 / 4 * 4 = -3 and
    // is clipped to row 0 alone. The difference is never negative, since Clip raised First to at
    // least Y1.
    const int32_t firstBlockX = area.X1 + (columns.First - area.X1) / size * size;
    // The block index is 64-bit so adding size near INT32_MAX cannot overflow; the block's last
    // row is capped at INT32_MAX before it is narrowed.
    for (int64_t by = firstBlockY; by <= rows.Last; by += size) {
        const Span blockRows = Clip(int32_t(by), int32_t(std::min<int64_t>(by + size - 1, INT32_MAX)), rows.First, rows.Last);
        for (int64_t bx = firstBlockX; bx <= columns.Last; bx += size) {
            const Span blockColumns
                = Clip(int32_t(bx), int32_t(std::min<int64_t>(bx + size - 1, INT32_MAX)), columns.First, columns.Last);
            // The mean is taken over every pixel of the clipped block, including those outside a
            // rounded corner that are then left unchanged. Blocks do not overlap, so each reads
            // pixels no earlier block has written.
            int64_t r = 0, g = 0, b = 0;
            for (int32_t y = blockRows.First; y <= blockRows.Last; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
                for (int32_t x = blockColumns.First; x <= blockColumns.Last; ++x) {
                    r += qRed(row[x]);
                    g += qGreen(row[x]);
                    b += qBlue(row[x]);
                }
            }
            const double count = double(blockRows.Last - blockRows.First + 1) * (blockColumns.Last - blockColumns.First + 1);
            const QRgb mean = qRgb(int(RoundHalfEven(double(r) / count)), int(RoundHalfEven(double(g) / count)),
                int(RoundHalfEven(double(b) / count)));
            for (int32_t y = blockRows.First; y <= blockRows.Last; ++y) {
                auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
                const QRgb* maskRow = areaMask.Active() ? areaMask.Row(y) : nullptr;
                for (int32_t x = blockColumns.First; x <= blockColumns.Last; ++x)
                    if (!OutsideCorner(area, x, y))
                        row[x] = maskRow ? TowardRgb(row[x], mean, areaMask.Alpha(maskRow, x)) : mean;
            }
        }
    }
}

void SortAreaByBrightness(QImage& bitmap, const EffectArea& area, bool descending, double minBrightness,
    double maxBrightness)
{
    if (!CanWorkRgb32(bitmap))
        return;
    const Span rows = Clip(area.Y1, area.Y2, 0, bitmap.height() - 1);
    const Span columns = Clip(area.X1, area.X2, 0, bitmap.width() - 1);
    // A pixel's brightness is compared with both ends inclusive; a window with min above max takes
    // no pixel and leaves every row alone.
    const auto inWindow = [&](QRgb c) {
        const double b = Brightness(c);
        return b >= minBrightness && b <= maxBrightness;
    };
    const auto before = [descending](QRgb a, QRgb b) {
        return descending ? Brightness(a) > Brightness(b) : Brightness(a) < Brightness(b);
    };
    for (int32_t y = rows.First; y <= rows.Last; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        int32_t x = columns.First;
        // Each row is split into maximal runs inside the window, each sorted apart: with a window
        // of 0 to 50, brightnesses 40, 20, 90, 30, 10 become 20, 40, 90, 10, 30.
        while (x <= columns.Last) {
            if (!inWindow(row[x])) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x <= columns.Last && inWindow(row[x]))
                ++x;
            // x already stands past the run, at the first pixel out of the window or beyond the
            // area, so the scan continues from there.
            std::stable_sort(row + start, row + x, before);
        }
    }
}
