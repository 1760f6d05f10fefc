// The one path by which a picture is composited onto a card: a rectangle of the picture becomes
// a 32-bit work image that is mirrored, sheared, projected, keyed, made transparent, masked and
// colour-corrected, then resampled with the deck's IMAGEFILTER kernel and laid onto the
// destination rectangle with its blend mode, stretched or tiled.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_TAlphaSpec.h"
#include "core/u_TTransformQuad.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TDeck;

// The colour-range key of text: the clear colour becomes fully transparent, the solid colour
// fully solid, colours between them get alpha by their place between the two (anti-aliased
// text drawn in the solid colour on a ground of the clear colour).
struct TColorRangeKey {
    bool Enabled = false;
    TColor ClearColor = 0;
    TColor SolidColor = 0;
};

// Every setting of a blended drawing besides the pictures and rectangles. A new record draws
// the picture stretched, opaque, with the LINEAR kernel and no key, transform or correction.
struct BlendedDrawSettings {
    static constexpr uint8_t NoChromaKey = 6;
    bool KeyOn = false; // apply the colour-range key or the chroma key
    bool Tile = false; // tile instead of stretch, see DrawBitmapBlended
    bool Project = false; // apply Quad
    int32_t TileWidth = 0; // tile size in pixels; 0: the picture's size times TileScale
    int32_t TileHeight = 0;
    TAlphaSpec Alpha; // plain level (Angle 9999) or alpha gradient
    bool FlipH = false;
    bool FlipV = false;
    // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right, 5 centre pixel gives the key
    // colour; 0 the colour list; NoChromaKey none.
    uint8_t ChromaMode = NoChromaKey;
    double SkewX = 0; // a point moves right by SkewX times its y
    double SkewY = 0; // ... and down by SkewY times its x
    QString CorrectionA; // "#RRGGBB" gains, or empty
    QString CorrectionB; // "#" (or COLOR's "&") brightness, contrast, saturation, or empty
    uint8_t Filter = 2; // ImageFilterKind, the deck's IMAGEFILTER
    uint8_t Blend = 0; // BlendMode, the deck's IMAGEFILTER blend
    QString MaskFile; // PNG whose alpha limits the picture's; empty for none
    double TileScale = 1.0; // factor of the picture's size for the computed tile size
    std::vector<TColor> ChromaColors; // key colours of ChromaMode 0
    std::vector<int32_t> ChromaTolerances; // the first one serves modes 1 to 5
    TTransformQuad Quad = DefaultTransformQuad;
};

// Draws sourceRect of source into destRect of canvas (card bitmap, 32 bits; another depth is
// first converted to Format_RGB32). Source is read opaque: parts of sourceRect outside it are
// black. In order: mirror; shear (bilinear; the corners it uncovers are transparent and what
// leaves the picture's own size is lost); project the picture's corners to Quad (the same); the
// colour-range key when enabled, else the chroma key unless NoChromaKey (both only with KeyOn);
// the plain alpha level (above 255 counts as 255) as the master alpha, or the alpha gradient on
// the pixels; the mask; the colour correction (texts that are not "#" or "&" and six
// hexadecimal digits count as 128, neutral). Then the picture is resampled onto destRect.
// Tiling happens only with Tile, and without an explicit tile size only for a picture smaller
// than destRect both ways; a tile is at least one pixel; the last column and row show the part of the
// picture their width and height ask for (round((width + 1) x picture width / tile width)).
// SOLID blends with the pixels' alpha times the master alpha; the other blend modes combine
// each pixel with the card's by its rule, weighted by the pixel's own alpha only, so a plain
// alpha level has no effect there. Only the part of destRect inside canvas changes; the result
// is opaque.
// Returns the problem for the deck log, empty when none: "Image too large <W x H>" (a work
// image above the work-bitmap pixel limit; nothing drawn), a projection whose corners cannot be
// mapped (three on a line; nothing drawn) or "Invalid mask file <name>" (drawn without the
// mask). An empty sourceRect or destRect draws nothing and is no problem.
[[nodiscard]] QString DrawBitmapBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings, const TColorRangeKey& rangeKey);
// DrawBitmapBlended without the colour-range key.
[[nodiscard]] QString DrawGraphicBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings);
// DrawGraphicBlended for a source with its own alpha, which the work image keeps (parts of
// sourceRect outside source are opaque black); only the chroma key applies.
[[nodiscard]] QString DrawImageBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings);

// What a drawing of sourceRect into destRect comes to before anything is drawn: no value when it
// goes ahead; else its problem ("Image too large <W x H>"), or empty when nothing is to be drawn
// (an empty rectangle, a null canvas).
std::optional<QString> BlendedDrawCheck(const QImage& canvas, const EdgeRect& sourceRect, const EdgeRect& destRect);

// A drawing in two steps, so that a picture drawn alike on many cards is prepared once:
// whether the settings need nothing between the picture and its resampling (no key, tiling,
// shear, projection, alpha gradient, mask or colour correction; mirroring and a plain alpha
// level are fine) ...
bool IsPlainResample(const BlendedDrawSettings& settings);
// ... then the rectangle of the picture, mirrored as the settings say, resampled to destSize,
// only its window (destination pixels, as VisiblePart gives them) made (Format_ARGB32_Premultiplied;
// null for an empty size or window), ownAlpha as DrawImageBlended has it ...
QImage ResampledPicture(const QImage& source, const EdgeRect& sourceRect, QSize destSize, const QRect& window,
    const BlendedDrawSettings& settings, bool ownAlpha);
// ... laid onto canvas where that window of destRect lies, with the settings' blend and plain
// alpha level. The pixels are those DrawGraphicBlended or DrawImageBlended give with the same
// settings.
void LayResampledPicture(QImage& canvas, const QImage& resampled, const EdgeRect& destRect, const QRect& window,
    const BlendedDrawSettings& settings);
// The part of destRect on canvas in the destination's own pixels (0, 0 at destRect's top left):
// all that a drawing there can change. Empty when none of it is on the canvas.
QRect VisiblePart(const QImage& canvas, const EdgeRect& destRect);

// Why no projection maps a picture's corners onto the quadrilateral (three corners on a line);
// empty when one does.
QString QuadProjectionProblem(const TTransformQuad& quad);

// The deck's IMAGEFILTER kernel, blend and mask with CHROMAKEY's mode, colours and tolerances
// (keying still off); everything else at its default.
BlendedDrawSettings DeckBlendedDrawSettings(const TDeck& deck);
