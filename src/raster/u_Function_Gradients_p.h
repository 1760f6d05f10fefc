// The position of a pixel in a shaped gradient, shared by the colour fills and the alpha
// gradients of 32-bit images.
#pragma once

#include "u_Function_Gradients.h"

#include <cstdint>

// Where a shaped gradient is centred and how fast its position grows.
struct ShapeFrame {
    double CentreX = 0;
    double CentreY = 0;
    double Scale = 0;
    double AspectX = 1;
    double AspectY = 1;
    double Sector = 0;
    double Half = 0;
    // The rotation's cosine and sine, for the pixels without a scatter angle of their own.
    double Cos = 1;
    double Sin = 0;
};

// The gradient position (unclamped) of the pixel at x, y; offset is the pixel's scatter angle.
double ShapePosition(
    const ShapeFrame& f, const GradientSettings& s, GradientShape shape, int32_t x, int32_t y, double offset);
