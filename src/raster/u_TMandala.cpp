/*
 * Draws random ornaments into a rectangle of a bitmap through a canvas clipped to that rectangle.
 * Each glyph is a core: a random walk of cubic Bezier segments in coordinates local to the
 * rectangle, with a drifting colour and a pen width. Draw initialises every core first, then for
 * each segment advances and draws the glyphs in turn. Each segment is drawn as nested bands of pen
 * widths, turned Angles times about the centre and mirrored as MirrorMode picks.
 */
#include "u_TMandala.h"

#include "core/u_Function_Convert.h"
#include "core/u_Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

int32_t Random(int32_t range)
{
    return ScriptRandom::Process().Next(range);
}

// Random(half) + Random(half): points gather toward the middle of the range.
int32_t TwoDraws(int32_t half)
{
    const int32_t a = Random(half);
    return a + Random(half);
}

// The drift of a channel: the parameter, or a random one from 20 to 255.
int32_t Drift(int32_t parameter)
{
    return parameter == -1 ? Random(236) + 20 : parameter;
}

int32_t Wrapped(int64_t value, int32_t size)
{
    return int32_t(value % size);
}

} // namespace

TMandala::TMandala(QImage& bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
    : m_canvas(bitmap)
    , m_x(x)
    , m_y(y)
    , m_width(width)
    , m_height(height)
{
    m_canvas.SetClipRect(QRect(x, y, std::max(width, 0), std::max(height, 0)));
}

void TMandala::Draw(const MandalaParams& params)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    // Glyphs is clamped to 0 .. MaxGlyphs; a Segments value below 1 leaves the cores initialised
    // but draws nothing.
    const int32_t glyphs = std::clamp(params.Glyphs, 0, MaxGlyphs);
    for (int32_t k = 0; k < glyphs; ++k)
        InitCore(m_cores[size_t(k)], params);
    for (int32_t s = 0; s < params.Segments; ++s) {
        for (int32_t k = 0; k < glyphs; ++k) {
            Advance(m_cores[size_t(k)]);
            DrawBands(m_cores[size_t(k)]);
        }
    }
}

void TMandala::InitCore(TCore& core, const MandalaParams& params)
{
    core.X = m_x;
    core.Y = m_y;
    core.Width = m_width;
    core.Height = m_height;
    core.HalfWidth = m_width / 2;
    core.HalfHeight = m_height / 2;
    for (auto [x, y] : { std::pair { &core.X1, &core.Y1 }, { &core.X2, &core.Y2 }, { &core.X3, &core.Y3 },
             { &core.X4, &core.Y4 } }) {
        *x = TwoDraws(core.HalfWidth);
        *y = TwoDraws(core.HalfHeight);
    }
    if (!params.Colors.empty()) {
        const TColorRGB rgb = ColorToRgb(params.Colors[size_t(Random(int32_t(params.Colors.size())))]);
        core.Red = rgb.R;
        core.Green = rgb.G;
        core.Blue = rgb.B;
    } else {
        core.Red = Random(256);
        core.Green = Random(256);
        core.Blue = Random(256);
    }
    // A MaxLength below MinLength is raised to it, so the draw range stays 1 and Step is then
    // exactly MinLength; the pen width below follows the same rule.
    const int32_t maxLength = std::max(params.MaxLength, params.MinLength);
    core.Step = params.MinLength + Random(maxLength - params.MinLength + 1);
    core.HalfStep = core.Step / 2;
    core.RedVar = Drift(params.RedVar);
    core.GreenVar = Drift(params.GreenVar);
    core.BlueVar = Drift(params.BlueVar);
    core.Angles = Random(std::max(params.Angles, 2) - 1) + 2;
    const int32_t maxWidth = std::max(params.MaxWidth, params.MinWidth);
    core.PenWidth = params.MinWidth + Random(maxWidth - params.MinWidth + 1);
    core.MirrorMode = Random(5) + 1;
    core.SinTable.resize(size_t(core.Angles));
    core.CosTable.resize(size_t(core.Angles));
    for (int32_t i = 0; i < core.Angles; ++i) {
        const double radians = i * (360.0 / core.Angles) * std::numbers::pi / 180.0;
        core.SinTable[size_t(i)] = std::sin(radians);
        core.CosTable[size_t(i)] = std::cos(radians);
    }
    core.Sign = Random(2) == 0;
    // Colours wrap round only when they were drawn at random; colours taken from a palette are
    // always clamped.
    core.Wrap = params.Colors.empty() ? Random(2) == 0 : false;
}

int32_t TMandala::ColorPart(const TCore& core, int32_t value) const
{
    return core.Wrap ? value % 256 : std::clamp(value, 0, 255);
}

