// JPEG through libjpeg: RGB, gray or CMYK (stored inverted with the Adobe marker, as print
// software expects), the JFIF density or, for colour spaces without JFIF, EXIF resolution, and
// an embedded ICC profile.
#include "u_ImageWriters.h"

#include "input/u_ImageExif_p.h"
#include "u_ImageWriters_p.h"
#include "input/u_ImageJpeg_p.h"


#include <QFile>

#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace imagefiles {

namespace {

// The JFIF identifier is looked for only within this many leading bytes of the file.
constexpr int JfifSearchBytes = 50;
// JFIF density unit 1 means dots per inch.
constexpr uint8_t JfifUnitsDpi = 1;
// Profiles beyond this are not ICC profiles a card printer would hand out.
constexpr int64_t MaxProfileBytes = 16 * 1024 * 1024;

enum class JpegKind : uint8_t { YCbCr, Gray, Rgb, Cmyk, Ycck };

// The Cmyk flag overrides JpegColorSpace. Values other than 1, 2, 3, 5 and 6 give YCbCr.
JpegKind KindOf(const ImageWriteOptions& options)
{
    if (options.Cmyk)
        return JpegKind::Cmyk;
    switch (options.JpegColorSpace) {
    case 1:
        return JpegKind::Gray;
    case 2:
        return JpegKind::Rgb;
    case 3:
        return JpegKind::Cmyk;
    case 5:
    case 6:
        return JpegKind::Ycck;
    default:
        return JpegKind::YCbCr;
    }
}

// Both kinds take CMYK input rows from CmykRow. YCCK differs only in how it is stored.
bool IsCmykKind(JpegKind kind)
{
    return kind == JpegKind::Cmyk || kind == JpegKind::Ycck;
}

J_COLOR_SPACE StoredSpace(JpegKind kind)
{
    switch (kind) {
    case JpegKind::Gray:
        return JCS_GRAYSCALE;
    case JpegKind::Rgb:
        return JCS_RGB;
    case JpegKind::Cmyk:
        return JCS_CMYK;
    case JpegKind::Ycck:
        return JCS_YCCK;
    case JpegKind::YCbCr:
        break;
    }
    return JCS_YCbCr;
}

// One row of 32-bit pixels as inverted CMYK bytes (255 means no ink), the Adobe convention.
// The inks are scaled by the black left over, so that readers, which multiply ink and black,
// get the colour back.
void CmykRow(const QRgb* pixels, int width, uint8_t* out)
{
    // Example: pure orange (255, 128, 0) gives k 0 and white 255. The output is 255 for cyan, 128
    // for magenta, 0 for yellow and 255 for black. Pure black gives 255, 255, 255, 0.
    for (int x = 0; x < width; ++x, out += 4) {
        const QRgb p = pixels[x];
        const int k = 255 - std::max({qRed(p), qGreen(p), qBlue(p)});
        const int white = 255 - k;
        const auto ink = [&](int channel) { return white == 0 ? 0 : ((white - channel) * 255 + white / 2) / white; };
        out[0] = uint8_t(255 - ink(qRed(p)));
        out[1] = uint8_t(255 - ink(qGreen(p)));
        out[2] = uint8_t(255 - ink(qBlue(p)));
        out[3] = uint8_t(white);
    }
}

void WriteDensity(jpeg_compress_struct& info, double dpi)
{
    // The JFIF fields are 16 bits wide, so the value is rounded and kept within 1 to 65535. For
    // example, 0.4 dpi becomes 1.
    const auto density = UINT16(std::clamp(int(std::lround(dpi)), 1, 65535));
    info.density_unit = JfifUnitsDpi;
    info.X_density = density;
    info.Y_density = density;
}

// Colour spaces without a JFIF header carry the resolution as EXIF.
void WriteExifDensity(jpeg_compress_struct& info, double dpi)
{
    // This uses the same rounding and range as the JFIF density, carried in an APP1 segment behind
    // the "Exif\0\0" header.
    const auto value = uint32_t(std::clamp(std::lround(dpi), 1L, 65535L));
    const QByteArray tiff = MakeExifResolution(value, value);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(payload.constData()), unsigned(payload.size()));
}

// The inputs are bundled so that CompressRows takes only pointers and plain values, which is
// needed across setjmp.
struct JpegJob {
    const QImage* Source = nullptr;
    JpegKind Kind = JpegKind::YCbCr;
    int Quality = 80;
    double Dpi = 0;
    const QByteArray* Profile = nullptr;
};

// Kept free of C++ objects with destructors: libjpeg leaves it by longjmp on an error.
bool CompressRows(jpeg_compress_struct& info, JpegErrorManager& errors, const JpegJob& job, uint8_t* rowBuffer)
{
    // setjmp returns nonzero when the installed error handler jumps back here, so any libjpeg
    // error ends the job with false.
    if (setjmp(errors.Jump))
        return false;
    const QImage& source = *job.Source;
    const bool cmyk = IsCmykKind(job.Kind);
    info.image_width = JDIMENSION(source.width());
    info.image_height = JDIMENSION(source.height());
    // Both paths feed 4 bytes per pixel: Qt's 32-bit pixels as B, G, R, X in memory, or the CMYK
    // bytes from CmykRow.
    info.input_components = 4;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    // libjpeg needs in_color_space set before its defaults. The stored colour space and quality
    // are applied after the defaults so they override them.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, StoredSpace(job.Kind));
    jpeg_set_quality(&info, std::clamp(job.Quality, 1, 100), TRUE);
    // jpeg_set_colorspace enables the JFIF header only for gray and YCbCr. The other spaces get
    // EXIF instead, written after the start of compression and before the first scanline, as
    // libjpeg requires for markers.
    if (job.Dpi > 0 && info.write_JFIF_header)
        WriteDensity(info, job.Dpi);
    jpeg_start_compress(&info, TRUE);
    if (job.Dpi > 0 && !info.write_JFIF_header)
        WriteExifDensity(info, job.Dpi);
    if (job.Profile && !job.Profile->isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(job.Profile->constData()), unsigned(job.Profile->size()));
    while (info.next_scanline < info.image_height) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(int(info.next_scanline)));
        // Non-CMYK rows are passed straight from the image's memory. CMYK rows are converted into
        // rowBuffer first.
        JSAMPROW row = cmyk ? rowBuffer : const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(pixels));
        if (cmyk)
            CmykRow(pixels, source.width(), rowBuffer);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// The result is empty when no name is given, the file is missing or the read fails. Reads are
