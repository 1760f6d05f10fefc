// Image file writers: BMP, PNG, JPEG, GIF (single and animated) and TIFF (single and multipage),
// each with its resolution.
//
// Every file is written under a temporary name in its target folder and renamed into place only
// when the whole file was written, so a failed write never leaves a partial file under the
// target name and an older file of that name stays as it was.
#pragma once

#include "core/u_Function_Files.h" // FileResult

#include <QImage>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

class TDeck;

enum class ImageFormat : uint8_t { Bmp, Jpeg, Png, Gif, Tiff };

// The format of a file name's lower-case extension: ".bmp"; ".jpg", ".jpeg"; ".png"; ".gif";
// ".tif", ".tiff". No value for any other extension.
std::optional<ImageFormat> ImageFormatFromExt(QStringView fileName);

// How a picture is written. The JPEG, PNG and GIF fields mirror the deck's CMYK, PNGCOMP and
// SAVE transparency settings.
struct ImageWriteOptions {
    double Dpi = 300; // 0 or below: no resolution is written
    bool Cmyk = false; // JPEG and TIFF: four CMYK channels
    QString IccProfile; // JPEG: embedded as the ICC profile when the file exists
    int32_t JpegQuality = 80; // 1..100
    uint8_t JpegColorSpace = 0; // 0 AUTO, 1 GRAY, 2 RGB, 3 CMYK, 4 YCBCR, 5 YCBCRK, 6 YCCK
    int32_t PngCompression = 7; // zlib level 0..9
    // 0 NONE, 1 SUB, 2 UP, 3 AVERAGE, 4 PAETH on every row; none given: each row's own choice
    std::optional<uint8_t> PngFilter;
    bool GifTransparent = false; // pixels of GifTransparentColor become the transparent index
    QRgb GifTransparentColor = 0xFFFFFFFF;
};

// The options a deck's outputs are written with: its Dpi, the CMYK switch, profile, JPEG colour
// space and quality, and the PNGCOMP level and filter when PNGCOMP was given.
ImageWriteOptions DeckImageWriteOptions(const TDeck& deck);

// The picture in the format of the file name's extension (ImageFormatFromExt); any other
// extension fails. A null picture fails.
FileResult SaveImageFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options);

// 24-bit BMP with the resolution in both 32-bit pixels-per-metre fields.
FileResult SaveBmpFile(const QImage& image, const QString& fileName, double dpi);
// 8-bit RGBA PNG (alpha from the picture, opaque when it has none) with a pHYs chunk in pixels
// per metre, through libpng with the options' compression level and its single row filter.
FileResult SavePngFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options);
// JPEG through libjpeg with a JFIF header holding the DPI (units dots per inch); CMYK when
// options.Cmyk or the colour space asks for it (stored inverted with the Adobe marker, the
// resolution then as EXIF, since JFIF holds only gray and YCbCr), with the ICC profile embedded.
FileResult SaveJpegFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options);
// SAVE's alternate JPEG writer: default quality, RGB, the deck's Dpi as the JFIF density.
FileResult SaveJpegAlt(const TDeck& deck, const QImage& image, const QString& fileName);
// GIF through giflib: at most 256 colours chosen by a deterministic median-cut quantiser (the
// transparent colour, when asked for, kept exactly and marked transparent). No resolution.
FileResult SaveGifFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options);

// TIFF through libtiff, LZW with horizontal differencing, DPI with the unit inch; RGB, or CMYK
// (inks C - K, M - K, Y - K, K) when rgb is false.
FileResult SaveTiff(const QImage& image, const QString& fileName, bool rgb, double dpi);
// One TIFF page per picture pageAt(0 .. pageCount - 1), each marked as a page with its number
// and the page count. pageAt is called once per page, in order, on the calling thread; a null
// picture fails. A page count of 0 writes a file without pages.
FileResult SaveTiffPages(int32_t pageCount, const std::function<QImage(int32_t page)>& pageAt,
    const QString& fileName, bool rgb, double dpi);
// The cards of the deck's store whose numbers lie between RangeStart and RangeEnd, in store
// order, one page each; the store is left on its first record.
FileResult SaveTiffMultipage(TDeck& deck, const QString& fileName, bool rgb, double dpi);

// Animated GIF: one frame per picture frameAt(0 .. frameCount - 1), called in order (with
// OnePalette a first pass over every frame gathers the colours, so each is fetched twice). Frames
// of another size than the first are cut or padded to it. Loops endlessly by default.
struct GifAnimationOptions {
    int32_t DelayMs = 1000; // stored in hundredths of a second per frame
    bool OnePalette = false; // one global palette quantised from all frames
    bool Packed = false; // frames after the first store only the rectangle that changed
    bool Transparent = false;
    QRgb TransparentColor = 0xFFFFFFFF;
    int32_t Loops = 0; // 0 loops endlessly
};
FileResult SaveAnimatedGif(int32_t frameCount, const std::function<QImage(int32_t frame)>& frameAt,
    const QString& fileName, const GifAnimationOptions& options);
// The cards of the deck's store whose numbers lie between RangeStart and RangeEnd, in store
// order, one frame each; the store is left on its first record.
FileResult SaveCardAnimation(TDeck& deck, const QString& fileName, const GifAnimationOptions& options);

// A picture fetched on the calling thread and made on a writer thread: a stored card is read
// from the store in order, and decoded where it is encoded.
using PictureMaker = std::function<QImage()>;

// Writes count pictures, the one pictureAt(i) makes to fileAt(i), each as SaveImageFile would.
// The makers and names are fetched in order on the calling thread; making, encoding and writing
// run on up to threads worker threads (0: the machine's cores, at most 8), and the files are the
// same bytes as a serial run writes. Stops at the first failure and returns it (files already
// written stay); what a maker, fileAt or a writer throws comes back the same way, with its reason.
FileResult SaveImageFiles(int32_t count, const std::function<PictureMaker(int32_t)>& pictureAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads = 0);
// The same with pictures that are ready when fetched.
FileResult SaveImageFiles(int32_t count, const std::function<QImage(int32_t)>& imageAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads = 0);

// Writes the resolution into an existing BMP file (both 32-bit pixels-per-metre fields at
// offsets 38 and 42). The file is rewritten under a temporary name and renamed into place.
// Fails, naming the file, when it is not a BMP or cannot be read or written.
FileResult WriteBmpDpi(const QString& fileName, double dpi);
// Writes the density into an existing JPEG file: the JFIF header's units (dots per inch) and X
// and Y density when the file has a JFIF header in its first 50 bytes, else EXIF XResolution and
// YResolution (WriteExifResolution).
FileResult WriteJpegDpi(const QString& fileName, int32_t dpiX, int32_t dpiY);
// Sets EXIF XResolution and YResolution (unit inch) of a JPEG file, adding an EXIF block when it
// has none.
FileResult WriteExifResolution(const QString& fileName, int32_t dpiX, int32_t dpiY);
