// Gradient texts and the linear and shaped gradient fills that paint them into card bitmaps.
//
// The fills work on Format_RGB32 bitmaps only (any other format is left untouched), paint the
// rectangle's pixels that lie inside the bitmap, and with a mask only the pixels whose colour
// equals the mask colour exactly: shapes are drawn in a solid key colour first and the gradient
// repaints that colour. Random transitions draw from ScriptRandom::Process() in a fixed order, so
// a fixed seed reproduces a drawing. Nothing here reports errors.
#pragma once

#include "core/u_Function_Colors.h"
#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_Objects.h" // TObjBand

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class QImage;
class TDeck;

// What a gradient text asks for, read by ReadGradientText.
struct GradientSpec {
    enum class Kind { Angles, Noise, Random };

    std::vector<TColor> Colors; // at least two: a single colour is doubled
    Kind Fill = Kind::Random;
    std::vector<double> Angles; // Angles kind: at least one
    int32_t Octaves = 0; // Noise kind: the value after "&"
    int32_t Smooth = 1; // Noise and Random kinds: the value after "$"
    int32_t Percent = 0; // Random kind: the value after "%"
    int32_t Stripes = 0; // the number of "ç" (code 231)
    bool NoContinuity = false; // the text held "!"
    // Not empty when the text asked for more than MaxGradientAngles angles (only the first are
    // kept), for noise octaves outside 1 .. MaxNoiseOctaves or more smoothing passes than
    // MaxSmoothingPasses (each bounded): the message that names the count.
    QString Problem;
};

// Every angle adds an axis that each pixel visits; more would only cost time.
inline constexpr int32_t MaxGradientAngles = 256;

// Reads a gradient text: the "ç" are counted and removed, then every "!" (NoContinuity); the
// text is cut before every "#" after its first character and each piece's colour (up to the
// first of "@", "&", "%", "$" in the last piece) read with deck.ParseColor, so placeholders
// resolve and LastColor ends as the last colour. The last piece decides the kind: with "@" the
// numbers after each "@" are angles; else with "&" noise, its octaves after "&" and smoothing
// after "$" in either order; else random, its percentage after "%" and smoothing after "$" in
// either order. Numbers are expressions evaluated against DefaultCounters(); octaves, smoothing
// and percentage are rounded half to even. An empty text gives two black colours.
GradientSpec ReadGradientText(TDeck& deck, QStringView text);

// The deck's GRADIENTS settings as the fills use them; Map already upper-cased.
struct GradientSettings {
    QString Map;
    double Compression = 1;
    double Rotation = 0;
    uint8_t Mode = 0; // 0 N, 1 F, 2 M, 3 A, 4 P
    QPoint Point;
    double Factor = 1;
    double Twist = 0;
    double Scatter = 0;
};
GradientSettings GradientSettingsOf(const TDeck& deck);

// The shapes of the shaped fill, chosen by a gradient's first angle.
enum class GradientShape : int32_t { Radial = 0, Ellipse = 1, Square = 2, Rhombus = 3, Conic = 4, Star = 5 };
struct ShapeChoice {
    bool Shaped = false; // false: a linear angle
    GradientShape Shape = GradientShape::Radial;
    int32_t Points = 0; // Star only: round(angle - 400)
};
// Exactly 360 to 364: radial, ellipse, square, rhombus, conic; 401 to 500: a star; else linear.
ShapeChoice ChooseGradientShape(double firstAngle);

// The axes of the linear fill. AxisPoints has one point more than the other three lists.
struct LinearAxes {
    std::vector<QPoint> AxisPoints;
    std::vector<double> Angles;
    QStringList ColourTexts;
    std::vector<QPoint> PPoints;
};

// The axes for the rectangle x, y, w, h. One angle and no bands: the two ends of one axis,
// half-length round(h or w / (2 compression)) (h when the angle is near vertical), turned by the
// angle alone; the first colour lies on the side the angle points to (0 right, 90 down).
// Otherwise the rectangle's centre, then one axis end per angle turned by angle + rotation (each
// with the whole colour run and settings.Point as weighting point), then one per band turned by
// its Position + Rotation with its own compression, colour text and Centre.
LinearAxes BuildLinearAxes(int32_t x, int32_t y, int32_t w, int32_t h, std::span<const TColor> colors,
    std::span<const double> angles, const GradientSettings& settings,
    std::span<const std::pair<QString, TObjBand>> bands);

// The linear fill. One angle: every pixel takes the position of its projection on the axis from
// AxisPoints[0] (position 0, first colour) to AxisPoints[1] (255), flat beyond both ends; an axis
// of two equal points paints nothing. Several angles: AxisPoints[0] is the centre; each axis i
// runs from AxisPoints[i + 1] (0) through the centre (127.5) to its mirror point (255), and mode
// combines the axes' colours: 0 the axis nearest in angle, 1 the second nearest, 2 the root mean
// square of those two, 3 that of all axes, 4 the mean weighted by the distance to PPoints[i]
// (mode 3 when all weights are 0); any other mode paints nothing. One random number per axis per
// painted pixel.
void FillLinearGradient(QImage& bitmap, const EdgeRect& rect, const LinearAxes& axes, TColor maskColor,
    bool useMask, const QString& map, uint8_t mode);

// The shaped fill over the colour run: the position grows from the rectangle's centre ((left +
// right) div 2, (top + bottom) div 2, or point when usePoint) at 255 * compression per corner
// distance of the rectangle (measured from its own centre). Ellipse, square and rhombus are
// stretched to the rectangle's aspect and turned by rotation; the conic position is the angle
// about the centre plus rotation (compression has no effect); a star of points tips scales the
// radial distance by (|half - angle mod sector| * factor / half + 1), its angle turned by
// rotation and by twist per unit of distance. With scatter every angle gets a random offset in
// [-scatter, scatter) per pixel. A rectangle without area, a one-pixel one, or a star without
// points paints nothing.
void FillShapedGradient(QImage& bitmap, const EdgeRect& rect, std::span<const TColor> colors, QPoint point,
    bool usePoint, GradientShape shape, int32_t points, TColor maskColor, bool useMask,
    const GradientSettings& settings);

// Paints an Angles-kind gradient into the rectangle x, y, w, h: the shaped fill when the first
// angle chooses a shape (its rotation plus the second angle, if any, for conic and star;
// centred on settings.Point in mode 4), else the linear fill over BuildLinearAxes. Does nothing
// for the other kinds.
void PaintAngleGradient(QImage& bitmap, int32_t x, int32_t y, int32_t w, int32_t h, const GradientSpec& spec,
    const GradientSettings& settings, std::span<const std::pair<QString, TObjBand>> bands, TColor maskColor,
    bool useMask);

// A gradient text (a run of 7-character colours, then "@" angle and "@" start) as a CSS
// background-image declaration, for HTML engines that paint gradients themselves. Angles 0 to
// 359 give a linear gradient (CSS counts from straight up, the program from the right: angle
// 0 is -90deg), 360 a circular and 361 an elliptic radial gradient, 364 a conic gradient from
// (90 - start) mod 360 degrees; any other angle, having no CSS form, gives the first colour
// alone without a declaration (empty without colours). An angle or start that is not an
// integer counts as 0. With convert every colour is written as CssRgba(colour, opacity).
QString GradientToCss(QStringView text, bool convert = false, int32_t opacity = 100);