// capped at MaxProfileBytes.
QByteArray ReadProfile(const QString& fileName)
{
    QByteArray profile;
    if (!fileName.isEmpty() && QFile::exists(fileName))
        ReadWholeFile(fileName, profile, MaxProfileBytes);
    return profile;
}

} // namespace

QByteArray EncodeJpeg(const QImage& image, const ImageWriteOptions& options, QString& error)
{
    const QImage source = AsRgb32(image);
    const QByteArray profile = ReadProfile(options.IccProfile);
    const JpegJob job {&source, KindOf(options), options.JpegQuality, options.Dpi, &profile};
    std::vector<uint8_t> rowBuffer(size_t(source.width()) * 4);
    jpeg_compress_struct info {};
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = JpegErrorExit;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer itself. It is released with free after the
    // compressor is destroyed, on success and on failure alike.
    jpeg_mem_dest(&info, &buffer, &size);
    const bool written = CompressRows(info, errors, job, rowBuffer.data());
    jpeg_destroy_compress(&info);
    QByteArray bytes;
    if (written)
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    else
        error = u"JPEG: " + QString::fromLocal8Bit(errors.Message);
    std::free(buffer);
    return bytes;
}

namespace {

// Position of the JFIF identifier ("JFIF" and a zero byte) in the first 50 bytes; -1 without.
qsizetype FindJfif(const QByteArray& bytes)
{
    // at + 12 ensures the bytes through the Y density exist: 5 identifier bytes, 2 version bytes,
    // units at offset 7 and densities at 8 to 11.
    const qsizetype at = bytes.left(JfifSearchBytes).indexOf(QByteArray("JFIF\0", 5));
    return at >= 0 && at + 12 <= bytes.size() ? at : -1;
}

// After the start marker, and after a JFIF segment there, which must stay first.
qsizetype ExifInsertPosition(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    // This checks for an APP0 segment right after the start marker. Its big-endian length counts
    // its own two bytes, so a length of 16 ends the segment at 4 + 16 = 20.
    if (bytes.size() >= 6 && data[2] == 0xFF && data[3] == 0xE0) {
        const qsizetype end = 4 + GetU16(data + 4, true);
        if (end <= bytes.size())
            return end;
    }
    return 2;
}

} // namespace

} // namespace imagefiles

FileResult WriteJpegDpi(const QString& fileName, int32_t dpiX, int32_t dpiY)
{
    using namespace imagefiles;
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes))
        return FileResult::Failure(FileError("Unable to open file", fileName));
    const qsizetype at = FindJfif(bytes);
    // Files without a JFIF segment get their resolution as EXIF instead.
    if (at < 0)
        return WriteExifResolution(fileName, dpiX, dpiY);
    auto* jfif = reinterpret_cast<uint8_t*>(bytes.data() + at);
    // Units become dpi, and both densities are written big-endian, clamped to 0 to 65535.
    jfif[7] = JfifUnitsDpi;
    PutU16(jfif + 8, uint16_t(std::clamp(dpiX, 0, 65535)), true);
    PutU16(jfif + 10, uint16_t(std::clamp(dpiY, 0, 65535)), true);
    return WriteFileAtomically(fileName, bytes);
}

FileResult WriteExifResolution(const QString& fileName, int32_t dpiX, int32_t dpiY)
{
    using namespace imagefiles;
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes))
        return FileResult::Failure(FileError("Unable to open file", fileName));
    if (!bytes.startsWith("\xFF\xD8"))
        return FileResult::Failure(FileError("Not a JPEG file", fileName));
    // Negative values become 0.
    const auto x = uint32_t(std::max(0, dpiX));
    const auto y = uint32_t(std::max(0, dpiY));
    const std::optional<QByteArray> old = FindExifBlock(bytes);
    // An existing EXIF block is edited; otherwise a new one is made. An empty segment means the
    // old block could not be used.
    const QByteArray segment = JpegExifSegment(old ? SetExifResolution(*old, x, y) : MakeExifResolution(x, y));
    if (segment.isEmpty())
        return FileResult::Failure(FileError("Unreadable EXIF data in", fileName));
    if (old) {
        // The old block is found by searching for its payload. The offset is moved back 4 bytes to
        // cover the marker and length, and the replaced span is those 4 bytes, the 6-byte header
        // and the block.
        const qsizetype oldAt = bytes.indexOf(QByteArray(QByteArray("Exif\0\0", 6) + *old)) - 4;
        bytes.replace(oldAt, 4 + 6 + old->size(), segment);
    } else {
        // Without an old block, the segment goes after the start marker and after any APP0 segment
        // there.
        bytes.insert(ExifInsertPosition(bytes), segment);
    }
    return WriteFileAtomically(fileName, bytes);
}
