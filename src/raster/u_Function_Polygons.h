// Outline geometry of the polygon shape directives (POLYGON, STAR, RHOMBUS, PIE and the hexagons
// of HEXGRID), drawn with the canvas's pen and brush.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

class TCanvas;
struct TEdgeStyle;

// The rhombus through the midpoints of the box's sides: (mx, top), (right - 1, my), (mx,
// bottom - 1), (left, my) with mx = round((left + right - 1) / 2) and my = round((top + bottom -
// 1) / 2), halves to even; filled with the brush and outlined with the pen.
void DrawRhombus(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Curved sides of a closed polygon: each corner bends through a cubic segment from the middle of
// one side to the middle of the next; the factors stretch the handles along the sides and the
// radii push them away from the centre. All four 0 round every corner through its vertex.
struct PolygonCurve {
    double FactorStart = 0;
    double FactorEnd = 0;
    double RadiusStart = 0;
    double RadiusEnd = 0;
};

// How much of a regular figure to draw and in what style. Sides startSide to endSide (numbered
// from 1, in either order) of all of them close the figure; a part is an open line over those
// sides, with the pen only. A closed figure is a Bezier path when curved (pen only, nothing for
// fewer than 3 sides), a piece-by-piece outline after the schema when it is not empty (pen only),
// else a polygon filled with the brush and outlined with the pen.
//
// Schema: items split at "-", side k (from 0) taking item k mod their count; an item of L
// characters cuts its side into L equal pieces: "1" draws its piece straight, a letter draws it
// in that letter's edge style ("A" to "Z" entries 0 to 25, "a" to "z" 26 to 51 of styles),
// anything else leaves it out. Blanks count as characters that leave a piece out.
struct PolygonOutline {
    int32_t StartSide = 1;
    int32_t EndSide = 0; // 0: the last side
    bool Curved = false;
    PolygonCurve Curve;
    QString Schema;
};

// The regular polygon of sides corners (at least 1) fitted to the shorter side of the box and
// centred in it; angle 0 puts the last vertex straight above the centre, angles turn clockwise.
// Sides beyond what the box can show are the caller's to refuse.
void DrawRegularPolygon(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sides,
    double angle, const PolygonOutline& outline, std::span<const TEdgeStyle> styles);

// The star of points outer vertices (at least 1) at angle, alternating with inner vertices at
// innerAngle on a circle of factor percent of the radius: factor 0 puts them on the centre, 100
// with innerAngle equal to angle gives a regular polygon of 2 x points corners. Always closed and
// never curved; the schema as for polygons.
void DrawStar(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, int32_t points, double angle,
    double innerAngle, double factor, const QString& schema, std::span<const TEdgeStyle> styles);

// The slice of the ellipse of the box from startAngle clockwise to endAngle, in compass degrees
// (0 north, 90 east); the radials run at the true angle whatever the box's shape. Filled and
// outlined; equal angles give the whole ellipse.
void DrawPieSlice(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, double startAngle,
    double endAngle);
