#include "u_Function_Gradients.h"
#include "u_Function_Gradients_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h" // IsNearVerticalAngle
#include "core/u_Random.h"
#include "deck/u_TDeck.h"
#include "u_Function_NoiseFills.h"
#include "u_RasterHelpers.h"
#include "u_TGradientData.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <tuple>

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
constexpr QChar StripeMark(u'\u00E7');
constexpr QRgb ColourBits = 0x00FFFFFF;

// ---- Reading the text -------------------------------------------------------------------------

// The text cut before every "#" after its first character.
std::vector<QStringView> ColorPieces(QStringView text)
{
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'#')
            continue;
        pieces.push_back(text.mid(start, i - start));
        start = i;
    }
    return pieces;
}

qsizetype FirstMark(QStringView piece)
{
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] == u'@' || piece[i] == u'&' || piece[i] == u'%' || piece[i] == u'$')
            return i;
    }
    return piece.size();
}

// The text after the first mark, up to the other mark or the end; no value without the mark.
std::optional<QStringView> MarkValue(QStringView marks, QChar mark, QChar other)
{
    const qsizetype at = marks.indexOf(mark);
    if (at < 0)
        return std::nullopt;
    const QStringView rest = marks.mid(at + 1);
    const qsizetype end = rest.indexOf(other);
    return end < 0 ? rest : rest.left(end);
}

double EvalMark(QStringView expression)
{
    TarCounters counters = DefaultCounters();
    return EvalExpression(expression, counters);
}

int32_t RoundedMark(std::optional<QStringView> value, int32_t absent)
{
    return value ? RoundToInt32(EvalMark(*value)) : absent;
}

// The count within low .. high; a count outside becomes the gradient's problem text, naming it.
int32_t BoundedCount(int32_t count, int32_t low, int32_t high, const QString& what, GradientSpec& spec)
{
    if (count >= low && count <= high)
        return count;
    const int32_t bounded = std::clamp(count, low, high);
    spec.Problem = QStringLiteral("Invalid ") + what + QStringLiteral(" <") + QString::number(count)
        + QStringLiteral(">, ") + QString::number(bounded) + QStringLiteral(" is used");
    return bounded;
}

void ReadAngles(QStringView marks, GradientSpec& spec)
{
    const QList<QStringView> parts = marks.mid(marks.indexOf(u'@') + 1).split(u'@');
    if (parts.size() > MaxGradientAngles) {
        spec.Problem = QStringLiteral("Too many gradient angles <") + QString::number(parts.size())
            + QStringLiteral(">, only the first ") + QString::number(MaxGradientAngles)
            + QStringLiteral(" are used");
    }
    const qsizetype count = std::min<qsizetype>(parts.size(), MaxGradientAngles);
    for (qsizetype i = 0; i < count; ++i)
        spec.Angles.push_back(EvalMark(parts[i]));
}

// ---- Pixels -----------------------------------------------------------------------------------

