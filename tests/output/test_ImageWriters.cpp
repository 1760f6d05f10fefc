// Image files written by our writers and read back by readers that did not write them: Qt's own
// PNG, BMP, JPEG and GIF readers, libtiff's tag and scan-line reader, giflib's decoder.
#include "input/u_ImageReaders.h"
#include "output/u_ImageWriters_p.h"
#include "output/u_ImageWriters.h"

#include "ImageFixture.h"
#include "ImageReadBack.h"
#include "core/u_Function_Files.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QImageReader>

#include <atomic>
#include <memory>
#include <stdexcept>

TEST(ImageWriters, EachFormatReadsBackWithItsResolutionThroughAnIndependentReader)
{
    // Each case gives a file name whose extension picks the writer, the resolution to write (0
    // means none, as for GIF) and how far the read-back may drift.
    struct Case {
        const char* Name;
        double Dpi;
        int Tolerance; // largest channel difference: GIF reduces colours
        double MeanTolerance; // mean channel difference: JPEG blurs edges
    };
    const Case cases[] = {{"a.png", 300, 0, 0}, {"a.bmp", 300, 0, 0}, {"a.jpg", 300, 255, 8}, {"a.jpeg", 72, 255, 8},
        {"a.tif", 150, 0, 0}, {"a.gif", 0, 16, 2}};
    QTemporaryDir dir;
    const QImage picture = TestPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(c.Name);
        ImageWriteOptions options;
        options.Dpi = c.Dpi;
        const FileResult result = SaveImageFile(picture, file, options);
        ASSERT_TRUE(result) << result.Error.toStdString();
        QImage back;
        // TIFF is read back through libtiff's RGBA reader, and every other format through Qt's
        // readers.
        if (LowerFileExt(file) == ".tif") {
            const Tiff tiff = OpenTiff(file);
            ASSERT_TRUE(tiff);
            // TIFFReadRGBAImageOriented fills a raster the size of the picture, top row first. An
            // ARGB32 row of 4-byte pixels has no padding, so bits() can take the raster directly.
            back = QImage(picture.size(), QImage::Format_ARGB32);
            ASSERT_TRUE(TIFFReadRGBAImageOriented(tiff.get(), uint32_t(back.width()), uint32_t(back.height()),
                reinterpret_cast<uint32_t*>(back.bits()), ORIENTATION_TOPLEFT, 0));
            // libtiff packs red into the lowest byte of each 32-bit pixel, while QImage ARGB32
            // keeps blue there, so red and blue are swapped back.
            back = back.rgbSwapped();
        } else {
            back = QImageReader(file).read();
        }
        EXPECT_LE(MaxChannelDifference(back, picture), c.Tolerance);
        EXPECT_LE(MeanChannelDifference(back, picture), c.MeanTolerance);
        // GIF is written with Dpi 0 and has no resolution to check.
        if (c.Dpi > 0) {
            EXPECT_EQ(ImageFileDpi(file), int(c.Dpi));
        }
        if (LowerFileExt(file) == ".png" || LowerFileExt(file) == ".bmp") {
            // 11811 dots per metre is 300 DPI (300 / 0.0254 ≈ 11811), and Qt reports that value
            // for both formats.
            EXPECT_EQ(back.dotsPerMeterX(), 11811);
        }
        EXPECT_TRUE(IsLoadableImageFile(file));
        EXPECT_EQ(GetImageFileSize(file), picture.size());
        // FilesBesides lists the folder's files other than the named ones. The last check below,
        // with all six names, shows that no temporary files are left.
        EXPECT_TRUE(FilesBesides(dir, {}).contains(c.Name));
    }
    EXPECT_EQ(FilesBesides(dir, {"a.png", "a.bmp", "a.jpg", "a.jpeg", "a.tif", "a.gif"}), QStringList());
}

