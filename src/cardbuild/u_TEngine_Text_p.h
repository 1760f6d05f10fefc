// What TEXT and TEXTFONT share between reading their line and drawing it: the working values of
// one call, the glyph drawing of both ways, and the composed way. Private to the text handlers.
#pragma once

#include "cardbuild/u_TEngine_Shapes_p.h" // TFill
#include "core/u_Function_Colors.h"
#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_TAlphaSpec.h"

#include <QString>

#include <cstdint>
#include <optional>

class HandlerCall;
class QFont;
class QImage;
class TDeck;

enum class WrapShift : uint8_t { None, Centre, Bottom };

// One TEXT or TEXTFONT call as read from its line.
struct TextJob {
    bool TextFont = false;
    // The box in pixels of the target; mirrored when its size was given negative.
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
    bool MirrorX = false;
    bool MirrorY = false;
    int32_t HAlign = 1; // measuring codes: 0 left / top, 1 centre, 2 right / bottom
    int32_t VAlign = 1;
    uint8_t CircularAlign = 1;
    WrapShift Shift = WrapShift::None;
    uint32_t Format = 0; // TextFormat flags
    QString Text;
    bool Wide = false; // the text came from character entities
    TFill Fore;
    TFill Back;
    double Angle = 0;
    TAlphaSpec Alpha;
    double WidthFactor = 100;
    double HeightFactor = 100;
    std::optional<int32_t> OutlineWidth;
    int32_t CircleOffset = 25;
    double CircleAngle = 0;
    uint8_t Arc = 0; // 0 circle, 1 three quarters, 2 half, 3 quarter
    bool Justify = true;
    double CharSpace = 0;
    // The FONT flags the call reads (TEXTFONT reads neither shrink, stretch nor L).
    bool Shrink = false;
    bool Stretch = false;
    bool GradedKey = false;
};

// Circular or Bezier text, drawn along a curve instead of into a box.
bool IsCurvedText(const TDeck& deck);

// The measured bounds of the job's text in rect with its format and alignment codes; the
// empty rectangle at rect's top left for an empty text.
EdgeRect MeasureJobText(const QFont& font, const QImage& device, const TextJob& job, const EdgeRect& rect, bool extend);

// The glyphs of the job in textRect on bitmap: outlined, curved, textured or plain, and
// repeated around their place for FONT's outline. outlineFill is the colour the letters of an
// outlined path are filled with (none: only the outline). Returns what the curved drawing
// returned (negative when the text did not fit its curve), else 0.
double DrawTextGlyphs(QImage& bitmap, TDeck& deck, const QFont& font, const TextJob& job, const EdgeRect& textRect,
    std::optional<TColor> outlineFill);

// TL, TT, TR and TB (the TEXTLIMIT counters) from the deck's text bounds, as whole thousandths
// of the unit.
void StoreTextLimits(TDeck& deck);

// The composed way: the text drawn on a work bitmap, turned, recoloured, fitted and blended onto
// the target; TDeck.TextRect set. False, with a logged message and nothing drawn, when its work
// bitmaps would be too large.
bool DrawComposedText(HandlerCall& call, QImage& target, TextJob& job);
