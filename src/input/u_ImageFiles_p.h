// Private helpers shared by the image file readers and writers: messages naming a file, size
// limits, whole-file reads, pixel formats and byte order.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace imagefiles {

// "<what> '<file>'" with the system's reason appended when errno holds one.
QString FileError(const char* what, const QString& fileName, int errorNumber = 0);

// Largest picture a reader makes (1 GiB of 32-bit pixels): a file claiming more is refused
// before any memory is taken. Fuzzing looks for faults, not for the seconds a huge valid picture
// takes to decode under the sanitizers, so there the limit is 16 million pixels.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int64_t MaxImagePixels = int64_t(1) << 24;
#else
constexpr int64_t MaxImagePixels = int64_t(1) << 28;
#endif
bool IsReadableSize(int64_t width, int64_t height);

// Resolutions a file states beyond this are damage: they read as this many DPI.
constexpr double MaxFileDpi = 1.0e6;
// A resolution a file states, in DPI, as the readers give it: rounded, at most MaxFileDpi; 0
// (none stated) for a value that is not a number or not above 0.
int32_t FileDpi(double dpi);

// The whole file's bytes; false when it cannot be read or exceeds maxBytes.
bool ReadWholeFile(const QString& fileName, QByteArray& bytes, int64_t maxBytes = int64_t(1) << 31);

// The picture as Format_RGB32 (alpha dropped) or Format_ARGB32 (alpha kept, not premultiplied).
QImage AsRgb32(const QImage& image);
QImage AsArgb32(const QImage& image);

// Pixels per metre of a resolution in DPI: round(dpi x 39.370079), halves to even (300 gives
// 11811), and back: round(pixels per metre / 39.370079).
int32_t DpiToPixelsPerMetre(double dpi);
int32_t PixelsPerMetreToDpi(double pixelsPerMetre);

// Big- and little-endian integers in a byte buffer.
uint16_t GetU16(const uint8_t* at, bool bigEndian);
uint32_t GetU32(const uint8_t* at, bool bigEndian);
void PutU16(uint8_t* at, uint16_t value, bool bigEndian);
void PutU32(uint8_t* at, uint32_t value, bool bigEndian);

} // namespace imagefiles
