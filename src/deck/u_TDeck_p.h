// The deck's private records, which only its own units see.
#pragma once

#include "deck/u_TDeck.h"

#include <QString>

// One entry of HTML text fitting's adjustment list: First a reduction, Second a multiplier, under
// a key compared without regard to case.
struct TDeck::Adjustment {
    QString Key;
    double First = 0;
    double Second = 0;
};
