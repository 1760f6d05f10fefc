// TRIANGLE, POLY, POLYGON, STAR, PIE and HEXGRID: closed figures that are not plain boxes, drawn with the
// EDGE pen and the BRUSH fill, gradients over placeholder colours.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Text.h"
#include "deck/u_EdgeStyles.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Polygons.h"
#include "raster/u_TCanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace {

// Parameter positions of a figure's paint.
struct PaintItems {
    // Item numbers of the border colour, fill and thickness.
    qsizetype Border, Fill, Thickness;
};

// The pen and brush of the figure on the canvas, from its border colour, fill and thickness.
struct FigurePaint {
    ShapePaint Paint;
    int32_t Thickness = 1;
};

// The thickness is read first because the pen needs it. The canvas pen is set before the fill is
// read, and the canvas brush after SetFillPaint, so the brush holds any fill given. An empty fill
// item means EMPTY. The gradient fills gathered here are painted later by FinishFigure.
FigurePaint OpenPaint(TEngine& engine, HandlerCall& call, TCanvas& canvas, const PaintItems& items)
{
    FigurePaint figure;
    figure.Thickness = ShapeThickness(call, items.Thickness);
    figure.Paint = BorderPaint(call.Deck, call.TextParam(items.Border));
    canvas.Pen = ShapePen(engine, call.Deck, figure.Paint.PenColor, figure.Thickness);
    if (call.Has(items.Fill)) {
        const QString fill = call.Element(items.Fill);
        SetFillPaint(call.Deck, figure.Paint,
            call.ExpandBraces(fill.isEmpty() ? QStringLiteral("EMPTY") : fill));
    }
    canvas.Brush = figure.Paint.Brush;
    return figure;
}

// Only a bitmap brush set to be relative is re-anchored at the figure's corner. Otherwise the
// origin stays where it was.
void MoveBrushOrigin(const TDeck& deck, TCanvas& canvas, QPoint to)
{
    if (!deck.BrushBitmap.isNull() && deck.BrushRelative)
        canvas.BrushOrigin = to;
}

// The gradients over the bounds widened by the thickness, the last drawn object, and a dash walk
// that stopped short reported.
void FinishFigure(HandlerCall& call, QImage& bitmap, const TCanvas& canvas, const FigurePaint& figure, const EdgeRect& r)
{
    ReportCutDashes(call, canvas);
    // For Left 10, Right 20 and a thickness of 2, the gradients cover x from 8 with width 20 - 10
    // + 4 + 1 = 15. The sums run in 64 bits and are clamped.
    const int64_t t = figure.Thickness;
    PaintFillGradients(call, bitmap, figure.Paint.Fills, ClampToInt32(r.Left - t), ClampToInt32(r.Top - t),
        ClampToInt32(int64_t(r.Right) - r.Left + 2 * t + 1), ClampToInt32(int64_t(r.Bottom) - r.Top + 2 * t + 1));
    // The last drawn rectangle is the bounds without the pen's thickness.
    call.Deck.SetLastDrawnRect(r.Left, r.Top, r.Right, r.Bottom);
}

// Unlike call.NumberParam, this evaluates the element as an expression over the deck counters.
double NumberParam(HandlerCall& call, qsizetype i)
{
    return EvalExpression(call.Element(i), call.Deck.Counters);
}

// A figure's box in pixels; under an INSIDE pen shrunk by half the thickness on every side, so the
// pen stays within the box given.
struct PixelBox {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    // Right and Bottom are Left + Width and Top + Height, clamped to 32 bits.
    EdgeRect Edges() const { return { Left, Top, ClampToInt32(int64_t(Left) + Width), ClampToInt32(int64_t(Top) + Height) }; }
};

// Items 1 to 4 are expanded in place first. Under INSIDE the box is worked out in units: item 1 of
// 1 with a thickness of 0.2 starts at 1.1, and a width of 10 shrinks to 9.8. The thickness is read
// with the X scale for both axes.
PixelBox BoxParam(HandlerCall& call, qsizetype thicknessItem)
{
    TDeck& deck = call.Deck;
    for (qsizetype i = 1; i <= 4; ++i)
        call.ExpandItemBraces(i);
    if (deck.EdgeType != 6) {
        return { deck.CoordTextToPixelsX(call.Element(1), call.Canvas),
            deck.CoordTextToPixelsY(call.Element(2), call.Canvas),
            deck.LengthTextToPixelsX(call.Element(3), call.Canvas),
            deck.LengthTextToPixelsY(call.Element(4), call.Canvas) };
    }
    const double t = call.Has(thicknessItem) ? deck.CoordTextToUnitsX(call.Element(thicknessItem)) : 0.0;
    return { deck.UnitsToPixelsX(call.Canvas, deck.CoordTextToUnitsX(call.Element(1)) + t / 2),
        deck.UnitsToPixelsY(call.Canvas, deck.CoordTextToUnitsY(call.Element(2)) + t / 2),
        deck.LengthToPixelsX(call.Canvas, deck.CoordTextToUnitsX(call.Element(3)) - t),
        deck.LengthToPixelsY(call.Canvas, deck.CoordTextToUnitsY(call.Element(4)) - t) };
}

