// The small part of EXIF the image files use: Orientation, XResolution, YResolution and
// ResolutionUnit of the first image directory, read from and written into JPEG and PNG files.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace imagefiles {

struct ExifFields {
    std::optional<uint16_t> Orientation;
    std::optional<double> XResolution;
    std::optional<double> YResolution;
};

// The EXIF block of a JPEG (APP1 "Exif\0\0") or PNG (eXIf chunk) file: its TIFF structure
// without the "Exif\0\0" prefix. No value when the file has none.
std::optional<QByteArray> FindExifBlock(const QByteArray& file);
// The fields of a TIFF structure's first directory; false when it is malformed.
bool ParseExif(const QByteArray& tiff, ExifFields& fields);
// A TIFF structure holding only XResolution, YResolution (x / 1, y / 1) and ResolutionUnit inch.
QByteArray MakeExifResolution(uint32_t x, uint32_t y);
// The TIFF structure with XResolution and YResolution set to x / 1 and y / 1 in inches: patched
// in place when both are there, else by a new first directory appended that keeps every other
// entry. Empty when the structure is malformed.
QByteArray SetExifResolution(const QByteArray& tiff, uint32_t x, uint32_t y);

// The APP1 segment (marker, length, "Exif\0\0", structure) of a TIFF structure; empty when it
// does not fit a JPEG segment.
QByteArray JpegExifSegment(const QByteArray& tiff);

} // namespace imagefiles
