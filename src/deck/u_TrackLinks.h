// What the deck gives the TRACK handler to draw when a section links to a stored line end.
#pragma once

#include <QLine>
#include <QPoint>

#include <array>
#include <cstdint>
#include <vector>

// What a TRACK link asks its handler to draw: the link (a straight line from Points[0] to
// Points[3], or a Bezier curve through the four points) and the lane rungs beside it.
struct TrackLinkShape {
    bool Curved = false;
    std::array<QPoint, 4> Points {}; // start, two control points (0 for a straight link), end
    std::vector<QLine> Rungs;
};
// Lane subdivisions beyond this draw no rungs: far more than a link has pixels.
inline constexpr int64_t TrackSubdivisionLimit = 100000;
