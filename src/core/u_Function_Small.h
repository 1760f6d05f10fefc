// Small text, number and file helpers that several directives and passes share: the trim of
// split script lines, character shifts, random letters and orders, sequence doubling, the
// secondary-font tags of HTML texts, anchor names, output modes and font-fitting overflow.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// Text operations

// The characters of codes 0 to 32 removed from the left end unless the text begins with the
// group opener (code 1), and from the right end unless it ends with the group closer (code 2).
QString TrimKeepMarkers(QStringView text);

// Every character code raised by amount, modulo 256 (a negative amount lowers it).
QString ShiftChars(QStringView text, int32_t amount);

// n letters "a" to "z" drawn from the shared random generator; empty for n < 1.
QString RandomLetters(int32_t n);

// Every element e of the "|" sequence becomes two elements, e or empty by first, then e or empty
// by second ("a|b" gives "a|a|b|b" with both, "|a||b" with second only). Blanks in elements are
// kept; an empty text gives an empty text.
QString DuplicateSequenceItems(QStringView text, bool first, bool second);

// The text cut at each separator; piece k (from 1) wrapped in "<tag_secondary_font>" ...
// "</tag_secondary_font>", tag being element k of the "|" sequence tags taken cyclically. An
// empty separator leaves the text one piece.
QString SecondaryFontTags(QStringView text, QStringView tags, QStringView separator);

// With every "O" removed, the text is empty or one of the 42 anchor names TL ... EG (exact,
// upper case).
bool IsAnchorName(QStringView text);

// Lines as an editor holds them: split at CR LF, LF or CR; a line break at the very end adds no
// empty line, and an empty text has no lines.
QStringList SplitTextLines(const QString& text);

// Number operations

// Euclid's algorithm; the absolute values are used, and Gcd(a, 0) is |a| (0 for two zeros).
int32_t Gcd(int32_t a, int32_t b);

// 0 .. n - 1 in an order drawn from the shared random generator (one draw per element, taken
// out of the ordered list at the drawn place); empty for n < 1.
std::vector<int32_t> RandomPermutation(int32_t n);

// 0, 1 and 3 stay; anything else becomes 2.
int32_t NormalizeOutputMode(int32_t mode);

// HTML font fitting: whether the measured size overflows the box. widthOnly: the width changed
// from previous and exceeds the box. Otherwise: with the width unchanged the height decides,
// else either the width or the height exceeding the box.
bool SizeOverflows(QSizeF size, QSizeF box, QSizeF previous, bool widthOnly);

// File operations

// False when the file does not exist; otherwise true when it cannot be opened for reading and
// writing (Linux locks no file for other processes, so only permissions can refuse it).
bool IsFileLocked(const QString& fileName);

// The file as named when it exists; else, since scripts written on Windows ignore letter case,
// the file whose folders and name equal the given ones without regard to case (the first in
// name order where several do). Empty when none exists.
QString FindFileIgnoringCase(const QString& fileName);
