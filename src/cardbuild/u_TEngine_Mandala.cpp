// MANDALA: a random ornament of Bezier glyphs in a rectangle of the card.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "deck/u_TDeck.h"
#include "raster/u_TMandala.h"

#include <QImage>

#include <algorithm>

namespace {

// Beyond these the work grows without a visible difference: every radial copy, segment and band
// is a stroke of its own.
constexpr int32_t MaxMandalaAngles = 360;
constexpr int32_t MaxMandalaSegments = 10000;
constexpr int32_t MaxMandalaWidth = 1000;

// A count item: braces expanded, the card's element, braces expanded again (each written back);
// its integer, else the default.
int32_t CountParam(HandlerCall& call, qsizetype i, int32_t fallback)
{
    if (!call.Has(i))
        return fallback;
    call.ExpandItemBraces(i);
    call.Params[i] = call.Element(i);
    call.ExpandItemBraces(i);
    return TryStrToInt(call.Params[i]).value_or(fallback);
}

// The count within its bound; one above it is reported and bounded.
int32_t Bounded(HandlerCall& call, int32_t value, int32_t bound, const char* what)
{
    if (value <= bound)
        return value;
    call.Report(QStringLiteral("Invalid MANDALA ") + QLatin1String(what) + QStringLiteral(" <")
        + QString::number(value) + QStringLiteral(">, at most ") + QString::number(bound) + QStringLiteral(" are used"));
    return bound;
}

// A width or length item in pixels when given and not empty, else the default.
int32_t LengthParam(HandlerCall& call, qsizetype i, int32_t fallback)
{
    if (call.Item(i).isEmpty())
        return fallback;
    return call.Deck.LengthTextToPixelsX(call.NumberParam(i), call.Canvas);
}

int32_t ColourDrift(HandlerCall& call, qsizetype i)
{
    return TryStrToInt(call.ExpandBraces(call.Item(i))).value_or(-1);
}

std::vector<TColor> ColourList(HandlerCall& call, qsizetype i)
{
    call.ExpandItemBraces(i);
    call.Params[i] = call.Element(i);
    const QString& text = call.Params[i];
    std::vector<TColor> colors;
    const qsizetype count = text.count(u'#');
    for (qsizetype n = 0; n < count; ++n)
        colors.push_back(call.Deck.ParseColor(QStringView(text).mid(7 * n, 7)));
    return colors;
}

MandalaParams ReadMandalaParams(HandlerCall& call, int32_t width)
{
    MandalaParams p;
    p.Glyphs = CountParam(call, 5, 8);
    p.Angles = Bounded(call, CountParam(call, 6, 16), MaxMandalaAngles, "angle count");
    p.Segments = Bounded(call, CountParam(call, 7, 32), MaxMandalaSegments, "segment count");
    if (call.Count() >= 10) {
        p.MinWidth = LengthParam(call, 8, p.MinWidth);
        p.MaxWidth = LengthParam(call, 9, p.MaxWidth);
    }
    p.MaxWidth = Bounded(call, p.MaxWidth, MaxMandalaWidth, "width");
    p.MinWidth = std::min(p.MinWidth, p.MaxWidth);
    p.MinLength = width / 10;
    p.MaxLength = width / 5;
    if (call.Count() >= 12) {
        p.MinLength = LengthParam(call, 10, p.MinLength);
        p.MaxLength = LengthParam(call, 11, p.MaxLength);
    }
    if (call.Has(12))
        p.Colors = ColourList(call, 12);
    if (call.Has(13))
        p.RedVar = ColourDrift(call, 13);
    if (call.Has(14))
        p.GreenVar = ColourDrift(call, 14);
    if (call.Has(15))
        p.BlueVar = ColourDrift(call, 15);
    return p;
}

} // namespace

bool TEngine::DoMandala(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const EdgeRect box = SizedBoxParam(*call, 1);
    const int32_t left = box.Left;
    const int32_t top = box.Top;
    const int32_t c = deck.Correction ? 1 : 0;
    const int32_t width = box.Right - left + c;
    const int32_t height = box.Bottom - top + c;
    const MandalaParams mandala = ReadMandalaParams(*call, width);
    TMandala(bitmap, left, top, width, height).Draw(mandala);
    deck.SetLastDrawnRect(left, top, left + width, top + height);
    return true;
}