TEST(ImageWriters, BmpAndJpegHeadersHoldTheResolutionBytes)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("r.bmp");
    const QString jpg = dir.filePath("r.jpg");
    // The checks below read raw header bytes. A BMP's two pixels-per-metre fields start at byte
    // 38, after 14 bytes of file header and 24 bytes of info header.
    ASSERT_TRUE(SaveBmpFile(TestPicture(), bmp, 300));
    ImageWriteOptions options;
    options.Dpi = 300;
    ASSERT_TRUE(SaveJpegFile(TestPicture(), jpg, options));
    // 11811 pixels per metre as a full 32-bit value in both fields.
    EXPECT_EQ(ReadBytes(bmp).mid(38, 8).toHex(), "232e0000232e0000");
    const QByteArray jpeg = ReadBytes(jpg);
    const qsizetype at = jpeg.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GE(at, 0);
    // Two version bytes follow "JFIF\0", so at + 7 is the units byte, followed by the two 16-bit
    // densities.
    EXPECT_EQ(jpeg.mid(at + 7, 5).toHex(), "01012c012c");

    ASSERT_TRUE(WriteBmpDpi(bmp, 72));
    EXPECT_EQ(ReadBmpDpi(bmp), 72);
    // 72 DPI is 72 / 0.0254 ≈ 2834.6 dots per metre, stored rounded as 2835.
    EXPECT_EQ(QImageReader(bmp).read().dotsPerMeterY(), 2835);
    ASSERT_TRUE(WriteJpegDpi(jpg, 96, 120));
    EXPECT_EQ(ReadJfifDensity(jpg).X, 96);
    EXPECT_EQ(ReadJfifDensity(jpg).Y, 120);
    EXPECT_FALSE(WriteBmpDpi(jpg, 300)); // not a bitmap: refused, file untouched
    EXPECT_EQ(ReadJfifDensity(jpg).X, 96);
}

TEST(ImageWriters, PngCarriesAlphaAndThePngcompFilterOnEveryRow)
{
    QTemporaryDir dir;
    QImage picture = TestPicture(20, 10).convertToFormat(QImage::Format_ARGB32);
    picture.setPixel(3, 4, qRgba(10, 20, 30, 0));
    picture.setPixel(4, 4, qRgba(10, 20, 30, 128));
    // Filters 0 to 4 are PNG's None, Sub, Up, Average and Paeth. Each one is forced in turn at the
    // highest compression.
    for (uint8_t filter : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(int(filter));
        ImageWriteOptions options;
        options.PngFilter = filter;
        options.PngCompression = 9;
        const QString file = dir.filePath(QString("f%1.png").arg(filter));
        ASSERT_TRUE(SavePngFile(picture, file, options));
        // Each filtered row is one filter byte plus 20 ARGB pixels of 4 bytes, so a stride of 81
        // splits the decompressed data into 10 rows.
        const std::vector<int> filters = PngRowFilters(ReadBytes(file), 1 + 20 * 4);
        ASSERT_EQ(filters.size(), 10u);
        for (size_t row = 1; row < filters.size(); ++row)
            EXPECT_EQ(filters[row], filter);
        const QImage back = QImageReader(file).read();
        // The two pixels set above check that alpha 0 and half alpha are stored, not flattened to
        // opaque.
        EXPECT_EQ(qAlpha(back.pixel(3, 4)), 0);
        EXPECT_EQ(qAlpha(back.pixel(4, 4)), 128);
        EXPECT_EQ(qAlpha(back.pixel(0, 0)), 255);
        // Every filter must give back every byte, neighbours of all sizes included.
        QImage noise(37, 23, QImage::Format_ARGB32);
        // A fixed seed makes this linear congruential noise the same on every run, so any failure
        // repeats.
        uint32_t seed = 12345;
        for (int y = 0; y < noise.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                row[x] = seed = seed * 1664525u + 1013904223u;
        }
        const QString noisy = dir.filePath(QString("n%1.png").arg(filter));
        ASSERT_TRUE(SavePngFile(noise, noisy, options));
        // Noise gives each filter large, unpredictable differences between neighbouring bytes, so
        // the round trip checks every byte of the filter arithmetic.
        EXPECT_EQ(QImageReader(noisy).read().convertToFormat(QImage::Format_ARGB32), noise);
    }
    ImageWriteOptions stored;
    stored.PngCompression = 0;
    ASSERT_TRUE(SavePngFile(picture, dir.filePath("stored.png"), stored));
    EXPECT_GT(ReadBytes(dir.filePath("stored.png")).size(), ReadBytes(dir.filePath("f1.png")).size());
}