// More corners than the figure's circumference has pixels would all fall together; such counts
// (from an expression gone wrong, most likely) are refused rather than drawn.
bool CornersFit(HandlerCall& call, int64_t corners, const PixelBox& box, const char* what)
{
    // The smaller side stands for the diameter, and the limit is never under 64. A 100 by 40 box
    // allows ceil(pi × 40) = 126 corners.
    const double diameter = std::min(std::abs(double(box.Width)), std::abs(double(box.Height)));
    const int64_t limit = std::max<int64_t>(64, int64_t(std::ceil(std::numbers::pi * diameter)));
    if (corners <= limit)
        return true;
    call.Report(QStringLiteral("Too many %1 <%2>: a figure of %3 pixels shows at most %4")
                    .arg(QLatin1StringView(what))
                    .arg(corners)
                    .arg(int64_t(diameter))
                    .arg(limit));
    return false;
}

// A plain number of POLYGON's zoom, factors and radii: no sequence, no expression.
std::optional<double> PlainNumberParam(HandlerCall& call, qsizetype i)
{
    // Braces are expanded only when the whole item is braced, and no expression is evaluated. Text
    // that is not a number gives no value.
    const QString text = call.Item(i);
    return TryStrToFloat(IsBraced(text) ? call.ExpandBraces(text) : text);
}

// The item is expanded in place. Empty text gives the fallback, and anything else is evaluated and
// rounded.
int32_t SideParam(HandlerCall& call, qsizetype i, int32_t whenEmpty)
{
    call.ExpandItemBraces(i);
    const QString text = call.Element(i);
    return text.isEmpty() ? whenEmpty : RoundToInt32(EvalExpression(text, call.Deck.Counters));
}

// POLYGON's zoom about the box's centre, when the parameter reads as a number.
PixelBox ZoomedBox(HandlerCall& call, const PixelBox& box)
{
    // The zoom is item 12 and is read only when at least 13 items are given. A box at 10, 10 of
    // 100 by 60 with zoom 50 becomes 35, 25 of 50 by 30.
    const std::optional<double> zoom = call.Count() >= 13 ? PlainNumberParam(call, 12) : std::nullopt;
    if (!zoom)
        return box;
    const double cx = box.Left + box.Width / 2.0;
    const double cy = box.Top + box.Height / 2.0;
    const double w = box.Width * *zoom / 100;
    const double h = box.Height * *zoom / 100;
    return { RoundToInt32(cx - w / 2), RoundToInt32(cy - h / 2), RoundToInt32(w), RoundToInt32(h) };
}

// Curved sides need every factor and radius given to read as a number (missing radii count 0).
void ReadCurve(HandlerCall& call, PolygonOutline& outline)
{
    // Factors are items 13 and 14. Radii are items 15 and 16, read only when at least 17 items are
    // given. Any value that is not a number leaves the sides straight.
    if (call.Count() < 15)
        return;
    std::array<std::optional<double>, 4> values { PlainNumberParam(call, 13), PlainNumberParam(call, 14), 0.0,
        0.0 };
    if (call.Count() >= 17) {
        values[2] = PlainNumberParam(call, 15);
        values[3] = PlainNumberParam(call, 16);
    }
    if (!std::all_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
        return;
    outline.Curved = true;
    outline.Curve = { *values[0], *values[1], *values[2], *values[3] };
}

} // namespace

// The corners are items 1 to 6 as three coordinate pairs, and the brush is anchored at the first
// corner.
bool TEngine::DoTriangle(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const FigurePaint figure = OpenPaint(*this, *call, canvas, { 7, 8, 9 });
    const std::array<QPoint, 3> points { PointParam(*call, 1), PointParam(*call, 3), PointParam(*call, 5) };
    MoveBrushOrigin(deck, canvas, points[0]);
    canvas.Polygon(points);
    FinishFigure(*call, bitmap, canvas, figure, BoundsOf(points));
    return true;
}

