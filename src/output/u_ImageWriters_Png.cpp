// PNG through libpng: 8-bit RGBA with pHYs, the compression level and the single row filter
// chosen by PNGCOMP.
#include "u_ImageWriters_p.h"

#include <png.h>

#include <csetjmp>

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

int PngFilterFlag(uint8_t filter)
{
    switch (filter) {
    case 0:
        return PNG_FILTER_NONE;
    case 2:
        return PNG_FILTER_UP;
    case 3:
        return PNG_FILTER_AVG;
    case 4:
        return PNG_FILTER_PAETH;
    default:
        return PNG_FILTER_SUB;
    }
}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp on an error.
bool WritePngRows(png_structp png, png_infop info, const QImage& source, const ImageWriteOptions& options)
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
    png_set_compression_level(png, std::clamp(options.PngCompression, 0, 9));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PngFilterFlag(options.PngFilter));
    png_write_info(png, info);
    // Qt's 32-bit pixels lie in memory as B, G, R, A: libpng swaps the colour order itself.
    png_set_bgr(png);
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, source.constScanLine(int(y)));
    png_write_end(png, info);
    return true;
}

} // namespace

QByteArray EncodePng(const QImage& image, const ImageWriteOptions& options, QString& error)
{
    const QImage source = image.hasAlphaChannel() ? AsArgb32(image) : AsRgb32(image);
    QByteArray bytes;
    PngWriteContext context {&bytes, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &context, PngWrite, PngFlush);
        written = WritePngRows(png, info, source, options);
    }
    png_destroy_write_struct(&png, &info);
    if (written)
        return bytes;
    error = u"PNG: " + (context.Error.isEmpty() ? QStringLiteral("out of memory") : context.Error);
    return {};
}

} // namespace imagefiles
