#include "u_Function_Gradients.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h" // IsNearVerticalAngle
#include "core/u_Random.h"
#include "deck/u_TDeck.h"
#include "u_TGradientData.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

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

// The rows and columns of the rectangle that lie in the bitmap; empty when none do.
struct PixelSpan {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0; // exclusive
    int32_t Bottom = 0; // exclusive
    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

PixelSpan ClipToBitmap(const QImage& bitmap, const EdgeRect& rect)
{
    return { std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, bitmap.width()),
        std::min(rect.Bottom, bitmap.height()) };
}

bool CanPaint(const QImage& bitmap)
{
    return bitmap.format() == QImage::Format_RGB32;
}

// Calls paint(x, y, pixel) for every pixel of the span that the mask lets through, a row pointer
// taken once per row.
template <typename Paint>
void ForEachPaintedPixel(QImage& bitmap, const PixelSpan& span, TColor maskColor, bool useMask, Paint&& paint)
{
    const QRgb mask = ColorToQRgb(maskColor) & ColourBits;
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

void FillOneAxis(QImage& bitmap, const PixelSpan& span, const LinearAxes& axes, TColor maskColor,
    bool useMask, const QString& map)
{
    TGradientData data;
    data.SetColors(axes.ColourTexts.front(), map);
    const QPoint p0 = axes.AxisPoints[0];
    const double u = double(axes.AxisPoints[1].x()) - p0.x();
    const double v = double(axes.AxisPoints[1].y()) - p0.y();
    if (u == 0 && v == 0)
        return;
    const double lengthSquared = u * u + v * v;
    ScriptRandom& random = ScriptRandom::Process();
    ForEachPaintedPixel(bitmap, span, maskColor, useMask, [&](int32_t x, int32_t y, QRgb& pixel) {
        const double dot = (double(x) - p0.x()) * u + (double(y) - p0.y()) * v;
        const BandPosition at = BandAt(ClampPosition(255.0 * dot / lengthSquared), data.BandCount);
        pixel = PixelOf(data.ChannelsAt(at.Band, random.NextDouble(), at.D));
    });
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

// The gradient position (unclamped) of the pixel at dx, dy from the centre; offset is the
// pixel's scatter angle.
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
        spec.Octaves = RoundedMark(MarkValue(marks, u'&', u'$'), 0);
        spec.Smooth = RoundedMark(MarkValue(marks, u'$', u'&'), 1);
    } else {
        spec.Fill = GradientSpec::Kind::Random;
        spec.Percent = RoundedMark(MarkValue(marks, u'%', u'$'), 0);
        spec.Smooth = RoundedMark(MarkValue(marks, u'$', u'%'), 1);
    }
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
