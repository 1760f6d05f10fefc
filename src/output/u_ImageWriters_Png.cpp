// PNG through libpng: 8-bit RGBA with pHYs, the compression level and the row filter chosen by
// PNGCOMP. libpng writes the chunks; the image data is filtered here and compressed by libdeflate,
// which at every zlib level takes well under half of zlib's time for streams as small, so that
// writing card images keeps up with building them.
#include "u_ImageWriters_p.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are handed to libpng as B, G, R, A bytes");

namespace imagefiles {

namespace {

struct PngWriteContext {
    QByteArray* Out = nullptr;
    QString Error;
};

void PngError(png_structp png, png_const_charp message)
{
    static_cast<PngWriteContext*>(png_get_error_ptr(png))->Error = QString::fromUtf8(message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) { }

void PngWrite(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<PngWriteContext*>(png_get_io_ptr(png))->Out->append(reinterpret_cast<const char*>(data), qsizetype(size));
}

void PngFlush(png_structp) { }

// PNG's filter of one byte from the byte to its left (a), above (b) and above-left (c), written
// without branches so that the compiler runs it over many bytes at once: the nearest of a, b and
// c to a + b - c, ties going to a, then b.
inline uint8_t Paeth(int16_t a, int16_t b, int16_t c)
{
    const auto pa = int16_t(std::abs(b - c));
    const auto pb = int16_t(std::abs(a - c));
    const auto pc = int16_t(std::abs(a + b - 2 * c));
    const int16_t ab = pb < pa ? b : a;
    const int16_t nearer = pb < pa ? pb : pa;
    return uint8_t(pc < nearer ? c : ab);
}

// One row of R, G, B, A bytes filtered against the row above (zeros above the first row); the
// first pixel has zeros to its left. One loop per filter, so that each runs over whole rows.
void FilterRow(uint8_t filter, const uint8_t* row, const uint8_t* above, size_t bytes, uint8_t* out)
{
    constexpr size_t pixel = 4;
    const size_t first = std::min(pixel, bytes);
    switch (filter) {
    case 0:
        std::memcpy(out, row, bytes);
        return;
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            out[i] = uint8_t(row[i] - above[i]);
        return;
    case 3:
        for (size_t i = 0; i < first; ++i)
            out[i] = uint8_t(row[i] - above[i] / 2);
        for (size_t i = pixel; i < bytes; ++i)
            out[i] = uint8_t(row[i] - (row[i - pixel] + above[i]) / 2);
        return;
    case 4:
        for (size_t i = 0; i < first; ++i)
            out[i] = uint8_t(row[i] - Paeth(0, above[i], 0));
        for (size_t i = pixel; i < bytes; ++i)
            out[i] = uint8_t(row[i] - Paeth(row[i - pixel], above[i], above[i - pixel]));
        return;
    default:
        std::memcpy(out, row, first);
        for (size_t i = pixel; i < bytes; ++i)
            out[i] = uint8_t(row[i] - row[i - pixel]);
        return;
    }
}

constexpr uint8_t PngFilterCount = 5;

// PNGCOMP's filter numbers are PNG's own, SUB for any other.
uint8_t PngFilterType(uint8_t filter) { return filter < PngFilterCount ? filter : 1; }

// How well filtered bytes are likely to compress: their sum read as signed numbers, so that small
// differences either way cost little.
uint32_t FilteredCost(const uint8_t* bytes, size_t count)
{
    uint32_t cost = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto value = int8_t(bytes[i]);
        cost += uint32_t(value < 0 ? -value : value);
    }
    return cost;
}

// Whether filtered rows (each behind its filter byte) look like a photograph's: every sixteenth
// row, compressed at the fastest level, keeps more than a sixteenth of its bytes. Drawn cards
// keep about a fiftieth, photographs about a sixth.
bool LooksPhotographic(const std::vector<uint8_t>& raw, size_t rowBytes)
{
    constexpr size_t RowStep = 16;
    constexpr size_t KeptShare = 16;
    std::vector<uint8_t> sample;
    sample.reserve(raw.size() / RowStep + rowBytes);
    for (size_t at = 0; at + rowBytes <= raw.size(); at += RowStep * rowBytes)
        sample.insert(sample.end(), raw.data() + at, raw.data() + at + rowBytes);
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    if (!compressor || sample.empty())
        return false;
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(compressor.get(), sample.size()));
    const size_t size = libdeflate_deflate_compress(compressor.get(), sample.data(), sample.size(), out.data(), out.size());
    return size * KeptShare > sample.size();
}

// The rows of an image filtered for PNG: each behind its filter byte, PNGCOMP's filter on every
// row, or without one the filter the row costs least with (FilteredCost), as PNG encoders do
// for the smallest files.
class RowFilters {
public:
    RowFilters(std::optional<uint8_t> filter, size_t rowBytes)
        : m_filter(filter ? PngFilterType(*filter) : EachRowsOwn)
        , m_bytes(rowBytes)
        , m_trials(m_filter == EachRowsOwn ? rowBytes * PngFilterCount : 0)
    {
    }

