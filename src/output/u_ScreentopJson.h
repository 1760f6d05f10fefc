// The JSON texts the Screentop tabletop service takes: "variants", one entry per card naming its
// front and back image sheets and its place in each, and "anchors", one named point per frame of
// the deck in the service's container coordinates.
//
// Layout of both: "{" and "}" on lines of their own; per entry two blanks, the entry's number in
// double quotes, ": {", then one line per member (four blanks, "key": value, a comma after all
// but the last), then two blanks and "}" with a comma unless it is the last entry. Lines are
// separated by CR LF; texts are JSON strings, escaped where JSON needs it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TDeck;

// The fields of the variants page, as typed.
struct SggVariantFields {
    QString Kind;
    QString Name; // "§" stands for the entry's number; "[LABEL]" takes the label's sequence
    QString FrontAsset; // each of the six a "|" sequence, one element per front range
    QString FrontRange;
    QString FrontOffset;
    QString BackAsset;
    QString BackRange;
    QString BackOffset;
};

// The fields of the anchors page, as typed.
struct SggAnchorFields {
    QString Kind;
    QString Name; // "§" stands for the anchor's number
    QString Capacity; // these four are written bare, as typed
    QString AutoRotate;
    QString SetContainer;
    QString SetTile;
    QString Frames; // a frame reference
    QString ContainerWidth;
    QString ContainerHeight;
    QString OffsetX;
    QString OffsetY;
    bool Relative = false; // the frames' bounding box instead of the card spans the container
};

// One entry per card of the front ranges, in ascending card order (a card in two ranges gives two
// entries). The i-th front range pairs with the i-th (wrapping) back range, assets and offsets; the
// j-th card of a range takes the j-th (wrapping) card of its back range. An empty offset counts
// as 0. An entry is numbered by its place from 1 and left out, its number used up, when its card,
// back card or an offset is no integer; a front range whose back range gives no card gives no
// entries. Names: the Name's label sequence, or the Name itself, element (n - 1) wrapping, "§"
// replaced by n, and " (1)", " (2)" ... added to a name already given (letter case ignored).
// An empty deck of entries gives "{" and "}".
QString BuildSggVariants(const TDeck& deck, const SggVariantFields& fields);

// The reference anchors are built from: Frames trimmed, "*" (every frame) when empty.
QString SggFrameReference(const SggAnchorFields& fields);

struct SggAnchors {
    QString Json;
    int32_t Count = 0; // the distinct frames written
};

// One anchor per distinct coordinate text of the frames the reference selects, in their order.
// Frames are read in centimetres on the card (FrameRectInCm; a text without four items is
// treated as an empty rectangle at 0, 0). The reference area is the card, or with Relative the
// frames' bounding box; its width W and height H are rounded to whole centimetres. Its longer
// side spans the container (not integer texts: 1000 wide and high), the other is scaled alike,
// and its centre is the container's origin; each anchor is its frame's centre, rounded (halves to
// even), plus the offsets (not integer texts: 0). A zero W or H puts every anchor at 0, 0.
// Nothing when the reference selects no frame.
std::optional<SggAnchors> BuildSggAnchors(TDeck& deck, const SggAnchorFields& fields);
