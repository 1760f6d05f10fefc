// QRCODE: the QR code of a text, scaled with square modules into a rectangle of the card.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_QrCode.h"

#include <QImage>
#include <QPainter>

namespace {

// The symbol fills the rectangle: no light margin of its own.
constexpr int32_t CardQuietZone = 0;
constexpr TColor WhiteColor = 0xFFFFFF;
constexpr TColor BlackColor = 0x000000;

// The text: the card's element, its expressions expanded whether or not it holds braces, then
// the card's element of the result.
QString QrText(HandlerCall& call)
{
    const QString expanded = ExpandTextExpressions(call.Element(1), call.Deck.Counters, &call.Deck.Labels, false);
    return call.ElementOf(expanded);
}

// The code colour (entry 0, black when empty) and the background (entry 1, white when empty),
// each a gradient drawn over a placeholder of its own.
TFillPair QrColours(HandlerCall& call)
{
    const QString code = call.Has(6) ? call.TextParam(6) : QString();
    const QString background = call.Has(7) ? call.TextParam(7) : QString();
    ShapePaint paint = BorderPaint(call.Deck, code);
    SetFillPaint(call.Deck, paint, background.isEmpty() ? QStringLiteral("#FFFFFF") : background);
    return paint.Fills;
}

TColor EntryColour(TDeck& deck, const TFill& entry, TColor fallback)
{
    return entry.Used ? deck.ParseColor(entry.Color) : fallback;
}

// The square a symbol of that many modules a side takes in the target: as large as the shorter
// side allows, centred along the longer one.
QRect FitSquare(const QRect& target, int32_t modules)
{
    const int32_t left = target.x();
    const int32_t top = target.y();
    const int32_t width = target.width();
    const int32_t height = target.height();
    if (width < height) {
        const double scale = double(width) / modules;
        const int32_t side = RoundToInt32(modules * scale);
        return QRect(left, top + RoundToInt32((height - modules * scale) / 2), side, side);
    }
    const double scale = double(height) / modules;
    const int32_t side = RoundToInt32(modules * scale);
    return QRect(left + RoundToInt32((width - modules * scale) / 2), top, side, side);
}

} // namespace

bool TEngine::DoQrCode(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const QString text = QrText(*call);
    const EdgeRect box = SizedBoxParam(*call, 2);
    const TFillPair fills = QrColours(*call);
    const QRect area = BoxArea(box, deck.Correction);

    const std::optional<QImage> code = DrawQrCode(
        text, CardQuietZone, EntryColour(deck, fills[1], WhiteColor), EntryColour(deck, fills[0], BlackColor));
    if (!code)
        call->Report(QStringLiteral("QRCODE text too long <") + text + QStringLiteral(">"));
    else if (const QRect square = FitSquare(area, code->width()); !code->isNull() && square.isValid()) {
        // Square modules with sharp edges: nearest-neighbour stretching.
        QPainter painter(&bitmap);
        painter.drawImage(square, *code);
    }
    PaintFillGradients(*call, bitmap, fills, area.x(), area.y(), area.width(), area.height());
    deck.SetLastDrawnRect(box.Left, box.Top, box.Right, box.Bottom);
    return true;
}
