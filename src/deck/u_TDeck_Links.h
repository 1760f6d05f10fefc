// The deck's records of linked data: the files read, for the LINKAUTO timer, and the grid
// editors whose files the deck backs up.
#pragma once

#include "deck/u_TDeck.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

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
    // A digest of the file (FileContentDigest) as this editor last wrote it; empty while it has
    // written nothing.
    virtual QByteArray WrittenFileDigest() const = 0;
};
