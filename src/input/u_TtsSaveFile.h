// Numbered copies of one object in a Tabletop Simulator save file: the object holding an image
// name is found by its braces and copied once per further number, its image names renumbered.
// The save file is handled as bytes: names are searched as UTF-8 and everything else stays as it
// was, whatever its encoding.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class ScriptRandom;

// The kinds of object, in the order of the window's choice.
enum class TtsObjectKind { TileOrToken = 0, Card = 1 };

// Brace levels between an image name and the opening brace of the object holding it: 2 for a
// tile or token, 3 for a card (whose image sits one level deeper, in its deck entry).
int32_t TtsObjectDepth(TtsObjectKind kind);

struct TtsDuplication {
    QStringList ImageNames; // the first one finds the object; every one is renumbered
    int32_t Current = 0; // the number the image names hold now
    int32_t Max = 0; // the last number to make; nothing when not above Current
    bool RandomPosition = false; // "posX" and "posZ" of each copy drawn anew
    TtsObjectKind Kind = TtsObjectKind::TileOrToken;
};

// The image names of a "|" sequence; empty elements are no names.
QStringList TtsImageNames(const QString& sequence);

// The first name that does not hold Current as decimal text; nothing when all do.
std::optional<QString> TtsNameWithoutNumber(const QStringList& names, int32_t current);

// A random table position from -15 (included) to 15 (excluded) as a general number text.
QString RandomTtsPosition(ScriptRandom& random);

// The text with its line breaks (CR LF, CR or LF) made CR LF, and one after the last line.
QByteArray TtsSaveText(const QByteArray& bytes);

// In a save text (TtsSaveText): finds the first image name's first occurrence and the object
// around it, counting braces outside JSON strings; a start or end not reached is the text's first
// or last byte. Inserts after the object, for each number k from Current + 1 to Max, "," CR LF,
// four blanks and a copy in which every image name becomes itself with the first Current replaced
// by k (in one pass: a renumbered name is not renumbered again), with RandomPosition the value
// the number after the first "posX": and "posZ": (up to the next ",", "}" or line end) drawn
// anew. The copies made; 0 and the text unchanged when the first name is not in it or no name is
// given.
int32_t DuplicateTtsObjectText(QByteArray& text, const TtsDuplication& job, ScriptRandom& random);

// DuplicateTtsObjectText on a save that Qt's JSON reader accepts, kept only when the result is
// accepted too: nothing, and the text unchanged, when either is not JSON.
std::optional<int32_t> DuplicateTtsObjectJson(
    QByteArray& text, const TtsDuplication& job, ScriptRandom& random);

enum class TtsFileOutcome { Duplicated, NotJson, NotWritten };

struct TtsFileResult {
    TtsFileOutcome Outcome = TtsFileOutcome::Duplicated;
    int32_t Copies = 0; // with Duplicated: the copies made, 0 when the file was left as it was
};

// The save file read, duplicated in (DuplicateTtsObjectJson) and, when copies were made,
// replaced atomically. NotJson leaves the file as it was; NotWritten when it cannot be read or
// written.
TtsFileResult DuplicateTtsObject(const QString& fileName, const TtsDuplication& job);
