// Small bitmap helpers: a rectangle clipped to a bitmap, the half turn of upside-down pages, the colour run that MEASURE reads,
// text filled with a tiled texture, and the rectangle lists of ICONS.
#pragma once

#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_Objects.h" // TRectData

#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <span>
#include <vector>

// The rows and columns of a rectangle that lie in a bitmap; empty when none do.
struct PixelSpan {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0; // exclusive
    int32_t Bottom = 0; // exclusive
    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};
// The part of rect (right and bottom exclusive) inside bitmap.
PixelSpan ClipToBitmap(const QImage& bitmap, const EdgeRect& rect);

// The bitmap turned by half a turn in place: pixel (x, y) of the result is the old pixel
// (width - 1 - x, height - 1 - y).
void Rotate180(QImage& bitmap);

// MEASURE's run of one colour from (x, y), limited to the bitmap, in direction 1 up, 2 right,
// 3 down, 4 left (any other: right). The position steps until it leaves the bitmap or meets
// another colour; leaving it, the position steps back when going up or left and stays outside
// when going right or down; meeting another colour, it takes one more step. The result is the
// distance from the start along the direction: with s pixels of the start's colour beyond the
// start, s + 2 when another colour stops the run, s + 1 at the right or bottom edge and s at the
// top or left edge. 0 for an empty bitmap.
int32_t ColorRunLength(const QImage& bitmap, int32_t x, int32_t y, int32_t direction);

// TEXT and TEXTFONT with a texture: tile drawn from (rect.Left, rect.Top) in steps of its size,
// while a tile's left edge is left of rect.Right and its top edge above rect.Bottom, clipped to
// path (the caller's text outlines). Drawn without antialiasing, as the card's shapes are; an
// empty tile draws nothing.
void FillPathWithTile(QImage& bitmap, const QImage& tile, const EdgeRect& rect, const QPainterPath& path);

// ICONS keeps plain rectangles: the left and top edges, with the right and bottom edges in the
// width and height fields.
void AddRectToList(std::vector<TRectData>& list, const EdgeRect& rect);
// rect grows to hold every stored rectangle (smallest left and top, largest right and bottom);
// the list is then emptied.
void UnionRectList(std::vector<TRectData>& list, EdgeRect& rect);

// The part of rect (right and bottom exclusive) inside a 32-bit bitmap tinted toward colour:
// each channel becomes (proportion x old + (100 - proportion) x colour's) / 100, proportion
// limited to 0..100.
void BlendRectWithColor(QImage& bitmap, const EdgeRect& rect, QRgb color, int32_t proportion);

// The content of area (right and bottom exclusive, clipped to the bitmap): the pixels whose
// LabDistance from background is above threshold. Left and Top are the smallest column and row
// holding content, Right and Bottom the largest ones themselves (inclusive). Without such a pixel
// the bounds stay inverted (Left = area's Right, Right = area's Left, the same for Top and
// Bottom), which tells the caller there is no content.
EdgeRect FindContentBounds(const QImage& bitmap, const EdgeRect& area, QRgb background, int32_t threshold);

// The key colour of a picture for the CHROMAKEY corner types: 1 the top-left pixel, 2 the
// top-right, 3 the bottom-left, 4 the bottom-right, 5 the centre (width / 2, height / 2); any
// other type the first of colours, white when there is none (and for an empty picture).
TColor ChromaKeyColor(const QImage& bitmap, int32_t type, std::span<const TColor> colors);
