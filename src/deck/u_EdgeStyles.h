// The edge styles of a deck: how the schema letters of POLYGON and STAR draw the sides.
#pragma once

#include <cstdint>

// How a schema letter of POLYGON and STAR draws a piece of a side: Kind 0 a jagged line of random
// midpoint displacements (Factor the displacement), 1 a folded curve (Factor the fold angle in
// degrees, Bend 0 to 3 which way the quarters bulge), any other kind nothing; Depth levels of
// subdivision, ColorStep added to the pen's colour for each piece.
struct TEdgeStyle {
    int32_t Kind = 0;
    int32_t Depth = 0;
    int32_t Bend = 0;
    uint32_t ColorStep = 0;
    double Factor = 0;
};
// Letters "A" to "Z" are entries 0 to 25, "a" to "z" entries 26 to 51.
inline constexpr int EdgeStyleCount = 52;
