// MANDALA's generator: glyphs of smooth Bezier segments wandering through a rectangle, each
// repeated around the rectangle's centre and mirrored, drawn as bands of decreasing width and
// shifting colour. Every choice comes from ScriptRandom::Process() in a fixed order, so one seed
// gives one image.
#pragma once

#include "core/u_Function_Colors.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

// What MANDALA asks for; the handler fills it from its parameters.
struct MandalaParams {
    int32_t Glyphs = 8; // at most MaxGlyphs are drawn
    int32_t Angles = 16; // radial copies of a glyph: 2 to Angles
    int32_t Segments = 32;
    int32_t MinWidth = 1; // pixels, the widest band of a glyph from MinWidth to MaxWidth
    int32_t MaxWidth = 5;
    int32_t MinLength = 0; // pixels, a glyph's segment length from MinLength to MaxLength
    int32_t MaxLength = 0;
    std::vector<TColor> Colors; // empty: random colours
    // Colour drift per segment of each channel; -1 picks one from 20 to 255 per glyph.
    int32_t RedVar = -1;
    int32_t GreenVar = -1;
    int32_t BlueVar = -1;
};

// One glyph: its radial copies, widest band, mirror mode, current segment, colour and drift.
struct TCore {
    int32_t Angles = 2;
    int32_t PenWidth = 1;
    int32_t MirrorMode = 1; // 1 none, 2 left-right, 3 top-bottom, 4 both, 5 both and the point mirror
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t HalfWidth = 0;
    int32_t HalfHeight = 0;
    // The segment: start, first handle, end, second handle.
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
    int32_t Red = 0;
    int32_t Green = 0;
    int32_t Blue = 0;
    int32_t Step = 0;
    int32_t HalfStep = 0;
    int32_t RedVar = 0;
    int32_t GreenVar = 0;
    int32_t BlueVar = 0;
    std::vector<double> SinTable; // one entry per radial copy
    std::vector<double> CosTable;
    bool Sign = false; // bands lighten toward the centre line when true, darken otherwise
    bool Wrap = false; // colour channels wrap round instead of stopping at 0 and 255
};

class TMandala {
public:
    static constexpr int32_t MaxGlyphs = 16;

    // Draws on bitmap (which must outlive it), never outside the rectangle x, y, width, height.
    TMandala(QImage& bitmap, int32_t x, int32_t y, int32_t width, int32_t height);

    // Makes and draws the image; a rectangle without area draws nothing and draws no numbers.
    // Counts below their minimum are raised (glyphs to none drawn, angles to 2, a maximum to
    // its minimum); the caller bounds them above.
    void Draw(const MandalaParams& params);

    // The pen of the last band drawn.
    const TPen& Pen() const { return m_canvas.Pen; }

private:
    void InitCore(TCore& core, const MandalaParams& params);
    void Advance(TCore& core);
    void DrawBands(const TCore& core);
    void DrawGlyph(const TCore& core);
    void DrawMirrored(const TCore& core, const std::array<QPoint, 4>& points);
    int32_t ColorPart(const TCore& core, int32_t value) const;

    TCanvas m_canvas;
    std::array<TCore, MaxGlyphs> m_cores;
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
};
