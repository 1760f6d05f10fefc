// SYMBOL: military unit symbols for wargame counters, each a fixed sequence of calls of the
// ordinary shape handlers with parameter texts written in the script's own syntax, so that the
// symbols inherit the pens, fills, gradients and checks of those handlers.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"

#include <QImage>

#include <vector>

namespace {

// A coordinate or size along one axis of the symbol box: round(Own x the box's size along that
// axis) plus round(Cross x its size along the other axis), or, with Joint, the two products
// summed before one rounding.
struct Term {
    double Own = 0;
    double Cross = 0;
    bool Joint = false;
};

enum class Shape { Box, Ellipse, Line, Bezier, BeziersStart, Beziers, Pie, Triangle };
// Outline: the symbol colour alone; Filled: its colour as border, the fill text inside; Solid:
// the symbol colour for both.
enum class Paint { Outline, Filled, Solid };

// One call of a shape handler: its terms in x, y order (positions, then sizes for ellipses and
// pies), and the two angle texts of a pie.
struct SymbolCall {
    Shape Kind;
    Paint Fill = Paint::Outline;
    std::vector<Term> Terms {};
    const char* StartAngle = nullptr;
    const char* EndAngle = nullptr;
};

struct SymbolEntry {
    const char* Code;
    std::vector<SymbolCall> Calls;
};

// A fraction of the box along its own axis.
constexpr Term F(double fraction)
{
    return { fraction, 0, false };
}

SymbolCall Box()
{
    return { Shape::Box };
}

SymbolCall Line(double x1, double y1, double x2, double y2)
{
    return { Shape::Line, Paint::Outline, { F(x1), F(y1), F(x2), F(y2) } };
}

SymbolCall Bezier(double x1, double y1, double hx1, double hy1, double hx2, double hy2, double x2, double y2)
{
    return { Shape::Bezier, Paint::Outline, { F(x1), F(y1), F(hx1), F(hy1), F(hx2), F(hy2), F(x2), F(y2) } };
}

SymbolCall BeziersPoint(double x, double y, double hx, double hy)
{
    return { Shape::Beziers, Paint::Outline, { F(x), F(y), F(hx), F(hy) } };
}

SymbolCall Ellipse(Paint paint, Term x, Term y, Term w, Term h)
{
    return { Shape::Ellipse, paint, { x, y, w, h } };
}

SymbolCall Triangle(Paint paint, double x1, double y1, double x2, double y2, double x3, double y3)
{
    return { Shape::Triangle, paint, { F(x1), F(y1), F(x2), F(y2), F(x3), F(y3) } };
}

SymbolCall Pie(Paint paint, double x, double y, double w, double h, const char* start, const char* end)
{
    return { Shape::Pie, paint, { F(x), F(y), F(w), F(h) }, start, end };
}

// The amphibious wave: a chain of Bezier points along the bottom, each with its handle.
std::vector<SymbolCall> WaveCalls()
{
    std::vector<SymbolCall> calls { { Shape::BeziersStart } };
    for (int i = 0; i < 8; ++i) {
        const double from = i / 8.0;
        const double high = i % 2 == 0 ? 0.95 : 0.85;
        const double low = i % 2 == 0 ? 0.85 : 0.95;
        calls.push_back(BeziersPoint(from, high, from + 0.0625, high));
        calls.push_back(BeziersPoint(from + 0.125, low, from + 0.0625, low));
    }
    return calls;
}

const std::vector<SymbolEntry>& SymbolTable()
{
    static const std::vector<SymbolEntry> table {
        { "ADE", { Box(), Bezier(0, 1, 0, 0.6, 1, 0.6, 1, 1) } },
        { "AIM", { Line(0.4, 0.15, 0.5, 0.3), Line(0.5, 0.3, 0.6, 0.15) } },
        { "AIR", { Bezier(0.3, 0.9, 0.3, 0.75, 0.5, 0.75, 0.5, 0.9), Bezier(0.5, 0.9, 0.5, 0.75, 0.7, 0.75, 0.7, 0.9) } },
        { "AMP", WaveCalls() },
        { "ANT", { Box(), Line(0, 1, 0.5, 0), Line(0.5, 0, 1, 1) } },
        { "ARM", { Box(), Ellipse(Paint::Filled, F(0.1), F(0.15), F(0.8), F(0.7)) } },
        { "ART", { Box(), Ellipse(Paint::Solid, F(0.4), { 0.5, -0.1 }, F(0.2), { 0, 0.2 }) } },
        { "CAV", { Box(), Line(0, 1, 1, 0) } },
        { "ENG", { Box(), Line(0.2, 0.7, 0.2, 0.3), Line(0.5, 0.7, 0.5, 0.3), Line(0.8, 0.7, 0.8, 0.3),
                     Line(0.2, 0.3, 0.8, 0.3) } },
        { "HQ1", { Box(), Line(0, 0.2, 1, 0.2) } },
        { "HQ2", { Box(), Line(0.1, 0.2, 0.1, 0.8), Line(0.1, 0.5, 0.4, 0.5), Line(0.4, 0.2, 0.4, 0.8),
                     Ellipse(Paint::Filled, F(0.6), F(0.2), F(0.3), F(0.6)), Line(0.8, 0.7, 0.9, 0.8) } },
        { "INF", { Box(), Line(0, 0, 1, 1), Line(0, 1, 1, 0) } },
        { "MAR", { Box(), Line(0.5, 0.35, 0.5, 0.8),
                     Ellipse(Paint::Filled, F(0.475), { 0.35, -0.05, true }, F(0.05), { 0, 0.05 }),
                     Line(0.4, 0.4, 0.6, 0.4), Bezier(0.35, 0.65, 0.4, 0.85, 0.6, 0.85, 0.65, 0.65) } },
        { "MOT", { Line(0.5, 0, 0.5, 1) } },
        { "MTN", { Triangle(Paint::Solid, 0.4, 1, 0.5, 0.8, 0.6, 1) } },
        { "PAR", { Triangle(Paint::Filled, 0.35, 0.3, 0.5, 0.8, 0.65, 0.3),
                     Pie(Paint::Filled, 0.35, 0.15, 0.3, 0.3, "270", "90") } },
        { "ROC", { Line(0.4, 0.3, 0.5, 0.15), Line(0.5, 0.15, 0.6, 0.3), Line(0.4, 0.4, 0.5, 0.25),
                     Line(0.5, 0.25, 0.6, 0.4) } },
        { "WHE", { Ellipse(Paint::Filled, F(0.25), { 1, -0.15 }, F(0.1), { 0, 0.1 }),
                     Ellipse(Paint::Filled, F(0.45), { 1, -0.15 }, F(0.1), { 0, 0.1 }),
                     Ellipse(Paint::Filled, F(0.65), { 1, -0.15 }, F(0.1), { 0, 0.1 }) } },
        { "WIF", { Box(), Triangle(Paint::Solid, 0.3, 0.4, 0.5, 0.5, 0.3, 0.6),
                     Triangle(Paint::Solid, 0.7, 0.4, 0.5, 0.5, 0.7, 0.6),
                     Pie(Paint::Solid, 0.2, 0.4, 0.2, 0.2, "180", "0"), Pie(Paint::Solid, 0.6, 0.4, 0.2, 0.2, "0", "180") } },
        { "WIR", { Box(), Triangle(Paint::Solid, 0.1, 0.3, 0.5, 0.5, 0.1, 0.7),
                     Triangle(Paint::Solid, 0.9, 0.3, 0.5, 0.5, 0.9, 0.7) } },
    };
    return table;
}

const std::vector<SymbolCall>& CallsOf(const QString& code)
{
    static const std::vector<SymbolCall> plainBox { Box() };
    for (const SymbolEntry& entry : SymbolTable())
        if (code == QLatin1String(entry.Code))
            return entry.Calls;
    return plainBox;
}

// Script-unit texts that the shape handlers read back as exactly the pixels asked for, whatever
// the ORIGIN offset, ZOOM and percent scale: the conversion from a text's value to pixels is
// linear, so it is measured at two values and inverted.
class PixelTexts {
public:
    PixelTexts(TDeck& deck, bool canvas)
    {
        const double perTextX = deck.CoordTextToUnitsX(u"1");
        const double perTextY = deck.CoordTextToUnitsY(u"1");
        m_x = Axis(deck.UnitsToExactPixelsX(canvas, 0), deck.UnitsToExactPixelsX(canvas, perTextX));
        m_y = Axis(deck.UnitsToExactPixelsY(canvas, 0), deck.UnitsToExactPixelsY(canvas, perTextY));
    }