    // The row with the row above it (zeros above the first row) into out: the filter byte, then
    // the filtered row.
    void Filter(const uint8_t* row, const uint8_t* above, uint8_t* out)
    {
        if (m_filter != EachRowsOwn) {
            out[0] = m_filter;
            FilterRow(m_filter, row, above, m_bytes, out + 1);
            return;
        }
        uint8_t best = 0;
        uint32_t bestCost = UINT32_MAX;
        // A row that costs nothing cannot be beaten: rows as flat as those above them, common on
        // drawn cards, stop at UP.
        for (uint8_t filter = 0; filter < PngFilterCount && bestCost > 0; ++filter) {
            uint8_t* trial = m_trials.data() + filter * m_bytes;
            FilterRow(filter, row, above, m_bytes, trial);
            if (const uint32_t cost = FilteredCost(trial, m_bytes); cost < bestCost) {
                best = filter;
                bestCost = cost;
            }
        }
        out[0] = best;
        std::memcpy(out + 1, m_trials.data() + best * m_bytes, m_bytes);
    }

    // libdeflate's level for the zlib level (0 to 9) of the rows filtered into raw. With each
    // row's own filter a photograph shrinks so much better than under one filter that a lower
    // level still gives a file about as small, in far less time: a deeper search hardly shortens
    // its bytes and costs it most. Each zlib level takes the fastest libdeflate level whose
    // photographs stay within 1.5 % of one level below it (measured on photographs and rendered
    // art: the default 7 gives 0.6-1.5 % larger files in 30 % less time). Drawn cards keep the
    // level, whose long matches shrink them most.
    int DeflateLevel(int32_t zlibLevel, const std::vector<uint8_t>& raw) const
    {
        static constexpr std::array<int, 10> PhotographLevel = { 0, 1, 1, 2, 3, 3, 5, 5, 7, 8 };
        const int level = std::clamp(zlibLevel, 0, 9);
        if (m_filter != EachRowsOwn || level < 2)
            return level;
        return LooksPhotographic(raw, m_bytes + 1) ? PhotographLevel[size_t(level)] : level;
    }

private:
    static constexpr uint8_t EachRowsOwn = PngFilterCount; // no PNG filter has this number

    const uint8_t m_filter;
    const size_t m_bytes;
    std::vector<uint8_t> m_trials; // the row under each filter while choosing
};

// The zlib stream of the IDAT chunk: every row behind its filter byte, compressed at the level.
QByteArray CompressedImageData(const QImage& source, const ImageWriteOptions& options)
{
    const size_t rowBytes = size_t(source.width()) * 4;
    RowFilters filters(options.PngFilter, rowBytes);
    std::vector<uint8_t> raw((rowBytes + 1) * size_t(source.height()));
    std::vector<uint8_t> row(rowBytes);
    std::vector<uint8_t> above(rowBytes, 0);
    for (int y = 0; y < source.height(); ++y) {
        // Qt's 32-bit pixels lie in memory as B, G, R, A.
        const uint8_t* pixels = source.constScanLine(y);
        for (size_t i = 0; i < rowBytes; i += 4) {
            row[i] = pixels[i + 2];
            row[i + 1] = pixels[i + 1];
            row[i + 2] = pixels[i];
            row[i + 3] = pixels[i + 3];
        }
        filters.Filter(row.data(), above.data(), raw.data() + size_t(y) * (rowBytes + 1));
        row.swap(above);
    }
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(filters.DeflateLevel(options.PngCompression, raw)), libdeflate_free_compressor);
    if (!compressor)
        return {};
    QByteArray data(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), raw.size())), Qt::Uninitialized);
    const size_t size = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), data.data(), size_t(data.size()));
    data.truncate(qsizetype(size));
    return data;
}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp on an error.
bool WritePngChunks(png_structp png, png_infop info, const QImage& source, const ImageWriteOptions& options,
    const QByteArray& imageData)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const auto width = png_uint_32(source.width());
    const auto height = png_uint_32(source.height());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.Dpi > 0) {
        const auto perMetre = png_uint_32(std::max(0, DpiToPixelsPerMetre(options.Dpi)));
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), reinterpret_cast<png_const_bytep>(imageData.constData()),
        png_size_t(imageData.size()));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

} // namespace

QByteArray EncodePng(const QImage& image, const ImageWriteOptions& options, QString& error)
{
    const QImage source = image.hasAlphaChannel() ? AsArgb32(image) : AsRgb32(image);
    const QByteArray imageData = CompressedImageData(source, options);
    if (imageData.isEmpty()) {
        error = QStringLiteral("PNG: out of memory");
        return {};
    }
    QByteArray bytes;
    PngWriteContext context {&bytes, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &context, PngWrite, PngFlush);
        written = WritePngChunks(png, info, source, options, imageData);
    }
    png_destroy_write_struct(&png, &info);
    if (written)
        return bytes;
    error = u"PNG: " + (context.Error.isEmpty() ? QStringLiteral("out of memory") : context.Error);
    return {};
}

} // namespace imagefiles
