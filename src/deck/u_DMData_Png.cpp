// The card store's own PNG writer: 8-bit RGB rows with the Sub filter, deflated at zlib's
// fastest level with run-length matches only. Qt's writer spends most of its time choosing filters per row
// and converting pixels; cards are written once per build and must not dominate it. Any PNG reader loads the
// result, the store file's loader included.
#include "u_DMData_p.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t PngFilterSub = 1;
constexpr int BytesPerPixel = 3;

void PutUInt32(char* at, uint32_t value)
{
    const uint32_t big = qToBigEndian(value);
    std::memcpy(at, &big, 4);
}

// A chunk whose type and data are already in out from typeAt on: its length in front, its
// CRC-32 (of type and data) behind.
void CloseChunk(QByteArray& out, qsizetype typeAt, size_t size)
{
    PutUInt32(out.data() + typeAt - 4, uint32_t(size));
    const auto* crcData = reinterpret_cast<const Bytef*>(out.constData() + typeAt);
    PutUInt32(out.data() + typeAt + 4 + qsizetype(size),
        uint32_t(crc32(crc32(0L, Z_NULL, 0), crcData, uInt(4 + size))));
}

// Appends an empty chunk of type with room for size data bytes; the position of its type.
qsizetype OpenChunk(QByteArray& out, const char type[4], size_t size)
{
    const qsizetype typeAt = out.size() + 4;
    // Left uninitialised: the caller writes the data, CloseChunk the rest.
    out.resize(typeAt + 4 + qsizetype(size) + 4);
    std::memcpy(out.data() + typeAt, type, 4);
    return typeAt;
}

// One row of 32-bit pixels as filter byte and Sub-filtered RGB bytes.
void FilterRowSub(const QRgb* pixels, int width, uint8_t* row)
{
    row[0] = PngFilterSub;
    uint8_t* out = row + 1;
    uint8_t prevR = 0, prevG = 0, prevB = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x];
        const auto r = uint8_t(qRed(p)), g = uint8_t(qGreen(p)), b = uint8_t(qBlue(p));
        out[0] = uint8_t(r - prevR);
        out[1] = uint8_t(g - prevG);
        out[2] = uint8_t(b - prevB);
        prevR = r;
        prevG = g;
        prevB = b;
        out += BytesPerPixel;
    }
}

// The filtered rows deflated straight into the data of an IDAT chunk appended to out, which
// then holds the whole chunk. False when zlib fails.
bool AppendImageData(QByteArray& out, const QImage& image)
{
    const int width = image.width();
    const size_t rowBytes = 1 + size_t(width) * BytesPerPixel;
    z_stream stream {};
    // Run-length matches only: far faster than a full search on artwork, and flat areas, which
    // the Sub filter turns into runs of zeros, still shrink to almost nothing.
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return false;
    const size_t bound = deflateBound(&stream, uLong(rowBytes * size_t(image.height())));
    const qsizetype typeAt = OpenChunk(out, "IDAT", bound);
    std::vector<uint8_t> row(rowBytes);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + typeAt + 4);
    stream.avail_out = uInt(bound);
    bool ok = true;
    for (int y = 0; y < image.height() && ok; ++y) {
        FilterRowSub(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, row.data());
        stream.next_in = row.data();
        stream.avail_in = uInt(rowBytes);
        const int result = deflate(&stream, y + 1 == image.height() ? Z_FINISH : Z_NO_FLUSH);
        // The bound leaves room for everything, so each row goes in at once.
        ok = result != Z_STREAM_ERROR && result != Z_BUF_ERROR && stream.avail_in == 0;
    }
    ok = ok && stream.total_out <= bound;
    const size_t size = stream.total_out;
    deflateEnd(&stream);
    if (!ok)
        return false;
    out.resize(typeAt + 4 + qsizetype(size) + 4);
    CloseChunk(out, typeAt, size);
    return true;
}

} // namespace

QByteArray EncodeStorePng(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const QImage pixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);

    QByteArray out;
    out.append("\x89PNG\r\n\x1a\n", 8);
    const qsizetype headerAt = OpenChunk(out, "IHDR", 13);
    char* header = out.data() + headerAt + 4;
    PutUInt32(header, uint32_t(pixels.width()));
    PutUInt32(header + 4, uint32_t(pixels.height()));
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering, one filter byte per row
    header[12] = 0; // not interlaced
    CloseChunk(out, headerAt, 13);
    if (!AppendImageData(out, pixels))
        return {};
    CloseChunk(out, OpenChunk(out, "IEND", 0), 0);
    // The room reserved for incompressible data goes back: the store keeps thousands of these.
    out.squeeze();
    return out;
}
