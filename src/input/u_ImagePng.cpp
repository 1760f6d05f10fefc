// PNG into a 32-bit picture through libpng, keeping what Qt's reader hides: whether the file
// carries transparency and whether that transparency belongs to a palette.
#include "u_ImageReaders.h"

#include "u_ImageFiles_p.h"

#include <png.h>

using namespace imagefiles;

namespace {

// Larger files are not card artwork; refusing them bounds the memory one read takes.
constexpr int64_t MaxPngBytes = int64_t(512) * 1024 * 1024;

PngBitmap32 PngFailure(const char* what, const QString& fileName, const char* detail = nullptr)
{
    PngBitmap32 result;
    result.Error = FileError(what, fileName) + (detail && *detail ? u": " + QString::fromUtf8(detail) : QString());
    return result;
}

} // namespace

PngBitmap32 LoadBitmap32FromPNG(const QString& fileName)
{
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes, MaxPngBytes))
        return PngFailure("Unable to open file", fileName);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size())))
        return PngFailure("Unable to read file", fileName, image.message);
    if (!IsReadableSize(image.width, image.height)) {
        png_image_free(&image);
        return PngFailure("Picture too large in", fileName);
    }
    PngBitmap32 result;
    // The format libpng reports before conversion: alpha covers an alpha channel and tRNS alike.
    result.AlphaChannel = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    result.PaletteTransparency = result.AlphaChannel && (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    // The colour type is the tenth byte of IHDR, which a readable PNG holds at offset 25.
    const auto colorType = uint8_t(bytes.at(25));
    result.ColorTypeHasAlpha = colorType == PNG_COLOR_TYPE_GRAY_ALPHA || colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    result.Image = QImage(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (result.Image.isNull()) {
        png_image_free(&image);
        return PngFailure("Unable to create a picture for", fileName);
    }
    // B, G, R, A bytes are Qt's 32-bit pixels in memory.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, result.Image.bits(), png_int_32(result.Image.bytesPerLine()), nullptr))
        return PngFailure("Unable to read file", fileName, image.message);
    return result;
}
