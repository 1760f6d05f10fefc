// The card store's own PNG writer: 8-bit RGB rows with the Sub filter, deflated at zlib's
// fastest level with run-length matches only. Qt's writer spends most of its time choosing filters per row
// and converting pixels; cards are written once per build and must not dominate it. Any PNG reader loads the
// result, the store file's loader included. Its reader takes back exactly such files, which every
// output reads card by card, at a fraction of the general reader's cost.
#include "u_DMData_p.h"

#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <zlib.h>

#include <climits>
#include <cstring>
#include <optional>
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

// The filtered rows deflated into deflated, which is kept from card to card: a buffer of the
// worst-case size, fresh for every card, would cost more in page faults than the deflating.
// The compressed size, or nothing when zlib fails.
std::optional<size_t> DeflateRows(const QImage& image, std::vector<uint8_t>& deflated)
{
    const int width = image.width();
    const size_t rowBytes = 1 + size_t(width) * BytesPerPixel;
    z_stream stream {};
    // Run-length matches only: far faster than a full search on artwork, and flat areas, which
    // the Sub filter turns into runs of zeros, still shrink to almost nothing.
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return std::nullopt;
    const size_t bound = deflateBound(&stream, uLong(rowBytes * size_t(image.height())));
    if (deflated.size() < bound)
        deflated.resize(bound);
    std::vector<uint8_t> row(rowBytes);
    stream.next_out = deflated.data();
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
        return std::nullopt;
    return size;
}

uint32_t GetUInt32(const char* at)
{
    uint32_t big = 0;
    std::memcpy(&big, at, 4);
    return qFromBigEndian(big);
}

// The size and image data of a PNG as EncodeStorePng writes it: IHDR (8-bit RGB, not
// interlaced), IDAT chunks, IEND and nothing else, every CRC right. Nothing for any other file.
struct StorePngData {
    int Width = 0;
    int Height = 0;
    std::vector<std::pair<const Bytef*, uInt>> Idat;
};

std::optional<StorePngData> ReadStoreChunks(const QByteArray& png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return std::nullopt;
    StorePngData data;
    qsizetype at = signature.size();
    for (bool first = true;; first = false) {
        if (png.size() - at < 12)
            return std::nullopt;
        const uint32_t length = GetUInt32(png.constData() + at);
        if (length > uint32_t(png.size() - at - 12))
            return std::nullopt;
        const char* type = png.constData() + at + 4;
        const char* body = type + 4;
        const auto* crcData = reinterpret_cast<const Bytef*>(type);
        if (crc32(crc32(0L, Z_NULL, 0), crcData, uInt(4 + length)) != GetUInt32(body + length))
            return std::nullopt;
        at += 12 + qsizetype(length);
        if (first) {
            const bool storeHeader = std::memcmp(type, "IHDR", 4) == 0 && length == 13
                && std::memcmp(body + 8, "\x08\x02\x00\x00\x00", 5) == 0;
            if (!storeHeader)
                return std::nullopt;
            const uint32_t width = GetUInt32(body);
            const uint32_t height = GetUInt32(body + 4);
            if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
                return std::nullopt;
            data.Width = int(width);
            data.Height = int(height);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data.Idat.emplace_back(reinterpret_cast<const Bytef*>(body), uInt(length));
        } else {
            const bool end = std::memcmp(type, "IEND", 4) == 0 && length == 0 && at == png.size();
            if (!end || data.Idat.empty())
                return std::nullopt;
            return data;
        }
    }
}

// Inflates the IDAT data piece by piece; each Fill asks for exactly the given bytes.
class IdatInflater {
public:
    explicit IdatInflater(const StorePngData& data)
        : m_pieces(data.Idat)
    {
        m_ok = inflateInit(&m_stream) == Z_OK;
    }
    ~IdatInflater() { inflateEnd(&m_stream); }
    IdatInflater(const IdatInflater&) = delete;
    IdatInflater& operator=(const IdatInflater&) = delete;

