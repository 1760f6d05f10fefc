// TIFF through libtiff: RGB or CMYK, LZW with horizontal differencing, the resolution in
// inches, one page or many.
#include "u_ImageWriters.h"

#include "u_ImageWriters_p.h"

#include "input/u_ImageTiff_p.h"

#include "core/u_Function_Colors.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QFile>

#include <unistd.h>
#include <vector>

namespace imagefiles {

namespace {

// The strip size target in bytes. It is reckoned in 3-byte RGB rows and used for CMYK pages too,
// whose rows take 4 bytes per pixel.
constexpr int32_t StripBudgetBytes = 262144;

// Rows per strip: 256 KiB of RGB rows, at least one and at most the height.
uint32_t RowsPerStrip(int width, int height)
{
    // Example: width 1000 gives 262144 / 3000 = 87 rows, then clamped to the height. A row wider
    // than the budget (width 100000) gives 0, raised to 1. A zero width or height counts as 1, so
    // the divisor and the clamp's upper bound stay at least 1.
    return uint32_t(std::clamp(StripBudgetBytes / std::max(1, width * 3), 1, std::max(1, height)));
}

// Fills out with 3 bytes per pixel (red, green, blue) when rgb is set, else 4 bytes per pixel, so
// out must hold width times that many bytes. The alpha of each pixel is dropped.
void ConvertRow(const QRgb* pixels, int width, bool rgb, uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x];
        if (rgb) {
            *out++ = uint8_t(qRed(p));
            *out++ = uint8_t(qGreen(p));
            *out++ = uint8_t(qBlue(p));
            continue;
        }
        // The colour is packed with red in the low byte, green above it and blue above that. The
        // result of ColorToCmyk is then written lowest byte first, four bytes per pixel.
        const uint32_t cmyk = ColorToCmyk(TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16);
        for (int shift = 0; shift < 32; shift += 8)
            *out++ = uint8_t(cmyk >> shift);
    }
}

// Per-page settings read by SetTags and WritePage. A Dpi of 0 or less writes no resolution tags.
struct PageSpec {
    bool Rgb = true;
    double Dpi = 0;
    int32_t Number = 0; // from 0
    int32_t Count = 0; // 0: a single picture, no page tags
};

// Sets the tags of the current directory, which libtiff needs before the first scanline of the
// page. LZW with horizontal prediction is lossless. Ink tags are added only for CMYK pages.
void SetTags(TIFF* tiff, const QImage& image, const PageSpec& page)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.Rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.Rgb ? 3 : 4);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, RowsPerStrip(image.width(), image.height()));
    if (page.Dpi > 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(page.Dpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(page.Dpi));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (!page.Rgb) {
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tiff, TIFFTAG_NUMBEROFINKS, 4);
    }
    if (page.Count > 0) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // The page number is stored 1-based together with the total, so Number 0 of Count 3 is
        // written as 1 of 3.
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(page.Number + 1), uint16_t(page.Count));
    }
}

bool WritePage(TIFF* tiff, const QImage& image, const PageSpec& page)
{
    SetTags(tiff, image, page);
    // One row buffer reused for every row, 3 or 4 bytes per pixel to match SamplesPerPixel.
    std::vector<uint8_t> row(size_t(image.width()) * (page.Rgb ? 3 : 4));
    for (int y = 0; y < image.height(); ++y) {
        // Scan lines are read as 32-bit QRgb values, so the image must hold 32 bits per pixel.
        // Rows go out in order from the top.
        ConvertRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), page.Rgb, row.data());
        if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
            return false;
    }
    // Closing the directory ends this page. The next SetTags call fills a new directory, which is
    // how several pages land in one file.
    return TIFFWriteDirectory(tiff) != 0;
}

} // namespace

FileResult WriteTiffTo(TempTarget& target, int32_t pageCount, const std::function<QImage(int32_t)>& pageAt,
    const QString& fileName, bool rgb, double dpi, bool pages)
{
    TiffMessages messages;
    // The TIFF handle gets its own duplicate of the temporary file's descriptor, while the target
    // keeps the original. When opening fails, the duplicate is closed here.
    const int fd = ::dup(target.Descriptor());
    TiffHandle tiff = fd >= 0 ? OpenTiffDescriptor(fd, target.TempName(), "w", messages) : nullptr;
    if (!tiff) {
        if (fd >= 0)
            ::close(fd);
        return FileResult::Failure(FileError("Unable to create file", fileName));
    }
    // Pages are fetched one at a time, and each is written before the next is asked for. Any early
    // return skips Commit, so the temporary file is removed rather than renamed onto the target.
    for (int32_t i = 0; i < pageCount; ++i) {
        const QImage image = AsRgb32(pageAt(i));
        if (image.isNull())
            return FileResult::Failure(FileError("No image to write to", fileName));
        // A single picture passes a Count of 0, so it gets no page tags.
        if (!WritePage(tiff.get(), image, {rgb, dpi, i, pages ? pageCount : 0}))
            return FileResult::Failure(FileError("Failed to write", fileName) + u": " + messages.Error);
    }
    // Errors libtiff reports are collected in messages. They are read before the handle is
    // released, and the handle is released before Commit renames the file.
    TIFFFlush(tiff.get());
    const bool failed = !messages.Error.isEmpty();
    tiff.reset();
    if (failed)
        return FileResult::Failure(FileError("Failed to write", fileName) + u": " + messages.Error);
    if (!target.Commit())
        return FileResult::Failure(target.Error());
    return FileResult::Success();
}

} // namespace imagefiles

using namespace imagefiles;

namespace {

FileResult WriteTiffFile(int32_t pageCount, const std::function<QImage(int32_t)>& pageAt,
    const QString& fileName, bool rgb, double dpi, bool pages)
{
    TempTarget target(fileName);
    if (!target.IsOpen())
        return FileResult::Failure(target.Error());
    return WriteTiffTo(target, pageCount, pageAt, fileName, rgb, dpi, pages);
}

} // namespace

FileResult SaveTiff(const QImage& image, const QString& fileName, bool rgb, double dpi)
{
    if (image.isNull())
        return FileResult::Failure(FileError("No image to write to", fileName));
    // A one-page run whose page function returns the same image for any index. The lambda holds a
    // reference that is used only during this call.
    return WriteTiffFile(1, [&](int32_t) { return image; }, fileName, rgb, dpi, false);
}

FileResult SaveTiffPages(int32_t pageCount, const std::function<QImage(int32_t)>& pageAt,
    const QString& fileName, bool rgb, double dpi)
{
    // A negative count is taken as zero pages.
    return WriteTiffFile(std::max(0, pageCount), pageAt, fileName, rgb, dpi, true);
}

FileResult SaveTiffMultipage(TDeck& deck, const QString& fileName, bool rgb, double dpi)
{
    // A card the store no longer holds yields a null picture, which ends the write with a failure.
    const std::vector<int32_t> cards = CardsInBuildRange(deck);
    const FileResult result
        = SaveTiffPages(int32_t(cards.size()), BuildRangeCardAt(deck, cards), fileName, rgb, dpi);
    // The store is moved to its first record after the write, whether the write succeeded or not.
    if (deck.Store)
        deck.Store->First();
    return result;
}
