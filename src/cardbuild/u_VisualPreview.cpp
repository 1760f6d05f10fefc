#include "u_VisualPreview.h"

#include "core/u_Const_Functions.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_VisualBlockText.h"
#include "script/u_TEngine.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

namespace {

using PreviewHandler = bool (*)(TEngine&, QImage&, TDeck&, const QString&, int32_t);

template <bool (TEngine::*handler)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t)>
bool Drawing(TEngine& engine, QImage& card, TDeck& deck, const QString& params, int32_t cardNo)
{
    return (engine.*handler)(card, deck, params, cardNo, true, 0);
}

// HTMLTEXT and RTFTEXT draw as the first copy of their line.
template <bool (TEngine::*handler)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t, int32_t)>
bool CopyDrawing(TEngine& engine, QImage& card, TDeck& deck, const QString& params, int32_t cardNo)
{
    return (engine.*handler)(card, deck, params, cardNo, true, 0, 0);
}

// The editor places a picture where it was written, not where its fitting put it.
bool ImageAsWritten(TEngine& engine, QImage& card, TDeck& deck, const QString& params, int32_t cardNo)
{
    return engine.DoImage(card, deck, params, cardNo, true, 0, false);
}

const QHash<QString, PreviewHandler>& Handlers()
{
    static const QHash<QString, PreviewHandler> handlers {
        { QStringLiteral("BUTTON"), &Drawing<&TEngine::DoButton> },
        { QStringLiteral("CIRCLE"), &Drawing<&TEngine::DoCircle> },
        { QStringLiteral("ELLIPSE"), &Drawing<&TEngine::DoEllipse> },
        { QStringLiteral("GRID"), &Drawing<&TEngine::DoGrid> },
        { QStringLiteral("HEXGRID"), &Drawing<&TEngine::DoHexGrid> },
        { QStringLiteral("HTMLFILE"), &Drawing<&TEngine::DoHtmlFile> },
        { QStringLiteral("HTMLTEXT"), &CopyDrawing<&TEngine::DoHtmlText> },
        { QStringLiteral("ICONS"), &Drawing<&TEngine::DoIcons> },
        { QStringLiteral("IMAGE"), &ImageAsWritten },
        { QStringLiteral("LINE"), &Drawing<&TEngine::DoLine> },
        { QStringLiteral("LINERECT"), &Drawing<&TEngine::DoLineRect> },
        { QStringLiteral("PIE"), &Drawing<&TEngine::DoPie> },
        { QStringLiteral("POLYGON"), &Drawing<&TEngine::DoPolygon> },
        { QStringLiteral("QRCODE"), &Drawing<&TEngine::DoQrCode> },
        { QStringLiteral("RECTANGLE"), &Drawing<&TEngine::DoRectangle> },
        { QStringLiteral("RHOMBUS"), &Drawing<&TEngine::DoRhombus> },
        { QStringLiteral("ROUNDRECT"), &Drawing<&TEngine::DoRoundRect> },
        { QStringLiteral("RTFFILE"), &Drawing<&TEngine::DoRtfFile> },
        { QStringLiteral("RTFTEXT"), &CopyDrawing<&TEngine::DoRtfText> },
        { QStringLiteral("STAR"), &Drawing<&TEngine::DoStar> },
        { QStringLiteral("SYMBOL"), &Drawing<&TEngine::DoSymbol> },
        { QStringLiteral("TEXT"), &Drawing<&TEngine::DoText> },
        { QStringLiteral("TEXTFONT"), &Drawing<&TEngine::DoTextFont> },
        { QStringLiteral("TRACK"), &Drawing<&TEngine::DoTrack> },
        { QStringLiteral("TRACKRECT"), &Drawing<&TEngine::DoTrackRect> },
        { QStringLiteral("VECTOR"), &Drawing<&TEngine::DoVector> },
    };
    return handlers;
}

const TVisualTools* KindOf(const QString& directive)
{
    for (int row = 2; row < VisualKindCount; ++row)
        if (directive == QLatin1String(VisualKinds[row].Directive))
            return &VisualKinds[row];
    return nullptr;
}

// A coordinate in percent (a number or the block writer's exact fraction, with "%"); "0" alone
// counts too.
std::optional<double> Percent(const QString& item)
{
    if (item.trimmed() == u"0")
        return 0.0;
    return CoordPercent(item);
}

// The drawn rectangle copied row by row into a picture of its own, the key colour made
// transparent when asked.
QImage CutRegion(const QImage& card, const QRect& region, bool keyTransparent)
{
    QImage cut(region.size(), QImage::Format_ARGB32);
    const size_t rowBytes = size_t(region.width()) * sizeof(QRgb);
    for (int y = 0; y < region.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(card.constScanLine(region.top() + y)) + region.left();
        auto* to = reinterpret_cast<QRgb*>(cut.scanLine(y));
        std::memcpy(to, from, rowBytes);
        if (keyTransparent)
            for (int x = 0; x < region.width(); ++x)
                if (to[x] == TVisualPreviewer::KeyColor)
                    to[x] = TVisualPreviewer::KeyColor & 0x00FFFFFF; // transparent, its colour kept
    }
    return cut;
}

} // namespace

TVisualPreviewer::TVisualPreviewer(TEngine& engine, TDeck& deck)
    : m_engine(engine)
    , m_deck(deck)
{
}

