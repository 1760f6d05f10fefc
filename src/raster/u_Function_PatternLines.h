// Lines of the shape directives drawn with the script's dash patterns (letters O, D and S), lines
// cut into lanes, single Bezier curves and the bevel of a button. The caller sets the canvas's pen
// (colour, width, caps, joins) beforehand.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QImage;
class TCanvas;

// The dash list of a pattern, in pixels, one element per letter: "O" a dot of scale div 100 (1.0
// at scale 1), "D" a dash of 1.5 x scale (2.0 at scale 1), "S" a gap of the same length given
// negative. Other characters are skipped; a pattern of "O" letters alone is read as if each were
// followed by "S". A scale below 1 counts as 1, so every walk leaves its segment.
std::vector<double> PatternDashes(const QString& pattern, int32_t scale);

// The polyline through points with the pattern laid along it: each element ends at its exact
// distance along the line (rounded to a pixel) and the phase runs on over the corners. An empty
// pattern, or one without O, D or S, draws the plain polyline. Fewer than two points draw
// nothing. A walk stops after TCanvas::DashLimit elements and counts in the canvas's CutStrokes.
void DrawPatternPolyline(TCanvas& canvas, std::span<const QPoint> points, int32_t scale, const QString& pattern);
void DrawPatternLine(
    TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale, const QString& pattern);

// The line cut into segments equal parts numbered from 0, of which the odd ones are drawn when
// drawOdd and the even ones when drawEven, each part with its own pattern walk; with both set,
// one walk over the whole line. Neither set, or (one set and) segments below 1, draws nothing.
void DrawSegmentedLine(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale,
    const QString& pattern, int32_t segments, bool drawOdd, bool drawEven);

// One cubic Bezier curve from (x1, y1) to (x4, y4) with the control points (x2, y2) and (x3, y3),
// flattened as the canvas flattens every curve, so text laid on the same four points follows it.
void DrawBezier(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
    int32_t x4, int32_t y4);

// The rectangle (x, y, width, height) of a 32-bit bitmap tinted in place into a raised button
// (left +50, top +30, right -50, bottom -30 percent) or a pressed one (signs swapped). The bands
// are depth + 1 pixels wide and meet in mitred corners, where a pixel is tinted by both bands in
// turn. With fade each band's amount falls to 0 at distance depth from its edge; fade with a
// depth below 1 tints nothing. Only pixels inside the bitmap change.
void DrawBevelButton(
    QImage& bitmap, int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, bool pressed, bool fade);
