// Text set glyph by glyph along a curve: TEXT and TEXTFONT along an ellipse (whole, three
// quarters, half or a quarter of it) or along the last BEZIER curve.
//
// The curve is flattened into a polyline the way the canvas draws Bezier curves, the glyphs are
// spaced along it by their advance widths in font (as the caller made it, measured on the
// canvas's bitmap), and each glyph is turned to the direction of the polyline segment under its
// centre, in whole degrees. Glyphs are drawn in color; with an outline width they are outlined
// with a pen of that width in color and filled with the canvas's brush (a clear brush leaves
// them hollow). Coordinates are pixels of the canvas's bitmap.
//
// The result of every routine is the spacing used between glyphs, in pixels: the spacing given
// when not fitting, the computed one when fitting (negative when the text is longer than the
// curve), 0 when nothing was drawn. Nothing is reported: an empty text, a point count that is
// not 3k + 1 or a curve of one point draws nothing. Work is bounded by the text's length; a
// glyph whose place lies far outside the bitmap is skipped.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Numbers.h" // EdgeRect

#include <QFont>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

class TCanvas;

// How the glyphs sit on the curve.
enum class CurvedTextMode : uint8_t {
    Start = 0, // from the curve's start
    Centred = 1, // centred on the curve's length
    Reversed = 2, // from the curve's end backwards, turned over: reads on the other side
};
// Mode numbers as TEXT hands them over: 1 centred, 2 reversed, any other the start.
CurvedTextMode CurvedTextModeOf(int32_t code);

// The text along a poly-Bezier: points holds a start point and then, per cubic segment, two
// control points and its end (3k + 1 points). rotation (degrees) is added to every glyph's
// angle. fit spreads the glyphs over the whole curve: the free length divided by the glyph count
// (divideByN) or by the count minus one, and a single glyph gets spacing 0; otherwise spacing
// pixels go between glyphs. penWidth 0 draws plain glyphs; any other value (rounded) outlines
// them. Glyphs are measured and counted by Unicode code point; a character below code 32 has the
// width of the space. A spacing that is not a finite number counts as 0.
double DrawTextOnPath(TCanvas& canvas, const QFont& font, TColor color, std::span<const QPoint> points,
    const QString& text, double rotation, bool divideByN, bool fit, double spacing, double penWidth,
    CurvedTextMode mode);

// The text along the ellipse inscribed in rect, starting at its top centre, clockwise or
// anticlockwise on the screen. The rectangle first shrinks on every side by offsetPercent
// (limited to 0..99) of half its width and height. kind: 0 the whole ellipse, 1 three quarters
// (to the left or right end), 2 half (clockwise: the right half from the top; anticlockwise:
// the right half from the bottom), 3 a quarter (clockwise: the top right from the top;
// anticlockwise: the top right from the right end); other kinds act as 0. Fitting divides by the
// glyph count for the whole ellipse and three quarters, by the count minus one otherwise.
double DrawTextOnEllipse(TCanvas& canvas, const QFont& font, TColor color, const QString& text,
    const EdgeRect& rect, bool clockwise, bool fit, int32_t kind, int32_t offsetPercent, double penWidth,
    double rotation, double spacing, CurvedTextMode mode);

// The text along one cubic Bezier curve: start, two control points, end (TDeck::LastBezier's
// order). Fitting divides by the glyph count minus one.
double DrawTextOnBezier(TCanvas& canvas, const QFont& font, TColor color, const QString& text,
    const std::array<QPoint, 4>& curve, bool fit, double penWidth, double rotation, double spacing,
    CurvedTextMode mode);
