// Private pieces of TCanvas: figures in pixel positions, the pen as it draws, and the painters
// that turn outlines and spans into pixels.
#pragma once

#include "raster/u_TCanvas.h"

#include <QPointF>
#include <QPolygonF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace canvasraster {

// The 32-bit rows of the bitmap being drawn on.
struct PixelRows {
    uchar* Bits = nullptr;
    qsizetype Stride = 0;
    int Width = 0;
    int Height = 0;
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(Bits + y * Stride); }
};

// Connected points in pixel positions; fractions lie between pixels.
struct Figure {
    std::vector<QPointF> Points;
    bool Closed = false;
    // One-pixel lines round halves towards this point, so that a figure symmetric about it is
    // drawn symmetric; without it halves round up.
    std::optional<QPointF> TieCentre;
};

// What a TPen draws: nothing, one-pixel lines, or a stroke of a width with caps and joins.
struct PenShape {
    bool Visible = false;
    bool Cosmetic = true;
    QRgb Color = 0xFF000000;
    double Width = 1;
    PenEndCap EndCap = PenEndCap::Round;
    PenJoin Join = PenJoin::Round;
    // Lengths in pixels, alternately on and off, an even count with a positive sum; empty: solid.
    std::vector<double> Dashes;
    bool InsideFrame = false;

    // How far a box outline moves inwards so that the stroke stays inside the box.
    double FrameInset() const { return InsideFrame && !Cosmetic ? (Width - 1) / 2 : 0; }
};

PenShape ResolvePen(const TPen& pen);

// How far outside its points a stroke of the width may show: more than any cap, join or miter
// reaches. Strokes are clipped to the bitmap widened by it.
inline double StrokeReach(double width) { return 6 * width + 16; }

// Paints spans of one row with a brush: a colour, a hatch or a tiled picture.
class BrushSpans {
public:
    static BrushSpans Solid(QRgb color);
    BrushSpans(const TBrush& brush, QPoint origin);

    bool Paints() const { return m_kind != Kind::None; }
    // Columns x0 .. x1 - 1 of row y, which the caller has clipped to the bitmap.
    void Paint(const PixelRows& rows, int y, int x0, int x1) const;

private:
    enum class Kind : uint8_t { None, Solid, Hatch, Tile };
    BrushSpans() = default;

    Kind m_kind = Kind::None;
    QRgb m_color = 0xFF000000;
    TBrushStyle m_hatch = TBrushStyle::Solid;
    QImage m_tile;
    QPoint m_origin;
};

enum class FillRule : uint8_t { Alternate, Winding };

// Fills every pixel whose position lies inside the polygons (each closed back to its first
// point). A position on a left or top edge counts as inside, one on a right or bottom edge as
// outside, so shapes that share an edge share no pixel.
void FillPolygons(
    const PixelRows& rows, std::span<const QPolygonF> polygons, FillRule rule, const BrushSpans& brush);

// One-pixel lines through the figure's points (rounded to pixels), each line leaving its end
// pixel to the next; dashes count pixels along each line's longer axis, continuing from line to
// line. A closed figure whose points all round to one pixel paints that pixel.
void DrawCosmeticFigure(const PixelRows& rows, const Figure& figure, const PenShape& pen);

// The pen's stroke of the figure, with its caps, joins and dashes; false when its dashes stopped
// at TCanvas::DashLimit.
bool StrokeGeometricFigure(const PixelRows& rows, const Figure& figure, const PenShape& pen);

// Points of an elliptic arc, both ends included: angles are parametric, in radians,
// counter-clockwise on the screen (y grows downwards), 0 at the right.
void AppendArc(
    std::vector<QPointF>& points, QPointF centre, double rx, double ry, double start, double sweep);
// Points of a cubic Bezier curve after its start point, its end point included.
void AppendBezier(std::vector<QPointF>& points, QPointF p0, QPointF p1, QPointF p2, QPointF p3);

// One byte per pixel, 1 for the pixels of the flood-filled area; empty when nothing fills.
std::vector<uint8_t> FloodArea(const PixelRows& rows, int x, int y, QRgb color, TFillStyle style);

} // namespace canvasraster
