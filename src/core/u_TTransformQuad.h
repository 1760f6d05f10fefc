// The TRANSFORM directive's projection: where an image's four corners go.
#pragma once

#include <array>
#include <cstdint>

// A TRANSFORM quadrilateral: x1, y1 (top left), x2, y2 (top right), x3, y3 (bottom right),
// x4, y4 (bottom left), in percent of the image's width and height.
using TTransformQuad = std::array<int32_t, 8>;
// The quadrilateral that projects nothing.
inline constexpr TTransformQuad DefaultTransformQuad { 0, 0, 100, 0, 100, 100, 0, 100 };
