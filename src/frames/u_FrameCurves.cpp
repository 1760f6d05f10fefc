// FRAMECLOCK, FRAMEBAR and FRAMEBEZIER: a number of equal frames centred on the points of a
// circle (arc, spiral, spirograph), a segment or a cubic curve.
#include "u_FrameFunctions.h"

#include "core/u_Function_Convert.h" // FloatToGeneral, RoundHalfEven, TryStrToFloat, TryStrToInt
#include "core/u_Function_Expand.h" // ExpandTextExpressions
#include "core/u_Function_Geometry.h" // LineAngleF, ScaleRectCentred
#include "core/u_Function_Numbers.h" // TRectD
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Sequences.h" // SplitSequence
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "frames/u_FrameDefinitions.h"
#include "frames/u_MyBeziers.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double RadiansPerDegree = 0.017453292519943295769;
constexpr double Pi = 3.14159265358979323846;
// Curves are flattened at twenty times the script units, so that the tolerance of a short curve
// is not lost.
constexpr double CurveScale = 20;
// The smallest squared tolerance of a curve whose four points all coincide.
constexpr double MinCurveStep = 1e-4;

// Unlike ExpandedWhenBraced, this always expands, so number and real parameters may hold
// expressions without braces.
QString Expanded(TDeck& deck, const QString& text)
{
    return ExpandTextExpressions(text, deck.Counters, &deck.Labels, true);
}

double RealParam(TDeck& deck, const QStringList& params, qsizetype index, double absent)
{
    // A missing parameter, or one that is not a number after expansion, gives the absent value.
    if (index >= params.size())
        return absent;
    return TryStrToFloat(Expanded(deck, params[index])).value_or(absent);
}

// The whole number of the number parameter, or nothing (reported) when it is not one, is not
// above 0 (the step divides by it), or asks for more than FrameGenerationLimit frames.
std::optional<int32_t> FrameNumber(ScriptLine& engine, TDeck& deck, QStringView function, const QString& text)
{
    const std::optional<int32_t> n = TryStrToInt(Expanded(deck, text));
    if (!n || *n <= 0 || *n > FrameGenerationLimit) {
        ReportFrameFailure(engine, u"Invalid " + function.toString() + u" number parameter: " + text);
        return std::nullopt;
    }
    return n;
}

TStringListD ZoomSequence(const QStringList& params, qsizetype index)
{
    // An absent zoom parameter becomes "100", which ZoomPercent reads as no scaling.
    return SplitSequence(index < params.size() ? params[index].trimmed() : QStringLiteral("100"));
}

// The frame of the size centred on the point, zoomed by element n of the sequence (1-based).
QString CentredFrame(
    TDeck& deck, QPointF centre, double width, double height, const TStringListD& zooms, int64_t n)
{
    // One percentage scales both axes, unlike FRAMEBOX, which reads separate horizontal and
    // vertical sequences.
    const double zoom = ZoomPercent(deck, zooms, n);
    return ScriptRectText(
        ScaleRectCentred({ centre.x() - width / 2, centre.y() - height / 2, width, height }, zoom, zoom));
}

QString NumberedName(const QString& baseName, int64_t number)
{
    // Base "A" with number 3 gives "<A3>".
    return u'<' + baseName + QString::number(number) + u'>';
}

// ---- FRAMECLOCK --------------------------------------------------------------------------------

enum class SpiralMode { Outwards, Inwards, Linear };
enum class Spirograph { None, Outer, Inner };

// On an arc, Start and End are degrees, Factor is the spiral factor and Angle rotates the
// positions. On a spirograph, Start and End are the two radii and Factor is the pen distance.
struct ClockPlan {
    double X0 = 0;
    double Y0 = 0;
    double Width = 0;
    double Height = 0;
    double FrameWidth = 0;
    double FrameHeight = 0;
    int32_t Number = 1;
    double Angle = 0;
    double Start = 0;
    double End = 360;
    double Factor = 0;
    SpiralMode Spiral = SpiralMode::Outwards;
    Spirograph Curve = Spirograph::None;