uint8_t ChannelByte(double value)
{
    return uint8_t(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

QRgb PixelOf(const GradientChannels& c)
{
    return qRgb(ChannelByte(c.Red), ChannelByte(c.Green), ChannelByte(c.Blue));
}

// NaN and values below 0 give 0, values above 255 give 255.
double ClampPosition(double j)
{
    return j > 0 ? std::min(j, 255.0) : 0.0;
}

uint64_t PixelCount(const PixelSpan& span)
{
    return uint64_t(span.Right - span.Left) * uint64_t(span.Bottom - span.Top);
}

bool CanPaint(const QImage& bitmap)
{
    return bitmap.format() == QImage::Format_RGB32;
}

// The colour bits a masked fill repaints.
QRgb MaskBits(TColor maskColor)
{
    return ColorToQRgb(maskColor) & ColourBits;
}

// Calls paint(x, y, pixel) for every pixel of the span that the mask lets through, a row pointer
// taken once per row.
template <typename Paint>
void ForEachPaintedPixel(QImage& bitmap, const PixelSpan& span, TColor maskColor, bool useMask, Paint&& paint)
{
    const QRgb mask = MaskBits(maskColor);
    for (int32_t y = span.Top; y < span.Bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int32_t x = span.Left; x < span.Right; ++x) {
            if (useMask && (row[x] & ColourBits) != mask)
                continue;
            paint(x, y, row[x]);
        }
    }
}

// ---- Linear fill ------------------------------------------------------------------------------

// One axis of the linear fill: position 0 at Origin, 255 at Origin + (U, V).
struct OneAxis {
    QPoint Origin;
    double U = 0;
    double V = 0;
    double LengthSquared = 0;

    OneAxis(QPoint from, QPoint to)
        : Origin(from)
        , U(double(to.x()) - from.x())
        , V(double(to.y()) - from.y())
        , LengthSquared(U * U + V * V)
    {
    }

    bool IsPoint() const { return U == 0 && V == 0; }
    double DotOf(int32_t x, int32_t y) const
    {
        return (double(x) - Origin.x()) * U + (double(y) - Origin.y()) * V;
    }
    double PositionOf(double dot) const { return ClampPosition(255.0 * dot / LengthSquared); }
};

// A pixel's colour with the band it lies in: equal colours of different bands are different
// runs, since only inside a band does every channel move one way along the axis.
struct AxisColour {
    int32_t Band = 0;
    QRgb Pixel = 0;
    bool operator==(const AxisColour&) const = default;
};

AxisColour ColourAt(const TGradientData& data, double position, double r)
{
    const BandPosition at = BandAt(position, data.BandCount);
    return { at.Band, PixelOf(data.ChannelsAt(at.Band, r, at.D)) };
}

// Each pixel on its own: for noisy maps, where every pixel has a random number of its own, for
// axes too long for whole-number keys, and for spans too small to pay for the runs.
void FillOneAxisPixelByPixel(QImage& bitmap, const PixelSpan& span, const OneAxis& axis,
    const TGradientData& data, TColor maskColor, bool useMask)
{
    ScriptRandom& random = ScriptRandom::Process();
    ForEachPaintedPixel(bitmap, span, maskColor, useMask, [&](int32_t x, int32_t y, QRgb& pixel) {
        pixel = ColourAt(data, axis.PositionOf(axis.DotOf(x, y)), random.NextDouble()).Pixel;
    });
}

// A pixel's dot product with the axis as a whole number: divided by the steps' greatest common
// divisor, which keeps the range of keys (and a table of their colours) no wider than need be,
// and its sign chosen so that keys never fall along a row. First and Last bound the keys of the span's
// pixels. Pixels of one key share one colour.
struct AxisKeys {
    QPoint Origin;
    int64_t StepX = 0; // not negative
    int64_t StepY = 0;
    double Scale = 1; // the dot product is Scale * key
    int64_t First = 0;
    int64_t Last = 0;

    int64_t KeyOf(int32_t x, int32_t y) const
    {
        return (int64_t(x) - Origin.x()) * StepX + (int64_t(y) - Origin.y()) * StepY;
    }
};

// The keys of the span's pixels, when every dot product is a whole number that a double holds
// exactly (below 2^53; half of that leaves room for rounding the bound itself), so that a key
// gives the very dot product the pixel would.
std::optional<AxisKeys> WholeKeys(const OneAxis& axis, const PixelSpan& span)
{
    const auto farthest = [](int32_t first, int32_t last, int32_t origin) {
        return std::max(std::abs(double(first) - origin), std::abs(double(last) - origin));
    };
    const double reach = farthest(span.Left, span.Right - 1, axis.Origin.x()) * std::abs(axis.U)
        + farthest(span.Top, span.Bottom - 1, axis.Origin.y()) * std::abs(axis.V);
    if (!(reach < 0x1p52))
        return std::nullopt;
    const int64_t sign = axis.U < 0 ? -1 : 1;
    const int64_t stepX = sign * int64_t(axis.U);
    const int64_t stepY = sign * int64_t(axis.V);
    const int64_t divisor = std::gcd(stepX, stepY);
    AxisKeys keys { axis.Origin, stepX / divisor, stepY / divisor, double(sign * divisor) };
    // Keys are linear in x and y: the corners hold the least and the greatest.
    std::tie(keys.First, keys.Last)
        = std::minmax({ keys.KeyOf(span.Left, span.Top), keys.KeyOf(span.Right - 1, span.Top),
            keys.KeyOf(span.Left, span.Bottom - 1), keys.KeyOf(span.Right - 1, span.Bottom - 1) });
    return keys;
}

struct ColourRun {
    int64_t FirstKey = 0;
    QRgb Pixel = 0;
};

// The runs of one colour over the keys from First to Last, in order, or none when they would cost
// more than budget colours (a short span across a steep gradient is cheaper pixel by pixel).
// Inside a band every channel moves one way as the key grows, so two keys of one band and one
// colour enclose only that colour: a run's end is found by galloping ahead and halving back, a few
// colours worked out per run however long it is.
std::optional<std::vector<ColourRun>> ColourRuns(
    const TGradientData& data, const OneAxis& axis, const AxisKeys& keys, uint64_t budget)
{
    uint64_t spent = 0;
    // The key that ended a run starts the next: kept, runs of one key cost one colour each.
    int64_t lastKey = keys.First - 1;
    AxisColour lastColour;
    const auto colourOf = [&](int64_t key) {
        if (key != lastKey) {
            ++spent;
            lastKey = key;
            // Without noise the random number changes nothing.
            lastColour = ColourAt(data, axis.PositionOf(keys.Scale * double(key)), 0.0);
        }
        return lastColour;
    };
    std::vector<ColourRun> runs;
    for (int64_t key = keys.First; key <= keys.Last;) {
        if (spent > budget)
            return std::nullopt;
        const AxisColour colour = colourOf(key);
        int64_t same = key; // the last key known to take the colour
        int64_t step = 1;
        while (step <= keys.Last - same && colourOf(same + step) == colour) {
            same += step;
            step *= 2;
        }
        int64_t other = std::min(same + step, keys.Last + 1); // the first key known not to
        while (other - same > 1) {
            const int64_t middle = same + (other - same) / 2;
            (colourOf(middle) == colour ? same : other) = middle;
        }
        runs.push_back({ key, colour.Pixel });
        key = same + 1;
    }
    return runs;
}

// The colours of a row whose first pixel has key, the keys growing by step per pixel, filled in
// one span per run.
void RowColours(std::span<const ColourRun> runs, int64_t key, int64_t step, std::span<QRgb> row)
{
    const auto after = std::upper_bound(
        runs.begin(), runs.end(), key, [](int64_t k, const ColourRun& run) { return k < run.FirstKey; });
    size_t run = size_t(after - runs.begin()) - 1;
    for (size_t x = 0; x < row.size();) {
        while (run + 1 < runs.size() && key >= runs[run + 1].FirstKey)
            ++run;
        size_t count = row.size() - x;
        if (step > 0 && run + 1 < runs.size())
            count = std::min(count, size_t((runs[run + 1].FirstKey - key + step - 1) / step));
        std::fill_n(row.begin() + ptrdiff_t(x), count, runs[run].Pixel);
        x += count;
        key += int64_t(count) * step;
    }
}

// Every key's colour from First to Last.
std::vector<QRgb> KeyColours(std::span<const ColourRun> runs, const AxisKeys& keys)
{
    std::vector<QRgb> colours(size_t(keys.Last - keys.First + 1));
    for (size_t i = 0; i < runs.size(); ++i) {
        const int64_t end = i + 1 < runs.size() ? runs[i + 1].FirstKey : keys.Last + 1;
        std::fill(colours.begin() + (runs[i].FirstKey - keys.First), colours.begin() + (end - keys.First),
            runs[i].Pixel);
    }
    return colours;
}

// A table of every key's colour costs less than walking the runs in every row while the span has
// not many fewer pixels than keys; only a long axis across a thin span has many more keys.
bool KeysAreDense(const AxisKeys& keys, uint64_t pixels)
{
    return uint64_t(keys.Last - keys.First) < 4 * pixels;
}

// The colours of a row whose first pixel has key index in the table, the keys growing by step per
// pixel.
void TableRow(std::span<const QRgb> table, int64_t index, int64_t step, std::span<QRgb> row)
{
    if (step == 0) {
        std::fill(row.begin(), row.end(), table[size_t(index)]);
        return;
    }
    for (QRgb& pixel : row) {
        pixel = table[size_t(index)];
        index += step;
    }
}

// Copies colours over the row, or with useMask over its pixels of the mask colour only; returns
// how many pixels took a colour.
uint64_t PaintRow(QRgb* row, std::span<const QRgb> colours, QRgb mask, bool useMask)
{
    if (!useMask) {
        std::copy(colours.begin(), colours.end(), row);
        return colours.size();
    }
    uint64_t painted = 0;
    for (size_t x = 0; x < colours.size(); ++x) {
        if ((row[x] & ColourBits) == mask) {
            row[x] = colours[x];
            ++painted;
        }
    }
    return painted;
}

// The fill by runs of one colour: a row's colours are read off the runs, or off a table of every
// key's colour when the keys are dense, once for each first key (so once in all when the axis
// runs along the rows) and copied in; the random numbers the pixels would draw change nothing
// here, so the generator skips them in one go.
void FillOneAxisByRuns(QImage& bitmap, const PixelSpan& span, const AxisKeys& keys,
    std::span<const ColourRun> runs, TColor maskColor, bool useMask)
{
    const std::vector<QRgb> table
        = KeysAreDense(keys, PixelCount(span)) ? KeyColours(runs, keys) : std::vector<QRgb>();
    std::vector<QRgb> colours(size_t(span.Right - span.Left));
    std::optional<int64_t> colouredKey;
    const QRgb mask = MaskBits(maskColor);
    uint64_t painted = 0;
    for (int32_t y = span.Top; y < span.Bottom; ++y) {
        const int64_t key = keys.KeyOf(span.Left, y);
        if (key != colouredKey) {
            if (table.empty())
                RowColours(runs, key, keys.StepX, colours);
            else
                TableRow(table, key - keys.First, keys.StepX, colours);
            colouredKey = key;
        }
        painted += PaintRow(reinterpret_cast<QRgb*>(bitmap.scanLine(y)) + span.Left, colours, mask, useMask);
    }
    ScriptRandom::Process().Skip(painted);
}

void FillOneAxis(QImage& bitmap, const PixelSpan& span, const LinearAxes& axes, TColor maskColor,
    bool useMask, const QString& map)
{
    const OneAxis axis(axes.AxisPoints[0], axes.AxisPoints[1]);
    if (axis.IsPoint())
        return;
    TGradientData data;
    data.SetColors(axes.ColourTexts.front(), map);
    const std::optional<AxisKeys> keys = WholeKeys(axis, span);
    std::optional<std::vector<ColourRun>> runs;
    if (keys && !data.HasNoisyBand())
        runs = ColourRuns(data, axis, *keys, PixelCount(span));
    if (runs)
        FillOneAxisByRuns(bitmap, span, *keys, *runs, maskColor, useMask);
    else
        FillOneAxisPixelByPixel(bitmap, span, axis, data, maskColor, useMask);
}

struct NearestAxes {
    qsizetype Best = 0;
    qsizetype Second = 0;
};

// The two axes nearest to phi by angle; ties keep the earlier axis. An axis that no angle reaches
// (not a number) falls back to the first.
NearestAxes FindNearestAxes(std::span<const double> angles, double phi)
{
    double best = std::numeric_limits<int32_t>::max();
    double second = best;
    qsizetype bestIndex = -1;
    qsizetype secondIndex = -1;
    for (qsizetype i = 0; i < qsizetype(angles.size()); ++i) {
        const double d = AngleDistance(angles[size_t(i)], phi);
        if (d < best) {
            second = best;
            secondIndex = bestIndex;
            best = d;
            bestIndex = i;
        } else if (d < second) {
            second = d;
            secondIndex = i;
        }
    }
    return { std::max<qsizetype>(bestIndex, 0), std::max<qsizetype>(secondIndex, 0) };
}

GradientChannels RootMeanSquare(std::span<const GradientChannels> c)
{
    GradientChannels sum;
    for (const GradientChannels& ci : c) {
        sum.Red += ci.Red * ci.Red;
        sum.Green += ci.Green * ci.Green;
        sum.Blue += ci.Blue * ci.Blue;
    }
    const double n = double(c.size());
    return { std::sqrt(sum.Red / n), std::sqrt(sum.Green / n), std::sqrt(sum.Blue / n) };
}

GradientChannels WeightedMean(
    std::span<const GradientChannels> c, std::span<const QPoint> points, QPoint pixel)
{
    GradientChannels sum;
    double weights = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const double w = PointDistance(pixel, points[i], true);
        sum.Red += w * c[i].Red;
        sum.Green += w * c[i].Green;
        sum.Blue += w * c[i].Blue;
        weights += w;
    }
    if (weights == 0)
        return RootMeanSquare(c);
    return { sum.Red / weights, sum.Green / weights, sum.Blue / weights };
}

