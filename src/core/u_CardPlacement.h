// Where COPYCARD, DUPLEX and FOLD put their cards: per card of the build, the card whose image
// it copies and whether that image is turned upside down.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct CardPlacementTables {
    // Entry k is for card k + 1: the card copied onto it, 0 for none.
    std::vector<int32_t> Copies;
    // Entry k: 1 turns the copied image 180 degrees.
    std::vector<uint8_t> Rotations;
};

// What the DUPLEX and FOLD lines of one build carry from line to line.
struct PlacementCursor {
    // The index of the next free entry of the copy table; a line starts at the deck's last card.
    int32_t Next = 0;
    // DUPLEX: the backs placed on the current sheet; FOLD: the row counter.
    int32_t PageCount = 0;
    // DUPLEX: the column of the last back (1 to the cards per row); FOLD: the column counter.
    int32_t Column = 0;
};

struct PlacementResult {
    // The first card placed, "-" and the last one.
    QString SlotRange;
    // The first message of the line ("<line>: ..."), empty when there is none.
    QString Error;
};

// COPYCARD: each card of the table that the destination range lists (at its first position i)
// copies the source range's card i modulo the source's length, turned when turn is set. The
// ranges are expanded in the order written (a "$" pattern applied first); an item that is not a
// whole number counts as 0 and the first such item is reported in the returned error.
QString PlaceCopyCards(int32_t lineNo, const QString& destination, const QString& source, bool turn,
    CardPlacementTables& tables);

// DUPLEX: fronts from the cursor on, each back on the following sheet in the same row with the
// column mirrored; a full sheet of backs is skipped by the cursor. The longer range is walked
// once, the shorter cycled (fronts lead when equal), each pair copies times. A back of 0 places
// nothing. Entries outside the table are not written.
PlacementResult PlaceDuplexCards(int32_t lineNo, const QString& front, const QString& back, int32_t copies,
    int32_t perRow, int32_t rows, PlacementCursor& cursor, CardPlacementTables& tables);

// FOLD: fronts and backs on the same sheet mirrored about the fold line: with a horizontal line
// fronts fill the upper half and backs the mirrored rows of the lower half, turned; with a
// vertical one fronts fill the left half of each row and backs the mirrored columns. An odd
// number of rows (horizontal) or columns (vertical) places nothing, gives the line's error and
// shows the layout message through the message service.
PlacementResult PlaceFoldCards(bool horizontal, int32_t lineNo, const QString& front, const QString& back,
    int32_t copies, int32_t perRow, int32_t rows, PlacementCursor& cursor, CardPlacementTables& tables);
