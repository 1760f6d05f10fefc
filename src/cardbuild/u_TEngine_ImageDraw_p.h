// What every picture the card-build directives draw takes from the deck. Private to the handlers.
#pragma once

#include "raster/u_Function_BlendedDraw.h"

class TDeck;

// DeckBlendedDrawSettings with the COLOR tint and bri-con-sat and, when one is set, the
// TRANSFORM projection: the settings of IMAGE, ENDLAYER and LAYERDRAW before their own.
BlendedDrawSettings DeckImageSettings(const TDeck& deck);