    // A position, read through the position conversion.
    QString X(int64_t pixels) const { return Text(m_x.Value(pixels)); }
    QString Y(int64_t pixels) const { return Text(m_y.Value(pixels)); }
    // A size read as the far edge from the sum with the position (boxes).
    QString Width(int64_t left, int64_t width) const { return Text(m_x.Value(left + width) - m_x.Value(left)); }
    QString Height(int64_t top, int64_t height) const { return Text(m_y.Value(top + height) - m_y.Value(top)); }
    // A size read through the length conversion (pies).
    QString LengthX(int64_t pixels) const { return Text(m_x.Length(pixels)); }
    QString LengthY(int64_t pixels) const { return Text(m_y.Length(pixels)); }

private:
    struct Axis {
        Axis() = default;
        Axis(double atZero, double atOne)
            : Offset(atZero)
            , Slope(atOne - atZero)
        {
        }
        double Value(int64_t pixels) const { return Slope != 0 ? (double(pixels) - Offset) / Slope : 0.0; }
        double Length(int64_t pixels) const { return Slope != 0 ? double(pixels) / Slope : 0.0; }
        double Offset = 0;
        double Slope = 0;
    };

    // Up to 15 significant digits, "." as the decimal point whatever the locale.
    static QString Text(double value) { return QString::number(value, 'g', 15); }

