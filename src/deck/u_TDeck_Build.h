// What a build uses and leaves in the deck besides its bitmaps: COPY's regions, BATCH's shell
// scripts, the placeholders made for missing images, the highlighted lines and the files SAVE
// adds to zip archives at the end.
#pragma once

#include "core/u_RunInterruption.h"
#include "deck/u_DeckRecords.h" // TObjDWord
#include "deck/u_TDeck.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

// COPY: a region of one card carried to the cards of a range, pasted when each is built.
struct TDeck::CopyRegion {
    QString Cards; // the destination range
    QRect Target; // where it goes on each card, in pixels
    QImage Pixels; // 24 bits, already the target's size
};

struct TDeck::BatchEntry {
    QString File;
    QString Flags; // V at validation, S at the build's start, C after each card, E at its end
};

// A placeholder image made for a missing image file.
struct TDeck::MissingImage {
    QString File; // the placeholder's full name
    TObjDWord Crc; // of the file as it was made
    // Removed by an interrupted run too, which never reaches the build's end.
    std::shared_ptr<const UnfinishedFile> Unfinished;
};

// One highlighted line of the current card: the editor line upper-cased without blanks and the
// colour pair its area was tinted with.
struct TDeck::LineHighlight {
    QString Text;
    QString Background;
    QString Foreground;
};

// A written image and the zip archive it is to be added to, as SAVE named the archive.
struct TDeck::ZipEntry {
    QString File;
    QString ZipName;
};