TEST(ImageWriters, PngWithoutAFilterGivesEachRowTheFilterThatLeavesItTheSmallestBytes)
{
    constexpr int width = 16;
    // The rows and the filter that leaves each the smallest bytes (read as signed); a tie goes to
    // the lower filter number.
    QImage picture(width, 6, QImage::Format_ARGB32);
    // fill writes one row through a function of x.
    const auto fill = [&](int y, auto value) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = value(x);
    };
    // Each channel rises by 9 per pixel, so SUB leaves a row of 9s with zero alpha differences.
    fill(0, [](int x) { return qRgba(x * 9, x * 9, x * 9, 255); }); // a ramp: SUB
    // UP subtracts the identical row above and leaves only zeros.
    fill(1, [](int x) { return qRgba(x * 9, x * 9, x * 9, 255); }); // the row above again: UP
    uint32_t seed = 99;
    // Noise leaves no filter clearly best, so the filters of rows 2 and 5 are not checked below.
    fill(2, [&](int) { return seed = seed * 1664525u + 1013904223u; }); // noise: any
    // Every byte is zero, so every filter leaves zeros, and the tie goes to NONE, filter 0.
    fill(3, [](int) { return qRgba(0, 0, 0, 0); }); // nothing: NONE
    fill(4, [](int x) { // half the pixel to its left over nothing: AVERAGE
        // v goes 128, 64, 32 … 1 and is 0 from x = 8 on. With the zero row above, AVERAGE predicts
        // half the left byte, which is exactly v, so every residual after the first pixel is zero.
        const int v = 128 >> std::min(x, 8);
        return qRgba(v, v, v, v);
    });
    fill(5, [&](int) { return seed = seed * 1664525u + 1013904223u; });
    QTemporaryDir dir;
    const QString file = dir.filePath("rows.png");
    ASSERT_TRUE(SavePngFile(picture, file, ImageWriteOptions()));
    // The stride is again one filter byte plus 16 pixels of 4 bytes.
    const std::vector<int> filters = PngRowFilters(ReadBytes(file), 1 + width * 4);
    ASSERT_EQ(filters.size(), 6u);
    EXPECT_EQ(filters[0], 1);
    EXPECT_EQ(filters[1], 2);
    EXPECT_EQ(filters[3], 0);
    EXPECT_EQ(filters[4], 3);
    // Whatever filter each row got, the file must decode to the same pixels.
    EXPECT_EQ(QImageReader(file).read().convertToFormat(QImage::Format_ARGB32), picture);
    // A grainy picture, compressed more lightly, and an opaque one give back every pixel too.
    QImage grain(300, 80, QImage::Format_RGB32);
    for (int y = 0; y < grain.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grain.scanLine(y));
        for (int x = 0; x < grain.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // seed >> 28 adds 0 to 15 to red and seed >> 29 adds 0 to 7 to green, which puts grain
            // on smooth ramps.
            row[x] = qRgb(x / 2 + int(seed >> 28), y + int(seed >> 29), 90);
        }
    }
    const QString grainy = dir.filePath("grain.png");
    ASSERT_TRUE(SavePngFile(grain, grainy, ImageWriteOptions()));
    EXPECT_EQ(QImageReader(grainy).read().convertToFormat(QImage::Format_RGB32), grain);
}

TEST(ImageWriters, TiffTagsAndCmykInks)
{
    QTemporaryDir dir;
    // The four pixels set at the start of row 0 give known colours for the scanline check below.
    QImage picture(1000, 3, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 0));
    picture.setPixel(2, 0, qRgb(255, 255, 255));
    picture.setPixel(3, 0, qRgb(55, 155, 205));
    for (bool rgb : {true, false}) {
        SCOPED_TRACE(rgb);
        const QString file = dir.filePath(rgb ? "rgb.tif" : "cmyk.tif");
        // true asks for RGB and false for CMYK (separated), and 300 is the resolution.
        ASSERT_TRUE(SaveTiff(picture, file, rgb, 300));
        const Tiff tiff = OpenTiff(file);
        ASSERT_TRUE(tiff);
        const TiffFields f = ReadTiffFields(tiff.get());
        EXPECT_EQ(f.Compression, COMPRESSION_LZW);
        EXPECT_EQ(f.Predictor, PREDICTOR_HORIZONTAL);
        EXPECT_EQ(f.Unit, RESUNIT_INCH);
        EXPECT_EQ(f.XResolution, 300.0f);
        EXPECT_EQ(f.RowsPerStrip, 3u); // 262144 div 3000 = 87, at most the height
        EXPECT_EQ(f.Photometric, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED);
        EXPECT_EQ(f.Samples, rgb ? 3 : 4);
        uint16_t inkset = 0;
        // TIFFGetField returns 1 when the tag is present, so the ink set tag must exist exactly
        // when the file is CMYK.
        EXPECT_EQ(TIFFGetField(tiff.get(), TIFFTAG_INKSET, &inkset) == 1, !rgb);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff.get())));
        ASSERT_EQ(TIFFReadScanline(tiff.get(), row.data(), 0, 0), 1);
        // Only the first four pixels are compared, which is 4 × 3 bytes for RGB and 4 × 4 bytes
        // for CMYK.
        const QByteArray first(reinterpret_cast<const char*>(row.data()), qsizetype(4 * f.Samples));
        // Red, black, white and a mixed colour: inks C - K, M - K, Y - K, K.
        if (rgb)
            EXPECT_EQ(first.toHex(), "ff0000000000ffffff379bcd");
        else
            EXPECT_EQ(first.toHex(), "00ffff00000000ff0000000096320032");
    }
    ASSERT_TRUE(SaveTiff(QImage(1000, 200, QImage::Format_RGB32), dir.filePath("tall.tif"), true, 300));
    const Tiff strips = OpenTiff(dir.filePath("tall.tif"));
    uint32_t rowsPerStrip = 0;
    TIFFGetField(strips.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // A row of 1000 RGB pixels is 3000 bytes, and 262144 / 3000 = 87. That is below the 200-row
    // height, so 87 is kept.
    EXPECT_EQ(rowsPerStrip, 87u);
}

