// The effects COLORCHANGE applies to an area of a card instead of replacing colours: blur,
// invert, scatter, pixelate and sorting by brightness. They work in place on Format_RGB32
// bitmaps (other formats are left alone) and report nothing.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

class ScriptRandom;

// The area, columns X1 to X2 and rows Y1 to Y2 inclusive (it may reach beyond the bitmap: only
// the part inside is changed), with the radius of its rounded corners in pixels (0: square).
// Pixels in a corner square of the area but outside its quarter circle never change.
struct EffectArea {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t Radius = 0;
};

// A mask PNG's picture when its colour type carries alpha (grey or RGB with alpha), else a null
// image: the effect then applies fully. False (mask null) when the file is no readable PNG.
// A mask is stretched over the area (X2 - X1 by Y2 - Y1, its last column and row standing for
// everything beyond), and a channel moves from old toward new by alpha / 255, cut toward the old.
bool ReadEffectMask(const QString& fileName, QImage& mask);

// A 5 x 5 schema of weights or allowed cells, row by row from two rows above and two columns
// left of the pixel: character k is a digit, or counts as 1 when missing or not a digit.
using EffectSchema = std::array<int32_t, 25>;
EffectSchema ReadEffectSchema(QStringView text);

// Passes times, every pixel of the area off the bitmap's two outermost rows and columns becomes
// the weighted 5 x 5 average of the picture as the pass found it (integer division by the
// weight sum, 1 when that is 0). An empty schema text weighs every cell 1 and divides by 25.
void BlurArea(QImage& bitmap, const EffectArea& area, const QImage& mask, QStringView schema, int32_t passes);

// Every channel of the area becomes 255 minus itself.
void InvertArea(QImage& bitmap, const EffectArea& area, const QImage& mask);

// Passes times, every pixel of the area off the bitmap's two outermost rows and columns takes
// the colour of a cell of its 5 x 5 neighbourhood drawn from random among the cells the schema
// allows (not 0; all when none is, or the text is empty), as the pass found it. With colourNoise,
// blue, green and red then each get random(colourNoise) - colourNoise div 2 added, limited to
// 0 to 255.
void ScatterArea(QImage& bitmap, const EffectArea& area, const QImage& mask, QStringView schema, int32_t colourNoise,
    int32_t passes, ScriptRandom& random);

// Blocks of size x size from the area's top-left take their average colour (each channel
// rounded half to even). The blocks cover columns X1 to X2 - 2 and rows Y1 to Y2 - 2: the
// area's last two columns and rows stay, unlike the other effects, which reach X2 and Y2. The
// mask stretches over those blocks' region (X2 - X1 - 1 by Y2 - Y1 - 1). A size below 1 counts 1.
void PixelateArea(QImage& bitmap, const EffectArea& area, const QImage& mask, int32_t size);

// In every row of the area, the pixels whose brightness (largest channel x 100 / 255) lies in
// minBrightness to maxBrightness are sorted by it, dark to light (light to dark with
// descending), keeping the order of equals; the other pixels stay where they are and split the
// row into runs sorted apart. Corners are not rounded for sorting.
void SortAreaByBrightness(QImage& bitmap, const EffectArea& area, bool descending, double minBrightness,
    double maxBrightness);
