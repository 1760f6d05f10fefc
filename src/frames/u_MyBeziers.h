// Cubic Bezier curves as point lists, for placing frames along a curve.
#pragma once

#include <QPointF>

#include <array>
#include <cstdint>
#include <vector>

using TMyBezierPointArray = std::vector<QPointF>;

// P0 (start), P1 and P2 (handles), P3 (end).
using TMyBezierControls = std::array<QPointF, 4>;

// Flattens the curve into Points, from P0 to P3. Every accepted piece has its ends and its
// midpoint within Tolerance of each other, so the points lie about one tolerance apart, on
// straight stretches too. When Tolerance squared is 0, FallbackSquared is taken as the squared
// tolerance. The list ends with the last piece's end followed by P3 itself.
void BezierToPoints(TMyBezierPointArray& points, const TMyBezierControls& controls,
                    int32_t tolerance, double fallbackSquared);

// Dest becomes N points of Source: the first, the last, and N - 2 evenly spaced between.
// N below 1 or an empty Source gives an empty Dest.
void ResamplePoints(TMyBezierPointArray& dest, const TMyBezierPointArray& source, int n);
