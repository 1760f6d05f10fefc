// Image file readers: pictures with their resolution, the resolution and EXIF fields alone, and
// quick tests whether a file loads.
//
// Readers never throw; a failure comes back as a null picture with a message naming the file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

// A picture read from a file with the resolution the file states (0 when it states none).
struct ImageFileData {
    QImage Image;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    QString Error; // empty on success

    explicit operator bool() const { return !Image.isNull(); }
};

// Any supported file by its content (BMP, PNG, JPEG, GIF's first frame, TIFF's first page,
// WebP), with its resolution as ImageFileDpi reads it. Pictures are Format_RGB32, or
// Format_ARGB32 when the file holds transparency.
ImageFileData ReadImageFile(const QString& fileName);

// TIFF through libtiff: the page (from 0) as a 32-bit picture (RGB, CMYK and other photometric
// kinds converted to RGBA by libtiff), with XResolution and YResolution in DPI: rounded, at
// most 1000000, 0 for a value that is no number above 0.
ImageFileData LoadTiff(const QString& fileName, int32_t page = 0);
// The number of pages (directories) of a TIFF file; 0 when it cannot be read.
int32_t TiffPageCount(const QString& fileName);

// JPEG through libjpeg as a 24-bit picture with its JFIF density. colorSpace forces the colour
// space the file's data is read as (1 gray, 2 RGB, 3 CMYK, 4 YCbCr, 5 YCbCrK, 6 YCCK; 0 leaves
// what the file says). With alternate, Qt's own reader loads the file instead. A header whose
// picture the data is too short to hold fails before the picture is allocated.
ImageFileData LoadJpegFile(const QString& fileName, bool alternate, uint8_t colorSpace);

// The picture size a JPEG file's header states, without decoding it; empty when the file cannot
// be read as a JPEG.
QSize ReadJpegSize(const QString& fileName);

// The ICC profile embedded in a JPEG file (its APP2 markers joined); empty when the file has none
// or cannot be read.
QByteArray ReadJpegIccProfile(const QString& fileName);

// WebP through libwebp as a 32-bit picture (with alpha when the file has it).
ImageFileData LoadWebp(const QString& fileName);

// GIF through giflib: the first frame on the file's logical screen, as a 32-bit picture (with
// alpha when the frame has a transparent colour). A frame outside the screen, a frame without
// a colour map or a cut file fails.
ImageFileData LoadGif(const QString& fileName);

// A resolution as its two values; (0, 0) when unknown.
struct DpiPair {
    int32_t X = 0;
    int32_t Y = 0;
};

// DPI from a BMP file's horizontal resolution (32-bit pixels per metre at offset 38); 0 when
// the file cannot be read or is too short.
int32_t ReadBmpDpi(const QString& fileName);
// The JFIF densities as stored, in whatever unit the units byte names; (0, 0) without a JFIF
// header in the first 50 bytes.
DpiPair ReadJfifDensity(const QString& fileName);
// DPI from the pHYs chunk whatever its unit byte says; (0, 0) without one.
DpiPair ReadPngDpi(const QString& fileName);
// The resolution of a file by its lower-case extension: ".bmp" ReadBmpDpi, ".png" ReadPngDpi
// (X), ".jpg" and ".jpeg" ReadJfifDensity (X), ".tif" and ".tiff" the TIFF's XResolution;
// when that gives 0, ReadExifXResolution. 0 when the file does not exist or states none.
int32_t ImageFileDpi(const QString& fileName);

// How EXIF Orientation says a picture must be turned and mirrored.
struct ExifOrientation {
    int32_t Angle = 0; // 0, 90, 180 or 270
    bool MirrorHorizontal = false;
    bool MirrorVertical = false;
};
// False when the file cannot be read or has no EXIF block (JPEG APP1 or PNG eXIf). With an
// Orientation tag, orientation is set from it (values outside 2..8 give angle 0 and no
// mirror); without the tag it keeps the caller's values.
bool ReadExifOrientation(const QString& fileName, ExifOrientation& orientation);
// EXIF XResolution rounded to an integer, at most 1000000; 0 when absent, unreadable or not
// above 0.
int32_t ReadExifXResolution(const QString& fileName);

// A PNG as a 32-bit picture (alpha not premultiplied) with the two facts the image directives
// need: whether the file carries transparency (an alpha channel or a tRNS chunk) and whether
// that is a palette's transparency.
struct PngBitmap32 {
    QImage Image;
    bool AlphaChannel = false;
    bool PaletteTransparency = false;
    bool ColorTypeHasAlpha = false; // colour type 4 (grey with alpha) or 6 (RGB with alpha)
    QString Error; // empty on success

    explicit operator bool() const { return !Image.isNull(); }
};
PngBitmap32 LoadBitmap32FromPNG(const QString& fileName);

// Width and height of a picture file; (0, 0) when it is missing or cannot be read.
QSize GetImageFileSize(const QString& fileName);
// Whether the file loads with the reader of that format.
bool CanLoadBmp(const QString& fileName);
bool CanLoadJpeg(const QString& fileName);
bool CanLoadPng(const QString& fileName);
bool CanLoadGif(const QString& fileName);
bool CanLoadTiff(const QString& fileName);
// By lower-case extension, the matching CanLoad test; true for any other extension.
bool IsLoadableImageFile(const QString& fileName);