    Axis m_x;
    Axis m_y;
};

struct SymbolBox {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
};

// The colour texts every generated call carries.
struct SymbolPaint {
    QString Color;
    QString Fill;
    QString Thickness;
};

// The pixel of term i: along x for even i, along y for odd i; offset by the box's corner when
// the term is a position.
int64_t TermPixels(const Term& t, bool vertical, const SymbolBox& box)
{
    const double own = vertical ? box.H : box.W;
    const double cross = vertical ? box.W : box.H;
    if (t.Joint)
        return RoundHalfEven(t.Own * own + t.Cross * cross);
    return RoundHalfEven(t.Own * own) + RoundHalfEven(t.Cross * cross);
}

class SymbolWriter {
public:
    SymbolWriter(TEngine& engine, QImage& bitmap, TDeck& deck, HandlerCall& call, bool force, const SymbolBox& box,
        const SymbolPaint& paint)
        : m_engine(engine)
        , m_bitmap(bitmap)
        , m_deck(deck)
        , m_call(call)
        , m_force(force)
        , m_box(box)
        , m_paint(paint)
        , m_texts(deck, call.Canvas)
        // The range as written, quoted when it holds a comma, so that each shape tests the card
        // against the same range.
        , m_range(QuoteIfNeeded(call.Item(0)))
    {
    }

    void Draw(const SymbolCall& c)
    {
        switch (c.Kind) {
        case Shape::Box: {
            static const std::vector<Term> wholeBox { F(0), F(0), F(1), F(1) };
            Run(&TEngine::DoRectangle, Join(BoxNumbers(wholeBox), Paint::Filled));
            break;
        }
        case Shape::Ellipse:
            Run(&TEngine::DoEllipse, Join(BoxNumbers(c.Terms), c.Fill));
            break;
        case Shape::Line:
            Run(&TEngine::DoLine, Join(Points(c.Terms), Paint::Outline));
            break;
        case Shape::Bezier:
            Run(&TEngine::DoBezier, Join(Points(c.Terms), Paint::Outline));
            break;
        case Shape::BeziersStart:
            Run(&TEngine::DoBeziers, m_range);
            break;
        case Shape::Beziers:
            Run(&TEngine::DoBeziers, Join(Points(c.Terms), Paint::Outline));
            break;
        case Shape::Pie:
            Run(&TEngine::DoPie, Join(PieNumbers(c), c.Fill));
            break;
        case Shape::Triangle:
            Run(&TEngine::DoTriangle, Join(Points(c.Terms), c.Fill));
            break;
        }
    }

private:
    using Handler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t);

