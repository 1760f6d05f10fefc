// The program's named colours: the colour picker lists and searches them, and a new deck may
// start with one label per colour.
#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

struct TDefaultColor {
    // The colour's name in words, a qualifier in parentheses ("Almond (Blanched)").
    QStringView Name;
    // "#" and six upper-case hexadecimal digits.
    const char* Html;
};

inline constexpr int32_t DefaultColorCount = 1106;

// In alphabetical order of the names, letter case ignored; names and colour texts are unique.
extern const TDefaultColor DefaultColors[DefaultColorCount];

// The rows whose Name contains filter, letter case ignored, in table order; every row for an
// empty filter.
std::vector<int32_t> FilterColorNames(QStringView filter);

// The first row whose Name equals name exactly, or -1.
int32_t DefaultColorOfName(QStringView name);
// The first row whose Html equals html exactly (upper-case digits), or -1.
int32_t DefaultColorOfHtml(QStringView html);
