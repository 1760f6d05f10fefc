// LINE, LINERECT, BEZIER, BEZIERS and GRID: open lines and curves with the EDGE pen, dash
// patterns and arrow heads, gradients over placeholder colours; no fill.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_PatternLines.h"
#include "raster/u_TCanvas.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// An arrow head: no head below a length of 1 pixel.
struct ArrowHead {
    int32_t Length = 0;
    int32_t Angle = 45;
    bool Closed = false;
};

// The stroke of a line directive: its paint and pen width, the pattern laid along it and the
// pattern's unit, and its two arrow heads.
struct LineStroke {
    ShapePaint Paint;
    int32_t Thickness = 1;
    QString Pattern;
    int32_t Distance = 1;
    ArrowHead End;
    ArrowHead Start;
};

// Parameter positions of the stroke in a line directive; -1 when the directive lacks it.
struct StrokeItems {
    qsizetype Color, Thickness, Pattern, EndArrow, StartArrow, EndAngle, StartAngle, Distance;
};
constexpr StrokeItems LineItems { 5, 6, 7, 8, 9, 10, 11, 12 };
constexpr StrokeItems LineRectItems { 5, 6, 7, 8, 9, 11, 12, 13 };
constexpr StrokeItems BezierItems { 9, 10, -1, 11, 12, 13, 14, -1 };
constexpr StrokeItems BeziersItems { 5, 6, -1, 7, 8, 9, 10, -1 };

// A wholly braced item is expanded and written back before its element is read.
QString ExpandedElement(HandlerCall& call, qsizetype i)
{
    if (call.Has(i) && IsBraced(call.Params[i]))
        call.Params[i] = call.ExpandBraces(call.Params[i]);
    return call.Element(i);
}

int32_t ArrowLength(HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return 0;
    return call.Deck.LengthTextToPixelsX(ExpandedElement(call, i), call.Canvas);
}

ArrowHead ReadArrow(HandlerCall& call, qsizetype lengthItem, qsizetype angleItem)
{
    ArrowHead head;
    head.Length = ArrowLength(call, lengthItem);
    if (call.Has(angleItem)) {
        call.ExpandItemBraces(angleItem);
        const int32_t angle = RoundToInt32(EvalExpression(call.Element(angleItem), call.Deck.Counters));
        head.Closed = angle < 0;
        head.Angle = angle == INT32_MIN ? INT32_MAX : std::abs(angle);
    }
    return head;
}

int32_t ReadDistance(HandlerCall& call, qsizetype i, int32_t thickness)
{
    if (i < 0 || !call.Has(i))
        return thickness;
    if (IsBraced(call.Params[i]))
        call.Params[i] = call.ExpandBraces(call.Params[i]);
    if (call.Item(i).isEmpty())
        return thickness;
    return std::max(1, call.Deck.LengthTextToPixelsX(call.Element(i), call.Canvas));
}

// The stroke's colour (empty is black), thickness, pen, pattern, distance and arrows.
LineStroke ReadStroke(TEngine& engine, HandlerCall& call, TCanvas& canvas, const StrokeItems& items)
{
    LineStroke stroke;
    const QString color = call.Has(items.Color) ? call.TextParam(items.Color) : QString();
    stroke.Paint = BorderPaint(call.Deck, color.isEmpty() ? QStringLiteral("#000000") : color);
    stroke.Thickness = ShapeThickness(call, items.Thickness);
    canvas.Pen = ShapePen(engine, call.Deck, stroke.Paint.PenColor, stroke.Thickness);
    stroke.Pattern = items.Pattern < 0 ? QString() : UpperBracedParam(call, items.Pattern);
    stroke.End = ReadArrow(call, items.EndArrow, items.EndAngle);
    stroke.Start = ReadArrow(call, items.StartArrow, items.StartAngle);
    stroke.Distance = ReadDistance(call, items.Distance, stroke.Thickness);
    return stroke;
}

// The head at tip pointing away from from: two spokes back along the line, and the line
// between their ends when closed. A line without length has no direction and gets no head.
void DrawArrowHead(TCanvas& canvas, QPoint from, QPoint tip, const ArrowHead& head, const LineStroke& stroke)
{
    if (head.Length < 1 || from == tip)
        return;
    const PointPair wings = ArrowHeadPoints(from, tip, head.Length, head.Angle);
    DrawPatternLine(canvas, tip.x(), tip.y(), wings.First.x(), wings.First.y(), stroke.Distance, stroke.Pattern);
    DrawPatternLine(canvas, tip.x(), tip.y(), wings.Second.x(), wings.Second.y(), stroke.Distance, stroke.Pattern);
    if (head.Closed) {
        DrawPatternLine(canvas, wings.First.x(), wings.First.y(), wings.Second.x(), wings.Second.y(),
            stroke.Distance, stroke.Pattern);
    }
}

