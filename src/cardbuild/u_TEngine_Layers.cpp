// LAYER, ENDLAYER and LAYERDRAW: drawing into a layer bitmap, which ENDLAYER composites onto the
// card or canvas with its alpha, offset, turn and zoom (what was not drawn over vanishing through
// the key colour), or keeps under a name for LAYERDRAW.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Build_p.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_ImageDraw_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Objects.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_Function_RectGeometry.h"
#include "raster/u_Function_Rotate.h"
#include "raster/u_RasterHelpers.h"

#include <QPainter>

#include <cmath>

namespace {

// A zoom percentage written as a plain number; anything else leaves 100.
double ZoomItem(const TStringListD& items, qsizetype i)
{
    if (i >= items.size())
        return 100;
    const std::optional<double> value = TryStrToFloat(items.at(i).trimmed());
    return value && std::isfinite(*value) ? *value : 100;
}

// The span keeps its centre and shrinks to factor of its length: each side moves in by half the
// difference, cut toward zero.
void ShrinkSpan(int32_t& nearSide, int32_t& farSide, double factor)
{
    const double length = double(farSide) - nearSide;
    const int64_t c = (int64_t(length) - RoundHalfEven(length * factor)) / 2;
    nearSide = int32_t(std::clamp<int64_t>(nearSide + c, INT32_MIN, INT32_MAX));
    farSide = int32_t(std::clamp<int64_t>(farSide - c, INT32_MIN, INT32_MAX));
}

// The drawing target of the card (the card, or the canvas for card 0).
int32_t CardTarget(int32_t card)
{
    return card == 0 ? 1 : 0;
}

// A layer composited onto target: turned about its centre when angle is not 0 (the corners
// that leave it cut, the uncovered ones in the layer's key colour), then laid on through the
// image drawing with transparency on, so the key colour and the colours within its level vanish.
void CompositeLayer(TEngine& engine, TDeck& deck, QImage& target, const QImage& layer, const EdgeRect& source,
    const EdgeRect& dest, double angle, const TAlphaSpec& alpha, const QString& origin)
{
    QImage turned;
    if (angle != 0 && std::isfinite(angle)) {
        // The uncovered corners take the key colour, so they vanish with the layer's ground.
        turned = QImage(layer.size(), QImage::Format_RGB32);
        turned.fill(ColorToQRgb(ChromaKeyColor(layer, deck.ChromaKeyMode, deck.ChromaColors)));
        QString problem;
        if (!RotateBitmap(layer, turned, false, angle, &problem)) {
            engine.Log().AddProblem(problem, origin);
            return;
        }
    }
    BlendedDrawSettings settings = DeckImageSettings(deck);
    settings.KeyOn = true;
    settings.Alpha = alpha;
    const QString problem = DrawGraphicBlended(target, turned.isNull() ? layer : turned, source, dest, settings);
    if (!problem.isEmpty())
        engine.Log().AddProblem(problem, origin);
}

} // namespace

void TEngine::DoLayer(TDeck& deck, const QString& params, int32_t card, int32_t)
{
    const TStringListD items = CommaTextItems(params);
    deck.LayerOffsetX = 0;
    deck.LayerOffsetY = 0;
    deck.Drawn = false;
    deck.LayerAngle = 0;
    deck.LayerName.clear();
    TAlphaSpec alpha;
    if (!items.isEmpty() && !items.at(0).isEmpty()) {
        const QString text = items.at(0).contains(u'{')
            ? ExpandTextExpressions(items.at(0), deck.Counters, &deck.Labels, false)
            : items.at(0);
        deck.ParseAlpha(text, alpha);
    }
    if (items.size() >= 3) {
        deck.LayerOffsetX = deck.UnitsToPixelsX(card == 0, deck.CoordTextToUnitsX(items.at(1)));
        deck.LayerOffsetY = deck.UnitsToPixelsY(card == 0, deck.CoordTextToUnitsY(items.at(2)));
    }
    if (items.size() >= 4)
        deck.LayerAngle = EvalExpression(items.at(3), deck.Counters);
    if (items.size() >= 5)
        deck.LayerName = UpperAscii(items.at(4).trimmed());
    deck.LayerWidth = ZoomItem(items, 5);
    deck.LayerHeight = ZoomItem(items, 6);
    const bool canvas = items.size() >= 8 && deck.ApplyFlags(UpperAscii(items.at(7)), QStringLiteral("LAYER")).contains(u'C');
    deck.LayerTarget = canvas ? 3 : 2;
    deck.DrawTarget = deck.LayerTarget;
    QImage& layer = deck.DrawBitmap();
    if (!layer.isNull())
        layer.fill(QColor(QRgb(ColorToQRgb(PaperColorOfCard(deck, card)))));
    deck.LayerAlpha = alpha;
}

