/*
 * Reads image files into 32-bit pictures and finds the resolution and EXIF orientation they state.
 * ReadImageFile picks a reader by the first bytes of the file, not by its name: JPEG, TIFF, WebP
 * and GIF go to their own loaders, while BMP and PNG go through Qt's reader after a chunk-length
 * check and get their DPI from the header bytes read alongside. ImageFileDpi and
 * IsLoadableImageFile choose instead by extension. Resolutions come from fixed header places (the
 * BMP offset, the PNG pHYs chunk, the JFIF density), with EXIF XResolution as the fallback when
 * those give 0.
 */
#include "u_ImageReaders.h"

#include "u_ImageExif_p.h"
#include "u_ImageFiles_p.h"

#include "core/u_Function_Files.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstring>

using namespace imagefiles;

namespace {

constexpr int BmpResolutionOffset = 38;
constexpr int JfifSearchBytes = 50;
// EXIF and pHYs lie before the pixel data; a header this long holds them in any sane file.
constexpr int64_t MetadataBytes = int64_t(4) * 1024 * 1024;

// The first bytes of the file; a buffer of the full length is asked for only when the file is
// that long (QFile::read allocates all of it before reading).
QByteArray FileHead(const QString& fileName, int64_t bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is capped by the file's size, so a short file gets a short buffer; a file that
    // cannot be opened gives an empty head.
    return file.read(std::min(bytes, std::max<int64_t>(file.size(), 0)));
}

enum class Content : uint8_t { Unknown, Bmp, Png, Jpeg, Gif, Tiff, Webp };

Content ContentOf(const QByteArray& head)
{
    if (head.startsWith("BM"))
        return Content::Bmp;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return Content::Png;
    if (head.startsWith("\xFF\xD8"))
        return Content::Jpeg;
    if (head.startsWith("GIF8"))
        return Content::Gif;
    // Written with an explicit length because the NUL byte would end a C string and shorten the
    // signature.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return Content::Tiff;
    // Bytes 4 to 7 hold the RIFF size; the format tag follows at offset 8.
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return Content::Webp;
    return Content::Unknown;
}

// Whether every chunk of a PNG lies within the file. libpng allocates (and clears) a chunk's
// declared length before it reads the chunk, so a few bytes declaring a gigabyte would cost one.
bool PngChunksFitFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const int64_t size = file.size();
    uint8_t header[8];
    // The walk starts after the 8-byte signature. Each chunk is 4 bytes of length, 4 of type, the
    // data and a 4-byte CRC, so IHDR at 8 with length 13 makes the next chunk start at 33.
    for (int64_t at = 8; at + 8 <= size;) {
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(header), 8) != 8)
            return false;
        // The sum is computed in int64, so a declared length near 4 GiB cannot wrap around.
        const int64_t next = at + 12 + int64_t(GetU32(header, true));
        if (next > size)
            return false;
        // The walk ends at IEND; bytes after it are not examined.
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            break;
        at = next;
    }
    return true;
}

// Qt's handlers, with the checks that keep their libraries from over-allocating on damaged files.
bool QtMayRead(const QString& fileName, const char* format)
{
    // Only PNG gets a pre-check; every other format goes straight to Qt.
    return std::strcmp(format, "png") != 0 || PngChunksFitFile(fileName);
}

ImageFileData ReadWithQt(const QString& fileName, const char* format)
{
    ImageFileData data;
    if (!QtMayRead(fileName, format)) {
        data.Error = FileError("Unable to read file", fileName) + QStringLiteral(": a chunk runs past the end");
        return data;
    }
    QImageReader reader(fileName, format);
    const QImage image = reader.read();
    if (image.isNull()) {
        data.Error = FileError("Unable to read file", fileName) + u": " + reader.errorString();
        return data;
    }
    // Pictures with alpha keep it as ARGB32; all others become RGB32.
    data.Image = image.hasAlphaChannel() ? AsArgb32(image) : AsRgb32(image);
    return data;
}