    void Run(Handler handler, const QString& params)
    {
        (m_engine.*handler)(m_bitmap, m_deck, params, m_call.Card, m_force, m_call.Line);
    }

    int64_t Pixel(const Term& t, bool vertical) const
    {
        return (vertical ? m_box.Y : m_box.X) + TermPixels(t, vertical, m_box);
    }

    QStringList Points(const std::vector<Term>& terms) const
    {
        QStringList numbers;
        for (size_t i = 0; i < terms.size(); ++i)
            numbers.append(i % 2 == 0 ? m_texts.X(Pixel(terms[i], false)) : m_texts.Y(Pixel(terms[i], true)));
        return numbers;
    }

    // Position and size of a box shape, its size read from the sum with its position.
    QStringList BoxNumbers(const std::vector<Term>& t) const
    {
        const int64_t x = Pixel(t[0], false);
        const int64_t y = Pixel(t[1], true);
        return { m_texts.X(x), m_texts.Y(y), m_texts.Width(x, TermPixels(t[2], false, m_box)),
            m_texts.Height(y, TermPixels(t[3], true, m_box)) };
    }

    QStringList PieNumbers(const SymbolCall& c) const
    {
        return { m_texts.X(Pixel(c.Terms[0], false)), m_texts.Y(Pixel(c.Terms[1], true)),
            m_texts.LengthX(TermPixels(c.Terms[2], false, m_box)), m_texts.LengthY(TermPixels(c.Terms[3], true, m_box)),
            QString::fromLatin1(c.StartAngle), QString::fromLatin1(c.EndAngle) };
    }

    QString Join(QStringList numbers, Paint paint) const
    {
        numbers.prepend(m_range);
        numbers.append(QuoteIfNeeded(m_paint.Color));
        if (paint == Paint::Filled)
            numbers.append(QuoteIfNeeded(m_paint.Fill));
        else if (paint == Paint::Solid)
            numbers.append(QuoteIfNeeded(m_paint.Color));
        // A line's thickness follows its colour, a closed shape's its fill.
        if (!m_paint.Thickness.isEmpty())
            numbers.append(QuoteIfNeeded(m_paint.Thickness));
        return numbers.join(u',');
    }

    TEngine& m_engine;
    QImage& m_bitmap;
    TDeck& m_deck;
    HandlerCall& m_call;
    bool m_force;
    SymbolBox m_box;
    SymbolPaint m_paint;
    PixelTexts m_texts;
    QString m_range;
};

// The key text: trimmed and upper-cased, the card's element, its expressions expanded in every
// case, the card's element again, upper-cased.
QString SymbolKeys(HandlerCall& call)
{
    const QString first = call.ElementOf(UpperAscii(call.Item(1).trimmed()));
    const QString expanded = ExpandTextExpressions(first, call.Deck.Counters, &call.Deck.Labels, false);
    return UpperAscii(call.ElementOf(expanded));
}

SymbolPaint ReadSymbolPaint(HandlerCall& call)
{
    SymbolPaint paint;
    paint.Color = call.TextParam(6);
    if (paint.Color.isEmpty())
        paint.Color = QStringLiteral("#000000");
    paint.Fill = call.Has(7) ? call.TextParam(7) : QStringLiteral("EMPTY");
    if (call.Has(8))
        paint.Thickness = call.TextParam(8);
    return paint;
}

} // namespace

bool TEngine::DoSymbol(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const SymbolPaint paint = ReadSymbolPaint(*call);
    const EdgeRect edges = SizedBoxParam(*call, 2);
    const SymbolBox box { edges.Left, edges.Top, edges.Right - edges.Left, edges.Bottom - edges.Top };
    SymbolWriter writer(*this, bitmap, deck, *call, force, box, paint);
    QString keys = SymbolKeys(*call);
    while (!keys.isEmpty()) {
        const QString code = keys.left(3);
        keys.remove(0, 3);
        for (const SymbolCall& c : CallsOf(code))
            writer.Draw(c);
    }
    deck.SetLastDrawnRect(box.X, box.Y, box.X + box.W, box.Y + box.H);
    return true;
}
