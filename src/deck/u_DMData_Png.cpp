// The card store's own PNG writer: 8-bit RGB rows with the Sub filter, deflated at zlib's
// fastest level. Qt's writer spends most of its time choosing filters per row and converting
// pixels; cards are written once per build and must not dominate it. Any PNG reader loads the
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

void AppendUInt32(QByteArray& out, uint32_t value)
{
    const uint32_t big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

// A chunk: length, type, data, CRC-32 of type and data.
void AppendChunk(QByteArray& out, const char type[4], const uint8_t* data, size_t size)
{
    AppendUInt32(out, uint32_t(size));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto* crcData = reinterpret_cast<const Bytef*>(out.constData() + typeAt);
    AppendUInt32(out, uint32_t(crc32(crc32(0L, Z_NULL, 0), crcData, uInt(4 + size))));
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

// The filtered rows as one zlib stream; empty when zlib fails.
QByteArray DeflateRows(const QImage& image)
{
    const int width = image.width();
    const size_t rowBytes = 1 + size_t(width) * BytesPerPixel;
    z_stream stream {};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::vector<uint8_t> row(rowBytes);
    std::vector<uint8_t> chunk(1 << 16);
    QByteArray out;
    bool ok = true;
    for (int y = 0; y < image.height() && ok; ++y) {
        FilterRowSub(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, row.data());
        const int flush = y + 1 == image.height() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = row.data();
        stream.avail_in = uInt(rowBytes);
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            const int result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            out.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return ok ? out : QByteArray();
}

} // namespace

QByteArray EncodeStorePng(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const QImage pixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    const QByteArray data = DeflateRows(pixels);
    if (data.isEmpty())
        return {};

    QByteArray out;
    out.reserve(data.size() + 64);
    out.append("\x89PNG\r\n\x1a\n", 8);
    uint8_t header[13];
    const uint32_t width = qToBigEndian(uint32_t(pixels.width()));
    const uint32_t height = qToBigEndian(uint32_t(pixels.height()));
    std::memcpy(header, &width, 4);
    std::memcpy(header + 4, &height, 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering, one filter byte per row
    header[12] = 0; // not interlaced
    AppendChunk(out, "IHDR", header, sizeof header);
    AppendChunk(out, "IDAT", reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}
