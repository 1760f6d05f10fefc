// Deck files on disk: a plain script, or a zipped deck carrying the script and the files it uses.
#pragma once

#include "core/u_TextFile.h"

#include <QString>
#include <QStringList>

class TDeck;

// A script read from a deck file.
struct DeckFileText {
    QString Text;
    TextEncoding Encoding = TextEncoding::Utf8;
    QString ZipFolder; // where a zipped deck was unpacked, ending with "/"; empty for a plain script
    QString Error; // empty when the script was read
    bool Ok() const { return Error.isEmpty(); }
};

// Whether the name ends with ".zip" in any case.
bool IsZippedDeckName(const QString& fileName);

// The folder a zipped deck unpacks into: the run's temporary folder + the zip's name without
// extension + "/".
QString ZipUnpackFolder(const QString& zipFile);

// A plain script read in the encoding it was written in; a zipped deck unpacked into its
// ZipUnpackFolder, whose script is the entry of the zip's own name with ".qvx", else ".txt".
// Errors: "I can't load the deck file <name>" for a zip without such a script, a zip refused
// by the unpacker (with its reason) or a file that cannot be read.
DeckFileText ReadDeckFile(const QString& fileName);

// Writes the deck's script text under deck.FileName in encoding (which may change to UTF-8 when
// the 8-bit code page cannot hold the text), replacing the file atomically. A zipped deck writes
// the script into its unpack folder as name.qvx, adds it to the used files and rewrites the zip
// with every used file (relative names found in the unpack folder, else the deck's folder).
// False with error set when nothing could be written; files left out of a zip are named in
// error while the zip is still written.
bool WriteDeckFile(TDeck& deck, const QString& text, TextEncoding& encoding, QString& error);
