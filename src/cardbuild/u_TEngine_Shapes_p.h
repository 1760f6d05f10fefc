// What the shape handlers share: the thickness parameter, the pen made from the EDGE settings,
// and the border and fill pair whose gradients are painted over placeholder colours.
#pragma once

#include "core/u_Function_Numbers.h" // EdgeRect
#include "raster/u_TCanvas.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class HandlerCall;
class QImage;
class TDeck;
class TEngine;

// One part of a closed shape, the border (entry 0) or the fill (entry 1): whether it takes part,
// and the solid colour it is drawn in, which for a gradient is a placeholder the gradient
// repaints afterwards.
struct TFill {
    bool Used = false;
    bool IsGradient = false;
    QString Color;
    QString Gradient;
};
using TFillPair = std::array<TFill, 2>;

// The pen colour, the brush and the pair a closed shape is drawn with.
struct ShapePaint {
    TFillPair Fills;
    TColor PenColor = 0;
    TBrush Brush;
};

// A shape's thickness in pixels from item i: 1 when absent; a wholly braced text is expanded
// and written back, then the card's element is read as a horizontal length; at least 1.
int32_t ShapeThickness(HandlerCall& call, qsizetype i);

// The pen for the EDGE settings: the ordinary solid pen while they are the defaults, no line
// with NULL, else a geometric pen of the type, tip and join (CUSTOM through the engine's dash
// pattern, rebuilt here; a pattern without a dash draws nothing).
TPen ShapePen(TEngine& engine, const TDeck& deck, TColor color, int32_t thickness);
// A geometric pen of the EDGE type, tip and join; the dashes serve the CUSTOM type only.
TPen CreateLinePen(const TDeck& deck, TColor color, int32_t width, std::span<const uint32_t> dashes);

// The border entry from its text (empty is black) and the pen colour; the brush takes the same
// colour, as a shape without a fill parameter has it.
ShapePaint BorderPaint(TDeck& deck, const QString& border);
// The fill entry from its text ("EMPTY" in any case, or empty: no fill, a clear brush). A brush
// that takes a colour has the BRUSH style and picture.
void SetFillPaint(TDeck& deck, ShapePaint& paint, const QString& fill);
// The paint of a flood fill, which has no border: the fill entry (a gradient drawn in a random
// placeholder colour) and its brush.
ShapePaint FloodPaint(TDeck& deck, const QString& fill);

// Pattern-like items: item i upper-cased, the card's element, expanded when the element is
// wholly braced; empty when absent.
QString UpperBracedParam(HandlerCall& call, qsizetype i);
// The point of items xItem and xItem + 1 (braces expanded and written back) in card pixels.
QPoint PointParam(HandlerCall& call, qsizetype xItem);
// The smallest rectangle holding every point (at least one).
EdgeRect BoundsOf(std::span<const QPoint> points);

// Logs that a dash walk of the canvas stopped at the dash limit, when one did.
void ReportCutDashes(HandlerCall& call, const TCanvas& canvas);

// The gradients of the pair painted over their placeholder colours within the area (border
// first); a gradient that asks for too much work is reported.
void PaintFillGradients(HandlerCall& call, QImage& bitmap, const TFillPair& fills, int32_t left, int32_t top,
    int32_t width, int32_t height);

// How HEXGRID labels its cells: the label parts in the order of the flags ("L" letters of the
// sequence number, "N" the number, "P" the number padded with the sequence mask, "C" column and
// row, "2" column and doubled row, "E" column letters and row), the separator that joins a pair
// (none: each padded with the pair mask and set side by side), and the two masks.
struct HexLabelFormat {
    QString Parts;
    QChar Separator;
    QString PairMask;
    QString SequenceMask;
};

// The label lines of the cell in column and row (from 1), sequence numbered over the grid.
QStringList HexCellLabel(const HexLabelFormat& format, int32_t column, int32_t row, int32_t sequence);