DpiPair BmpDpi(const QByteArray& head)
{
    if (head.size() < BmpResolutionOffset + 8)
        return {};
    const auto* at = reinterpret_cast<const uint8_t*>(head.constData()) + BmpResolutionOffset;
    // Both values are little-endian pixels per metre, for example 11811 becomes 300 DPI.
    return {PixelsPerMetreToDpi(GetU32(at, false)), PixelsPerMetreToDpi(GetU32(at + 4, false))};
}

DpiPair JfifDensity(const QByteArray& head)
{
    // Only the first JfifSearchBytes are searched, and the match needs 12 bytes from its start:
    // the 5-byte tag, 2 bytes of version, 1 byte of units and two big-endian 16-bit densities.
    const qsizetype at = head.left(JfifSearchBytes).indexOf(QByteArray("JFIF\0", 5));
    if (at < 0 || at + 12 > head.size())
        return {};
    const auto* jfif = reinterpret_cast<const uint8_t*>(head.constData()) + at;
    return {GetU16(jfif + 8, true), GetU16(jfif + 10, true)};
}

DpiPair PngDpi(const QByteArray& head)
{
    const auto* data = reinterpret_cast<const uint8_t*>(head.constData());
    qsizetype at = 8;
    // The walk stops when no further chunk header fits in the head.
    while (at + 12 <= head.size()) {
        const uint32_t length = GetU32(data + at, true);
        const QByteArray type = head.mid(at + 4, 4);
        // The pHYs data is a 4-byte X value, a 4-byte Y value and a unit byte, so the chunk needs
        // at least 9 bytes, all of them inside the head.
        if (type == "pHYs" && length >= 9 && at + 8 + 9 <= head.size())
            return {PixelsPerMetreToDpi(GetU32(data + at + 8, true)), PixelsPerMetreToDpi(GetU32(data + at + 12, true))};
        // The walk stops at the pixel data, and at a length larger than the head, which could not
        // be walked past anyway.
        if (type == "IDAT" || type == "IEND" || length > uint32_t(head.size()))
            break;
        at += 12 + qsizetype(length);
    }
    return {};
}

std::optional<ExifFields> ExifOf(const QString& fileName)
{
    // Only the first MetadataBytes of the file are searched for the EXIF block.
    const std::optional<QByteArray> block = FindExifBlock(FileHead(fileName, MetadataBytes));
    ExifFields fields;
    if (!block || !ParseExif(*block, fields))
        return std::nullopt;
    return fields;
}

// Performs a full decode, not just a header check.
bool LoadsWithQt(const QString& fileName, const char* format)
{
    if (!QtMayRead(fileName, format))
        return false;
    QImageReader reader(fileName, format);
    return !reader.read().isNull();
}

} // namespace

ImageFileData ReadImageFile(const QString& fileName)
{
    const QByteArray head = FileHead(fileName, MetadataBytes);
    ImageFileData data;
    // Dispatches on the content of the first bytes, so a file with a wrong extension is still read
    // by the right reader.
    switch (ContentOf(head)) {
    case Content::Jpeg:
        return LoadJpegFile(fileName, false, 0);
    case Content::Tiff:
        return LoadTiff(fileName);
    case Content::Webp:
        return LoadWebp(fileName);
    case Content::Bmp:
        data = ReadWithQt(fileName, "bmp");
        // The DPI comes from the head read above, with no second pass over the file.
        if (data) {
            const DpiPair dpi = BmpDpi(head);
            data.DpiX = dpi.X;
            data.DpiY = dpi.Y;
        }
        return data;
    case Content::Png:
        data = ReadWithQt(fileName, "png");
        if (data) {
            const DpiPair dpi = PngDpi(head);
            data.DpiX = dpi.X;
            data.DpiY = dpi.Y;
        }
        return data;
    case Content::Gif:
        return LoadGif(fileName);
    case Content::Unknown:
        break;
    }
    // An existing file whose head matches no signature, an empty file included, is reported as an
    // unknown type.
    data.Error = FileError(QFile::exists(fileName) ? "Unknown image file type of" : "Unable to open file", fileName);
    return data;
}

