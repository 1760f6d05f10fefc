// Reading pictures, resolutions and EXIF fields from files made by other writers: Qt's PNG and
// JPEG writers, libwebp's encoder, and EXIF blocks built byte by byte here.
#include "input/u_ImageReaders.h"

#include "ImageFixture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <tiffio.h>
#include <webp/encode.h>

#include <limits>
#include <vector>

namespace {

// A CMYK TIFF written by libtiff itself, with plain ink values (C = 255 - R and so on, no black).
void WriteCmykTiff(const QImage& picture, const QString& fileName, float dpi)
{
    // Every field is set before the first scanline is written; TIFFClose then writes the directory
    // and closes the file.
    TIFF* tiff = TIFFOpen(QFile::encodeName(fileName).constData(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    // Four 8-bit samples per pixel, one per ink, interleaved because the planar configuration is
    // contiguous.
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The resolution is given per inch in both directions, so the DPI the reader reports can be
    // checked.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // One row buffer of four bytes per pixel, reused for every row.
    std::vector<uint8_t> row(size_t(picture.width()) * 4);
    for (int y = 0; y < picture.height(); ++y) {
        // Reads the pixels as QRgb, which holds for the ARGB32 picture the test passes in.
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            uint8_t* ink = &row[size_t(x) * 4];
            ink[0] = uint8_t(255 - qRed(pixels[x]));
            ink[1] = uint8_t(255 - qGreen(pixels[x]));
            ink[2] = uint8_t(255 - qBlue(pixels[x]));
            // With no black ink, each ink is simply the complement of its colour channel.
            ink[3] = 0;
        }
        // With contiguous planes, sample 0 is the only one.
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
}

// A little-endian TIFF of one gray pixel whose XResolution and YResolution are both the double
// resolution, in the unit (2 inch, 3 centimetre): a file as a damaged or hostile writer may leave it.
QByteArray TiffWithResolution(double resolution, uint16_t unit)
{
    // A little-endian TIFF header whose first directory starts at byte 8, right after the header.
    QByteArray t("II*\0\x08\0\0\0", 8);
    const auto u16 = [&](uint16_t v) { t.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)); u16(uint16_t(v >> 16)); };
    constexpr uint16_t Short = 3, Long = 4, Double = 12;
    constexpr uint32_t Entries = 12;
    // The offset of the two doubles: 8 header bytes, the 2-byte entry count, 12 entries of 12
    // bytes and the 4-byte next-directory offset, 158 in all; the pixel follows 16 bytes later, at
    // 174.
    constexpr uint32_t Values = 8 + 2 + Entries * 12 + 4; // the two doubles, then the pixel
    // Each entry holds the tag, the type, a count of 1 and the value itself, or, for the doubles,
    // the offset where they lie.
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        u16(tag), u16(type), u32(1), u32(value);
    };
    u16(Entries);
    // Tags go in ascending order as TIFF requires: width and height 1, 8 bits per sample, no
    // compression, BlackIsZero, the strip offset, one sample, one row per strip, a one-byte strip,
    // then the X and Y resolution and the unit.
    entry(256, Short, 1), entry(257, Short, 1), entry(258, Short, 8), entry(259, Short, 1);
    entry(262, Short, 1), entry(273, Long, Values + 16), entry(277, Short, 1), entry(278, Short, 1);
    entry(279, Long, 1), entry(282, Double, Values), entry(283, Double, Values + 8), entry(296, Short, unit);
    // No further directory follows.
    u32(0);
    for (int i = 0; i < 2; ++i)
        t.append(reinterpret_cast<const char*>(&resolution), sizeof resolution);
    // The single pixel's gray value, 0x80, which the test reads back as 128, 128, 128.
    return t.append(char(0x80));
}

} // namespace

TEST(ImageReaders, ExifOrientationTable)
{
    struct Case {
        int Tag;
        int Angle;
        bool Horizontal;
        bool Vertical;
    };
    // Orientation tags 1 to 8 map to an angle and mirror flags; 9 is outside the table and reads
    // as no turn and no mirror.
    const Case cases[] = {{1, 0, false, false}, {2, 0, true, false}, {3, 180, false, false}, {4, 0, false, true},
        {5, 90, true, false}, {6, 90, false, false}, {7, 270, true, false}, {8, 270, false, false}, {9, 0, false, false}};
    QTemporaryDir dir;
    const QString file = dir.filePath("o.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tag);
        WriteBytes(file, JpegWithExif(ExifTiff(c.Tag, 72)));
        // Starts from values no tag produces, so each case shows that every field was written.
        ExifOrientation orientation {45, true, true};
        ASSERT_TRUE(ReadExifOrientation(file, orientation));
        EXPECT_EQ(orientation.Angle, c.Angle);
        EXPECT_EQ(orientation.MirrorHorizontal, c.Horizontal);
        EXPECT_EQ(orientation.MirrorVertical, c.Vertical);
    }
    ExifOrientation untouched {45, true, false};
    // The orientation tag 0x0112, stored little-endian, is renamed; with no orientation field the
    // read still succeeds but leaves the structure as it was, angle 45.
    WriteBytes(file, ReadBytes(file).replace(QByteArray("\x12\x01", 2), QByteArray("\x13\x01", 2))); // tag renamed
    EXPECT_TRUE(ReadExifOrientation(file, untouched));
    EXPECT_EQ(untouched.Angle, 45);
    ASSERT_TRUE(TestPicture().save(dir.filePath("plain.png"), "PNG"));
    // Both a file without EXIF and a missing file report failure.
    EXPECT_FALSE(ReadExifOrientation(dir.filePath("plain.png"), untouched));
    EXPECT_FALSE(ReadExifOrientation(dir.filePath("missing.jpg"), untouched));
}

