// VORONOI's back end: a rectangle of the card painted as a Voronoi diagram around weighted seeds.
#pragma once

#include "core/u_TVoroSeed.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

struct VoronoiStyle {
    bool Euclidean = true; // else the sum of the absolute coordinate differences
    // Every cell in its seed's colour; otherwise a pixel's colour is blended along the seeds in
    // list order, each step weighted by the pixel's distances to the blend so far and the seed.
    bool Flat = true;
    bool Hsb = false; // blends on hue, saturation and brightness instead of red, green and blue
    // Pixels whose distances to their own seed and to the next nearest differ by less than this
    // keep what was drawn before: bands between the cells.
    int32_t Separation = 0;
};

// Each channel of from moved toward to by t, rounded half to even; with hsb the hue, saturation
// and brightness move linearly (the hue along the numbers, never across 360).
TColor LerpColor(bool hsb, double t, TColor to, TColor from);

// Paints the part of area inside the 32-bit bitmap: every pixel belongs to the seed with the
// smallest distance divided by its weight (the first on ties). A pixel of a seed with a gradient
// of its own takes the gradient at its distance over the farthest distance within that seed's
// cell (set in the seed's MaxDistance), whatever the style. No seeds: nothing is painted.
// Rows run on several threads; no random numbers are drawn.
void DrawVoronoi(QImage& bitmap, const QRect& area, std::vector<TVoroSeed>& seeds, const VoronoiStyle& style);
