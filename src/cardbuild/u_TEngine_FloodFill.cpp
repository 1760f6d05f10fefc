// FILL and BUTTON: change what is already drawn, a flood fill from a point and the bevel of a
// raised or pressed button.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_PatternLines.h"
#include "raster/u_Function_RectGeometry.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <algorithm>

namespace {

// A colour parameter of FILL: the card's element with its braces expanded; empty is black.
QString FillColorParam(HandlerCall& call, qsizetype i)
{
    const QString color = call.Element(i);
    // Only a non-empty item is expanded; an empty one becomes black before any expansion.
    return color.isEmpty() ? QStringLiteral("#000000") : call.ExpandBraces(color);
}

} // namespace

// Items 1 and 2 are the start point, 3 the fill colour, 4 the border colour and 5 the flags; the A
// flag switches the flood from Border to Surface style.
bool TEngine::DoFill(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true, true);
    if (!call)
        return false;
    // For a gradient fill, Fills[1].Color is the placeholder colour made by FillEntry; the flood
    // paints with it and the gradient step below searches for it.
    const ShapePaint paint = FloodPaint(deck, FillColorParam(*call, 3));
    const TColor border = deck.ParseColor(FillColorParam(*call, 4));
    TCanvas canvas(bitmap);
    canvas.Brush = paint.Brush;
    // Only the coordinates are expanded here; the colour items were already expanded by
    // FillColorParam.
    call->ExpandItemBraces(1);
    call->ExpandItemBraces(2);
    const int32_t x = deck.CoordTextToPixelsX(call->Element(1), call->Canvas);
    const int32_t y = deck.CoordTextToPixelsY(call->Element(2), call->Canvas);
    // A relative custom brush starts its tiles at the fill point.
    if (!deck.BrushBitmap.isNull() && deck.BrushRelative)
        canvas.BrushOrigin = QPoint(x, y);
    const bool area = call->Count() >= 6 && call->FlagsParam(5, QStringLiteral("FILL")).contains(u'A');
    // A flood that reports failure ends the directive without a gradient, yet the line still
    // succeeds.
    if (!canvas.FloodFill(x, y, border, area ? TFillStyle::Surface : TFillStyle::Border))
        return true;
    const TFill& fill = paint.Fills[1];
    if (fill.IsGradient) {
        // The bounds of every pixel of the placeholder colour; Left above Right means none was
        // found, and Left 10 with Right 19 gives a width of 10.
        const EdgeRect r = FindColorBounds(bitmap, deck.ParseColor(fill.Color));
        if (r.Left <= r.Right)
            PaintFillGradients(*call, bitmap, paint.Fills, r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
    }
    return true;
}

bool TEngine::DoButton(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    for (qsizetype i = 1; i <= 5; ++i)
        call->ExpandItemBraces(i);
    const int32_t left = deck.CoordTextToPixelsX(call->Element(1), call->Canvas);
    const int32_t top = deck.CoordTextToPixelsY(call->Element(2), call->Canvas);
    const int32_t width = deck.LengthTextToPixelsX(call->Element(3), call->Canvas);
    const int32_t height = deck.LengthTextToPixelsY(call->Element(4), call->Canvas);
    const int32_t depth = deck.LengthTextToPixelsX(call->Element(5), call->Canvas);
    const QString flags = depth != 0 && call->Has(6) ? call->FlagsParam(6, QStringLiteral("BUTTON")) : QString();
    const bool pressed = flags.contains(u'I');
    if (pressed || flags.contains(u'O'))
        DrawBevelButton(bitmap, left, top, width, height, depth, pressed, flags.contains(u'G'));
    // Right and bottom are summed in 64 bits and clamped, so left 2,000,000,000 plus width
    // 500,000,000 gives INT32_MAX instead of wrapping; the rectangle is recorded even when no
    // bevel is drawn.
    deck.SetLastDrawnRect(left, top, int32_t(std::clamp<int64_t>(int64_t(left) + width, INT32_MIN, INT32_MAX)),
        int32_t(std::clamp<int64_t>(int64_t(top) + height, INT32_MIN, INT32_MAX)));
    return true;
}