    // The step spreads Number positions over the largest of 360, Start and End. Twelve frames give
    // 30 degrees each, but with End 720 they give 60, winding twice around.
    double Step() const { return std::max({ 360.0, Start, End }) / Number; }

    bool StraightNumbering() const
    {
        // Numbering shifts only for a plain arc that starts at 0, is not the full circle, and has
        // no spiral and no spirograph.
        return (Start == 0 && End == 360) || Start != 0 || Factor != 0 || Curve != Spirograph::None;
    }

    // Whether the k-th position lies on the arc from Start to End (through 0 when Start > End).
    bool OnArc(int32_t k) const
    {
        if (Curve != Spirograph::None)
            return true;
        // Positions are compared in whole degrees. With Start 0, End 180 and Number 8 (step 45), k
        // = 1..4 are kept, k = 5..7 are not, and k = 8 (360) counts as the 0 point, kept because
        // End >= 0. Start 270, End 90 keeps d >= 270 or d <= 90.
        const int64_t d = RoundHalfEven(k * Step());
        if (d % 360 == 0 && Start == 0)
            return End >= 0;
        if (Start > End)
            return double(d) >= Start || double(d) <= End;
        return Start <= double(d) && double(d) <= End;
    }

    // The share of the radius at the k-th position of a spiral.
    double SpiralShare(int32_t k) const
    {
        // One frame has no logarithmic steps: it sits on the rim.
        const double logShare = Number > 1 ? std::log(double(k)) / std::log(double(Number)) : 1;
        // Outwards rises along log k / log Number from 0 at k = 1 (the centre) to 1 at k = Number
        // (the rim), so with Number 100, k = 10 sits at 0.5. Inwards runs the same share
        // backwards, and Linear grows as k / Number.
        switch (Spiral) {
        case SpiralMode::Outwards:
            return logShare;
        case SpiralMode::Inwards:
            return Number > 1 ? 1 - logShare : 1;
        case SpiralMode::Linear:
            return double(k) / Number;
        }
        return 1;
    }

    QPointF Centre(int32_t k) const
    {
        const QPointF middle(X0 + Width / 2, Y0 + Height / 2);
        if (Curve != Spirograph::None) {
            // With fixed radius r = Start, rolling radius q = End and pen distance Factor, Outer
            // traces an epitrochoid and Inner a hypotrochoid over one turn split into Number
            // steps, rotated by Angle about the middle. The radii are plain numbers, not converted
            // by CoordTextToUnits; Width and Height only place the middle.
            const double t = 2 * Pi * k / Number;
            const double r = Start;
            const double q = End;
            const double sum = Curve == Spirograph::Outer ? r + q : r - q;
            const double sign = Curve == Spirograph::Outer ? -1 : 1;
            const double u = sum * std::cos(t) + sign * Factor * std::cos(t * sum / q);
            const double v = sum * std::sin(t) - Factor * std::sin(t * sum / q);
            const double a = Angle * RadiansPerDegree;
            return middle + QPointF(u * std::cos(a) - v * std::sin(a), u * std::sin(a) + v * std::cos(a));
        }
        // Adding 270 degrees puts position 0 at (0, -Height/2) from the middle, the top with y
        // downwards. The path is the ellipse inscribed in the area.
        const double t = (k * Step() + Angle + 270) * RadiansPerDegree;
        if (Factor == 0)
            return middle + QPointF(Width / 2 * std::cos(t), Height / 2 * std::sin(t));
        // A spiral scales the ellipse by Factor and the share. x takes Factor with its sign and y
        // its absolute value, so a negative Factor mirrors the spiral left to right only.
        const double g = SpiralShare(k);
        return middle
            + QPointF(Width / 2 * std::cos(t) * Factor * g, Height / 2 * std::sin(t) * std::abs(Factor) * g);
    }
};

