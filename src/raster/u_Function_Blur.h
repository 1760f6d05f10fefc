// Whole-bitmap filters of IMAGE and the noise fills: the four-neighbour blur and the grey
// conversions. They work in place and report nothing.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QImage>

#include <cstdint>
#include <vector>

// Every pixel of the area becomes, channel by channel, the truncated mean of its four neighbours
// (above, below, left, right) as they were before the call; the pixel itself does not count.
// The corners may come in any order. The area is clamped to the bitmap without its outermost
// rows and columns, which never change, so a bitmap below 3 x 3 does not change at all. Only
// Format_RGB32 bitmaps are blurred; any other format is left alone.
void BlurRect(QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// BlurRect changing only the pixels whose mask pixel (same position) has exactly color; pixels
// outside the mask are left alone. Mask in any format.
void BlurRectWhereColor(QImage& bitmap, const QImage& mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    TColor color);
// The pixels of BlurRect's area (as it clamps the corners) that have exactly color, one byte
// each, row by row: the mask BlurRectPasses takes. Read it before the area is painted over.
std::vector<uint8_t> BlurAreaColorMask(const QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    TColor color);
// BlurRect passes times over the same area (nothing for 0 or fewer), or with a mask from
// BlurAreaColorMask of the same corners the masked blur; the same pixels as that many calls,
// without a copy of the bitmap per pass.
void BlurRectPasses(QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t passes,
    const std::vector<uint8_t>* mask = nullptr);
// BlurRect over the whole bitmap.
void BlurBitmap(QImage& bitmap);

// Each pixel of a Format_RGB32 bitmap becomes grey: every channel round(0.3 red + 0.59 green +
// 0.11 blue), halves to even (pure red gives 76). Other formats are left alone.
void GrayscaleBitmap(QImage& bitmap);
// Each pixel of a 32-bit image becomes grey with its alpha kept: every colour channel
// (61 red + 174 green + 21 blue) div 256. Images of fewer bits are left alone.
void GrayscaleBitmap32(QImage& bitmap);