void TMandala::Advance(TCore& core)
{
    // Order matters here. The old joint becomes the start, and X2/Y2 mirror the old last handle
    // before X3/Y3 are replaced. X4/Y4 then scatter around the new joint rather than the old one.
    core.X1 = core.X3;
    core.Y1 = core.Y3;
    // The first handle mirrors the last one through the joint, so that segments join smoothly.
    core.X2 = 2 * core.X3 - core.X4;
    core.Y2 = 2 * core.Y3 - core.Y4;
    // Each joint and handle moves from its reference by a random draw less HalfStep, then is taken
    // modulo the rectangle's width or height.
    core.X3 = Wrapped(int64_t(Random(core.Step)) + core.X3 - core.HalfStep, core.Width);
    core.Y3 = Wrapped(int64_t(Random(core.Step)) + core.Y3 - core.HalfStep, core.Height);
    core.X4 = Wrapped(int64_t(Random(core.Step)) + core.X3 - core.HalfStep, core.Width);
    core.Y4 = Wrapped(int64_t(Random(core.Step)) + core.Y3 - core.HalfStep, core.Height);
    core.Red = ColorPart(core, Random(core.RedVar) + core.Red - core.RedVar / 2);
    core.Green = ColorPart(core, Random(core.GreenVar) + core.Green - core.GreenVar / 2);
    core.Blue = ColorPart(core, Random(core.BlueVar) + core.Blue - core.BlueVar / 2);
}

void TMandala::DrawBands(const TCore& core)
{
    // The widest band first, so that the thinner ones lie on top.
    for (int32_t v = 2 * core.PenWidth + 1; v >= 1; v -= 2) {
        // Widths run from 2·PenWidth + 1 down to 1 in steps of 2. With PenWidth 2 they are 5, 3
        // and 1, shifted by 25, 15 and 5 from the core colour, upwards or downwards as Sign chose
        // once for the glyph.
        const int32_t e = core.Sign ? v * 5 : -v * 5;
        const TColorRGB rgb { uint8_t(ColorPart(core, core.Red + e)), uint8_t(ColorPart(core, core.Green + e)),
            uint8_t(ColorPart(core, core.Blue + e)) };
        m_canvas.Pen = TPen {};
        m_canvas.Pen.Color = RgbToColor(rgb);
        m_canvas.Pen.Width = v;
        DrawGlyph(core);
    }
}

void TMandala::DrawGlyph(const TCore& core)
{
    // Points go out as start, first handle, second handle, end: X4/Y4 is the handle next to the
    // end X3/Y3, which is why Advance mirrors it through that joint.
    const std::array<QPoint, 4> segment { QPoint(core.X1, core.Y1), QPoint(core.X2, core.Y2),
        QPoint(core.X4, core.Y4), QPoint(core.X3, core.Y3) };
    for (int32_t i = 0; i < core.Angles; ++i) {
        const double c = core.CosTable[size_t(i)];
        const double s = core.SinTable[size_t(i)];
        std::array<QPoint, 4> turned;
        for (size_t n = 0; n < segment.size(); ++n) {
            // The offset is taken from the point towards the centre, so turn 0 (cos 1, sin 0)
            // already reflects through the centre: with HalfWidth 50, a point at x 10 lands at 90.
            const double px = core.HalfWidth - segment[n].x();
            const double py = core.HalfHeight - segment[n].y();
            turned[n] = QPoint(core.HalfWidth + RoundToInt32(c * px + s * py),
                core.HalfHeight + RoundToInt32(c * py - s * px));
        }
        DrawMirrored(core, turned);
    }
}

void TMandala::DrawMirrored(const TCore& core, const std::array<QPoint, 4>& points)
{
    const auto mirrored = [&](bool horizontal, bool vertical) {
        std::array<QPoint, 4> set;
        for (size_t n = 0; n < points.size(); ++n) {
            set[n] = QPoint(horizontal ? core.Width - points[n].x() : points[n].x(),
                         vertical ? core.Height - points[n].y() : points[n].y())
                + QPoint(core.X, core.Y);
        }
        return set;
    };
    m_canvas.PolyBezier(mirrored(false, false));
    const int32_t mode = core.MirrorMode;
    // MirrorMode 1 draws only the plain copy, 2 adds the left-right flip, 3 the top-bottom flip, 4
    // both single flips and 5 also the copy flipped both ways.
    if (mode == 2 || mode == 4 || mode == 5)
        m_canvas.PolyBezier(mirrored(true, false));
    if (mode == 3 || mode == 4 || mode == 5)
        m_canvas.PolyBezier(mirrored(false, true));
    if (mode == 5)
        m_canvas.PolyBezier(mirrored(true, true));
}