TEST(ImageWriters, MultipageTiffNumbersItsPages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("deck.tiff");
    // Each page gets a third argument 40 apart from the next, so a page written out of order would
    // fail the pixel check.
    const auto page = [](int32_t i) { return TestPicture(30, 20, i * 40); };
    ASSERT_TRUE(SaveTiffPages(3, page, file, true, 300));
    EXPECT_EQ(TiffPageCount(file), 3);
    const Tiff tiff = OpenTiff(file);
    for (uint16_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(TIFFSetDirectory(tiff.get(), i));
        uint16_t number = 0, count = 0;
        uint32_t subfile = 0;
        // PAGENUMBER holds the one-based page number and the page count.
        ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_PAGENUMBER, &number, &count));
        TIFFGetField(tiff.get(), TIFFTAG_SUBFILETYPE, &subfile);
        EXPECT_EQ(number, i + 1);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(subfile, uint32_t(FILETYPE_PAGE));
        const ImageFileData read = LoadTiff(file, i);
        EXPECT_EQ(MaxChannelDifference(read.Image, page(i)), 0);
        EXPECT_EQ(read.DpiX, 300);
    }
    const FileResult failed = SaveTiffPages(
        2, [&](int32_t i) { return i == 0 ? page(0) : QImage(); }, file, true, 300);
    EXPECT_FALSE(failed);
    EXPECT_EQ(TiffPageCount(file), 3); // the old file stays whole
    // No partial or temporary file is left beside the old one.
    EXPECT_EQ(FilesBesides(dir, {"deck.tiff"}), QStringList());
}

TEST(ImageWriters, GifKeepsFewColoursExactlyAndQuantisesManyDeterministically)
{
    QTemporaryDir dir;
    // This is the top-left 8×8 corner, with the red pixel at (0, 0) that the checks below rely on.
    const QImage few = TestPicture(8, 8).copy(0, 0, 8, 8); // two flat colours and a little gradient
    ImageWriteOptions options;
    options.GifTransparent = true;
    options.GifTransparentColor = qRgb(255, 0, 0);
    ASSERT_TRUE(SaveGifFile(few, dir.filePath("few.gif"), options));
    const Gif gif = SlurpGif(dir.filePath("few.gif"));
    ASSERT_TRUE(gif);
    // The graphics control block of frame 0 holds its transparent palette index.
    GraphicsControlBlock control {};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
    const SavedImage& frame = gif->SavedImages[0];
    EXPECT_EQ(frame.RasterBits[0], control.TransparentColor); // the red corner
    const QImage back = QImageReader(dir.filePath("few.gif")).read();
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    // A pixel away from the red one keeps its exact colour, because so few colours need no
    // quantising.
    EXPECT_EQ(back.pixel(7, 7), few.pixel(7, 7));

    QImage many(64, 64, QImage::Format_RGB32);
    // x × 4 and y × 4 give 64 red and 64 green levels, 4096 colours in all. That is more than a
    // 256-entry palette holds, so the writer must quantise.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            many.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    ASSERT_TRUE(SaveGifFile(many, dir.filePath("m1.gif"), {}));
    ASSERT_TRUE(SaveGifFile(many, dir.filePath("m2.gif"), {}));
    // Two saves of the same picture give identical bytes, so quantising is deterministic.
    EXPECT_EQ(ReadBytes(dir.filePath("m1.gif")), ReadBytes(dir.filePath("m2.gif")));
    const Gif quantised = SlurpGif(dir.filePath("m1.gif"));
    ASSERT_TRUE(quantised);
    EXPECT_LE(quantised->SColorMap->ColorCount, 256);
    EXPECT_LE(MaxChannelDifference(QImageReader(dir.filePath("m1.gif")).read(), many), 48);
}

