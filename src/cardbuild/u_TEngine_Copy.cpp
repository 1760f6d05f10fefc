// COPY: an area of the card, stretched, turned and mirrored, drawn onto the same card or kept
// for the cards of a destination range, which receive it when their own COPY line runs.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Rotate.h"

#include <QPainter>

#include <cmath>

namespace {

QRect ToQRect(const EdgeRect& r)
{
    return QRect(QPoint(r.Left, r.Top), QSize(r.Right - r.Left, r.Bottom - r.Top));
}

// The piece of the card's source area at the area's own pixel size, turned within that size;
// null (and reported) when it would be larger than a work bitmap may be, or has no pixels.
QImage CopyPiece(HandlerCall& call, const QImage& bitmap, const EdgeRect& source, double angle)
{
    const int64_t width = int64_t(source.Right) - source.Left;
    const int64_t height = int64_t(source.Bottom) - source.Top;
    if (width <= 0 || height <= 0)
        return {};
    if (width * height > TDeck::WorkBitmapPixelLimit) {
        call.Report(u"Image too large <" + QString::number(width) + u" x " + QString::number(height) + u'>');
        return {};
    }
    QImage piece(int(width), int(height), QImage::Format_RGB32);
    piece.fill(Qt::white);
    {
        QPainter painter(&piece);
        painter.drawImage(QPoint(0, 0), bitmap, ToQRect(source));
    }
    if (angle != 0 && std::isfinite(angle)) {
        QImage turned = piece.copy();
        QString problem;
        if (RotateBitmap(piece, turned, false, angle, &problem))
            piece = std::move(turned);
        else
            call.Report(problem);
    }
    return piece;
}

// The piece stretched over target, only as far as target lies inside bounds (the card), which
// becomes visible: a target far larger than the card allocates no more than the card.
QImage VisiblePart(const QImage& piece, const QRect& target, const QRect& bounds, QRect& visible)
{
    visible = target.intersected(bounds);
    if (visible.isEmpty())
        return {};
    QImage part(visible.size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    QPainter painter(&part);
    painter.drawImage(target.translated(-visible.topLeft()), piece);
    return part;
}

} // namespace

bool TEngine::DoCopy(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, true, line, false);
    const TStringListD ranges = SplitSequence(call->Item(0));
    call->Range = deck.ExpandRangeParam(ranges.value(0));
    const QString destinationCards = ranges.size() > 1 ? deck.ExpandRangeParam(ranges.at(1)) : QString();
    const bool inSource = force || CardInRange(call->Range, card, deck.LastCard);
    if (inSource) {
        deck.Drawn = true;
        const EdgeRect source = call->PixelRect(1);
        const EdgeRect target = call->Count() >= 9 ? call->PixelRect(5) : source;
        const double angle = call->Has(9) ? EvalExpression(call->NumberParam(9), deck.Counters) : 0.0;
        const QString flags = call->Has(10) ? call->FlagsParam(10, QStringLiteral("COPY")) : QString();
        QImage piece = CopyPiece(*call, bitmap, source, angle);
        if (!piece.isNull()) {
            piece = piece.mirrored(flags.contains(u'H'), flags.contains(u'V'));
            QRect visible;
            const QImage part = VisiblePart(piece, ToQRect(target), bitmap.rect(), visible);
            if (!part.isNull() && !destinationCards.isEmpty())
                deck.AddCopyRegion(part, destinationCards, visible, part.rect());
            else if (!part.isNull())
                QPainter(&bitmap).drawImage(visible.topLeft(), part);
        }
        deck.SetLastDrawnRect(target.Left, target.Top, target.Right, target.Bottom);
    }
    // Every COPY line lays the kept pieces of the card onto it, whichever range holds the card.
    deck.PasteCopyRegions(bitmap, card);
    return inSource;
}
