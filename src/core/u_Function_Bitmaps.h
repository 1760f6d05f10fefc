// Card bitmap helpers: colour-depth codes, filled bitmaps, recolouring around a key colour, loading
// PNG files, and the filtering the scaled layer views use.
#pragma once

#include "u_Function_Colors.h" // TColor

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// DEPTH codes of card bitmaps: 0 = 4, 1 = 8, 2 = 16, 3 = 24 bits.
inline constexpr uint8_t Depth24Bit = 3;

// The DEPTH code of a colour depth in bits (4, 8, 16 or 24); none for any other depth.
std::optional<uint8_t> DepthCodeOfBits(int32_t bits);

// A new card bitmap (Format_RGB32) of width by height pixels filled with the colour; a null image
// when a size is below 1 or the image cannot be allocated.
QImage CreateFilledBitmap(TColor color, int32_t width, int32_t height);

// In rows y1 .. y2 - 1 and columns x1 .. x2 - 1, as far as they lie in the bitmap, every pixel
// whose colour differs from key takes newColor. A bitmap in any format other than Format_RGB32 is
// left alone, and so is an empty window (x2 <= x1 or y2 <= y1).
void RecolorExceptKey(
    QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor key, TColor newColor);

// The most frequent colour in columns x1 .. x2 - 1 and rows y1 .. y2 - 1 (as far as they lie in
// the bitmap) among the colours whose rounded HSB brightness lies from minBrightness to
// maxBrightness percent, both included; on equal counts the colour that reached the count first
// wins. White when no pixel counts, and for a bitmap not in Format_RGB32.
TColor DominantColor(
    const QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t minBrightness, int32_t maxBrightness);

// Replaces bitmap by the PNG file's pixels: its size, and the colour of every pixel as stored,
// without its alpha (Format_RGB32; a transparent pixel keeps its colour bits). False, with bitmap
// unchanged, when the file is not a readable PNG.
bool LoadPngToBitmap(QImage& bitmap, const QString& fileName);

// How the play-test table's and the visual editor's layers are filtered when scaled: linearly.
Qt::TransformationMode TableStretchFilter();
Qt::TransformationMode VisualStretchFilter();
