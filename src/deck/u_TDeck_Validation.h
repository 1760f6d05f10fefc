// The deck's records of a validation: the VISUAL blocks and the files the script uses.
#pragma once

#include "deck/u_TDeck.h"

#include <QString>

#include <cstdint>

// One VISUAL ... ENDVISUAL block: the VISUAL line's parameter text and the 0-based script lines
// of its two lines (-1 while not met); the blocks are found before INCLUDE adds working lines, so
// these are the editor's lines.
struct TDeck::VisualBlock {
    QString Text;
    int32_t Start = -1;
    int32_t End = -1;
};

// A file the script uses, with the directive and the working line that named it.
struct TDeck::UsedFile {
    QString File;
    QString Directive;
    int32_t Line = -1;
};