// The channels of a pixel from those of every axis, by mode; none for a mode outside 0..4.
std::optional<GradientChannels> CombineAxes(uint8_t mode, std::span<const GradientChannels> c,
    NearestAxes nearest, std::span<const QPoint> points, QPoint pixel)
{
    switch (mode) {
    case 0:
        return c[size_t(nearest.Best)];
    case 1:
        return c[size_t(nearest.Second)];
    case 2: {
        const GradientChannels pair[] = { c[size_t(nearest.Best)], c[size_t(nearest.Second)] };
        return RootMeanSquare(pair);
    }
    case 3:
        return RootMeanSquare(c);
    case 4:
        return WeightedMean(c, points, pixel);
    default:
        return std::nullopt;
    }
}

// One axis of the multi-axis fill: position 0 at its end point, 255 at the end mirrored through
// the centre.
struct MirrorAxis {
    QPoint Start;
    double U = 0;
    double V = 0;
    double LengthSquared = 0;

    MirrorAxis(QPoint centre, QPoint start)
        : Start(start)
        , U(2.0 * (double(centre.x()) - start.x()))
        , V(2.0 * (double(centre.y()) - start.y()))
        , LengthSquared(U * U + V * V)
    {
    }

    double PositionOf(int32_t x, int32_t y) const
    {
        if (LengthSquared == 0)
            return 0;
        return ClampPosition(
            255.0 * ((double(x) - Start.x()) * U + (double(y) - Start.y()) * V) / LengthSquared);
    }
};