TEST(ImageWriters, AnimatedGifDelayLoopsPaletteAndPackedFrames)
{
    QTemporaryDir dir;
    // Frame i has one black pixel at (5 + i, 6), so consecutive frames differ in two pixels of row
    // 6.
    const auto frame = [](int32_t i) {
        QImage image = TestPicture(30, 20);
        image.setPixel(5 + i, 6, qRgb(0, 0, 0));
        return image;
    };
    GifAnimationOptions options;
    options.DelayMs = 250;
    options.Packed = true;
    // Packed frames hold only the rectangle that differs from the previous frame.
    ASSERT_TRUE(SaveAnimatedGif(3, frame, dir.filePath("a.gif"), options));
    Gif gif = SlurpGif(dir.filePath("a.gif"));
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 3);
    GraphicsControlBlock control {};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 1, &control), GIF_OK);
    // The delay is stored in hundredths of a second, so 250 ms becomes 25.
    EXPECT_EQ(control.DelayTime, 25);
    EXPECT_EQ(gif->SavedImages[0].ImageDesc.Width, 30);
    // Frame 1 changes two pixels of one row: (5, 6) back to the picture, (6, 6) to black.
    EXPECT_EQ(gif->SavedImages[1].ImageDesc.Width, 2);
    EXPECT_EQ(gif->SavedImages[1].ImageDesc.Height, 1);
    // Without OnePalette each frame carries its own colour map.
    EXPECT_NE(gif->SavedImages[1].ImageDesc.ColorMap, nullptr);
    const QByteArray bytes = ReadBytes(dir.filePath("a.gif"));
    // The NETSCAPE2.0 application extension sets looping, and its loop count here is zero.
    EXPECT_TRUE(bytes.contains(QByteArray("NETSCAPE2.0\x03\x01\x00\x00", 15)));

    // With one palette the frames share the global map and carry no local one. Unpacked, every
    // frame is full width.
    options.OnePalette = true;
    options.Packed = false;
    ASSERT_TRUE(SaveAnimatedGif(3, frame, dir.filePath("b.gif"), options));
    gif = SlurpGif(dir.filePath("b.gif"));
    ASSERT_TRUE(gif);
    EXPECT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SavedImages[2].ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(gif->SavedImages[2].ImageDesc.Width, 30);
    QImageReader reader(dir.filePath("b.gif"));
    // The first two reads skip frames 0 and 1.
    reader.read();
    reader.read();
    EXPECT_LE(MaxChannelDifference(reader.read(), frame(2)), 16);
}

// The frame delay is kept in whole hundredths of a second; a part of a hundredth is dropped.
TEST(ImageWriters, AnimatedGifDelayDropsPartsOfAHundredth)
{
    QTemporaryDir dir;
    const struct {
        int32_t DelayMs;
        int Hundredths;
    } cases[] = { { 250, 25 }, { 255, 25 }, { 259, 25 }, { 15, 1 }, { 5, 0 }, { -25, 0 } };
    for (const auto& c : cases) {
        GifAnimationOptions options;
        options.DelayMs = c.DelayMs;
        const QString file = dir.filePath(QStringLiteral("d%1.gif").arg(c.DelayMs));
        ASSERT_TRUE(SaveAnimatedGif(
            1, [](int32_t) { return TestPicture(4, 4); }, file, options));
        Gif gif = SlurpGif(file);
        ASSERT_TRUE(gif);
        GraphicsControlBlock control {};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, c.Hundredths) << c.DelayMs;
    }
}

