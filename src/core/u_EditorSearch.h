// Searching the editor's text where it lies: UTF-8 bytes compared with letter case ignored,
// nothing copied or upper-cased first.
//
// Only a-z and A-Z are folded, as the script's own upper-casing does. In UTF-8 no byte of a
// multi-byte character is an ASCII letter, so a match is always whole characters and byte
// positions serve as the editor's positions. Positions are 0-based byte offsets; -1 means none.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The first occurrence of sub starting at from or later; -1 when none or sub is empty.
qsizetype FindIgnoringCase(QByteArrayView text, QByteArrayView sub, qsizetype from);

// The occurrence with the greatest start at or before lastStart; -1 when none or sub is empty.
qsizetype FindLastIgnoringCase(QByteArrayView text, QByteArrayView sub, qsizetype lastStart);

// The text with every non-overlapping occurrence of sub (found from the left) replaced by
// replacement, and how many there were. An empty sub replaces nothing.
struct ReplacedText {
    QByteArray text;
    int64_t count = 0;
};
ReplacedText ReplaceAllIgnoringCase(QByteArrayView text, QByteArrayView sub, QByteArrayView replacement);

// The start of the nearest line above the one beginning at lineStart whose first bytes equal
// prefix with letter case ignored; -1 when none does or prefix is empty. Lines end at "\n". The
// walk stops at the first such line, so its cost is the distance to it.
qsizetype FindLineAboveStartingWith(QByteArrayView text, qsizetype lineStart, QByteArrayView prefix);