void FillAxes(QImage& bitmap, const PixelSpan& span, const LinearAxes& axes, TColor maskColor, bool useMask,
    const QString& map, uint8_t mode)
{
    const size_t n = axes.Angles.size();
    const QPoint centre = axes.AxisPoints[0];
    std::vector<TGradientData> data(n);
    std::vector<MirrorAxis> lines;
    for (size_t i = 0; i < n; ++i) {
        data[i].SetColors(axes.ColourTexts[qsizetype(i)], map);
        lines.emplace_back(centre, axes.AxisPoints[i + 1]);
    }
    std::vector<GradientChannels> c(n);
    ScriptRandom& random = ScriptRandom::Process();
    ForEachPaintedPixel(bitmap, span, maskColor, useMask, [&](int32_t x, int32_t y, QRgb& pixel) {
        const NearestAxes nearest = FindNearestAxes(axes.Angles, LineAngle(centre.x(), centre.y(), x, y));
        for (size_t i = 0; i < n; ++i) {
            const BandPosition at = BandAt(lines[i].PositionOf(x, y), data[i].BandCount);
            c[i] = data[i].ChannelsAt(at.Band, random.NextDouble(), at.D);
        }
        if (const std::optional<GradientChannels> combined
            = CombineAxes(mode, c, nearest, axes.PPoints, QPoint(x, y)))
            pixel = PixelOf(*combined);
    });
}