// The pattern line from a to b with the end head at b and the start head at a, or the heads the
// other way round.
void DrawArrowLine(TCanvas& canvas, QPoint a, QPoint b, const LineStroke& stroke, bool headAtA = false)
{
    DrawPatternLine(canvas, a.x(), a.y(), b.x(), b.y(), stroke.Distance, stroke.Pattern);
    DrawArrowHead(canvas, headAtA ? b : a, headAtA ? a : b, stroke.End, stroke);
    DrawArrowHead(canvas, headAtA ? a : b, headAtA ? b : a, stroke.Start, stroke);
}

// The gradient over the bounds widened by half the thickness, the last drawn object, and a
// dash walk that stopped short reported.
void FinishStroke(HandlerCall& call, QImage& bitmap, const TCanvas& canvas, const LineStroke& stroke, const EdgeRect& r)
{
    ReportCutDashes(call, canvas);
    const int32_t t = stroke.Thickness;
    PaintFillGradients(call, bitmap, stroke.Paint.Fills, ClampToInt32(int64_t(r.Left) - t / 2),
        ClampToInt32(int64_t(r.Top) - t / 2), ClampToInt32(int64_t(r.Right) - r.Left + t),
        ClampToInt32(int64_t(r.Bottom) - r.Top + t));
    call.Deck.SetLastDrawnRect(r.Left, r.Top, r.Right, r.Bottom);
}

// LINERECT's lines in drawing order: the flag, the line's two ends, and whether its end head sits
// at the first of them (the heads of B, L and V point the other way than the line is drawn).
struct RectLine {
    QChar Flag;
    int From, To; // 3 x row + column; rows and columns 0 the near edge, 1 the middle, 2 the far edge
    bool HeadAtFrom;
};
constexpr std::array<RectLine, 8> RectLines { {
    { u'T', 0, 2, false },
    { u'R', 2, 8, false },
    { u'B', 6, 8, true },
    { u'L', 0, 6, true },
    { u'H', 3, 5, false },
    { u'V', 1, 7, true },
    { u'D', 0, 8, false },
    { u'G', 6, 2, false },
} };

} // namespace

bool TEngine::DoLine(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const LineStroke stroke = ReadStroke(*this, *call, canvas, LineItems);
    const QPoint p1 = PointParam(*call, 1);
    const QPoint p2 = PointParam(*call, 3);
    DrawArrowLine(canvas, p1, p2, stroke);
    FinishStroke(*call, bitmap, canvas, stroke, BoundsOf(std::array { p1, p2 }));
    return true;
}

bool TEngine::DoLineRect(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const LineStroke stroke = ReadStroke(*this, *call, canvas, LineRectItems);
    const QPoint topLeft = PointParam(*call, 1);
    call->ExpandItemBraces(3);
    call->ExpandItemBraces(4);
    const int32_t width = deck.LengthTextToPixelsX(call->Element(3), call->Canvas);
    const int32_t height = deck.LengthTextToPixelsY(call->Element(4), call->Canvas);
    const std::array<int32_t, 3> xs { topLeft.x(), ClampToInt32(topLeft.x() + int64_t(width) / 2),
        ClampToInt32(int64_t(topLeft.x()) + width) };
    const std::array<int32_t, 3> ys { topLeft.y(), ClampToInt32(topLeft.y() + int64_t(height) / 2),
        ClampToInt32(int64_t(topLeft.y()) + height) };
    const auto corner = [&](int place) { return QPoint(xs[size_t(place % 3)], ys[size_t(place / 3)]); };

    QString flags = call->Has(10) ? call->FlagsParam(10, QStringLiteral("LINERECT")) : QString();
    if (flags.isEmpty())
        flags = QStringLiteral("D");
    for (const RectLine& side : RectLines) {
        if (flags.contains(side.Flag))
            DrawArrowLine(canvas, corner(side.From), corner(side.To), stroke, side.HeadAtFrom);
    }
    FinishStroke(*call, bitmap, canvas, stroke, BoundsOf(std::array { corner(0), corner(8) }));
    return true;
}

bool TEngine::DoBezier(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const LineStroke stroke = ReadStroke(*this, *call, canvas, BezierItems);
    const QPoint p0 = PointParam(*call, 1);
    const QPoint h1 = PointParam(*call, 3);
    const QPoint h2 = PointParam(*call, 5);
    const QPoint p3 = PointParam(*call, 7);
    DrawBezier(canvas, p0.x(), p0.y(), h1.x(), h1.y(), h2.x(), h2.y(), p3.x(), p3.y());
    DrawArrowHead(canvas, h2, p3, stroke.End, stroke);
    DrawArrowHead(canvas, h1, p0, stroke.Start, stroke);
    FinishStroke(*call, bitmap, canvas, stroke, BoundsOf(std::array { p0, h1, h2, p3 }));
    deck.LastBezier = { p0.x(), p0.y(), h1.x(), h1.y(), h2.x(), h2.y(), p3.x(), p3.y() };
    return true;
}

