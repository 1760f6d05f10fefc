// The program's named colours: the colour picker lists and searches them, and a new deck may
// start with one label per colour.
#pragma once

#include <QStringView>

#include <cstdint>

struct TDefaultColor {
    // The colour's name in words, a qualifier in parentheses ("Almond (Blanched)").
    QStringView Name;
    // "#" and six upper-case hexadecimal digits.
    const char* Html;
};

inline constexpr int32_t DefaultColorCount = 1106;

// In alphabetical order of the names, letter case ignored; names and colour texts are unique.
extern const TDefaultColor DefaultColors[DefaultColorCount];