bool HasConsistentAxes(const LinearAxes& axes)
{
    const size_t n = axes.Angles.size();
    return n > 0 && axes.AxisPoints.size() >= n + 1 && size_t(axes.ColourTexts.size()) >= n
        && axes.PPoints.size() >= n;
}

// One axis end in pixels: (half, 0) turned by angle degrees, about the rectangle's centre, y up.
QPoint AxisEnd(int32_t x, int32_t y, int32_t w, int32_t h, int32_t half, double angle)
{
    const QPoint r = RotatePoint(QPoint(half, 0), angle * RadiansPerDegree);
    return QPoint(RoundToInt32(double(x) + r.x() + w * 0.5), RoundToInt32(double(y) + h - (r.y() + h * 0.5)));
}

int32_t HalfAxis(int32_t w, int32_t h, double angle, double compression)
{
    return RoundToInt32((IsNearVerticalAngle(angle) ? h : w) / (2.0 * compression));
}

// ---- Shaped fill ------------------------------------------------------------------------------

// Whole turns added until the angle is not negative; minus infinity gives NaN.
double UnwindNegative(double angle)
{
    if (!(angle < 0))
        return angle;
    angle += 360.0 * std::ceil(-angle / 360.0);
    return angle < 0 ? angle + 360.0 : angle;
}