TEST(ImageReaders, ResolutionFallsBackToExifAndKeepsStoredJfifUnits)
{
    QTemporaryDir dir;
    // A PNG without pHYs but with an eXIf chunk saying 72.
    QImage picture = TestPicture(8, 8);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    // The pHYs chunk starts 4 bytes before its name, at its length field; the whole chunk is 4
    // length, 4 type, 9 data and 4 CRC bytes.
    const qsizetype phys = png.indexOf("pHYs") - 4;
    if (phys > 0)
        png.remove(phys, 12 + 9); // Qt always writes one
    const QByteArray tiff = ExifTiff(1, 72);
    QByteArray chunk(4, '\0');
    // A big-endian length with only its low byte set, which holds while the EXIF block stays under
    // 256 bytes.
    chunk[3] = char(tiff.size());
    chunk += "eXIf" + tiff + QByteArray(4, '\0'); // readers here do not check the CRC
    // Inserted before IDAT's length field, so the eXIf chunk comes ahead of the pixel data.
    png.insert(png.indexOf("IDAT") - 4, chunk);
    WriteBytes(dir.filePath("exif.png"), png);
    // Without pHYs the PNG reader gives 0, and ImageFileDpi then falls back to the 72 from EXIF.
    EXPECT_EQ(ReadPngDpi(dir.filePath("exif.png")).X, 0);
    EXPECT_EQ(ImageFileDpi(dir.filePath("exif.png")), 72);

    // JFIF units 2 (dots per centimetre) with density 118: returned as stored.
    QByteArray jpeg = JpegWithExif(ExifTiff(1, 500));
    const qsizetype at = jpeg.indexOf(QByteArray("JFIF\0", 5));
    // Removes everything between the SOI marker and the JFIF segment, which starts 4 bytes before
    // "JFIF" (2 marker and 2 length bytes), so JFIF directly follows SOI.
    jpeg.remove(2, at - 4 - 2); // JFIF first again, so it lies in the first 50 bytes
    const qsizetype jfif = jpeg.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_LT(jfif, 50);
    // After "JFIF\0" come 2 version bytes, the units byte at +7 and the big-endian X density at
    // +8; a density of 118 per centimetre is returned as 118 and wins over the EXIF's 500.
    jpeg[jfif + 7] = 2;
    jpeg[jfif + 8] = 0;
    jpeg[jfif + 9] = 118;
    WriteBytes(dir.filePath("cm.jpg"), jpeg);
    EXPECT_EQ(ImageFileDpi(dir.filePath("cm.jpg")), 118);

    EXPECT_EQ(ImageFileDpi(dir.filePath("missing.png")), 0);
    // Four bytes are too short for a BMP header, so there is no resolution and no load.
    WriteBytes(dir.filePath("short.bmp"), "BM\0\0");
    EXPECT_EQ(ReadBmpDpi(dir.filePath("short.bmp")), 0);
    EXPECT_FALSE(CanLoadBmp(dir.filePath("short.bmp")));
    // A file name with an extension no reader claims counts as loadable, even though no such file
    // was written.
    EXPECT_TRUE(IsLoadableImageFile(dir.filePath("anything.xyz")));
}

