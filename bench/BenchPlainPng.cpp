/*
 * Writes a picture as PNG through libpng. WritePlainLibpng opens the file, converts the picture to
 * RGBA8888 and creates the libpng structures. WriteRows then does the writing under setjmp, so a
 * libpng error comes back as false.
 */
#include "BenchPlainPng.h"

#include <QFile>

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// Kept free of C++ objects with destructors: libpng leaves it by longjmp on an error.
bool WriteRows(png_structp png, png_infop info, FILE* file, const QImage& rgba)
{
    // setjmp returns non-zero when libpng jumps back here from an error, which gives false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

bool WritePlainLibpng(const QImage& picture, const QString& fileName)
{
    FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!file)
        return false;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && WriteRows(png, info, file, rgba);
    png_destroy_write_struct(&png, &info);
    // fclose runs before written is checked, so the file is closed even after a failed write, and
    // the result needs both to succeed.
    return std::fclose(file) == 0 && written;
}
