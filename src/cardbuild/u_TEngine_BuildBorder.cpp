// The BORDER every card drawn from the script gets after its last line: its outline, rounded
// outline or cut marks in the corners.
#include "u_TEngine_Build_p.h"
#include "u_TEngine_Shapes_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// The BorderType codes. TakesBorder refuses any code above BorderMark, so DrawBorder's default
// case only ever draws cut marks.
enum BorderKind : uint8_t { BorderRectangle = 0, BorderRounded = 1, BorderMark = 2 };

// Lines of length e along both edges from each corner of a W x H card.
void DrawCutMarks(TCanvas& canvas, int32_t w, int32_t h, int32_t e)
{
    // Each mark runs from e pixels down or up an edge, to its corner, then e pixels along the
    // other edge. The right and bottom edges sit at w - 1 and h - 1 so that they stay inside the
    // bitmap. With w = 100 and e = 10, the top right mark is (90,0), (99,0), (99,10).
    const std::array<std::array<QPoint, 3>, 4> marks { {
        { QPoint(0, e), QPoint(0, 0), QPoint(e, 0) },
        { QPoint(w - e, 0), QPoint(w - 1, 0), QPoint(w - 1, e) },
        { QPoint(w - 1, h - e), QPoint(w - 1, h - 1), QPoint(w - e, h - 1) },
        { QPoint(e, h - 1), QPoint(0, h - 1), QPoint(0, h - e) },
    } };
    for (const auto& mark : marks)
        canvas.Polyline(mark);
}

} // namespace

bool BuildRun::TakesBorder(int32_t card) const
{
    // Card 0, the canvas, and cards beyond ScriptCards get no border.
    if (card <= 0 || card > Deck.ScriptCards || Deck.BorderType > BorderMark)
        return false;
    return Deck.NoBorderRange.isEmpty() || !CardInRange(Deck.NoBorderRange, card, INT_MAX);
}

void BuildRun::DrawBorder(int32_t card)
{
    if (!TakesBorder(card))
        return;
    const int32_t w = int32_t(Deck.CardWidthPx());
    const int32_t h = int32_t(Deck.CardHeightPx());
    // A thickness left empty draws a one-pixel line.
    const int32_t width
        = Deck.BorderThickness.isEmpty() ? 1 : Deck.CoordTextToPixelsX(Deck.BorderThickness, false);
    TCanvas canvas(Deck.DrawBitmap());
    canvas.Pen = ShapePen(Engine, Deck, Deck.BorderColor, width);
    // The clear brush leaves the inside of the card as it is; only the outline is drawn.
    canvas.Brush = TBrush { 0xFFFFFF, TBrushStyle::Clear, {} };
    switch (Deck.BorderType) {
    case BorderRectangle:
        canvas.Rectangle(0, 0, w, h);
        break;
    case BorderRounded: {
        // h / ratio comes out close to w / 5, so both corner radii are nearly equal. For a card of
        // 250 x 350, ratio = 7 and the radii are 50 and 50. Both std::max calls keep the divisors
        // from being zero.
        const int32_t ratio = std::max(1, RoundToInt32(5.0 * h / std::max(1, w)));
        canvas.RoundRect(0, 0, w, h, w / 5, h / ratio);
        break;
    }
    default: {
        // Without MARKSIZE, each arm is a tenth of the shorter side, e.g. 25 pixels on a 250 x 350
        // card.
        const int32_t e = Deck.MarkSize.isEmpty() ? std::min(w / 10, h / 10)
                                                   : Deck.CoordTextToPixelsX(Deck.MarkSize, false);
        DrawCutMarks(canvas, w, h, e);
        break;
    }
    }
}