std::optional<ShapeFrame> MakeShapeFrame(const EdgeRect& rect, QPoint point, bool usePoint,
    GradientShape shape, int32_t points, double compression, double rotation)
{
    const int64_t w = int64_t(rect.Right) - rect.Left;
    const int64_t h = int64_t(rect.Bottom) - rect.Top;
    const int64_t cx = (int64_t(rect.Left) + rect.Right) / 2;
    const int64_t cy = (int64_t(rect.Top) + rect.Bottom) / 2;
    const double corner = std::hypot(double(rect.Left - cx), double(rect.Top - cy));
    if (w <= 0 || h <= 0 || corner == 0 || (shape == GradientShape::Star && points < 1))
        return std::nullopt;
    ShapeFrame f;
    f.Scale = 255.0 * compression / corner;
    f.CentreX = usePoint ? point.x() : double(cx);
    f.CentreY = usePoint ? point.y() : double(cy);
    if (w < h)
        f.AspectX = double(h) / double(w);
    else
        f.AspectY = double(w) / double(h);
    f.Cos = std::cos(rotation * RadiansPerDegree);
    f.Sin = std::sin(rotation * RadiansPerDegree);
    if (points > 0) {
        f.Sector = 360.0 / points;
        f.Half = 180.0 / points;
    }
    return f;
}

} // namespace

double ShapePosition(
    const ShapeFrame& f, const GradientSettings& s, GradientShape shape, int32_t x, int32_t y, double offset)
{
    const double dx = x - f.CentreX;
    const double dy = y - f.CentreY;
    switch (shape) {
    case GradientShape::Radial:
        return std::sqrt(dx * dx + dy * dy) * f.Scale;
    case GradientShape::Ellipse:
    case GradientShape::Square:
    case GradientShape::Rhombus: {
        // Turning by 0 leaves whole numbers exact, so the unturned case needs no branch.
        double c = f.Cos;
        double sn = f.Sin;
        if (offset != 0) {
            c = std::cos((s.Rotation + offset) * RadiansPerDegree);
            sn = std::sin((s.Rotation + offset) * RadiansPerDegree);
        }
        const double ax = std::abs(std::nearbyint(dx * c + dy * sn)) * f.AspectX;
        const double ay = std::abs(std::nearbyint(dy * c - dx * sn)) * f.AspectY;
        if (shape == GradientShape::Ellipse)
            return std::sqrt(ax * ax + ay * ay) * f.Scale;
        if (shape == GradientShape::Square)
            return std::max(ay, ax) * f.Scale;
        return (ax + ay) * f.Scale;
    }
    case GradientShape::Conic: {
        const double p = UnwindNegative(LineAngleF(f.CentreX, f.CentreY, x, y) + s.Rotation + offset);
        return FloatMod(p, 360.0) * 256.0 / 360.0;
    }
    case GradientShape::Star: {
        const double d = std::sqrt(dx * dx + dy * dy) * f.Scale;
        const double p
            = UnwindNegative(LineAngleF(f.CentreX, f.CentreY, x, y) + s.Rotation + d * s.Twist + offset);
        const double g = FloatMod(p, f.Sector);
        return (std::abs(f.Half - g) * s.Factor / f.Half + 1.0) * d;
    }
    }
    return 0;
}