// Each call adds one point (items 1 and 2) to the deck's PolyPoints list, which lasts across
// calls. The first call with at least 4 items also reads the paint, draws every gathered point as
// one polygon and empties the list.
bool TEngine::DoPoly(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const bool closes = call->Count() >= 4;
    const FigurePaint figure = closes ? OpenPaint(*this, *call, canvas, { 3, 4, 5 }) : FigurePaint {};
    deck.PolyPoints.push_back(PointParam(*call, 1));
    if (!closes)
        return true;
    MoveBrushOrigin(deck, canvas, deck.PolyPoints.front());
    canvas.Polygon(deck.PolyPoints);
    FinishFigure(*call, bitmap, canvas, figure, BoundsOf(deck.PolyPoints));
    deck.PolyPoints.clear();
    return true;
}

// Item 5 is the number of sides, item 6 the angle, items 10 and 11 the first and last side, item
// 12 the zoom, items 13 to 16 the curve and item 17 the schema.
bool TEngine::DoPolygon(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const FigurePaint figure = OpenPaint(*this, *call, canvas, { 7, 8, 9 });
    call->ExpandItemBraces(5);
    call->ExpandItemBraces(6);
    PixelBox box = BoxParam(*call, 9);
    MoveBrushOrigin(deck, canvas, QPoint(box.Left, box.Top));
    // The side count is rounded and raised to at least 1.
    const int32_t sides = std::max(1, RoundToInt32(NumberParam(*call, 5)));
    const double angle = NumberParam(*call, 6);
    PolygonOutline outline;
    if (call->Count() >= 12) {
        outline.StartSide = SideParam(*call, 10, 1);
        // An empty last-side item means the last side of the figure.
        outline.EndSide = SideParam(*call, 11, sides);
    }
    // The zoom is applied after the brush is anchored, so the brush origin stays at the unzoomed
    // corner.
    box = ZoomedBox(*call, box);
    ReadCurve(*call, outline);
    if (call->Count() >= 18)
        outline.Schema = call->Element(17);
    // A refused count draws nothing, but the gradients and the last drawn rectangle still use the
    // zoomed box.
    if (CornersFit(*call, sides, box, "sides"))
        DrawRegularPolygon(canvas, box.Left, box.Top, box.Width, box.Height, sides, angle, outline, deck.EdgeStyles);
    FinishFigure(*call, bitmap, canvas, figure, box.Edges());
    return true;
}

// Item 5 is the number of points, item 6 the angle, item 7 the factor, item 11 the inner angle
// (the angle when absent) and item 12 the schema.
bool TEngine::DoStar(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const FigurePaint figure = OpenPaint(*this, *call, canvas, { 8, 9, 10 });
    for (qsizetype i = 5; i <= 7; ++i)
        call->ExpandItemBraces(i);
    const PixelBox box = BoxParam(*call, 10);
    MoveBrushOrigin(deck, canvas, QPoint(box.Left, box.Top));
    const int32_t points = std::max(1, RoundToInt32(NumberParam(*call, 5)));
    const double angle = NumberParam(*call, 6);
    // The factor is rounded to a whole number, so 2.4 becomes 2.
    const double factor = double(RoundToInt32(NumberParam(*call, 7)));
    const double innerAngle = call->Has(11) ? NumberParam(*call, 11) : angle;
    const QString schema = call->Has(12) ? call->Element(12) : QString();
    // Each point has an outer and an inner corner, so 5 points are checked as 10 corners.
    if (CornersFit(*call, 2 * int64_t(points), box, "points"))
        DrawStar(canvas, box.Left, box.Top, box.Width, box.Height, points, angle, innerAngle, factor, schema,
            deck.EdgeStyles);
    FinishFigure(*call, bitmap, canvas, figure, box.Edges());
    return true;
}

// The box is read directly, not through BoxParam, so an INSIDE pen does not shrink it. Items 5 and
// 6 are the two angles, evaluated as expressions.
bool TEngine::DoPie(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    TCanvas canvas(bitmap);
    const FigurePaint figure = OpenPaint(*this, *call, canvas, { 7, 8, 9 });
    call->ExpandItemBraces(5);
    call->ExpandItemBraces(6);
    for (qsizetype i = 1; i <= 4; ++i)
        call->ExpandItemBraces(i);
    const PixelBox box { deck.CoordTextToPixelsX(call->Element(1), call->Canvas),
        deck.CoordTextToPixelsY(call->Element(2), call->Canvas),
        deck.LengthTextToPixelsX(call->Element(3), call->Canvas),
        deck.LengthTextToPixelsY(call->Element(4), call->Canvas) };
    MoveBrushOrigin(deck, canvas, QPoint(box.Left, box.Top));
    DrawPieSlice(canvas, box.Left, box.Top, box.Width, box.Height, NumberParam(*call, 5), NumberParam(*call, 6));
    FinishFigure(*call, bitmap, canvas, figure, box.Edges());
    return true;
}

