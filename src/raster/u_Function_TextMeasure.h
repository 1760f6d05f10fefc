// Plain text in a box: the line layout that both draws and measures it, the bounds a text will
// occupy for an alignment, near-square wrapping of texts without blanks, and lengths kept as
// whole thousandths.
#pragma once

#include "core/u_Function_Numbers.h" // EdgeRect

#include <QPainterPath>
#include <QString>

#include <cstdint>

class QFont;
class QPainter;
class QPaintDevice;

// How a text is laid into its box, as the text directives write it. Horizontal alignment is left
// unless Center or Right. Vertical alignment (VCenter, Bottom) only counts for a SingleLine text;
// other texts start at the top. WordBreak wraps lines at blanks to the box's width (a word
// longer than the width stays whole). SingleLine keeps the text on one line, line breaks read as
// blanks. Without NoClip, drawing is clipped to the box. Ampersands are always printed as they
// are (NoPrefix is accepted for completeness).
namespace TextFormat {
inline constexpr uint32_t Center = 1;
inline constexpr uint32_t Right = 2;
inline constexpr uint32_t VCenter = 4;
inline constexpr uint32_t Bottom = 8;
inline constexpr uint32_t WordBreak = 16;
inline constexpr uint32_t SingleLine = 32;
inline constexpr uint32_t NoClip = 256;
inline constexpr uint32_t NoPrefix = 2048;
} // namespace TextFormat

// The rectangle the text's lines cover when laid into rect with format: its left and right
// edges those of the widest line as aligned, its top the top of the first line, its height the
// sum of the line heights. An empty text gives (rect.Left, rect.Top, rect.Left, rect.Top). The
// font is taken at the device's resolution (nullptr: the screen's).
EdgeRect LayoutTextBounds(
    const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect, uint32_t format);

// Draws the text into rect with format in the painter's pen colour and font (the painter's
// render hints decide the antialiasing).
void DrawFormattedText(QPainter& painter, const QString& text, const EdgeRect& rect, uint32_t format);

// The glyph outlines of the text as DrawFormattedText would place them (not clipped).
QPainterPath FormattedTextPath(
    const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect, uint32_t format);

// The rectangle a multi-line text occupies in rect for an alignment: hAlign and vAlign 0 left /
// top, 1 centre, 2 right / bottom; any other value leaves that pair of bounds' edges as the
// caller set them. Each line is as wide as its text plus 1, widened by the overhang of its first
// and last glyphs; an empty line is measured as a blank. With WordBreak in format, a line wider
// than rect is counted as rect's width and as many lines as it takes in steps of rect's width
// plus a blank (none when rect has no width), and the laid-out result then widens the bounds
// (left, right and top only with extend; bottom always, and the bounds become at least as high
// as the laid-out text).
void MeasureTextBounds(const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect,
    int32_t hAlign, int32_t vAlign, uint32_t format, bool extend, EdgeRect& bounds);
// The same for a text that came from character entities: lines are measured by their plain
// advance, without the overhang and without the added pixel.
void MeasureTextBoundsW(const QFont& font, const QPaintDevice* device, const QString& text,
    const EdgeRect& rect, int32_t hAlign, int32_t vAlign, uint32_t format, bool extend, EdgeRect& bounds);

// The text broken into lines of equal length whose block is as square as the length allows: the
// two factors of the length nearest each other give the line length and the line count (the
// larger one the line length when landscape); a prime length of 4 or more is treated as one more,
// its middle line (the upper of two middles) one character short. Lines are joined by "<br>"
// when html, else by CR LF. A text of 1 character or none is returned as it is.
QString SquareWrapText(const QString& text, bool landscape, bool html);

// Lengths as whole thousandths: round half to even of value x 1000, and back.
int64_t ToThousandths(double value);
double FromThousandths(int32_t value);
