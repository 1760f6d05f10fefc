// The deck's geometry: coordinate texts to script units, script units to pixels of the card or
// the canvas, and font sizes.
#include "u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Search.h"

#include <algorithm>

namespace {

// The fields one direction of the conversions reads.
struct Axis {
    double Origin;
    double Zoom;
    double OriginSize;
    double OriginPercent;
    double CardCm;
    int32_t CardPixels;
    double CanvasCm;
    int32_t CanvasPixels;
};

Axis Horizontal(const TDeck& d)
{
    return { d.OriginX, d.ZoomX, d.OriginWidth, d.OriginPercentX, d.CardWidth, d.CardPixelWidth,
        d.CanvasWidth, d.CanvasPixelWidth };
}

Axis Vertical(const TDeck& d)
{
    return { d.OriginY, d.ZoomY, d.OriginHeight, d.OriginPercentY, d.CardHeight, d.CardPixelHeight,
        d.CanvasHeight, d.CanvasPixelHeight };
}

// Unrounded pixels of a value in script units, ORIGIN offset already added.
double ExactPixels(const TDeck& deck, const Axis& axis, bool canvas, double units)
{
    const double cm = canvas ? axis.CanvasCm : axis.CardCm;
    if (!(cm > 0))
        return 0;
    const double zoomed = units * axis.Zoom / 100;
    const double perUnit = zoomed * (canvas ? axis.CanvasPixels : axis.CardPixels) / cm;
    return UnitToCm(deck.Units, perUnit) * deck.Oversample;
}

// Whole pixels of the conversions to int32 stay within plus or minus this: beyond the widest work
// bitmap, and small enough that sums and differences of a few of them, as the handlers take
// them, stay within int32 whatever a script's items say.
constexpr int64_t kPixelCoordinateLimit = 1 << 28;
static_assert(kPixelCoordinateLimit > TDeck::WorkBitmapPixelLimit);

// Every directive's items become whole pixels here, so no handler meets a coordinate whose sum
// or difference with another overflows.
int32_t BoundedPixels(double exact)
{
    return int32_t(std::clamp<int64_t>(RoundHalfEven(exact), -kPixelCoordinateLimit, kPixelCoordinateLimit));
}

double PixelsToUnits(const TDeck& deck, const Axis& axis, int32_t pixels)
{
    if (deck.Oversample == 0 || axis.CardPixels == 0 || axis.Zoom == 0)
        return 0;
    return CmToUnit(deck.Units, pixels / deck.Oversample * axis.CardCm / axis.CardPixels) * 100 / axis.Zoom;
}

// Letters of the counters A to J and of the position tokens TL TT TR TB IW IH PL PT PR PB TF TO.
bool IsOperandLetter(QChar c)
{
    return (c >= u'A' && c <= u'J') || QStringView(u"TLRBIWHPFO").contains(c);
}

bool IsOperandChar(QChar c)
{
    return c.isDigit() || c == u'.' || IsOperandLetter(c) || DMBase().SpecialChars().contains(c);
}

// Where the operand of the "%" at percentPos starts: walking left over operand characters and
// over anything inside braces.
qsizetype PercentOperandStart(QStringView text, qsizetype percentPos)
{
    int depth = 0;
    for (qsizetype i = percentPos - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (i == 0)
            return (c == u'{' || IsOperandChar(c)) ? 0 : 1;
        if (c == u'}')
            ++depth;
        else if (c == u'{')
            --depth;
        else if (depth == 0 && !IsOperandChar(c))
            return i + 1;
    }
    return percentPos;
}

// Percentages refer to the canvas while drawing on it, else to the ORIGIN size or the card.
double CoordTextToUnits(TDeck& deck, const Axis& axis, QStringView text)
{
    if (deck.DrawTarget == 1)
        return deck.EvalCoordinateText(text, axis.OriginPercent, 100, axis.CanvasCm);
    const double reference = axis.OriginSize != 0 ? axis.OriginSize : axis.CardCm;
    return deck.EvalCoordinateText(text, axis.OriginPercent, axis.Zoom, reference);
}

} // namespace