TEST(ImageWriters, CmykJpegEmbedsItsProfileAndReadsBackClose)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath("print.icc");
    // Any bytes serve as the profile, because the test only checks that they are copied into the
    // file unchanged.
    QByteArray fakeProfile(200, 'p');
    WriteBytes(profile, fakeProfile);
    ImageWriteOptions options;
    options.Cmyk = true;
    options.IccProfile = profile;
    options.JpegQuality = 95;
    const QString file = dir.filePath("c.jpg");
    ASSERT_TRUE(SaveJpegFile(TestPicture(), file, options));
    const QByteArray bytes = ReadBytes(file);
    // The profile goes into an ICC_PROFILE marker numbered as chunk 1 of 1, directly followed by
    // the profile bytes.
    EXPECT_TRUE(bytes.contains(QByteArray(QByteArray("ICC_PROFILE\0\x01\x01", 14) + fakeProfile)));
    EXPECT_TRUE(bytes.contains("Adobe"));
    // CMYK has no JFIF header: the resolution is in EXIF.
    EXPECT_EQ(ReadJfifDensity(file).X, 0);
    // No Dpi was set, yet the EXIF block reports 300.
    EXPECT_EQ(ImageFileDpi(file), 300);
    const ImageFileData ours = LoadJpegFile(file, false, 0);
    ASSERT_TRUE(ours);
    EXPECT_LE(MaxChannelDifference(ours.Image, TestPicture()), 24);
    // This file has no JFIF header, yet the new resolution must be what ImageFileDpi reports.
    ASSERT_TRUE(WriteJpegDpi(file, 600, 600));
    EXPECT_EQ(ImageFileDpi(file), 600);
    EXPECT_TRUE(CanLoadJpeg(file));
}

TEST(ImageWriters, FailuresNameTheFileAndLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("keep.png");
    ASSERT_TRUE(SavePngFile(TestPicture(), existing, {}));
    const QByteArray before = ReadBytes(existing);
    // keep.png exists as a file, so no path through it can be created.
    const QString blocked = dir.filePath("keep.png/inside.png"); // a file where a folder should be
    // The four failures are a path through a file, a missing folder, a path through a .tif name
    // that does not exist, and an extension with no writer.
    for (const QString& name : {blocked, dir.filePath("missing/x.bmp"), dir.filePath("x.tif/y.tif"), dir.filePath("x.webp")}) {
        SCOPED_TRACE(name.toStdString());
        const FileResult result = SaveImageFile(TestPicture(), name, {});
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.Error.contains(name)) << result.Error.toStdString();
    }
    // An empty image is refused before the existing file is touched, so its bytes stay the same.
    const FileResult empty = SavePngFile(QImage(), existing, {});
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.Error.contains(existing));
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_EQ(FilesBesides(dir, {"keep.png"}), QStringList());
    // A file that does not exist can't be patched.
    EXPECT_FALSE(WriteBmpDpi(dir.filePath("none.bmp"), 300));
}

TEST(ImageWriters, ExifResolutionIsAddedOrPatchedWithoutLosingOtherTags)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("e.jpg");
    // An EXIF block with Orientation only: the resolution goes into a new first directory.
    QByteArray tiff = ExifTiff(6, 0);
    WriteBytes(file, JpegWithExif(tiff));
    ASSERT_TRUE(WriteExifResolution(file, 254, 254));
    EXPECT_EQ(ReadExifXResolution(file), 254);
    ExifOrientation orientation;
    ASSERT_TRUE(ReadExifOrientation(file, orientation));
    EXPECT_EQ(orientation.Angle, 90);
    // The picture is square, so its size is the same whether or not the reader applies the
    // rotation.
    EXPECT_EQ(QImageReader(file).read().size(), QSize(8, 8));
    // With both tags present they are patched in place.
    const qsizetype size = ReadBytes(file).size();
    ASSERT_TRUE(WriteExifResolution(file, 600, 600));
    EXPECT_EQ(ReadExifXResolution(file), 600);
    EXPECT_EQ(ReadBytes(file).size(), size);
}