bool TEngine::DoBeziers(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    if (call->Count() <= 1) {
        deck.BezierFirst = true;
        return true;
    }
    TCanvas canvas(bitmap);
    const LineStroke stroke = ReadStroke(*this, *call, canvas, BeziersItems);
    const QPoint p = PointParam(*call, 1);
    const QPoint h = PointParam(*call, 3);
    if (deck.BezierFirst) {
        deck.BezierX = p.x();
        deck.BezierY = p.y();
        deck.BezierHandleX = h.x();
        deck.BezierHandleY = h.y();
        deck.BezierFirst = false;
    } else {
        DrawBezier(canvas, deck.BezierX, deck.BezierY, deck.BezierHandleX, deck.BezierHandleY, h.x(), h.y(), p.x(),
            p.y());
    }
    const QPoint last(deck.BezierX, deck.BezierY);
    const QPoint lastHandle(deck.BezierHandleX, deck.BezierHandleY);
    DrawArrowHead(canvas, h, p, stroke.End, stroke);
    DrawArrowHead(canvas, lastHandle, last, stroke.Start, stroke);
    FinishStroke(*call, bitmap, canvas, stroke, BoundsOf(std::array { last, lastHandle, p, h }));
    deck.BezierX = p.x();
    deck.BezierY = p.y();
    deck.BezierHandleX = h.x();
    deck.BezierHandleY = h.y();
    return true;
}

namespace {

// Lines of a grid closer than a pixel fall together; such counts (from an expression gone wrong,
// most likely) are refused rather than drawn.
bool CellsFit(HandlerCall& call, int32_t cells, int64_t pixels, const char* what)
{
    const int64_t limit = std::max<int64_t>(64, std::llabs(pixels));
    if (cells <= limit)
        return true;
    call.Report(QStringLiteral("Too many %1 <%2>: a grid of %3 pixels shows at most %4")
                    .arg(QLatin1StringView(what))
                    .arg(cells)
                    .arg(std::llabs(pixels))
                    .arg(limit));
    return false;
}

} // namespace

bool TEngine::DoGrid(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    LineStroke stroke;
    stroke.Paint = BorderPaint(deck, call->TextParam(5));
    stroke.Thickness = ShapeThickness(*call, 6);
    stroke.Distance = stroke.Thickness;
    stroke.Pattern = UpperBracedParam(*call, 9);
    canvas.Pen = ShapePen(*this, deck, stroke.Paint.PenColor, stroke.Thickness);
    canvas.Brush = TBrush { 0, TBrushStyle::Clear, {} };
    for (const qsizetype i : { 1, 2, 3, 4, 7, 8 })
        call->ExpandItemBraces(i);
    const double x = deck.CoordTextToUnitsX(call->Element(1));
    const double y = deck.CoordTextToUnitsY(call->Element(2));
    const double width = deck.CoordTextToUnitsX(call->Element(3));
    const double height = deck.CoordTextToUnitsY(call->Element(4));
    const int32_t left = deck.UnitsToPixelsX(call->Canvas, x);
    const int32_t top = deck.UnitsToPixelsY(call->Canvas, y);
    const int32_t right = deck.UnitsToPixelsX(call->Canvas, x + width);
    const int32_t bottom = deck.UnitsToPixelsY(call->Canvas, y + height);
    const int32_t nx = RoundToInt32(EvalExpression(call->Element(7), deck.Counters));
    const int32_t ny = RoundToInt32(EvalExpression(call->Element(8), deck.Counters));
    if (!CellsFit(*call, nx, int64_t(right) - left, "columns") || !CellsFit(*call, ny, int64_t(bottom) - top, "rows"))
        return true;

    const auto gridLine = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        DrawPatternLine(canvas, x1, y1, x2, y2, stroke.Distance, stroke.Pattern);
    };
    gridLine(left, top, right - 1, top);
    gridLine(left, top, left, bottom - 1);
    gridLine(right - 1, top, right - 1, bottom - 1);
    gridLine(left, bottom - 1, right - 1, bottom - 1);
    for (int32_t k = 1; k < nx; ++k) {
        const int32_t column = deck.UnitsToPixelsX(call->Canvas, x + width * k / nx);
        gridLine(column, top, column, bottom - 2);
    }
    for (int32_t k = 1; k < ny; ++k) {
        const int32_t row = deck.UnitsToPixelsY(call->Canvas, y + height * k / ny);
        gridLine(left, row, right - 2, row);
    }
    ReportCutDashes(*call, canvas);
    const int64_t t = stroke.Thickness;
    PaintFillGradients(*call, bitmap, stroke.Paint.Fills, ClampToInt32(left - t), ClampToInt32(top - t),
        ClampToInt32(deck.LengthTextToPixelsX(call->Element(3), call->Canvas) + 2 * t + 1),
        ClampToInt32(deck.LengthTextToPixelsY(call->Element(4), call->Canvas) + 2 * t + 1));
    deck.SetLastDrawnRect(left, top, right - 1, bottom - 1);
    return true;
}