int32_t TDeck::UnitsToPixelsX(bool canvas, double x) const
{
    return BoundedPixels(UnitsToExactPixelsX(canvas, x));
}

int32_t TDeck::UnitsToPixelsY(bool canvas, double y) const
{
    return BoundedPixels(UnitsToExactPixelsY(canvas, y));
}

double TDeck::UnitsToExactPixelsX(bool canvas, double x) const
{
    return ExactPixels(*this, Horizontal(*this), canvas, x + OriginX);
}

double TDeck::UnitsToExactPixelsY(bool canvas, double y) const
{
    return ExactPixels(*this, Vertical(*this), canvas, y + OriginY);
}

int32_t TDeck::LengthToPixelsX(bool canvas, double length) const
{
    return BoundedPixels(ExactPixels(*this, Horizontal(*this), canvas, length));
}

int32_t TDeck::LengthToPixelsY(bool canvas, double length) const
{
    return BoundedPixels(ExactPixels(*this, Vertical(*this), canvas, length));
}

double TDeck::PixelsToUnitsX(int32_t pixels) const
{
    return PixelsToUnits(*this, Horizontal(*this), pixels);
}

double TDeck::PixelsToUnitsY(int32_t pixels) const
{
    return PixelsToUnits(*this, Vertical(*this), pixels);
}

double TDeck::CoordTextToUnitsX(QStringView text)
{
    return CoordTextToUnits(*this, Horizontal(*this), text);
}

double TDeck::CoordTextToUnitsY(QStringView text)
{
    return CoordTextToUnits(*this, Vertical(*this), text);
}

int32_t TDeck::CoordTextToPixelsX(QStringView text, bool canvas)
{
    return UnitsToPixelsX(canvas, CoordTextToUnitsX(text));
}

int32_t TDeck::CoordTextToPixelsY(QStringView text, bool canvas)
{
    return UnitsToPixelsY(canvas, CoordTextToUnitsY(text));
}

int32_t TDeck::LengthTextToPixelsX(QStringView text, bool canvas)
{
    return LengthToPixelsX(canvas, CoordTextToUnitsX(text));
}

int32_t TDeck::LengthTextToPixelsY(QStringView text, bool canvas)
{
    return LengthToPixelsY(canvas, CoordTextToUnitsY(text));
}

double TDeck::EvalCoordinateText(QStringView text, double percent, double zoom, double reference)
{
    QString work = UpperAscii(text.trimmed());
    const double scale = percent / 100;
    bool scaled = false;
    // Each pass replaces one "%" term by a number without "%", so the loop ends.
    for (qsizetype pos = work.indexOf(u'%'); pos >= 0; pos = work.indexOf(u'%')) {
        const qsizetype start = PercentOperandStart(work, pos);
        const double share = EvalExpression(QStringView(work).sliced(start, pos - start), Counters);
        double units = CmToUnit(Units, share * reference / 100);
        if (scale != 1 && !scaled) {
            units *= scale;
            scaled = true;
        }
        // The pixel conversion multiplies by the zoom again, so the share stays one of the
        // reference size. A zero zoom draws nothing whatever the value.
        if (zoom != 100 && zoom != 0)
            units = units * 100 / zoom;
        work.replace(start, pos - start + 1, ExpressionNumberText(units));
    }
    const double result = EvalExpression(work, Counters);
    return (scale != 1 && !scaled) ? result * scale : result;
}

double TDeck::EvalFontSize(QStringView text)
{
    QStringView size = text.trimmed();
    double pixels = 0;
    if (size.endsWith(u'%')) {
        const int32_t height = DrawTarget == 1 ? CanvasPixelHeight : CardPixelHeight;
        if (OriginPercentX == 0)
            return 0;
        pixels = EvalExpression(size.chopped(1), Counters) * height / OriginPercentX;
    } else {
        // A point size drawn through a font sized for the screen, at the deck's resolution.
        pixels = EvalExpression(size, Counters) * Dpi / ScreenPixelsPerInch;
    }
    return pixels * ZoomX * Oversample / 100;
}

double TDeck::ScaleToScreen(double pixels) const
{
    if (Dpi == 0)
        return 0;
    return pixels * ScreenPixelsPerInch / Dpi;
}