std::optional<ClockPlan> ReadClockPlan(ScriptLine& engine, TDeck& deck, const QStringList& params)
{
    // Parameters 0..5 are the area and frame size, 6 the number, 7 the angle, 8 the zoom (read by
    // ZoomSequence), 9 the start, 10 the end, 11 the factor and 12 the flags. Parameters 7 and
    // 9..12 may be absent; 0..6 are indexed directly.
    ClockPlan plan;
    plan.X0 = deck.CoordTextToUnitsX(params[0]);
    plan.Y0 = deck.CoordTextToUnitsY(params[1]);
    plan.Width = deck.CoordTextToUnitsX(params[2]);
    plan.Height = deck.CoordTextToUnitsY(params[3]);
    plan.FrameWidth = deck.CoordTextToUnitsX(params[4]);
    plan.FrameHeight = deck.CoordTextToUnitsY(params[5]);
    const std::optional<int32_t> number = FrameNumber(engine, deck, u"FRAMECLOCK", params[6]);
    if (!number)
        return std::nullopt;
    plan.Number = *number;
    plan.Angle = RealParam(deck, params, 7, 0);
    plan.Start = RealParam(deck, params, 9, 0);
    plan.End = RealParam(deck, params, 10, 360);
    plan.Factor = RealParam(deck, params, 11, 0);
    const QString flags = UpperAscii(params.value(12));
    // 'L' wins over 'R', and 'R' over 'I'; the spiral mode matters only when Factor is not 0. The
    // curve flags follow the same priority, 'S' before 'P'.
    plan.Spiral = flags.contains(u'L') ? SpiralMode::Outwards
        : flags.contains(u'R')         ? SpiralMode::Inwards
        : flags.contains(u'I')         ? SpiralMode::Linear
                                       : SpiralMode::Outwards;
    plan.Curve = flags.contains(u'S') ? Spirograph::Outer
        : flags.contains(u'P')        ? Spirograph::Inner
                                      : Spirograph::None;
    // The spirograph divides by its end.
    if (plan.Curve != Spirograph::None && plan.End == 0) {
        ReportFrameFailure(engine, u"Invalid FRAMECLOCK spirograph end: " + params.value(10));
        return std::nullopt;
    }
    return plan;
}

// ---- FRAMEBEZIER -------------------------------------------------------------------------------

// N whole numbers from 0 to 100 evenly spaced, joined by the separator; "0" for a single one.
QString EvenSchemaText(int32_t n, QStringView separator)
{
    // n = 5 gives "0-25-50-75-100"; n = 4 gives "0-33-67-100", rounding each multiple of 33.33.
    if (n <= 1)
        return QStringLiteral("0");
    QStringList values;
    const double step = 100.0 / (n - 1);
    double at = 0;
    for (int32_t k = 1; k <= n; ++k) {
        values.append(QString::number(RoundHalfEven(at)));
        at += step;
    }
    return values.join(separator);
}

// The curve flattened at CurveScale and resampled to n points. The tolerance follows the
// distance from start to end; a closed curve takes it from the box of its four points instead.
TMyBezierPointArray CurvePoints(TMyBezierControls controls, int32_t n, double divisor)
{
    // controls is taken by value, so scaling leaves the caller's points alone. The returned points
    // stay in the scaled space, and callers divide by CurveScale.
    for (QPointF& p : controls)
        p *= CurveScale;
    const QPointF span = controls[3] - controls[0];
    // For example, a start and end 30 units apart scale to 600; with 5 frames the divisor 50 gives
    // a step of 12.
    double step = std::max(std::abs(span.x()), std::abs(span.y())) / divisor;
    // When start and end coincide the span-based step is 0, so the extent of the four control
    // points is used instead, never below MinCurveStep.
    if (!(step > 0)) {
        const auto [minX, maxX]
            = std::minmax({ controls[0].x(), controls[1].x(), controls[2].x(), controls[3].x() });
        const auto [minY, maxY]
            = std::minmax({ controls[0].y(), controls[1].y(), controls[2].y(), controls[3].y() });
        step = std::max(std::max(maxX - minX, maxY - minY) / divisor, MinCurveStep);
    }
    TMyBezierPointArray flat;
    BezierToPoints(flat, controls, 0, step);
    TMyBezierPointArray points;
    // ResamplePoints turns the flattened list into the n points the callers index.
    ResamplePoints(points, flat, n);
    return points;
}

} // namespace

