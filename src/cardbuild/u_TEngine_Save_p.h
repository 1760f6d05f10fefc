// SAVE's transparency: the entries of its transparent-colour text and the alpha they, or a mask
// picture, give the pixels of a PNG. Private to the SAVE handler and its tests.
#pragma once

#include <QImage>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

class TDeck;

// One colour made transparent: pixels within Likeness (L*a*b* distance; 0 means exactly this
// colour) take Alpha, or with Proportional an alpha growing from Alpha at the colour to 255 at
// the edge of the likeness.
struct TransparentColor {
    QRgb Color = 0;
    int32_t Alpha = 0;
    int32_t Likeness = 0;
    bool Proportional = false;
    friend bool operator==(const TransparentColor&, const TransparentColor&) = default;
};

struct TransparencySpec {
    std::optional<int32_t> GlobalAlpha; // every pixel's alpha before the colours apply
    std::vector<TransparentColor> Colors;
    // The colour a GIF marks transparent: the first entry's, white without one.
    QRgb GifColor() const { return Colors.empty() ? 0xFFFFFFFF : Colors.front().Color; }
};

// The text read piece by piece from each "#" on; nothing unless it begins with "#". By the
// length of a piece without its "#": 2 "xx" the global alpha; 6 "yyyyyy" a colour made fully
// transparent; 8 "xxyyyyyy" a colour with alpha xx; 11 "xxyyyyyyzzz" with likeness zzz
// (decimal); 12 the same ending in "G" for a proportional alpha. Hexadecimal alphas that do not
// read give 0, so does a likeness that is no number; pieces of other lengths are skipped.
// Colours are read by the deck's ParseColor, so its placeholders work.
TransparencySpec ParseTransparency(QStringView text, TDeck& deck);

// Each pixel of a Format_ARGB32 picture: the global alpha when there is one, then each colour in
// order, later ones overriding earlier ones.
void ApplyTransparency(QImage& picture, const TransparencySpec& spec);

// Each pixel (x, y) of a Format_ARGB32 picture takes the alpha of the mask at column
// round(x x mask width / width) and row round(y x mask height / height), each held within
// the mask. Nothing for an empty mask.
void ApplyMaskAlpha(QImage& picture, const QImage& mask);
