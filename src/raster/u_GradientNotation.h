// The gradient picker's settings and the gradient text it writes and reads back: colours, then
// "@" and an angle, or the marks of a random or noise fill. Every text written here reads back to
// the same settings' text, and the deck's gradient reader reads it as the fill it names.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

struct GradientNotation {
    // Colour texts "#RRGGBB".
    QString StartColor = QStringLiteral("#FF0000");
    QString EndColor = QStringLiteral("#0000FF");
    // The colours between, the one next to the start colour first.
    QStringList Colors;
    bool Random = false; // false: an angle gradient
    int32_t Angle = 0; // 0..500: 360..364 the shaped gradients, 401..500 stars
    int32_t Percent = 0; // 0..100
    int32_t Smooth = 1; // 0..100
    int32_t Stripes = 0; // 0..100
    bool NoContinuity = false;
    int32_t Noise = 0; // 0..100; not 0 makes the random fill a noise fill
};

inline constexpr int32_t MaxGradientNotationAngle = 500;
inline constexpr int32_t MaxGradientNotationValue = 100;

// The text of the settings, without blanks: the end colour, the colours between from the last to
// the first, the start colour, then "@" and the angle, or for a random fill one "ç" (code 231)
// per stripe, "!" when there are stripes without continuity, and each value that differs from
// its default after its mark: "%" percentage, "$" smoothing, "&" noise. With noise the
// percentage is left out, since the noise fill has none and the deck reads "&" only with "$".
// Empty when either end colour is.
QString WriteGradientNotation(const GradientNotation& notation);

// Reads a gradient text into the settings, as the picker edits it. Every "ç" counts a stripe (a
// text with any is random) and every "!" sets no continuity; a text with "@" is an angle
// gradient whose angle is the whole number after the first "@", else a random fill whose "$",
// "%" and "&" take the whole number that runs from the mark to the next mark or the end. A
// value that is no whole number leaves the setting as it was; values are held within their
// ranges. What is left before the first mark is read as 7-character colours from the end: the
// last is the start colour, those before it (while more than seven characters remain) are
// appended to Colors (which is not emptied first), and the rest is the end colour, blue when
// nothing is left; a text without colours gives red to blue. Colours are kept as "#RRGGBB". An
// empty text only sets red to blue.
void LoadGradientNotation(GradientNotation& notation, QStringView text);
