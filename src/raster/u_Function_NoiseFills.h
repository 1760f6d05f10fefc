// The gradients without angles: Perlin noise over a colour run ("&") and random colours of the
// run or of its bands ("%", stripes "ç", continuity "!"), each followed by smoothing passes.
//
// Both work on Format_RGB32 bitmaps only, paint the rectangle's pixels that lie in the bitmap,
// and with useMask only those whose colour equals maskColor. They draw from
// ScriptRandom::Process() in a fixed order (noise: one draw per cell of the rectangle, column by
// column; random: per painted pixel, row by row), so one seed reproduces a fill. Nothing here
// reports: the callers bound the counts first.
#pragma once

#include "core/u_Function_Colors.h"
#include "core/u_Function_Numbers.h" // EdgeRect

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// Octave counts run from 1 to 30: a period of 2^31 overflows, and octaves far beyond the
// rectangle's size add nothing.
inline constexpr int32_t MaxNoiseOctaves = 30;
// Smoothing passes beyond this would only cost time: the area is long flat by then.
inline constexpr int32_t MaxSmoothingPasses = 1000;

// A white-noise draw r in [0, 1) shaped by the amplitude: 0 and 1 keep it; a positive a pushes it
// toward 0 and 1 (r^a below 0.5, 1 - (1 - r)^a above); a negative one pulls it toward 0.5 with
// the root of |a| (-1 keeps it). The result stays in [0, 1).
double ShapeNoise(double r, double amplitude);

// W x H shaped draws into noise, stored and drawn column by column ([i * h + j] for column i,
// row j).
void MakeWhiteNoise(int32_t w, int32_t h, double amplitude, std::vector<double>& noise);

// The weighted sum of the smoothed octaves 0 .. octaves - 1 of the white noise, in its layout:
// octave o interpolates the noise between cells 2^o apart (wrapping round at the edges) and weighs
// half as much as octave o + 1, the coarsest 0.5; the sum is divided by the total weight, so the
// values stay in [0, 1). Octave counts are bounded to 1 .. MaxNoiseOctaves. The sum goes into
// perlin (resized to the noise's size).
void MakePerlinNoise(const std::vector<double>& base, int32_t w, int32_t h, int32_t octaves,
    std::vector<double>& perlin);

// The grey of a black-and-white noise value: round(value x 256), at most 255.
uint8_t PerlinGrey(double value);

// Noise with the amplitude (the GRADIENTS compression) and octaves, painted in grey levels when
// the run is exactly black and white (either order, dark for low values), else along the run's
// bands; then passes smoothing passes over the rectangle.
void FillNoiseGradient(QImage& bitmap, const EdgeRect& rect, std::span<const TColor> colors, double amplitude,
    int32_t passes, int32_t octaves, TColor maskColor, bool useMask);

// Random colours: with percent 0 each pixel one colour of the run, equally likely; otherwise a
// random band and a random point up to percent % along it (channels clamped to 0..255). With
// stripes each pixel after the first column continues the pixel to its left with probability
// 1 - 1 / (5 x stripes); with noContinuity only where that pixel's colour is one the fill made.
// Then passes smoothing passes over the rectangle.
void FillRandomGradient(QImage& bitmap, const EdgeRect& rect, std::span<const TColor> colors, int32_t stripes,
    int32_t passes, int32_t percent, TColor maskColor, bool useMask, bool noContinuity);
