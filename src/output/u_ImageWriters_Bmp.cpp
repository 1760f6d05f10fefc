// BMP files: the 24-bit writer and the resolution patch of existing files.
#include "u_ImageWriters.h"

#include "u_ImageWriters_p.h"

#include <cstring>

namespace imagefiles {

namespace {

// The 14-byte file header plus the 40-byte info header put the pixel data at byte 54. The
// resolution offsets below are counted from the start of the file.
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int XResolutionOffset = 38;
constexpr int YResolutionOffset = 42;

// Zero or a negative dpi writes 0. A negative conversion result is also clamped to 0 before the
// unsigned cast.
uint32_t PixelsPerMetreField(double dpi)
{
    return dpi > 0 ? uint32_t(std::max(0, DpiToPixelsPerMetre(dpi))) : 0;
}

// Both axes get the same value. The buffer must hold at least 46 bytes, which WriteBmpDpi checks
// before calling this.
void PutResolution(uint8_t* file, double dpi)
{
    const uint32_t perMetre = PixelsPerMetreField(dpi);
    PutU32(file + XResolutionOffset, perMetre, false);
    PutU32(file + YResolutionOffset, perMetre, false);
}

} // namespace

QByteArray EncodeBmp(const QImage& image, double dpi)
{
    const QImage source = AsRgb32(image);
    const int width = source.width();
    const int height = source.height();
    // Each row is padded to a multiple of 4 bytes. For example, width 5 gives 15 bytes, and (15 +
    // 3) / 4 * 4 = 16.
    const int64_t rowBytes = (int64_t(width) * 3 + 3) / 4 * 4;
    const int64_t pixelBytes = rowBytes * height;
    const int64_t fileSize = FileHeaderSize + InfoHeaderSize + pixelBytes;
    // The size field is 32 bits wide, so larger images return an empty array.
    if (fileSize > INT32_MAX)
        return {};
    // The buffer starts zero-filled, so row padding, the compression field and the colour-count
    // fields are left as 0.
    QByteArray bytes(qsizetype(fileSize), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out + 2, uint32_t(fileSize), false);
    PutU32(out + 10, FileHeaderSize + InfoHeaderSize, false);
    PutU32(out + 14, InfoHeaderSize, false);
    PutU32(out + 18, uint32_t(width), false);
    PutU32(out + 22, uint32_t(height), false); // positive: rows stored bottom-up
    PutU16(out + 26, 1, false);
    PutU16(out + 28, 24, false);
    PutU32(out + 34, uint32_t(pixelBytes), false);
    PutResolution(out, dpi);
    uint8_t* row = out + FileHeaderSize + InfoHeaderSize;
    // The source is read from its last scanline up while the output row moves forward.
    for (int y = height - 1; y >= 0; --y, row += rowBytes) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uint8_t* at = row;
        for (int x = 0; x < width; ++x, at += 3) {
            // BMP stores each pixel as blue, green, red.
            at[0] = uint8_t(qBlue(pixels[x]));
            at[1] = uint8_t(qGreen(pixels[x]));
            at[2] = uint8_t(qRed(pixels[x]));
        }
    }
    return bytes;
}

} // namespace imagefiles

FileResult WriteBmpDpi(const QString& fileName, double dpi)
{
    using namespace imagefiles;
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes))
        return FileResult::Failure(FileError("Unable to open file", fileName));
    // Only the length and the "BM" signature are checked. The header is then patched in place and
    // written back through a temporary file.
    if (bytes.size() < YResolutionOffset + 4 || !bytes.startsWith("BM"))
        return FileResult::Failure(FileError("Not a bitmap file", fileName));
    PutResolution(reinterpret_cast<uint8_t*>(bytes.data()), dpi);
    return WriteFileAtomically(fileName, bytes);
}
