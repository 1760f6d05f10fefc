// The deck's records of linked data: the files read, for the LINKAUTO timer, and the grid
// editors whose files the deck backs up.
#pragma once

#include "deck/u_TDeck.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// A file linked data were read from, with its modification time when read.
struct TDeck::LinkedFile {
    QString File;
    QDateTime Modified;
};

// An open grid editor of linked data as the deck sees it: the file it edits.
class TDeck::LinkFileEditor {
public:
    virtual ~LinkFileEditor() = default;
    virtual QString EditedFileName() const = 0;
    // The checksum of the file (FileContentCrc32) as this editor last wrote it; none while it has
    // written nothing.
    virtual std::optional<uint32_t> WrittenFileDigest() const = 0;
};