    bool Fill(uint8_t* out, size_t size)
    {
        m_stream.next_out = out;
        m_stream.avail_out = uInt(size);
        while (m_ok && m_stream.avail_out > 0 && !m_ended)
            Step();
        return m_ok && m_stream.avail_out == 0;
    }

    // True when the data end right there: the stream closed, its check sum right, nothing left.
    bool EndsCleanly()
    {
        uint8_t extra = 0;
        m_stream.next_out = &extra;
        m_stream.avail_out = 1;
        while (m_ok && !m_ended && m_stream.avail_out > 0)
            Step();
        return m_ok && m_ended && m_stream.avail_out == 1 && m_stream.avail_in == 0
            && m_next == m_pieces.size();
    }

private:
    void Step()
    {
        if (m_stream.avail_in == 0) {
            if (m_next == m_pieces.size()) {
                m_ok = false;
                return;
            }
            m_stream.next_in = const_cast<Bytef*>(m_pieces[m_next].first);
            m_stream.avail_in = m_pieces[m_next].second;
            ++m_next;
        }
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        m_ended = result == Z_STREAM_END;
        m_ok = result == Z_OK || m_ended || (result == Z_BUF_ERROR && m_stream.avail_in == 0);
    }

    const std::vector<std::pair<const Bytef*, uInt>>& m_pieces;
    size_t m_next = 0;
    z_stream m_stream {};
    bool m_ok = false;
    bool m_ended = false;
};

// One row back from its filter byte (None or Sub; the store writes no other) into 32-bit pixels.
bool UnfilterRow(const uint8_t* row, int width, QRgb* pixels)
{
    const uint8_t filter = row[0];
    if (filter != 0 && filter != PngFilterSub)
        return false;
    const uint8_t keep = filter == PngFilterSub ? 0xFF : 0;
    const uint8_t* bytes = row + 1;
    uint8_t r = 0, g = 0, b = 0;
    for (int x = 0; x < width; ++x, bytes += BytesPerPixel) {
        r = uint8_t((r & keep) + bytes[0]);
        g = uint8_t((g & keep) + bytes[1]);
        b = uint8_t((b & keep) + bytes[2]);
        pixels[x] = qRgb(r, g, b);
    }
    return true;
}

// Whether the image stays within the memory Qt's own reader allows itself, so that both readers
// refuse the same sizes.
bool WithinReaderLimit(int width, int height)
{
    const int limitMiB = QImageReader::allocationLimit();
    return limitMiB <= 0 || double(width) * height * 4 <= double(limitMiB) * 1024 * 1024;
}

} // namespace

QImage DecodeStorePng(const QByteArray& png)
{
    const std::optional<StorePngData> data = ReadStoreChunks(png);
    if (!data || !WithinReaderLimit(data->Width, data->Height))
        return {};
    QImage image(data->Width, data->Height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    IdatInflater inflater(*data);
    std::vector<uint8_t> row(1 + size_t(data->Width) * BytesPerPixel);
    for (int y = 0; y < data->Height; ++y) {
        if (!inflater.Fill(row.data(), row.size())
            || !UnfilterRow(row.data(), data->Width, reinterpret_cast<QRgb*>(image.scanLine(y))))
            return {};
    }
    return inflater.EndsCleanly() ? image : QImage();
}

QByteArray EncodeStorePng(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const QImage pixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);

    thread_local std::vector<uint8_t> deflated;
    const std::optional<size_t> size = DeflateRows(pixels, deflated);
    if (!size)
        return {};
    constexpr qsizetype ChunkFrame = 12; // length, type and CRC
    QByteArray out;
    // Made at its final size at once: the store keeps thousands of these.
    out.reserve(8 + (ChunkFrame + 13) + (ChunkFrame + qsizetype(*size)) + ChunkFrame);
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
    const qsizetype dataAt = OpenChunk(out, "IDAT", *size);
    std::memcpy(out.data() + dataAt + 4, deflated.data(), *size);
    CloseChunk(out, dataAt, *size);
    CloseChunk(out, OpenChunk(out, "IEND", 0), 0);
    return out;
}