QString GenerateClockFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const std::optional<ClockPlan> read = ReadClockPlan(engine, deck, params);
    if (!read)
        return ParameterTrace(params);
    const ClockPlan& plan = *read;
    // Frame k uses zoom element k, counting skipped positions too.
    const TStringListD zooms = ZoomSequence(params, 8);
    const bool straight = plan.StraightNumbering();
    QStringList names;
    QStringList coords;
    QStringList angles;
    for (int32_t k = 1; k <= plan.Number; ++k) {
        if (!plan.OnArc(k))
            continue;
        coords.append(CentredFrame(deck, plan.Centre(k), plan.FrameWidth, plan.FrameHeight, zooms, k));
        // With Start 0, End 180 and Number 8, the kept k = 1..4 are named 2..5, and k = 8 at the
        // top is named 1.
        names.append(NumberedName(baseName, straight ? k : (k == plan.Number ? 1 : k + 1)));
        // In that example the label receives 45, 90, 135, 180 and 360 in k order, even though
        // frame 1 (360) is defined first. A spirograph also records k*Step here, not a direction
        // on its curve.
        angles.append(FloatToGeneral(k * plan.Step()));
    }
    // Without straight numbering the last frame is number 1, and comes first in the store.
    if (!straight && !names.isEmpty())
        DefineFrame(engine, deck, names.last(), coords.last(), true, baseName);
    // Without straight numbering the loop stops one short, since the last frame was already
    // defined above.
    for (qsizetype i = 0; i < names.size() - (straight ? 0 : 1); ++i)
        DefineFrame(engine, deck, names[i], coords[i], true, baseName);
    // Both numbering modes record their angles in the label "[baseName_ANG]".
    deck.SetLabel(u'[' + baseName + u"_ANG]", angles.join(u'|'));
    return coords.join(u'|');
}

QString GenerateBarFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QPointF first(deck.CoordTextToUnitsX(params[0]), deck.CoordTextToUnitsY(params[1]));
    const QPointF last(deck.CoordTextToUnitsX(params[2]), deck.CoordTextToUnitsY(params[3]));
    const double width = deck.CoordTextToUnitsX(params[4]);
    const double height = deck.CoordTextToUnitsY(params[5]);
    // The number is expanded but not checked for being positive: 0 or less makes no frames and
    // returns empty text.
    const std::optional<int32_t> number = TryStrToInt(Expanded(deck, params[6]));
    if (!number) {
        ReportFrameFailure(engine, u"Invalid FRAMEBAR number parameter: " + params[6]);
        return ParameterTrace(params);
    }
    if (*number > FrameGenerationLimit) {
        ReportFrameFailure(
            engine, QStringLiteral("FRAMEBAR would generate more than %1 frames").arg(FrameGenerationLimit));
        return ParameterTrace(params);
    }
    const TStringListD zooms = ZoomSequence(params, 7);
    // Centres are spaced evenly from the first point to the last, both included: 5 frames from x 0
    // to 100 step by 25, and a single frame sits on the first point.
    const QPointF step = *number >= 2 ? (last - first) / double(*number - 1) : QPointF(0, 0);
    QStringList coords;
    for (int32_t k = 1; k <= *number; ++k) {
        coords.append(CentredFrame(deck, first + (k - 1) * step, width, height, zooms, k));
        DefineFrame(engine, deck, NumberedName(baseName, k), coords.last(), true, baseName);
    }
    return coords.join(u'|');
}

