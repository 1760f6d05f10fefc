/*
 * Builds one seed of a VORONOI diagram and chooses the colour a pixel of its cell gets from the
 * seed's own gradient. The choice depends on the pixel's fraction of the way to the cell's
 * farthest pixel.
 */
#include "core/u_TVoroSeed.h"

#include "core/u_Function_Convert.h"

#include <algorithm>
#include <cmath>

TVoroSeed::TVoroSeed(QPointF point, TColor color, double weight, std::vector<TColor> colors)
    : Point(point)
    , Color(color)
    , Rgb(ColorToRgb(color))
    , Weight(weight == 0 ? 1.0 : weight)
    , Colors(std::move(colors))
{
}

int32_t TVoroSeed::ColorCount() const
{
    return Colors.empty() ? 1 : int32_t(Colors.size());
}

TColor TVoroSeed::ColorAt(double t) const
{
    const int32_t n = int32_t(Colors.size());
    if (n == 0)
        return Color;
    // A NaN t also fails t > 0, so it takes the first colour.
    if (n == 1 || !(t > 0))
        return Colors.front();
    const double step = 1.0 / (n - 1);
    // With three colours step is 0.5: t = 0.75 gives k = 1 and f = 0.5, halfway between the second
    // and third colour, and t = 1 gives k = 2 and so the last colour.
    const int32_t k = int32_t(std::min<double>(std::trunc(t / step), n - 1));
    if (k + 1 >= n)
        return Colors.back();
    const double f = (t - step * k) / step;
    const TColorRGB from = ColorToRgb(Colors[size_t(k)]);
    const TColorRGB to = ColorToRgb(Colors[size_t(k) + 1]);
    const auto channel = [f](uint8_t a, uint8_t b) { return uint8_t(RoundHalfEven((b - a) * f + a)); };
    return RgbToColor({ channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B) });
}