TEST(ImageReaders, WebpAndTiffDecodeToQtPictures)
{
    QTemporaryDir dir;
    // ARGB32 keeps the pixels non-premultiplied; the encoder reads them with the image's own
    // stride.
    QImage picture = TestPicture(16, 12).convertToFormat(QImage::Format_ARGB32);
    // A half-transparent pixel checks that alpha comes back without premultiplication.
    picture.setPixel(2, 2, qRgba(1, 2, 3, 128));
    uint8_t* encoded = nullptr;
    const size_t size = WebPEncodeLosslessBGRA(picture.constBits(), 16, 12, int(picture.bytesPerLine()), &encoded);
    ASSERT_GT(size, 0u);
    WriteBytes(dir.filePath("p.webp"), QByteArray(reinterpret_cast<const char*>(encoded), qsizetype(size)));
    // The encoder's buffer is freed with libwebp's own call.
    WebPFree(encoded);
    const ImageFileData webp = ReadImageFile(dir.filePath("p.webp"));
    ASSERT_TRUE(webp) << webp.Error.toStdString();
    EXPECT_EQ(webp.Image.pixel(2, 2), qRgba(1, 2, 3, 128));
    // The encoding is lossless, so every channel must come back exactly.
    EXPECT_EQ(MaxChannelDifference(webp.Image, picture), 0);

    WriteCmykTiff(picture, dir.filePath("c.tif"), 300);
    const ImageFileData cmyk = ReadImageFile(dir.filePath("c.tif"));
    ASSERT_TRUE(cmyk);
    // CMYK decodes to an opaque RGB32 picture.
    EXPECT_EQ(cmyk.Image.format(), QImage::Format_RGB32);
    // The flat areas have no black and ink together, where the TIFF inks read back exactly.
    EXPECT_LE(MaxChannelDifference(cmyk.Image.copy(0, 0, 8, 12), picture.copy(0, 0, 8, 12)), 1);
    // The 300 written in the resolution fields comes back as the DPI.
    EXPECT_EQ(cmyk.DpiY, 300);

    // A valid little-endian header whose first directory offset lies far beyond the end of the
    // 8-byte file.
    WriteBytes(dir.filePath("bad.tif"), QByteArray("II*\0\xFF\xFF\xFF\x7F", 8));
    const ImageFileData bad = LoadTiff(dir.filePath("bad.tif"));
    EXPECT_FALSE(bad);
    // The error message names the file.
    EXPECT_TRUE(bad.Error.contains("bad.tif"));
    EXPECT_FALSE(ReadImageFile(dir.filePath("nothing.png")));
}

TEST(ImageReaders, TiffResolutionOutsideReasonIsClampedOrDropped)
{
    struct Case {
        double Resolution;
        uint16_t Unit;
        int32_t Dpi;
    };
    // Unit 2 is inches and 3 is centimetres. 118.11 per centimetre times 2.54 gives 300; zero,
    // negative and NaN give 0; huge values are clamped to 1,000,000, and so is 1e9 per centimetre,
    // which is 2.54e9 per inch.
    const Case cases[] = {
        {300, 2, 300},
        {118.11, 3, 300},
        {0, 2, 0},
        {-300, 2, 0},
        {std::numeric_limits<double>::quiet_NaN(), 2, 0},
        {1e12, 2, 1'000'000},
        {1e9, 3, 1'000'000},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("r.tif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Resolution);
        WriteBytes(file, TiffWithResolution(c.Resolution, c.Unit));
        const ImageFileData data = LoadTiff(file);
        ASSERT_TRUE(data) << data.Error.toStdString();
        EXPECT_EQ(data.Image.pixel(0, 0), qRgb(128, 128, 128));
        EXPECT_EQ(data.DpiX, c.Dpi);
        EXPECT_EQ(data.DpiY, c.Dpi);
        // ImageFileDpi gives the same clamped or dropped value as LoadTiff.
        EXPECT_EQ(ImageFileDpi(file), c.Dpi);
    }
}

TEST(ImageReaders, EmptyAndCutJpegFilesFailWithAMessageAndHoldNoProfile)
{
    // libjpeg refuses an empty source as soon as it is handed over, before any header is read.
    QTemporaryDir dir;
    // An empty file, a bare SOI marker, and a JFIF segment cut off after its identifier.
    const QByteArray cases[] = { QByteArray(), QByteArray("\xFF\xD8", 2), QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        WriteBytes(dir.filePath("cut.jpg"), bytes);
        // Both colour-space arguments must fail the same way, with a message naming the file.
        for (const uint8_t colorSpace : { 0, 3 }) {
            const ImageFileData data = LoadJpegFile(dir.filePath("cut.jpg"), false, colorSpace);
            EXPECT_FALSE(data);
            EXPECT_TRUE(data.Error.contains("cut.jpg"));
        }
        // A cut file yields no ICC profile.
        EXPECT_TRUE(ReadJpegIccProfile(dir.filePath("cut.jpg")).isEmpty());
    }
}

TEST(ImageReaders, PngChunkLongerThanTheFileIsRefusedBeforeDecoding)
{
    // A text chunk after the pixels that declares 1.2 GB: libpng would allocate all of it.
    QTemporaryDir dir;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(TestPicture(8, 8)));
    const QByteArray png = buffer.data();
    // The last 12 bytes are the IEND chunk: length, type and CRC.
    const QByteArray end = png.right(12);
    ASSERT_TRUE(end.mid(4, 4) == "IEND");
    WriteBytes(dir.filePath("whole.png"), png);
    // IEND is replaced by a tEXt chunk whose length field declares far more than the 17 bytes that
    // follow it.
    WriteBytes(dir.filePath("long.png"), png.chopped(12) + QByteArray("\x4D\x00\x00\x25tEXtkey\0value", 17));

    EXPECT_TRUE(ReadImageFile(dir.filePath("whole.png")));
    EXPECT_TRUE(CanLoadPng(dir.filePath("whole.png")));
    const ImageFileData data = ReadImageFile(dir.filePath("long.png"));
    EXPECT_FALSE(data);
    EXPECT_TRUE(data.Error.contains("long.png"));
    // CanLoadPng refuses the file as well.
    EXPECT_FALSE(CanLoadPng(dir.filePath("long.png")));
}