QString GenerateBezierFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    // Ten parameters are indexed directly: four control points, then the frame width and height.
    // Only these ten are brace-expanded here.
    QStringList texts = params;
    for (qsizetype i = 0; i < 10; ++i)
        texts[i] = ExpandedWhenBraced(deck, texts[i]);
    TMyBezierControls controls;
    for (size_t p = 0; p < 4; ++p)
        controls[p] = QPointF(deck.CoordTextToUnitsX(texts[qsizetype(2 * p)]),
            deck.CoordTextToUnitsY(texts[qsizetype(2 * p + 1)]));
    const double width = deck.CoordTextToUnitsX(texts[8]);
    const double height = deck.CoordTextToUnitsY(texts[9]);
    const TStringListD zooms = ZoomSequence(texts, 11);
    // Parameter 12 is expanded only when braced, then trimmed and upper-cased, so "auto" also
    // matches.
    QString schema = UpperAscii(ExpandedWhenBraced(deck, texts.value(12)).trimmed());
    std::optional<int32_t> number;
    // A schema reads the number only for AUTO.
    if (schema.isEmpty() || schema == u"AUTO") {
        number = FrameNumber(engine, deck, u"FRAMEBEZIER", texts[10]);
        if (!number)
            return ParameterTrace(texts);
        if (schema == u"AUTO")
            schema = EvenSchemaText(*number, u"-");
    } else if (!TryStrToInt(Expanded(deck, texts[10]))) {
        ReportFrameFailure(engine, u"Invalid FRAMEBEZIER number parameter: " + texts[10]);
        return ParameterTrace(texts);
    }

    QStringList coords;
    // Without a schema the curve is resampled to exactly number points, named 1..number in curve
    // order.
    if (schema.isEmpty()) {
        const TMyBezierPointArray points = CurvePoints(controls, *number, 10.0 * *number);
        for (size_t i = 0; i < points.size(); ++i) {
            coords.append(CentredFrame(deck, points[i] / CurveScale, width, height, zooms, int64_t(i) + 1));
            DefineFrame(engine, deck, NumberedName(baseName, int64_t(i) + 1), coords.last(), true, baseName);
        }
        return coords.join(u'|');
    }

    TStringListD items;
    items.Delimiter = u'-';
    items.SetDelimitedText(schema);
    // With a schema the curve is cut into 101 points, one per whole percent from 0 to 100, and
    // point m is kept when its number appears as an item. Items must match exactly, so "05" or
    // "50.0" never match, and a repeated item still keeps its point only once.
    const TMyBezierPointArray points = CurvePoints(controls, 101, 1010);
    QStringList angles;
    for (int32_t m = 0; m <= 100 && size_t(m) < points.size(); ++m) {
        if (!items.contains(QString::number(m)))
            continue;
        coords.append(CentredFrame(deck, points[size_t(m)] / CurveScale, width, height, zooms, m + 1));
        // Names count kept frames in curve order, not schema order: schema "100-0" names point 0
        // as 1 and point 100 as 2.
        DefineFrame(engine, deck, NumberedName(baseName, coords.size()), coords.last(), true, baseName);
        // The direction of travel at the point, from the x axis, y downwards.
        const QPointF here = points[size_t(std::max(m, 1))];
        // Point 0 has nothing before it, so it borrows the direction of the first segment, between
        // points 1 and 0.
        const QPointF before = points[size_t(std::max(m, 1) - 1)];
        angles.append(FloatToGeneral(LineAngleF(here.x(), here.y(), before.x(), before.y()) - 180));
    }
    // The angles line up one for one with the returned coordinates.
    deck.SetLabel(u'[' + baseName + u"_ANG]", angles.join(u'|'));
    return coords.join(u'|');
}
