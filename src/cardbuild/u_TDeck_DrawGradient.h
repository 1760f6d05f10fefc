// The deck's gradient drawer: a gradient text painted into a rectangle of a card bitmap with the
// deck's GRADIENTS settings and added colour stops. It sits above the raster fills, which the
// deck layer cannot reach.
#pragma once

#include "core/u_Function_Colors.h"

#include <QString>
#include <QStringView>

#include <cstdint>

class QImage;
class TDeck;

// Paints the gradient of text into the rectangle left, top, width, height of bitmap (clipped to
// it); with useMask only the pixels of exactly maskColor change. The text's colours go through
// deck.ParseColor, so placeholders resolve and LastColor moves. Angle gradients (linear, radial,
// ellipse, square, rhombus, conic, star), noise gradients ("&", the GRADIENTS compression as
// amplitude) and random gradients (the rest) are painted. Returns a message naming the problem
// when the text asked for more work than is done (too many angles, octaves or smoothing passes,
// each bounded), else an empty text.
QString DrawGradient(TDeck& deck, QImage& bitmap, int32_t left, int32_t top, int32_t width, int32_t height,
    QStringView text, bool useMask, TColor maskColor);