TEST(ImageWriters, ParallelWritingGivesTheSerialBytes)
{
    // Two folders let a one-thread run and a four-thread run write the same file names side by
    // side.
    QTemporaryDir serial, parallel;
    const auto picture = [](int32_t i) { return TestPicture(60, 40, i * 17); };
    for (const char* ext : {".png", ".jpg", ".gif", ".tif", ".bmp"}) {
        SCOPED_TRACE(ext);
        // name turns a folder into a function from index to file name, such as 3.png. It captures
        // the folder by reference, and both folders outlive every call.
        const auto name = [&](const QTemporaryDir& dir) {
            return [&dir, ext](int32_t i) { return dir.filePath(QString::number(i) + ext); };
        };
        ASSERT_TRUE(SaveImageFiles(9, picture, name(serial), {}, 1));
        // Four worker threads must give files byte-identical to those of the single-thread run.
        ASSERT_TRUE(SaveImageFiles(9, picture, name(parallel), {}, 4));
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_EQ(ReadBytes(name(serial)(i)), ReadBytes(name(parallel)(i)));
    }
    const FileResult failed = SaveImageFiles(
        6, picture,
        [&](int32_t i) { return i == 3 ? serial.filePath("no/3.png") : parallel.filePath("p.png"); }, {}, 3);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.Error.contains("no/3.png"));
}

TEST(ImageWriters, WhatThePoolThrowsComesBackAsAFailure)
{
    // A card store read and an encoder may throw (memory, a damaged record); serial or on worker
    // threads, the caller gets a failure with the reason, never a terminated program.
    QTemporaryDir dir;
    const auto name = [&dir](int32_t i) { return dir.filePath(QString::number(i) + ".png"); };
    for (const int32_t threads : { 1, 4 }) {
        SCOPED_TRACE(threads);
        // picture throws at index 5, while the picture is fetched and before any encoder runs for
        // it.
        const auto picture = [](int32_t i) {
            if (i == 5)
                throw std::runtime_error("store record damaged");
            return TestPicture(8, 6, i);
        };
        const FileResult fetch = SaveImageFiles(9, picture, name, {}, threads);
        EXPECT_FALSE(fetch);
        EXPECT_TRUE(fetch.Error.contains("store record damaged")) << fetch.Error.toStdString();

        std::atomic<int32_t> written = 0;
        // jobAt builds the job for one index from the index, a deferred picture and a file name.
        const auto jobAt = [&](int32_t i) {
            return imagefiles::WriteJob { i, [i] { return TestPicture(8, 6, i); }, name(i) };
        };
        // The write step throws at index 3 and counts every job that reaches the encoder.
        const auto write = [&](const imagefiles::WriteJob& job) {
            if (job.Index == 3)
                throw std::runtime_error("encoder out of memory");
            ++written;
            return SavePngFile(job.Picture(), job.FileName, {});
        };
        const FileResult encode = imagefiles::RunWriteJobs(9, jobAt, write, threads);
        EXPECT_FALSE(encode);
        EXPECT_TRUE(encode.Error.contains("encoder out of memory")) << encode.Error.toStdString();
        // Besides the exception's text, the error names the file of the failing job.
        EXPECT_TRUE(encode.Error.contains(name(3))) << encode.Error.toStdString();
        EXPECT_GE(written, 3); // every file before the failing one
    }
}

TEST(ImageWriters, DeckMultipageTiffTakesTheStoredCardsOfTheBuildRange)
{
    TDeck deck;
    ASSERT_TRUE(deck.Store);
    ASSERT_TRUE(deck.Store->OpenStore());
    // Each card is stored in four steps: append, edit, set the image, post.
    for (int32_t card = 1; card <= 4; ++card) {
        ASSERT_TRUE(deck.Store->AppendCard(card));
        ASSERT_TRUE(deck.Store->Edit());
        ASSERT_TRUE(deck.Store->SetCardImage(TestPicture(12, 9, card * 30)));
        ASSERT_TRUE(deck.Store->Post());
    }
    // The build range 2 to 3 is inclusive, so only cards 2 and 3 become pages.
    deck.RangeStart = 2;
    deck.RangeEnd = 3;
    QTemporaryDir dir;
    const QString file = dir.filePath("deck.tif");
    ASSERT_TRUE(SaveTiffMultipage(deck, file, true, 300));
    ASSERT_EQ(TiffPageCount(file), 2);
    // Card 2 was stored with third argument 60 and card 3 with 90, so the pages must match those
    // pictures exactly.
    EXPECT_EQ(MaxChannelDifference(LoadTiff(file, 0).Image, TestPicture(12, 9, 60)), 0);
    EXPECT_EQ(MaxChannelDifference(LoadTiff(file, 1).Image, TestPicture(12, 9, 90)), 0);
    // After the save the store's current card is expected to be card 1.
    EXPECT_EQ(deck.Store->CurrentCard(), 1);
}