namespace {

EdgeRect RectOf(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const auto clamp32 = [](int64_t v) {
        return int32_t(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    return { x, y, clamp32(int64_t(x) + w), clamp32(int64_t(y) + h) };
}

} // namespace

GradientSpec ReadGradientText(TDeck& deck, QStringView text)
{
    GradientSpec spec;
    QString t = text.toString();
    spec.Stripes = int32_t(t.count(StripeMark));
    t.remove(StripeMark);
    spec.NoContinuity = t.contains(u'!');
    t.remove(u'!');

    const std::vector<QStringView> pieces = ColorPieces(t);
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        spec.Colors.push_back(deck.ParseColor(pieces[i]));
    const QStringView last = pieces.empty() ? QStringView() : pieces.back();
    const qsizetype markAt = FirstMark(last);
    spec.Colors.push_back(deck.ParseColor(last.left(markAt)));
    if (spec.Colors.size() == 1)
        spec.Colors.push_back(spec.Colors.front());

    const QStringView marks = last.mid(markAt);
    if (marks.contains(u'@')) {
        spec.Fill = GradientSpec::Kind::Angles;
        ReadAngles(marks, spec);
    } else if (marks.contains(u'&')) {
        spec.Fill = GradientSpec::Kind::Noise;
        spec.Octaves = BoundedCount(RoundedMark(MarkValue(marks, u'&', u'$'), 0), 1, MaxNoiseOctaves,
            QStringLiteral("noise octave count"), spec);
        spec.Smooth = RoundedMark(MarkValue(marks, u'$', u'&'), 1);
    } else {
        spec.Fill = GradientSpec::Kind::Random;
        spec.Percent = RoundedMark(MarkValue(marks, u'%', u'$'), 0);
        spec.Smooth = RoundedMark(MarkValue(marks, u'$', u'%'), 1);
    }
    spec.Smooth = BoundedCount(spec.Smooth, std::numeric_limits<int32_t>::min(), MaxSmoothingPasses,
        QStringLiteral("gradient smoothing count"), spec);
    return spec;
}

GradientSettings GradientSettingsOf(const TDeck& deck)
{
    return { UpperAscii(deck.GradientMap), deck.GradientCompression, deck.GradientRotation, deck.GradientMode,
        deck.GradientPoint, deck.GradientFactor, deck.GradientTwist, deck.GradientScatter };
}

ShapeChoice ChooseGradientShape(double firstAngle)
{
    for (int32_t kind = 0; kind <= int32_t(GradientShape::Conic); ++kind) {
        if (firstAngle == 360.0 + kind)
            return { true, GradientShape(kind), 0 };
    }
    if (firstAngle >= 401 && firstAngle <= 500)
        return { true, GradientShape::Star, RoundToInt32(firstAngle - 400) };
    return {};
}

LinearAxes BuildLinearAxes(int32_t x, int32_t y, int32_t w, int32_t h, std::span<const TColor> colors,
    std::span<const double> angles, const GradientSettings& settings,
    std::span<const std::pair<QString, TObjBand>> bands)
{
    QString run;
    for (const TColor c : colors)
        run += ColorToHtml(c);
    LinearAxes axes;
    if (angles.size() == 1 && bands.empty()) {
        const double a = angles.front();
        const int32_t half = HalfAxis(w, h, a, settings.Compression);
        axes.AxisPoints = { AxisEnd(x, y, w, h, half, a), AxisEnd(x, y, w, h, -half, a) };
        axes.Angles = { a };
        axes.ColourTexts = { run };
        axes.PPoints = { QPoint(0, 0) };
        return axes;
    }
    axes.AxisPoints.push_back(QPoint(RoundToInt32(x + w * 0.5), RoundToInt32(y + h * 0.5)));
    for (const double a : angles) {
        axes.AxisPoints.push_back(
            AxisEnd(x, y, w, h, HalfAxis(w, h, a, settings.Compression), a + settings.Rotation));
        axes.Angles.push_back(a);
        axes.ColourTexts.push_back(run);
        axes.PPoints.push_back(settings.Point);
    }
    for (const auto& [text, band] : bands) {
        axes.AxisPoints.push_back(AxisEnd(
            x, y, w, h, HalfAxis(w, h, band.Position, band.Compression), band.Position + band.Rotation));
        axes.Angles.push_back(band.Position);
        axes.ColourTexts.push_back(text);
        axes.PPoints.push_back(band.Centre);
    }
    return axes;
}

void FillLinearGradient(QImage& bitmap, const EdgeRect& rect, const LinearAxes& axes, TColor maskColor,
    bool useMask, const QString& map, uint8_t mode)
{
    const PixelSpan span = ClipToBitmap(bitmap, rect);
    if (!CanPaint(bitmap) || span.IsEmpty() || !HasConsistentAxes(axes))
        return;
    if (axes.Angles.size() == 1)
        FillOneAxis(bitmap, span, axes, maskColor, useMask, map);
    else
        FillAxes(bitmap, span, axes, maskColor, useMask, map, mode);
}

void FillShapedGradient(QImage& bitmap, const EdgeRect& rect, std::span<const TColor> colors, QPoint point,
    bool usePoint, GradientShape shape, int32_t points, TColor maskColor, bool useMask,
    const GradientSettings& settings)
{
    const PixelSpan span = ClipToBitmap(bitmap, rect);
    if (!CanPaint(bitmap) || span.IsEmpty())
        return;
    const std::optional<ShapeFrame> frame = MakeShapeFrame(rect, point, usePoint, shape,
        shape == GradientShape::Star ? points : 0, settings.Compression, settings.Rotation);
    if (!frame)
        return;
    TGradientData data;
    data.SetColorValues(colors, settings.Map);
    const bool scatters = settings.Scatter != 0 && shape != GradientShape::Radial;
    ScriptRandom& random = ScriptRandom::Process();
    ForEachPaintedPixel(bitmap, span, maskColor, useMask, [&](int32_t x, int32_t y, QRgb& pixel) {
        const double offset = scatters ? random.NextDouble() * 2 * settings.Scatter - settings.Scatter : 0.0;
        const BandPosition at
            = BandAt(ClampPosition(ShapePosition(*frame, settings, shape, x, y, offset)), data.BandCount);
        const bool sharp = GradientMapPercent(data.Map, at.Band) >= 0;
        pixel = PixelOf(data.ChannelsAt(at.Band, sharp ? random.NextDouble() : 0.0, at.D));
    });
}

void PaintAngleGradient(QImage& bitmap, int32_t x, int32_t y, int32_t w, int32_t h, const GradientSpec& spec,
    const GradientSettings& settings, std::span<const std::pair<QString, TObjBand>> bands, TColor maskColor,
    bool useMask)
{
    if (spec.Fill != GradientSpec::Kind::Angles || spec.Angles.empty())
        return;
    const EdgeRect rect = RectOf(x, y, w, h);
    const ShapeChoice choice = ChooseGradientShape(spec.Angles.front());
    if (choice.Shaped) {
        GradientSettings turned = settings;
        const bool takesSecondAngle
            = choice.Shape == GradientShape::Conic || choice.Shape == GradientShape::Star;
        if (takesSecondAngle && spec.Angles.size() > 1)
            turned.Rotation += spec.Angles[1];
        FillShapedGradient(bitmap, rect, spec.Colors, settings.Point, settings.Mode == 4, choice.Shape,
            choice.Points, maskColor, useMask, turned);
        return;
    }
    FillLinearGradient(bitmap, rect, BuildLinearAxes(x, y, w, h, spec.Colors, spec.Angles, settings, bands),
        maskColor, useMask, settings.Map, settings.Mode);
}

QString GradientToCss(QStringView text, bool convert, int32_t opacity)
{
    const qsizetype at = text.indexOf(u'@');
    const QStringView colourRun = at < 0 ? text : text.left(at);
    int64_t angle = 0;
    int64_t start = 0;
    if (at >= 0) {
        const QStringView rest = text.mid(at + 1);
        const qsizetype second = rest.indexOf(u'@');
        angle = TryStrToInt(second < 0 ? rest : rest.left(second)).value_or(0);
        if (second >= 0)
            start = TryStrToInt(rest.mid(second + 1)).value_or(0);
    }
    QStringList pieces;
    for (qsizetype i = 0; i < colourRun.size(); i += 7) {
        const QStringView piece = colourRun.mid(i, 7);
        pieces.append(convert ? CssRgba(piece, opacity) : piece.toString());
    }
    const QString colours = pieces.join(QStringLiteral(", "));
    const auto declaration = [&colours](const QString& head) -> QString {
        return QStringLiteral("background-image: ") + head + colours + QStringLiteral("); ");
    };
    if (angle >= 0 && angle <= 359)
        return declaration(QStringLiteral("linear-gradient(") + QString::number(angle - 90) + QStringLiteral("deg, "));
    if (angle == 360)
        return declaration(QStringLiteral("radial-gradient(circle, "));
    if (angle == 361)
        return declaration(QStringLiteral("radial-gradient("));
    if (angle == 364)
        return declaration(
            QStringLiteral("conic-gradient(from ") + QString::number((90 - start) % 360) + QStringLiteral("deg, "));
    return colourRun.left(7).toString();
}