void TEngine::DoEndLayer(TDeck& deck, const QString&, int32_t card, int32_t line)
{
    const QImage& layer = deck.WorkBitmaps[size_t(deck.LayerTarget)];
    // Without an open layer only the target goes back: there is nothing of this card to lay on.
    const bool open = deck.DrawTarget == deck.LayerTarget;
    deck.DrawTarget = CardTarget(card);
    if (!open || !deck.Drawn || layer.isNull())
        return;
    const EdgeRect source { 0, 0, layer.width(), layer.height() };
    EdgeRect dest { deck.LayerOffsetX, deck.LayerOffsetY, int32_t(deck.LayerOffsetX + int64_t(layer.width())),
        int32_t(deck.LayerOffsetY + int64_t(layer.height())) };
    if (deck.LayerWidth != 100)
        ShrinkSpan(dest.Left, dest.Right, deck.LayerWidth / 100);
    if (deck.LayerHeight != 100)
        ShrinkSpan(dest.Top, dest.Bottom, deck.LayerHeight / 100);
    if (!deck.LayerName.isEmpty()) {
        const QString name = HasBraces(deck.LayerName)
            ? ExpandTextExpressions(deck.LayerName, deck.Counters, &deck.Labels, false)
            : deck.LayerName;
        auto stored = deck.Layers.try_emplace(name, layer.width(), layer.height()).first;
        TObjLayer& kept = stored->second;
        kept.FullRect = source;
        kept.ZoomRect = dest;
        kept.OffsetX = deck.LayerOffsetX;
        kept.OffsetY = deck.LayerOffsetY;
        kept.Angle = deck.LayerAngle;
        kept.Alpha = deck.LayerAlpha;
        kept.WidthPercent = deck.LayerWidth;
        kept.HeightPercent = deck.LayerHeight;
        QPainter(&kept.Bitmap).drawImage(QPoint(0, 0), layer);
        return;
    }
    CompositeLayer(*this, deck, deck.DrawBitmap(), layer, source, dest, deck.LayerAngle, deck.LayerAlpha,
        deck.GetLineOrigin(line));
}

bool TEngine::DoLayerDraw(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const QString names = call->ElementOf(call->ExpandBraces(call->Element(1)));
    TAlphaSpec given;
    if (call->Has(2) && !call->Item(2).isEmpty())
        deck.ParseAlpha(call->ExpandBraces(call->Item(2)), given);
    QPoint offset;
    if (call->Count() >= 5)
        offset = QPoint(deck.UnitsToPixelsX(call->Canvas, deck.CoordTextToUnitsX(call->Item(3))),
            deck.UnitsToPixelsY(call->Canvas, deck.CoordTextToUnitsY(call->Item(4))));
    const double turn = call->Has(5) ? EvalExpression(call->Item(5), deck.Counters) : 0.0;
    const double widthZoom = ZoomItem(call->Params, 6);
    const double heightZoom = ZoomItem(call->Params, 7);
    for (const QString& name : CommaTextItems(names)) {
        const auto found = deck.Layers.find(name.trimmed());
        if (found == deck.Layers.end()) {
            call->Report(u"Layer not found <" + name + u'>');
            continue;
        }
        const TObjLayer& kept = found->second;
        TAlphaSpec alpha = given;
        alpha.Alpha = std::min(alpha.Alpha, kept.Alpha.Alpha);
        if (alpha.Angle != 9999 && kept.Alpha.Angle != 9999)
            alpha.Angle += kept.Alpha.Angle;
        EdgeRect dest = OffsetRectBy(kept.ZoomRect, offset.x(), offset.y());
        // The stored zoom shaped the stored rectangle already and counts once more here.
        if (widthZoom != 100 || kept.WidthPercent != 100)
            ShrinkSpan(dest.Left, dest.Right, widthZoom * kept.WidthPercent / 10000);
        if (heightZoom != 100 || kept.HeightPercent != 100)
            ShrinkSpan(dest.Top, dest.Bottom, heightZoom * kept.HeightPercent / 10000);
        CompositeLayer(*this, deck, bitmap, kept.Bitmap, kept.FullRect, dest, turn + kept.Angle, alpha,
            deck.GetLineOrigin(line));
    }
    return true;
}
