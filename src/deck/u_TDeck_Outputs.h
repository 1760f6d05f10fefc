// The deck's output requests: what SAVEPDF, SAVEPAGES and MERGEPDF ask to be written after a
// successful build.
#pragma once

#include "deck/u_TDeck.h"

#include <QString>

#include <cstdint>

// One PDF of the deck's pages. Compression: 0 none, 1 low, 2 default, 3 maximum.
struct TDeck::TPDFData {
    QString File; // as written, a leading "?" included
    QString IccProfile; // empty: none
    bool PdfA = false;
    bool Jpeg = false;
    bool ScaleDown = false;
    bool Cmyk = false;
    bool OpenAfter = false;
    uint8_t Compression = 2;
};

// One image per page: the format from the file's extension.
struct TDeck::PageImageOutput {
    QString File;
    QString Cmyk; // "ON" or "OFF"
    QString Profile; // empty: none
    QString TransparentColor;
    QString MaskFile;
};

// A PDF merged from others: "|" sequences of sources, page ranges and rotations.
struct TDeck::PdfMerge {
    QString Result;
    QString Source;
    QString Range;
    QString Rotation;
    friend bool operator==(const PdfMerge&, const PdfMerge&) = default;
};
