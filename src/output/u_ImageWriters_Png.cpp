// PNG through libpng: 8-bit RGBA with pHYs, the compression level and the single row filter
// chosen by PNGCOMP. libpng writes the chunks; the image data is filtered here and compressed
// by libdeflate, which at every zlib level takes well under half of zlib's time for streams as
// small, so that writing card images keeps up with building them.
#include "u_ImageWriters_p.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// PNG's filter of one byte from the byte to its left (a), above (b) and above-left (c).
uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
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

// PNGCOMP's filter numbers are PNG's own, SUB for any other.
uint8_t PngFilterType(uint8_t filter) { return filter <= 4 ? filter : 1; }

// The zlib stream of the IDAT chunk: every row behind its filter byte, compressed at the level.
QByteArray CompressedImageData(const QImage& source, const ImageWriteOptions& options)
{
    const uint8_t filter = PngFilterType(options.PngFilter);
    const size_t rowBytes = size_t(source.width()) * 4;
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
        uint8_t* out = raw.data() + size_t(y) * (rowBytes + 1);
        out[0] = filter;
        FilterRow(filter, row.data(), above.data(), rowBytes, out + 1);
        row.swap(above);
    }
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(std::clamp(options.PngCompression, 0, 9)), libdeflate_free_compressor);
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