// One line is made for each letter of Parts, in the order given, and other letters add nothing.
// Pairs use the separator when one was set. Otherwise both numbers are formatted through PairMask
// and joined. For '2', an odd column gives twice the row and an even column twice the row plus
// one: column 3, row 2 gives 4, and column 4, row 2 gives 5.
QStringList HexCellLabel(const HexLabelFormat& format, int32_t column, int32_t row, int32_t sequence)
{
    const auto pair = [&](int32_t a, int32_t b) -> QString {
        if (!format.Separator.isNull())
            return QString::number(a) + format.Separator + QString::number(b);
        return FormatNumberMask(format.PairMask, a) + FormatNumberMask(format.PairMask, b);
    };
    QStringList lines;
    for (const QChar part : format.Parts) {
        switch (part.unicode()) {
        case u'L':
            lines << ColumnLetters(sequence);
            break;
        case u'N':
            lines << QString::number(sequence);
            break;
        case u'P':
            lines << FormatNumberMask(format.SequenceMask, sequence);
            break;
        case u'C':
            lines << pair(column, row);
            break;
        case u'2':
            lines << pair(column, column % 2 != 0 ? 2 * row : 2 * row + 1);
            break;
        case u'E':
            lines << QString(ColumnLetters(column) + QString::number(row));
            break;
        default:
            break;
        }
    }
    return lines;
}

namespace {

// HEXGRID's flags read letter by letter; other characters are ignored.
struct HexFlags {
    bool NoHexagons = false;
    bool Dots = false;
    HexLabelFormat Labels;
};

// Label letters are appended in order and repeats are kept, so a letter given twice gives two
// lines. A later separator replaces an earlier one.
HexFlags ReadHexFlags(const QString& flags)
{
    HexFlags result;
    for (const QChar c : flags) {
        if (c == u'X')
            result.NoHexagons = true;
        else if (c == u'D')
            result.Dots = true;
        else if (QStringView(u"LNPC2E").contains(c))
            result.Labels.Parts += c;
        else if (c == u'.' || c == u'-' || c == u'_')
            result.Labels.Separator = c;
    }
    return result;
}

// A label and the lower half of its cell's box.
struct HexLabel {
    // Spans x + s/2 to x + 1.5s - 1 and y + s to y + 2s - 1 of the cell's 2s box.
    QRect Box;
    QStringList Lines;
};

// The labels in the deck's drawing font and colour: one line centred in its box, several lines
// one under the other from its top. They are drawn after every hexagon, so the next row's fill
// never covers the foot of a label.
void DrawHexLabels(TDeck& deck, QImage& bitmap, const std::vector<HexLabel>& labels)
{
    // With no labels no painter is opened on the bitmap.
    if (labels.empty())
        return;
    QPainter painter(&bitmap);
    painter.setFont(DrawingFont(deck.DrawFont()));
    painter.setPen(ColorToQRgb(deck.ParseColor(deck.FontColor)));
    for (const HexLabel& label : labels) {
        const int flags = label.Lines.size() == 1 ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignTop;
        painter.drawText(label.Box, flags, label.Lines.join(u'\n'));
    }
}

// Counts the characters of the decimal text, so 120 gives 3.
int32_t DigitCount(int64_t n)
{
    return int32_t(QString::number(n).size());
}

// Hexagons far smaller than a pixel (a side from an expression gone wrong, most likely) would
// take hours to lay out; the grid is refused when it holds more cells than a quarter of the
// bitmap's pixels.
bool HexagonsFit(HandlerCall& call, const QImage& bitmap, double side, int32_t width, int32_t height)
{
    // Columns are 1.5 sides apart and rows sqrt(3) sides. The limit is never under 4096, and a
    // 1000 by 1000 bitmap allows 250000 cells.
    const double cells
        = (std::abs(double(width)) / (1.5 * side) + 1) * (std::abs(double(height)) / (std::sqrt(3.0) * side) + 1);
    const double limit = std::max(4096.0, double(bitmap.width()) * bitmap.height() / 4);
    if (cells <= limit)
        return true;
    call.Report(QStringLiteral("Hexagon side too small <%1>: %2 hexagons, at most %3")
                    .arg(call.Element(5))
                    .arg(int64_t(cells))
                    .arg(int64_t(limit)));
    return false;
}

} // namespace

