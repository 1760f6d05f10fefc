// The pictures of the visual editor's objects: each object is drawn by the engine's own directive
// handler on a card-size bitmap, exactly as a build would draw it, and the region it drew is cut
// out as the object's picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class TDeck;
class TEngine;
struct TVisualTools;

struct VisualPreview {
    // ARGB32 of Region's size: what the handler drew, the key colour transparent when asked;
    // wholly transparent when the handler failed.
    QImage Image;
    // The drawn region in card pixels; when the handler drew nothing (or failed), the place that
    // the coordinates give in percent, else 1 x 1 at the top-left. Never empty.
    QRect Region;
    // The handler ran and recorded a region it drew.
    bool Drawn = false;
};

class TVisualPreviewer {
public:
    // The colour the scratch card is cleared with; a preview may show it as transparent.
    static constexpr QRgb KeyColor = 0xFFFEFEFE;

    // Draws into the card bitmap; false when it did not draw.
    using Handler = std::function<bool(QImage& card)>;

    // The previews change the deck's drawing state (pen, brush, last drawn region): the caller
    // runs them on a deck reset by TDeck::ResetDrawState, as a build would start.
    TVisualPreviewer(TEngine& engine, TDeck& deck);

    // Whether the directive has a handler that draws its preview.
    static bool HasHandler(const QString& directive);

    // The directive's handler run on the preview parameters (no directive name) for the card,
    // forced whatever the range says and as script line 0. An unknown directive draws nothing.
    // `what` names the object in the log when the handler fails.
    VisualPreview Render(const QString& directive, const QString& params, int32_t card, const QString& what,
        bool keyTransparent);
    // The same with any drawing: the seam every preview goes through.
    VisualPreview Run(const Handler& draw, const QRect& percentPlace, const QString& what, bool keyTransparent);

    // The box that percent coordinates give on the card bitmap (for a two-point directive the
    // second point), put in order; empty when the directive has no place or any of the four
    // coordinates is not a percentage or exactly "0".
    QRect PercentPlace(const QString& directive, const QString& params) const;
    // The same box in any coordinates: the four coordinate items of the row's parameters (after
    // the range and the content) in percent of width and height; none when one is not a
    // percentage or exactly "0", or the row has no place.
    static std::optional<QRectF> PercentBox(const TVisualTools& kind, const QString& params, double width,
        double height);

private:
    // The scratch card of the deck's pixel size, cleared where the last preview drew.
    QImage& ScratchCard();

    TEngine& m_engine;
    TDeck& m_deck;
    QImage m_card;
    // What the last preview may have drawn on; the whole card after a failure.
    QRect m_dirty;
    // A card bitmap too large to make is reported once.
    bool m_noCardReported = false;
};
