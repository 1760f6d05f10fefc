// The card types of the print-on-demand service: caption, code, image size and product names.
#pragma once

#include <QLatin1StringView>

struct TTGC_Card {
    QLatin1StringView Caption; // the name shown in lists, inch marks as straight double quotes
    QLatin1StringView Code; // three letters, part of each rendered image's file name
    int WidthPx; // image size at 300 DPI, bleed included
    int HeightPx;
    QLatin1StringView DeckKind;
    QLatin1StringView DeckProduct; // sent as the remote deck's identity
    QLatin1StringView CardKind;
};

// The 16 card types in the service's order; the new-deck wizard's templates follow the same order.
extern const TTGC_Card TgcCardTypes[16];