// Lays out staggered columns of hexagons, each in a square box of twice the side, with optional
// centre dots and labels. The labels are drawn last.
bool TEngine::DoHexGrid(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    HexFlags flags = ReadHexFlags(call->FlagsParam(6, QStringLiteral("HEXGRID")));
    TCanvas canvas(bitmap);
    const FigurePaint figure = OpenPaint(*this, *call, canvas, { 7, 8, 9 });
    // The fill brush is kept for the dots. Without a fill item the hexagons get a clear brush but
    // the dots still use this one.
    const TBrush dotBrush = figure.Paint.Brush;
    if (!call->Has(8))
        canvas.Brush = TBrush { 0, TBrushStyle::Clear, {} };
    for (qsizetype i = 1; i <= 5; ++i)
        call->ExpandItemBraces(i);
    const int32_t left = deck.CoordTextToPixelsX(call->Element(1), call->Canvas);
    const int32_t top = deck.CoordTextToPixelsY(call->Element(2), call->Canvas);
    const int32_t width = deck.LengthTextToPixelsX(call->Element(3), call->Canvas);
    const int32_t height = deck.LengthTextToPixelsY(call->Element(4), call->Canvas);
    MoveBrushOrigin(deck, canvas, QPoint(left, top));
    const double s = deck.LengthTextToPixelsX(call->Element(5), call->Canvas);
    // A side of 0 or less, or one that is too small, draws nothing and sets no last drawn
    // rectangle.
    if (s <= 0 || !HexagonsFit(*call, bitmap, s, width, height))
        return true;

    HexLabelFormat& format = flags.Labels;
    // These counts only size the zero masks. A width of 300 with a side of 20 gives 8 columns, a
    // height of 200 gives 6 rows, and the sequence mask gets 2 digits for 48.
    const int64_t columns = int64_t(width / (2 * s) + 1);
    const int64_t rows = int64_t(height / (2 * s) + 1);
    format.PairMask = QString(std::max(DigitCount(columns), DigitCount(rows)), u'0');
    format.SequenceMask = QString(DigitCount(columns * rows), u'0');

    const double halfHeight = s * std::sqrt(3.0) / 2;
    const int32_t box = RoundToInt32(2 * s);
    std::vector<HexLabel> labels;
    double x = left;
    // Rows start s - halfHeight above the top, which is half the gap between the 2s box and the
    // hexagon's height of 2 × halfHeight.
    double rowTop = top - (s - halfHeight);
    int32_t column = 1, row = 1, sequence = 1;
    bool staggered = false;
    for (;;) {
        // Every second column drops by half a hexagon's height.
        const double y = staggered ? rowTop + halfHeight : rowTop;
        const int32_t boxLeft = RoundToInt32(x), boxTop = RoundToInt32(y);
        if (!flags.NoHexagons)
            DrawRegularPolygon(canvas, boxLeft, boxTop, box, box, 6, 90, {}, deck.EdgeStyles);
        if (flags.Dots) {
            const TBrush fill = canvas.Brush;
            canvas.Brush = dotBrush;
            const int32_t cx = boxLeft + box / 2, cy = boxTop + box / 2;
            // The dot is a small ellipse at the box centre drawn with the fill brush. The
            // hexagons' brush is put back afterwards.
            canvas.Ellipse(cx - 1, cy - 1, cx + 1, cy + 1);
            canvas.Brush = fill;
        }
        if (!format.Parts.isEmpty()) {
            labels.push_back({ QRect(QPoint(RoundToInt32(x + s / 2), RoundToInt32(y + s)),
                                   QPoint(RoundToInt32(x + 1.5 * s) - 1, RoundToInt32(y + 2 * s) - 1)),
                HexCellLabel(format, column, row, sequence) });
        }
        x += 1.5 * s;
        ++column;
        ++sequence;
        staggered = !staggered;
        // A row ends when the next box would pass the right edge, and the grid ends when the next
        // row's box would pass the bottom. The first cell is always drawn. With left 0, width 300
        // and side 20, cells sit at x 0, 30, …, 240, giving 9 per row.
        if (left + width < x + 2 * s) {
            x = left;
            rowTop += 2 * halfHeight;
            column = 1;
            ++row;
            staggered = false;
            if (top + height < rowTop + 2 * s)
                break;
        }
    }
    DrawHexLabels(deck, bitmap, labels);
    // The gradients and the last drawn rectangle cover the given grid area, not the cells drawn.
    FinishFigure(*call, bitmap, canvas, figure,
        { left, top, ClampToInt32(int64_t(left) + width), ClampToInt32(int64_t(top) + height) });
    return true;
}
