// RTFTEXT and RTFFILE: rich text laid out by the rich-text engine at the deck's resolution and
// drawn into a rectangle of the card.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_HtmlText_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "raster/u_HtmlRender.h"

#include <QFile>
#include <QImage>

#include <cmath>

namespace {

// The values one call works with.
struct RtfTextCall {
    bool Transparent = false;
    bool MirrorH = false;
    bool MirrorV = false;
    TAlphaSpec Alpha;
    EdgeRect Rect;
    int32_t GradientWidth = 0;
    int32_t GradientHeight = 0;
    TFillPair Fills;
};

// Items 2 to 5 in units, every edge converted as a position. Without braces the items are only
// the card's elements.
void ReadRtfGeometry(HandlerCall& call, RtfTextCall& job, bool braces)
{
    TDeck& deck = call.Deck;
    const auto item = [&](qsizetype i) { return braces ? call.NumberParam(i) : call.Element(i); };
    const double x = deck.CoordTextToUnitsX(item(2));
    const double y = deck.CoordTextToUnitsY(item(3));
    const double w = deck.CoordTextToUnitsX(item(4));
    const double h = deck.CoordTextToUnitsY(item(5));
    job.Rect = { deck.UnitsToPixelsX(call.Canvas, x), deck.UnitsToPixelsY(call.Canvas, y),
        deck.UnitsToPixelsX(call.Canvas, x + w), deck.UnitsToPixelsY(call.Canvas, y + h) };
    // The engine paints the far edges too; the gradient must repaint every placeholder pixel.
    job.GradientWidth = job.Rect.Right - job.Rect.Left + 1;
    job.GradientHeight = job.Rect.Bottom - job.Rect.Top + 1;
}

// Items 8 and 9: the T, H and V flags and the alpha.
void ReadRtfLook(HandlerCall& call, RtfTextCall& job, const QString& directive)
{
    if (call.Count() > 8) {
        const QString flags = call.FlagsParam(8, directive);
        job.Transparent = flags.contains(u'T');
        job.MirrorH = flags.contains(u'H');
        job.MirrorV = flags.contains(u'V');
    }
    if (call.Count() > 9) {
        if (call.Item(9).contains(u'{'))
            call.ExpandItemBraces(9);
        call.Deck.ParseAlpha(call.Item(9), job.Alpha);
    }
}

void RecordRect(TDeck& deck, const EdgeRect& r)
{
    deck.SetLastDrawnRect(r.Left, r.Top, r.Right, r.Bottom);
}

// Items 6 and 7, the render of the file and the gradient over its placeholder background.
void DrawRtf(HandlerCall& call, QImage& bitmap, RtfTextCall& job, const QString& file)
{
    TDeck& deck = call.Deck;
    const QString colour = call.Item(6).isEmpty() ? QStringLiteral("#FFFFFF") : call.Element(6);
    SetPageBackground(deck, colour, job.Fills[0], [] { return GradientPlaceholderColor(1); });
    double angle = call.Has(7) ? EvalExpression(call.Item(7), deck.Counters) : 0;
    if (!std::isfinite(angle))
        angle = 0;
    HtmlRenderRequest request = DeckRenderRequest(deck, job.Fills[0].Color, angle, job.Alpha);
    request.Document = file;
    request.Rect = job.Rect;
    request.BoxWidth = job.Rect.Right - job.Rect.Left;
    request.BoxHeight = job.Rect.Bottom - job.Rect.Top;
    request.Paint.MirrorH = job.MirrorH;
    request.Paint.MirrorV = job.MirrorV;
    request.Paint.Transparent = job.Transparent;
    const HtmlRenderResult result = RenderRichTextWP(bitmap, request);
    if (!result.Problem.isEmpty())
        call.Report(result.Problem);
    PaintFillGradients(call, bitmap, job.Fills, job.Rect.Left, job.Rect.Top, job.GradientWidth, job.GradientHeight);
}

// Item 1 of RTFTEXT: the card's element, the EXPRESSION delimiters' expressions, and "\44\" as
// the comma a parameter list cannot hold.
QString PrepareRtfText(HandlerCall& call, int32_t copyIndex)
{
    TDeck& deck = call.Deck;
    QString text = call.Element(1);
    if (text.contains(deck.RtfExprStart) && text.contains(deck.RtfExprEnd))
        text = ExpandMarkupExpressions(
            text, call.Card, copyIndex + 2, &deck.Labels, deck.Counters, deck.RtfExprStart, deck.RtfExprEnd);
    return text.replace(QStringLiteral("\\44\\"), QStringLiteral(","));
}

} // namespace

bool TEngine::DoRtfText(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t copyIndex, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, Log(), params, card, force, line, true);
    if (!call)
        return false;
    RtfTextCall job;
    const QString text = PrepareRtfText(*call, copyIndex);
    ReadRtfLook(*call, job, QStringLiteral("RTFTEXT"));
    ReadRtfGeometry(*call, job, !text.isEmpty());
    if (!text.isEmpty()) {
        // A unique name in the private temporary folder: a fixed name beside the script could
        // be the user's own file.
        const QString file = SaveRtfToTempFile(text, QString(), true);
        if (file.isEmpty())
            call->Report(QStringLiteral("RTF text could not be written"));
        else
            DrawRtf(*call, bitmap, job, file);
        QFile::remove(file);
    }
    RecordRect(deck, job.Rect);
    return true;
}

bool TEngine::DoRtfFile(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, Log(), params, card, force, line, true);
    if (!call)
        return false;
    RtfTextCall job;
    const QString file = UserTextFile(*call, QStringLiteral("RTF"));
    ReadRtfLook(*call, job, QStringLiteral("RTFFILE"));
    ReadRtfGeometry(*call, job, true);
    if (!file.isEmpty())
        DrawRtf(*call, bitmap, job, file);
    RecordRect(deck, job.Rect);
    return true;
}
