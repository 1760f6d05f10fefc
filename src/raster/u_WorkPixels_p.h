// The most pixels a work bitmap of the drawing functions may have.
#pragma once

#include "deck/u_TDeck.h" // WorkBitmapPixelLimit

#include <cstdint>

// The deck's limit. Fuzzing looks for faults, not for the seconds a valid bitmap near the limit
// takes under the sanitizers, so there it is 16 million pixels.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr int64_t WorkPixelLimit = int64_t(1) << 24;
#else
inline constexpr int64_t WorkPixelLimit = TDeck::WorkBitmapPixelLimit;
#endif
