// CONTOUR's drawing: the outline of everything drawn on the card so far, one line per colour
// from the outermost to the innermost, clipped to an area, optionally dashed and jittered.
#pragma once

#include <QLine>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class QImage;
class TDeck;

struct ContourStyle {
    QString Colors; // 7-character colour texts one after another, the first innermost
    QString Pattern; // dash letters O, D, S; empty draws solid lines
    int32_t Thickness = 0; // pixels over all colours; 0 draws 1-pixel lines
    int32_t Distance = 0; // the dash step; 0 takes the width of one colour's band
    bool WidenSpacing = false; // the step grows by the band count from the innermost outline outwards
    int32_t Random = 0; // each end moves by up to half this many pixels, anew per segment and colour
    int32_t Offset = 0; // every drawn rectangle grown by this on each side first
};

// The segment within the area whose edges are left, top, left + width and top + height, all
// included; nothing when it lies outside. A vertical segment starting exactly on the bottom edge
// is kept, a horizontal one starting on the right edge is not.
std::optional<QLine> ClipContourSegment(const QLine& segment, const QRect& area);

// Rebuilds the deck's outline segments from its drawn rectangles and draws them on the bitmap
// within area (x, y, width, height as the edges above). Nothing is drawn when nothing was.
void DrawContour(TDeck& deck, QImage& bitmap, const QRect& area, const ContourStyle& style);