bool TVisualPreviewer::HasHandler(const QString& directive)
{
    return Handlers().contains(directive);
}

QImage& TVisualPreviewer::ScratchCard()
{
    const QSize size(std::max(1, m_deck.CardPixelWidth), std::max(1, m_deck.CardPixelHeight));
    if (m_card.size() != size) {
        m_card = QImage(size, QImage::Format_RGB32);
        m_card.fill(KeyColor);
    } else if (!m_dirty.isEmpty()) {
        for (int y = m_dirty.top(); y <= m_dirty.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_card.scanLine(y)) + m_dirty.left();
            std::fill(row, row + m_dirty.width(), KeyColor);
        }
    }
    m_dirty = QRect();
    return m_card;
}

std::optional<QRectF> TVisualPreviewer::PercentBox(
    const TVisualTools& kind, const QString& params, double width, double height)
{
    if (kind.Geometry == 0)
        return std::nullopt;
    TStringListD items;
    items.SetCommaText(params);
    const qsizetype first = (kind.HasRange ? 1 : 0) + (*kind.ContentLabel != '\0' ? 1 : 0);
    double value[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> percent
            = first + i < items.size() ? Percent(items[first + i]) : std::nullopt;
        if (!percent)
            return std::nullopt;
        value[i] = *percent / 100 * (i % 2 == 0 ? width : height);
    }
    const double left = value[0];
    const double top = value[1];
    const double right = kind.Geometry == 2 ? value[2] : left + value[2];
    const double bottom = kind.Geometry == 2 ? value[3] : top + value[3];
    return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
        QPointF(std::max(left, right), std::max(top, bottom)));
}

QRect TVisualPreviewer::PercentPlace(const QString& directive, const QString& params) const
{
    const TVisualTools* kind = KindOf(directive);
    const std::optional<QRectF> box
        = kind ? PercentBox(*kind, params, m_deck.CardPixelWidth, m_deck.CardPixelHeight) : std::nullopt;
    if (!box)
        return {};
    const QPoint from(int(std::lround(box->left())), int(std::lround(box->top())));
    const QPoint to(int(std::lround(box->right())), int(std::lround(box->bottom())));
    return QRect(from, to - QPoint(1, 1)) & QRect(0, 0, m_deck.CardPixelWidth, m_deck.CardPixelHeight);
}

VisualPreview TVisualPreviewer::Run(
    const Handler& draw, const QRect& percentPlace, const QString& what, bool keyTransparent)
{
    QImage& card = ScratchCard();
    if (card.isNull()) {
        if (!std::exchange(m_noCardReported, true))
            m_engine.Log().AddProblem(QStringLiteral("The card bitmap of %1 x %2 pixels cannot be made")
                                          .arg(m_deck.CardPixelWidth)
                                          .arg(m_deck.CardPixelHeight));
        // Black boxes stand in for the pictures.
        VisualPreview preview;
        preview.Region = !percentPlace.isEmpty() ? percentPlace : QRect(0, 0, 1, 1);
        preview.Image = QImage(preview.Region.size(), QImage::Format_ARGB32);
        preview.Image.fill(Qt::black);
        return preview;
    }
    m_deck.LastDrawnRectSet = false;
    bool ran = false;
    QString fault;
    try {
        ran = draw(card);
        if (!ran)
            fault = QStringLiteral("nothing drawn");
    } catch (const std::exception& e) {
        fault = QString::fromUtf8(e.what());
    } catch (...) {
        fault = QStringLiteral("unknown fault");
    }

    VisualPreview preview;
    if (ran && m_deck.LastDrawnRectSet) {
        const EdgeRect& r = m_deck.LastDrawnRect;
        preview.Region = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)) & card.rect();
        preview.Drawn = !preview.Region.isEmpty();
    }
    if (!preview.Drawn)
        preview.Region = !percentPlace.isEmpty() ? percentPlace : QRect(0, 0, 1, 1);

    if (!fault.isEmpty()) {
        m_engine.Log().AddProblem(QStringLiteral("Preview of %1 failed: %2").arg(what, fault));
        m_dirty = card.rect(); // a fault may have drawn anywhere
        preview.Drawn = false;
        preview.Image = QImage(preview.Region.size(), QImage::Format_ARGB32);
        preview.Image.fill(Qt::transparent);
        return preview;
    }
    // A handler that recorded no region may still have drawn somewhere.
    m_dirty = preview.Drawn ? preview.Region : card.rect();
    preview.Image = CutRegion(card, preview.Region, keyTransparent);
    return preview;
}

VisualPreview TVisualPreviewer::Render(
    const QString& directive, const QString& params, int32_t card, const QString& what, bool keyTransparent)
{
    const auto handler = Handlers().constFind(directive);
    // A directive without a handler draws nothing, which is no fault.
    const Handler draw = [&](QImage& bitmap) {
        return handler == Handlers().cend() || (*handler)(m_engine, bitmap, m_deck, params, card);
    };
    const bool wasShowing = m_engine.ShowProgress();
    m_engine.SetShowProgress(false);
    VisualPreview preview = Run(draw, PercentPlace(directive, params), what, keyTransparent);
    m_engine.SetShowProgress(wasShowing);
    return preview;
}
