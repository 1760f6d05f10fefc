// Work on the 32-bit copy of an image before it is laid onto a card: transparency by key colours
// or a colour range, alpha gradients, a PNG mask, and colour correction by channel tables.
// Every operation changes the picture (Format_ARGB32, not premultiplied) in place; the colour
// bits stay wherever only the alpha is set.
#pragma once

#include "core/u_Function_Colors.h"
#include "core/u_TAlphaSpec.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

// ---- Alpha gradients ----------------------------------------------------------------------

// The alpha gradient its settings' angle asks for: 360 to 364 the shaped kinds 0 to 4, 401 to 500
// a star of angle - 400 points, any other angle a linear gradient across the picture along
// that angle (plus the GRADIENTS rotation). The caller skips the plain alpha (angle 9999).
void ApplyAlphaSpec(QImage& bitmap, const TAlphaSpec& spec);
// Alpha from start at p0 to alpha at p1 (the points first drawn toward their midpoint by
// amount percent), folded by dollar, inverted by exclamation, both by percent. Transparent
// pixels stay so; equal points change nothing.
void ApplyLinearAlphaGradient(QImage& bitmap, QPoint p0, QPoint p1, bool percent, bool dollar, bool exclamation,
    int32_t amount, int32_t startAlpha, int32_t alpha);
// The shaped alpha gradient of kind 0 to 5 (radial, ellipse, square, rhombus, conic, star of
// points tips) about the settings' centre: full alpha at the centre, falling toward the far corner.
void ApplyShapedAlphaGradient(QImage& bitmap, const TAlphaSpec& spec, int32_t kind, int32_t points);

// ---- Masks and keys -----------------------------------------------------------------------

// Limits every pixel's alpha by the alpha of the mask PNG stretched over the picture. A PNG
// without an alpha channel (colour types other than 4 and 6) changes nothing. False when the
// file is no readable PNG.
bool ApplyMaskFile(QImage& bitmap, const QString& fileName);
// Alpha from each pixel's place between the two colours, averaged over the channels in which
// they differ; equal colours make every pixel transparent.
void AlphaFromColorRange(QImage& bitmap, QRgb clear, QRgb solid);

// Keyed pixels become white with alpha 0. Mode 1 to 5 keys the colour of the top-left,
// top-right, bottom-left, bottom-right or centre pixel with the first tolerance; any other mode
// the listed colours, colour i with tolerance i modulo the number of tolerances. A tolerance
// of 0 (all of them, for a list) keys exact colours; otherwise a pixel is keyed when its
// L*a*b* distance from a key colour is at most the tolerance.
void ChromaKey32(QImage& bitmap, int32_t mode, std::span<const TColor> colors, std::span<const int32_t> tolerances);
void KeyColor32(QImage& bitmap, QRgb key);
void KeyColors32(QImage& bitmap, std::span<const QRgb> keys);
void KeyColorLab32(QImage& bitmap, QRgb key, int32_t tolerance);
void KeyColorsLab32(QImage& bitmap, std::span<const QRgb> keys, std::span<const int32_t> tolerances);
int32_t SumInts(std::span<const int32_t> values);

// ---- Colour correction --------------------------------------------------------------------

// One channel's new value for each old one.
using ChannelCurve = std::array<uint8_t, 256>;
// Gain, contrast and brightness 0 to 255, 128 neutral (all three neutral: the identity).
ChannelCurve BuildChannelCurve(int32_t gain, int32_t contrast, int32_t brightness);
// Moves the channels away from (s above 0) or toward (below 0) their lightness; -128 greys.
void SaturatePixel(int32_t& red, int32_t& green, int32_t& blue, int32_t s);
// Every pixel's channels through their tables, then saturated unless saturation is 128; the
// alpha stays.
void ApplyChannelCurves32(QImage& bitmap, const ChannelCurve& red, const ChannelCurve& green, const ChannelCurve& blue,
    int32_t saturation);
// Gains per channel, shared brightness, contrast and saturation, each 0 to 255 (128 neutral).
void CorrectColors32(QImage& bitmap, int32_t redGain, int32_t greenGain, int32_t blueGain, int32_t brightness,
    int32_t contrast, int32_t saturation);
// COLOR's tint: the colour text "#RRGGBB" gives the gains, the text "&BBCCSS" brightness,
// contrast and saturation; a missing or unreadable pair counts as 128 (no change).
void ApplyColorAdjust(QImage& bitmap, QStringView colorText, QStringView briConSatText);
