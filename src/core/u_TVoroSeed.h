// One seed of a VORONOI diagram: its point, its flat colour, the weight that divides every
// distance to it, and optionally a gradient of its own along which its cell is painted.
#pragma once

#include "core/u_Function_Colors.h"

#include <QPointF>

#include <vector>

class TVoroSeed {
public:
    // A weight of 0 is stored as 1. Colors empty: the seed has one colour, color.
    TVoroSeed(QPointF point, TColor color, double weight, std::vector<TColor> colors = {});

    // The number of colours of the seed's own gradient: 1 without one.
    int32_t ColorCount() const;
    // The colour at fraction t (0 at the seed, 1 at its cell's farthest pixel) of the seed's
    // gradient, each channel linear between neighbouring colours and rounded half to even; the
    // last colour from t = 1 on; the flat colour for a seed without a gradient. t outside 0..1
    // counts as the nearer end.
    TColor ColorAt(double t) const;

    QPointF Point;
    TColor Color;
    TColorRGB Rgb; // Color's channels, kept beside it for blending
    double Weight;
    // The largest weighted distance of a pixel of the seed's cell, set by the diagram's first
    // pass for the second.
    double MaxDistance = 0;
    std::vector<TColor> Colors;
};
