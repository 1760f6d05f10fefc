// The drawing surface of card and work bitmaps: a pen, a brush and a current position, with the
// pixel rules of the Windows GDI that the shape directives are written for.
//
// Coordinates are pixel positions: the point (x, y) is the pixel in column x, row y. Boxes
// (x1, y1, x2, y2) exclude their right and bottom edges: Rectangle(0, 0, 10, 10) with a 1-pixel
// pen paints columns and rows 0 to 9. The outline of a closed shape runs through the pixel
// positions of its box and a pen is centred on it, so a wider pen reaches outside the box by half
// its width (an inside-frame pen excepted). Nothing is antialiased. Anything outside the bitmap
// is clipped; no input, however large, degenerate or reversed, allocates or loops beyond the
// bitmap's size and the number of points given.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Line styles in the order the platform numbers them.
enum class TPenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame, UserStyle };

enum class PenEndCap : uint8_t { Round, Square, Flat };
enum class PenJoin : uint8_t { Round, Bevel, Miter };

// Fill styles in the order the platform numbers them; the hatch styles draw lines 8 pixels apart
// in the brush colour and leave the pixels between them as they were. FDiagonal runs from top
// left to bottom right, BDiagonal from top right to bottom left.
enum class TBrushStyle : uint8_t {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

// FloodFill: Border fills up to pixels of the given colour, Surface fills the pixels that have it.
enum class TFillStyle : uint8_t { Border, Surface };

// An ordinary pen (Geometric false) of width 1 or less is cosmetic: one pixel wide, with the
// platform's pixel dash patterns (Dash 18 on 6 off, Dot 3/3, DashDot 9/6/3/6, DashDotDot
// 9/3/3/3/3/3), counted along the line's longer axis. An ordinary pen wider than one pixel draws
// solid with round ends and joins, whatever its dash style. A geometric pen has its own width,
// end caps, joins (a miter longer than 10 widths falls back to a bevel) and dashes: Dash 3 widths
// on, 1 off; Dot 1/1; DashDot 3/1/1/1; DashDotDot 3/1/1/1/1/1; UserStyle the lengths of Dashes in
// pixels, alternately dash and gap, repeated (an odd count alternates through the list twice).
// Each dash gets the pen's end caps, so a dash of length 0 is a dot with round or square caps and
// nothing with flat ones. UserStyle with no lengths, or only zeros, draws solid. InsideFrame
// draws solid, and keeps the pen inside the box of Rectangle, Ellipse, RoundRect and Pie.
struct TPen {
    TColor Color = 0;
    int32_t Width = 1;
    TPenStyle Style = TPenStyle::Solid;
    bool Geometric = false;
    PenEndCap EndCap = PenEndCap::Round;
    PenJoin Join = PenJoin::Round;
    std::vector<uint32_t> Dashes;
};

// A geometric pen; width below 1 counts as 1.
TPen GeometricPen(TColor color, int32_t width, TPenStyle style, PenEndCap endCap, PenJoin join,
    std::span<const uint32_t> dashes = {});

// A brush with a Bitmap fills with that picture, tiled from the canvas's brush origin, in place
// of its colour and style (a Clear style still fills nothing).
struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::Solid;
    QImage Bitmap;
};

// Draws on a bitmap it does not own, which must outlive it. Bitmaps in Format_RGB32,
// Format_ARGB32 and Format_ARGB32_Premultiplied are drawn on, always opaquely (alpha 255); on a
// null bitmap or one of another format every operation does nothing.
class TCanvas {
public:
    explicit TCanvas(QImage& bitmap);

    TPen Pen;
    TBrush Brush;
    // Where the tiles of hatch and picture brushes start.
    QPoint BrushOrigin;

    // Dashes one stroke draws at most: the rest of a longer dashed line is left out.
    static constexpr size_t DashLimit = 1'000'000;
    // The strokes of this canvas that stopped at DashLimit, for the caller to report.
    int32_t CutStrokes = 0;

    int32_t Width() const;
    int32_t Height() const;
    QImage& Bitmap() { return m_bitmap; }

    // The pixels of row y (0xAARRGGBB values), or nullptr when y is outside the bitmap or the
    // bitmap is not drawn on. The first call detaches a shared bitmap.
    QRgb* ScanLine(int32_t y);

    // Limits the drawing operations below to the pixels of the rectangle that lie in the bitmap,
    // until ClearClipRect; an empty rectangle lets nothing through. ScanLine is not limited.
    void SetClipRect(const QRect& rect) { m_clip = rect; }
    void ClearClipRect() { m_clip.reset(); }
    std::optional<QRect> ClipRect() const { return m_clip; }

    QPoint PenPos() const { return m_penPos; }
    void MoveTo(int32_t x, int32_t y);
    // A line from the pen position to (x, y), which becomes the pen position. A cosmetic pen
    // leaves the pixel at (x, y) unpainted, so consecutive lines paint each pixel once and a line
    // to the pen position itself paints nothing; a geometric pen caps both ends (a zero-length
    // line with round or square caps is a dot).
    void LineTo(int32_t x, int32_t y);

    // Closed shapes are filled with the brush, then outlined with the pen. Their corners may be
    // given in any order; a box of zero width or height draws nothing.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Corners are quarter ellipses cornerWidth by cornerHeight pixels, at most the box's size:
    // at full size the shape is the Ellipse of the box; 0 or 1 gives square corners.
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth, int32_t cornerHeight);
    // The slice of the box's Ellipse from the ray through (x3, y3) counter-clockwise to the ray
    // through (x4, y4), both from the centre; equal rays give the whole ellipse.
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    // Filled by the alternate (even-odd) rule and closed back to the first point; fewer than two
    // points draw nothing.
    void Polygon(std::span<const QPoint> points);

    // Open lines with the pen only; the pen position does not change. Fewer than two points draw
    // nothing. A cosmetic pen leaves the last point's pixel unpainted, as LineTo does.
    void Polyline(std::span<const QPoint> points);
    // Cubic Bezier curves: a start point, then for each curve two control points and its end
    // point. A count that is not 1 + 3n (n >= 1) draws nothing.
    void PolyBezier(std::span<const QPoint> points);

    // With the brush and no pen: FillRect fills columns x1 .. x2 - 1 and rows y1 .. y2 - 1,
    // FrameRect paints only the outermost of them. A rectangle with x2 <= x1 or y2 <= y1 draws
    // nothing.
    void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void FrameRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Fills with the brush the 4-connected area around (x, y) whose pixels are not color
    // (Border) or are color (Surface), alpha ignored. False, with nothing drawn, when (x, y) lies
    // outside the bitmap or its own pixel ends the area.
    bool FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style);

private:
    bool IsDrawable() const;

    QImage& m_bitmap;
    QPoint m_penPos;
    std::optional<QRect> m_clip;
};