int32_t ReadBmpDpi(const QString& fileName)
{
    // Only the horizontal resolution is used.
    return BmpDpi(FileHead(fileName, BmpResolutionOffset + 8)).X;
}

DpiPair ReadJfifDensity(const QString& fileName)
{
    return JfifDensity(FileHead(fileName, JfifSearchBytes));
}

DpiPair ReadPngDpi(const QString& fileName)
{
    return PngDpi(FileHead(fileName, MetadataBytes));
}

int32_t ImageFileDpi(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return 0;
    const QString ext = LowerFileExt(fileName);
    int32_t dpi = 0;
    // A TIFF is fully loaded here just for its resolution. Any case that gives 0, such as a GIF or
    // a JPEG without a JFIF density, falls through to EXIF XResolution below.
    if (ext == u".bmp")
        dpi = ReadBmpDpi(fileName);
    else if (ext == u".png")
        dpi = ReadPngDpi(fileName).X;
    else if (ext == u".jpg" || ext == u".jpeg")
        dpi = ReadJfifDensity(fileName).X;
    else if (ext == u".tif" || ext == u".tiff")
        dpi = LoadTiff(fileName).DpiX;
    return dpi != 0 ? dpi : ReadExifXResolution(fileName);
}

bool ReadExifOrientation(const QString& fileName, ExifOrientation& orientation)
{
    const std::optional<ExifFields> fields = ExifOf(fileName);
    if (!fields)
        return false;
    // With no Orientation tag, this counts as success and orientation is left as the caller set
    // it.
    if (!fields->Orientation)
        return true;
    struct Row {
        int32_t Angle;
        bool Horizontal;
        bool Vertical;
    };
    // Indexed by the EXIF value: 1 unchanged, 2 mirrored horizontally, 3 turned 180, 4 mirrored
    // vertically, 5 and 7 turned 90 and 270 and mirrored horizontally, 6 and 8 turned 90 and 270.
    // Index 0 stands for unchanged.
    static constexpr Row Rows[] = {{0, false, false}, {0, false, false}, {0, true, false}, {180, false, false},
        {0, false, true}, {90, true, false}, {90, false, false}, {270, true, false}, {270, false, false}};
    const uint16_t value = *fields->Orientation;
    // Values above 8 are treated as unchanged.
    const Row row = value < std::size(Rows) ? Rows[value] : Rows[0];
    orientation = {row.Angle, row.Horizontal, row.Vertical};
    return true;
}

int32_t ReadExifXResolution(const QString& fileName)
{
    const std::optional<ExifFields> fields = ExifOf(fileName);
    if (!fields || !fields->XResolution)
        return 0;
    return FileDpi(*fields->XResolution);
}

QSize GetImageFileSize(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return {0, 0};
    // Qt can often give the size from the header alone; a full read is done only when it cannot.
    const QSize size = QImageReader(fileName).size();
    if (size.isValid())
        return size;
    const ImageFileData data = ReadImageFile(fileName);
    return data ? data.Image.size() : QSize(0, 0);
}

bool CanLoadBmp(const QString& fileName)
{
    return LoadsWithQt(fileName, "bmp");
}

bool CanLoadJpeg(const QString& fileName)
{
    return bool(LoadJpegFile(fileName, false, 0));
}

bool CanLoadPng(const QString& fileName)
{
    return LoadsWithQt(fileName, "png");
}

bool CanLoadGif(const QString& fileName)
{
    return bool(LoadGif(fileName));
}

bool CanLoadTiff(const QString& fileName)
{
    return bool(LoadTiff(fileName));
}

bool IsLoadableImageFile(const QString& fileName)
{
    const QString ext = LowerFileExt(fileName);
    if (ext == u".bmp")
        return CanLoadBmp(fileName);
    if (ext == u".jpg" || ext == u".jpeg")
        return CanLoadJpeg(fileName);
    if (ext == u".png")
        return CanLoadPng(fileName);
    if (ext == u".gif")
        return CanLoadGif(fileName);
    if (ext == u".tif" || ext == u".tiff")
        return CanLoadTiff(fileName);
    // Any other extension counts as loadable without the file being read.
    return true;
}
