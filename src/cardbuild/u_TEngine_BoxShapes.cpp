// RECTANGLE, ROUNDRECT, RHOMBUS, ELLIPSE and CIRCLE: closed figures in a box given by position
// and size, drawn with the EDGE pen and the BRUSH fill, gradients over placeholder colours.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Numbers.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Polygons.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <algorithm>

namespace {

enum class BoxKind { Rectangle, RoundRect, Rhombus, Ellipse, Circle };

// A box in script units.
struct UnitBox {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};

// Gradient areas far beyond any bitmap are held within this many pixels of the origin, so that
// their edges never overflow; a gradient that large is flat across any bitmap anyway.
constexpr int64_t GradientAreaLimit = int64_t(1) << 28;

int32_t ClampArea(int64_t value)
{
    return int32_t(std::clamp(value, -GradientAreaLimit, GradientAreaLimit));
}

// The box's pixel edges: the far ones converted from the sums in units, so the ORIGIN offset
// counts once.
EdgeRect PixelBox(const TDeck& deck, bool canvas, const UnitBox& box)
{
    return { deck.UnitsToPixelsX(canvas, box.X), deck.UnitsToPixelsY(canvas, box.Y),
        deck.UnitsToPixelsX(canvas, box.X + box.Width), deck.UnitsToPixelsY(canvas, box.Y + box.Height) };
}

// The square box of a circle, centred along the box's longer side.
UnitBox CircleBox(const UnitBox& box)
{
    if (box.Width >= box.Height)
        return { box.X + (box.Width - box.Height) / 2, box.Y, box.Height, box.Height };
    return { box.X, box.Y + (box.Height - box.Width) / 2, box.Width, box.Width };
}

// ROUNDRECT's corner ellipse, from factors of the box (F, the default) or radii (flag R); no
// value when a zero box height leaves no vertical factor.
std::optional<QSize> RoundCorners(HandlerCall& call, const UnitBox& box)
{
    TDeck& deck = call.Deck;
    const int32_t w = deck.LengthToPixelsX(call.Canvas, box.Width);
    const int32_t h = deck.LengthToPixelsY(call.Canvas, box.Height);
    const bool radii = call.Count() >= 11 && call.FlagsParam(10, QStringLiteral("ROUNDRECT")).contains(u'R');
    if (radii) {
        const QString rx = call.Element(8);
        const QString ry = call.Element(9);
        return QSize(rx.isEmpty() ? RoundToInt32(w / 2.5) : 2 * deck.LengthTextToPixelsX(rx, call.Canvas),
            ry.isEmpty() ? RoundToInt32(h / 2.5) : 2 * deck.LengthTextToPixelsY(ry, call.Canvas));
    }
    const auto factor = [&](qsizetype i) {
        const double value = EvalExpression(call.Item(i), deck.Counters);
        return value == 0 ? 5.0 : value;
    };
    const double fw = call.Has(8) ? factor(8) : 5.0;
    const double fh = call.Has(9) ? factor(9) : (w != 0 ? fw * h / w : fw);
    if (fh == 0)
        return std::nullopt;
    return QSize(RoundToInt32(w / fw), RoundToInt32(h / fh));
}

// The box of RHOMBUS: shrunk by half the thickness (in units) on every side under an INSIDE pen.
UnitBox RhombusBox(HandlerCall& call, const UnitBox& box)
{
    if (call.Deck.EdgeType != 6)
        return box;
    const double t = call.Has(7) ? call.Deck.CoordTextToUnitsX(call.Element(7)) : 0.0;
    return { box.X + t / 2, box.Y + t / 2, box.Width - t, box.Height - t };
}

bool DrawBoxShape(TEngine& engine, TLog& log, QImage& bitmap, TDeck& deck, const QString& params,
    int32_t card, bool force, int32_t line, BoxKind kind)
{
    std::optional<HandlerCall> call = OpenHandler(deck, log, params, card, force, line, true);
    if (!call)
        return false;
    const QString border = call->TextParam(5);
    const int32_t t = ShapeThickness(*call, 7);
    ShapePaint paint = BorderPaint(deck, border);
    TCanvas canvas(bitmap);
    canvas.Pen = ShapePen(engine, deck, paint.PenColor, t);
    if (call->Has(6)) {
        const QString fill = call->Element(6);
        SetFillPaint(deck, paint, call->ExpandBraces(fill.isEmpty() ? QStringLiteral("EMPTY") : fill));
    }
    canvas.Brush = paint.Brush;

    for (qsizetype i = 1; i <= 4; ++i)
        call->ExpandItemBraces(i);
    UnitBox box { deck.CoordTextToUnitsX(call->Element(1)), deck.CoordTextToUnitsY(call->Element(2)),
        deck.CoordTextToUnitsX(call->Element(3)), deck.CoordTextToUnitsY(call->Element(4)) };
    const UnitBox wholeBox = box;
    if (kind == BoxKind::Circle)
        box = CircleBox(box);
    else if (kind == BoxKind::Rhombus)
        box = RhombusBox(*call, box);
    const EdgeRect r = PixelBox(deck, call->Canvas, box);
    if (!deck.BrushBitmap.isNull() && deck.BrushRelative)
        canvas.BrushOrigin = QPoint(r.Left, r.Top);

    // The correction pixel: the figure covers the right and bottom edges themselves.
    const int32_t c = deck.Correction ? 1 : 0;
    switch (kind) {
    case BoxKind::Rectangle:
        canvas.Rectangle(r.Left, r.Top, r.Right + c, r.Bottom + c);
        break;
    case BoxKind::Ellipse:
    case BoxKind::Circle:
        canvas.Ellipse(r.Left, r.Top, r.Right + c, r.Bottom + c);
        break;
    case BoxKind::Rhombus:
        DrawRhombus(canvas, r.Left, r.Top, r.Right + c, r.Bottom + c);
        break;
    case BoxKind::RoundRect:
        if (const std::optional<QSize> corner = RoundCorners(*call, box))
            canvas.RoundRect(r.Left, r.Top, r.Right + c, r.Bottom + c, corner->width(), corner->height());
        break;
    }
    ReportCutDashes(*call, canvas);

    const int64_t areaWidth
        = kind == BoxKind::Circle ? int64_t(r.Right) - r.Left : deck.LengthToPixelsX(call->Canvas, box.Width);
    const int64_t areaHeight = kind == BoxKind::Circle ? int64_t(r.Bottom) - r.Top
                                                       : deck.LengthToPixelsY(call->Canvas, box.Height);
    PaintFillGradients(*call, bitmap, paint.Fills, ClampArea(int64_t(r.Left) - t),
        ClampArea(int64_t(r.Top) - t), ClampArea(areaWidth + 2 * int64_t(t) + 1),
        ClampArea(areaHeight + 2 * int64_t(t) + 1));

    const EdgeRect drawn = kind == BoxKind::Circle ? PixelBox(deck, call->Canvas, wholeBox) : r;
    deck.SetLastDrawnRect(drawn.Left, drawn.Top, drawn.Right, drawn.Bottom);
    return true;
}

} // namespace

bool TEngine::DoRectangle(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawBoxShape(*this, m_log, bitmap, deck, params, card, force, line, BoxKind::Rectangle);
}

bool TEngine::DoRoundRect(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawBoxShape(*this, m_log, bitmap, deck, params, card, force, line, BoxKind::RoundRect);
}

bool TEngine::DoRhombus(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawBoxShape(*this, m_log, bitmap, deck, params, card, force, line, BoxKind::Rhombus);
}

bool TEngine::DoEllipse(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawBoxShape(*this, m_log, bitmap, deck, params, card, force, line, BoxKind::Ellipse);
}

bool TEngine::DoCircle(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return DrawBoxShape(*this, m_log, bitmap, deck, params, card, force, line, BoxKind::Circle);
}
