// Reading and writing the EXIF fields of JPEG and PNG files without an outside library: only
// the first image directory is touched, and every offset is checked against the block's size.
#include "u_ImageExif_p.h"

#include "u_ImageFiles_p.h"

#include <algorithm>
#include <vector>

namespace imagefiles {

namespace {

constexpr uint16_t TagOrientation = 0x0112;
constexpr uint16_t TagXResolution = 0x011A;
constexpr uint16_t TagYResolution = 0x011B;
constexpr uint16_t TagResolutionUnit = 0x0128;
constexpr uint16_t TypeShort = 3;
constexpr uint16_t TypeRational = 5;
constexpr uint16_t UnitInch = 2;
// Each directory entry is tag 2, type 2, count 4 and value field 4 bytes.
constexpr int EntrySize = 12;
// A JPEG segment length is 16 bits and counts its own two bytes, so at most 65535 - 2 = 65533
// bytes of data follow it.
constexpr int MaxJpegSegmentData = 65533;
// A directory holds far fewer entries; more means a corrupt block.
constexpr uint16_t MaxEntries = 1000;
// The length is given explicitly because the prefix holds NUL bytes that a C-string constructor
// would stop at.
const QByteArray ExifPrefix("Exif\0\0", 6);

struct IfdEntry {
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    uint32_t Field = 0; // the value for short inline data, else an offset
    // -1 for entries built by AppendResolutionIfd, which have no source bytes to copy.
    int At = 0; // position of the entry in the structure
};

struct TiffView {
    const uint8_t* Data = nullptr;
    int Size = 0;
    // True for "MM" byte order; passed to every GetU and PutU call on this block.
    bool Big = false;
    uint32_t IfdOffset = 0;
    std::vector<IfdEntry> Entries;
    uint32_t NextIfd = 0;
};

bool OpenTiff(const QByteArray& tiff, TiffView& view)
{
    view.Data = reinterpret_cast<const uint8_t*>(tiff.constData());
    // Clamped so the int Size cannot overflow on very large arrays.
    view.Size = int(std::min<qsizetype>(tiff.size(), INT32_MAX));
    if (view.Size < 8)
        return false;
    if (tiff.startsWith("MM"))
        view.Big = true;
    else if (!tiff.startsWith("II"))
        return false;
    view.IfdOffset = GetU32(view.Data + 4, view.Big);
    // Size - 2 leaves room for the 16-bit count; Size is at least 8 here, so the subtraction
    // cannot wrap.
    if (view.IfdOffset > uint32_t(view.Size - 2))
        return false;
    const uint16_t count = GetU16(view.Data + view.IfdOffset, view.Big);
    // The directory is the count, the entries and a 4-byte next offset. Example: offset 8 with 3
    // entries ends at 8+2+36+4 = 50, so the block needs at least 50 bytes.
    const int64_t end = int64_t(view.IfdOffset) + 2 + int64_t(count) * EntrySize + 4;
    if (count > MaxEntries || end > view.Size)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const int at = int(view.IfdOffset) + 2 + i * EntrySize;
        const uint8_t* entry = view.Data + at;
        view.Entries.push_back({GetU16(entry, view.Big), GetU16(entry + 2, view.Big), GetU32(entry + 4, view.Big),
            GetU32(entry + 8, view.Big), at});
    }
    // The next-directory offset sits in the last 4 bytes after the entries.
    view.NextIfd = GetU32(view.Data + end - 4, view.Big);
    return true;
}

const IfdEntry* FindEntry(const TiffView& view, uint16_t tag)
{
    // When a directory repeats a tag, the first entry wins.
    const auto found = std::find_if(view.Entries.begin(), view.Entries.end(), [&](const IfdEntry& e) { return e.Tag == tag; });
    return found == view.Entries.end() ? nullptr : &*found;
}

bool IsRationalAt(const TiffView& view, const IfdEntry* entry)
{
    // A rational is two 32-bit words, so its offset must leave 8 bytes; in a 100-byte block the
    // value starts at 92 at most. Only the first value is read, so a count of 1 is enough.
    return entry && entry->Type == TypeRational && entry->Count >= 1 && entry->Field <= uint32_t(view.Size - 8);
}

std::optional<double> ReadRational(const TiffView& view, uint16_t tag)
{
    const IfdEntry* entry = FindEntry(view, tag);
    if (!IsRationalAt(view, entry))
        return std::nullopt;
    const uint32_t numerator = GetU32(view.Data + entry->Field, view.Big);
    const uint32_t denominator = GetU32(view.Data + entry->Field + 4, view.Big);
    // A zero denominator gives no value rather than infinity.
    if (denominator == 0)
        return std::nullopt;
    return double(numerator) / double(denominator);
}

// Short data of an entry lies in its own value field, left-aligned.
uint16_t InlineShort(const TiffView& view, const IfdEntry& entry)
{
    // This reads the raw field at entry offset 8 rather than Field, because a left-aligned short
    // sits in different bits of the 32-bit Field depending on byte order.
    return GetU16(view.Data + entry.At + 8, view.Big);
}

void PutEntry(uint8_t* at, uint16_t tag, uint16_t type, uint32_t count, uint32_t field, bool big)
{
    PutU16(at, tag, big);
    PutU16(at + 2, type, big);
    PutU32(at + 4, count, big);
    PutU32(at + 8, field, big);
}

QByteArray PatchResolution(const QByteArray& tiff, const TiffView& view, uint32_t x, uint32_t y)
{
    QByteArray out = tiff;
    auto* data = reinterpret_cast<uint8_t*>(out.data());
    const IfdEntry* xEntry = FindEntry(view, TagXResolution);
    const IfdEntry* yEntry = FindEntry(view, TagYResolution);
    // Reached only when both entries passed IsRationalAt, so both offsets are in range; x/1 and
    // y/1 are written in place, and size and layout stay unchanged.
    PutU32(data + xEntry->Field, x, view.Big);
    PutU32(data + xEntry->Field + 4, 1, view.Big);
    PutU32(data + yEntry->Field, y, view.Big);
    PutU32(data + yEntry->Field + 4, 1, view.Big);
    // A unit entry of another type, or none at all, is left as it is.
    if (const IfdEntry* unit = FindEntry(view, TagResolutionUnit); unit && unit->Type == TypeShort)
        PutU16(data + unit->At + 8, UnitInch, view.Big);
    return out;
}

// A new first directory at the end: old entries keep their value fields, which stay valid since
// nothing before the end moves.
QByteArray AppendResolutionIfd(const QByteArray& tiff, const TiffView& view, uint32_t x, uint32_t y)
{
    std::vector<IfdEntry> entries;
    // Old resolution and unit entries are dropped; the three new ones below take their place.
    for (const IfdEntry& entry : view.Entries) {
        if (entry.Tag != TagXResolution && entry.Tag != TagYResolution && entry.Tag != TagResolutionUnit)
            entries.push_back(entry);
    }
    QByteArray out = tiff;
    // Pads to an even offset, since TIFF offsets fall on word boundaries.
    if (out.size() % 2 != 0)
        out.append('\0');
    const auto ifdAt = uint32_t(out.size());
    const size_t count = entries.size() + 3;
    // Values follow the new directory. Example: a 50-byte block with 4 kept entries puts the
    // directory at 50 with count 7, values at 50+2+84+4 = 140, and the block grows to 156.
    const uint32_t valuesAt = ifdAt + 2 + uint32_t(count) * EntrySize + 4;
    out.resize(qsizetype(valuesAt) + 16);
    auto* data = reinterpret_cast<uint8_t*>(out.data());
    const bool big = view.Big;
    // At -1 marks these entries to be written fresh with PutEntry.
    entries.push_back({TagXResolution, TypeRational, 1, valuesAt, -1});
    entries.push_back({TagYResolution, TypeRational, 1, valuesAt + 8, -1});
    entries.push_back({TagResolutionUnit, TypeShort, 1, 0, -1});
    // Entries go in ascending tag order; stable_sort keeps repeated tags in their old order.
    std::stable_sort(entries.begin(), entries.end(), [](const IfdEntry& a, const IfdEntry& b) { return a.Tag < b.Tag; });
    PutU16(data + ifdAt, uint16_t(count), big);
    uint8_t* at = data + ifdAt + 2;
    for (const IfdEntry& entry : entries) {
        if (entry.At >= 0)
            std::copy_n(view.Data + entry.At, EntrySize, at);
        else
            PutEntry(at, entry.Tag, entry.Type, entry.Count, entry.Field, big);
        // The new unit's short goes into the left of the value field, which PutEntry's zero Field
        // left empty.
        if (entry.Tag == TagResolutionUnit && entry.At < 0)
            PutU16(at + 8, UnitInch, big);
        at += EntrySize;
    }
    // The new directory points at the old directory's successor; the old first directory is no
    // longer reached from the header.
    PutU32(at, view.NextIfd, big);
    PutU32(data + valuesAt, x, big);
    PutU32(data + valuesAt + 4, 1, big);
    PutU32(data + valuesAt + 8, y, big);
    PutU32(data + valuesAt + 12, 1, big);
    // Only now is the header's offset at byte 4 pointed at the new directory.
    PutU32(data + 4, ifdAt, big);
    return out;
}

std::optional<QByteArray> FindJpegExif(const QByteArray& file)
{
    const auto* data = reinterpret_cast<const uint8_t*>(file.constData());
    const qsizetype size = file.size();
    // Starts after the two-byte start-of-image marker. Each segment is 0xFF, a marker byte and a
    // big-endian length that counts itself but not the marker.
    qsizetype at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        const uint8_t marker = data[at + 1];
        // Start of scan or end of image: no metadata segment follows.
        if (marker == 0xDA || marker == 0xD9)
            break;
        const uint16_t length = GetU16(data + at + 2, true);
        // Example: a segment at 2 with length 30 ends at 2+2+30 = 34, which must lie within the
        // file.
        if (length < 2 || at + 2 + length > size)
            break;
        const QByteArray payload = file.mid(at + 4, length - 2);
        // An APP1 segment starting with the Exif prefix; the TIFF block is what follows the
        // prefix.
        if (marker == 0xE1 && payload.startsWith(ExifPrefix))
            return payload.mid(ExifPrefix.size());
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<QByteArray> FindPngExif(const QByteArray& file)
{
    const auto* data = reinterpret_cast<const uint8_t*>(file.constData());
    const qsizetype size = file.size();
    // Skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, so 12 bytes besides the data.
    qsizetype at = 8;
    while (at + 12 <= size) {
        const uint32_t length = GetU32(data + at, true);
        // Written as a subtraction so nothing can overflow; the loop condition makes size - at at
        // least 12.
        if (length > uint32_t(size - at - 12))
            break;
        const QByteArray type = file.mid(at + 4, 4);
        if (type == "eXIf") {
            QByteArray payload = file.mid(at + 8, qsizetype(length));
            // Some writers keep the JPEG prefix inside the chunk too.
            return payload.startsWith(ExifPrefix) ? payload.mid(ExifPrefix.size()) : payload;
        }
        // Only chunks before the first image-data or end chunk are searched.
        if (type == "IDAT" || type == "IEND")
            break;
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> FindExifBlock(const QByteArray& file)
{
    // The leading signature picks the format; any other file has no block.
    if (file.startsWith("\xFF\xD8"))
        return FindJpegExif(file);
    if (file.startsWith("\x89PNG\r\n\x1A\n"))
        return FindPngExif(file);
    return std::nullopt;
}

bool ParseExif(const QByteArray& tiff, ExifFields& fields)
{
    TiffView view;
    if (!OpenTiff(tiff, view))
        return false;
    // An orientation of another type is ignored, and fields.Orientation keeps its value.
    if (const IfdEntry* orientation = FindEntry(view, TagOrientation); orientation && orientation->Type == TypeShort)
        fields.Orientation = InlineShort(view, *orientation);
    // Both resolutions are set on every call, to nullopt when missing or malformed.
    fields.XResolution = ReadRational(view, TagXResolution);
    fields.YResolution = ReadRational(view, TagYResolution);
    return true;
}

QByteArray MakeExifResolution(uint32_t x, uint32_t y)
{
    // Header, then an empty first directory for SetExifResolution to replace.
    QByteArray empty("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
    // The empty directory has no resolution entries, so SetExifResolution appends a new directory.
    return SetExifResolution(empty, x, y);
}

QByteArray SetExifResolution(const QByteArray& tiff, uint32_t x, uint32_t y)
{
    TiffView view;
    if (!OpenTiff(tiff, view))
        return {};
    // Patching in place needs both rationals valid; otherwise a directory is appended and the old
    // bytes stay untouched. A block that fails OpenTiff gives an empty array.
    if (IsRationalAt(view, FindEntry(view, TagXResolution)) && IsRationalAt(view, FindEntry(view, TagYResolution)))
        return PatchResolution(tiff, view, x, y);
    return AppendResolutionIfd(tiff, view, x, y);
}

QByteArray JpegExifSegment(const QByteArray& tiff)
{
    const qsizetype dataSize = ExifPrefix.size() + tiff.size();
    // Example: a 65528-byte block plus the 6-byte prefix makes 65534 > 65533, so it is refused.
    if (tiff.isEmpty() || dataSize > MaxJpegSegmentData)
        return {};
    QByteArray segment(4, '\0');
    auto* head = reinterpret_cast<uint8_t*>(segment.data());
    head[0] = 0xFF;
    head[1] = 0xE1;
    // The length counts itself: a dataSize of 100 is written as 102.
    PutU16(head + 2, uint16_t(dataSize + 2), true);
    return segment + ExifPrefix + tiff;
}

} // namespace imagefiles
