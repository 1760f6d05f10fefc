// Messages, size limits, whole-file reads, pixel formats and byte order shared by the image
// file readers and writers.
#include "u_ImageFiles_p.h"

#include "core/u_Function_Convert.h" // RoundToInt32

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imagefiles {

namespace {

// Inches per metre (1 / 0.0254): one DPI is this many pixels per metre.
constexpr double PixelsPerMetrePerDpi = 39.370079;

} // namespace

// 72 DPI gives 2834.6, which rounds to 2835.
int32_t DpiToPixelsPerMetre(double dpi)
{
    return RoundToInt32(dpi * PixelsPerMetrePerDpi);
}

// 2835 / 39.370079 is 72.009, which rounds back to 72.
int32_t PixelsPerMetreToDpi(double pixelsPerMetre)
{
    return RoundToInt32(pixelsPerMetre / PixelsPerMetrePerDpi);
}

QString FileError(const char* what, const QString& fileName, int errorNumber)
{
    QString text = QString::fromLatin1(what) + u" '" + fileName + u'\'';
    if (errorNumber != 0)
        text += u": " + QString::fromLocal8Bit(std::strerror(errorNumber));
    return text;
}

// The size is checked before anything is read, so an oversized file costs no memory; bytes stays
// untouched when the file is refused.
bool ReadWholeFile(const QString& fileName, QByteArray& bytes, int64_t maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool IsReadableSize(int64_t width, int64_t height)
{
    // The 65535 cap per side keeps width * height well within int64. For large squares the pixel
    // limit binds first: 16384 x 16384 (2^28) passes, 16385 x 16385 does not.
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 && width * height <= MaxImagePixels;
}

int32_t FileDpi(double dpi)
{
    // Infinity is clamped to MaxFileDpi by the min below.
    if (!(dpi > 0)) // NaN as well
        return 0;
    return int32_t(std::lround(std::min(dpi, MaxFileDpi)));
}

QImage AsRgb32(const QImage& image)
{
    // A picture already in the format is returned without conversion.
    if (image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage AsArgb32(const QImage& image)
{
    if (image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

uint16_t GetU16(const uint8_t* at, bool bigEndian)
{
    // The bytes 0x01 0x02 read as 258 big-endian and 513 little-endian.
    return bigEndian ? uint16_t(at[0] << 8 | at[1]) : uint16_t(at[1] << 8 | at[0]);
}

uint32_t GetU32(const uint8_t* at, bool bigEndian)
{
    // The 32-bit value is built from two 16-bit halves: the high half is at +0 in big-endian order
    // and at +2 in little-endian order.
    const uint32_t high = GetU16(at + (bigEndian ? 0 : 2), bigEndian);
    const uint32_t low = GetU16(at + (bigEndian ? 2 : 0), bigEndian);
    return high << 16 | low;
}

void PutU16(uint8_t* at, uint16_t value, bool bigEndian)
{
    at[bigEndian ? 0 : 1] = uint8_t(value >> 8);
    at[bigEndian ? 1 : 0] = uint8_t(value);
}

void PutU32(uint8_t* at, uint32_t value, bool bigEndian)
{
    PutU16(at + (bigEndian ? 0 : 2), uint16_t(value >> 16), bigEndian);
    PutU16(at + (bigEndian ? 2 : 0), uint16_t(value), bigEndian);
}

} // namespace imagefiles
