// Turning bitmaps: by whole quarter turns pixel for pixel, and by any angle with smooth
// resampling, for card bitmaps (Format_RGB32) and for 32-bit images with alpha (Format_ARGB32).
//
// Every angle is in degrees and a positive angle turns the picture clockwise on the screen.
// Angles of any size are reduced modulo 360 first, so 1e300 turns exactly as its remainder does.
// A routine that would need a bitmap above TDeck::WorkBitmapPixelLimit pixels, or is given an
// angle that is not a finite number, leaves its bitmaps unchanged and returns false; when
// problem is given it receives the message that names the size or the angle. Empty bitmaps are
// no error: nothing is drawn and the result is true.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QImage>
#include <QString>

#include <cstdint>

// True for a finite angle without a fractional part that is a whole multiple of 90: -90, 0, 270
// and 450 are, 90.5 is not.
bool IsRightAngle(double angle);

// Dest, which the caller has sized, receives source turned by angle. A right angle goes to
// RotateBitmapRightAngle (trimEdge is then ignored); any other angle to RotateBitmapAnyAngle with
// the corners that the turned picture leaves uncovered in the colour of dest's top-left pixel as
// it was before the call.
bool RotateBitmap(const QImage& source, QImage& dest, bool trimEdge, double angle, QString* problem = nullptr);
// The same, the uncovered corners taking source's top-left colour.
bool RotateBitmapSourceBack(
    const QImage& source, QImage& dest, bool trimEdge, double angle, QString* problem = nullptr);

// Dest receives source turned by a multiple of 90 degrees (any other angle falls into the
// quarter below it once made positive: 45 copies, -45 turns by 270). Exact: no pixel is
// blended. A half turn and no turn stretch source to dest's size (nearest pixel) first. Quarter
// turns depend on the option FastRotate: on, dest takes source's height by width and pixel
// (x, y) goes to (height - 1 - y, x) for 90 and (y, width - 1 - x) for 270; off, dest keeps its
// size and source is stretched to dest's height by width before it is turned.
bool RotateBitmapRightAngle(const QImage& source, QImage& dest, int32_t angle, QString* problem = nullptr);

// Dest receives source turned by angle, resampled bilinearly with smooth edges. Background is
// dest's top-left pixel (backFromDest) or source's, read before anything is drawn. When the two
// have the same size, source is turned about its centre into dest. Otherwise source is centred
// in a square of side max(dest width, dest height) filled with the background, the square is
// turned about its centre and dest receives the square's centred part (the offsets are
// differences of sizes halved toward zero). trimEdge leaves the outermost pixel rows and columns
// of the turned picture out, so that a border that would smear into the background does not; in
// the square case the picture is the square, whose border is background, so it changes nothing.
bool RotateBitmapAnyAngle(const QImage& source, QImage& dest, bool backFromDest, double angle, bool trimEdge,
    QString* problem = nullptr);

// The bitmap turned in place by angle about its centre (width / 2, height / 2); the corners that
// the turned picture leaves uncovered take backColor. trimEdge as RotateBitmapAnyAngle.
bool RotateBitmapGdiPlus(QImage& bitmap, TColor backColor, bool trimEdge, double angle, QString* problem = nullptr);

// A 32-bit image with alpha turned in place by angle, bilinearly. With grow the image takes the
// size of the turned bounds (width |w cos| + |h sin|, height |w sin| + |h cos|, each rounded half
// to even), with right angles turned exactly; without, it keeps its size and the picture turns
// about its centre. Pixels that the turned picture leaves uncovered take background (by default
// fully transparent). The result is Format_ARGB32.
bool RotateBitmap32(QImage& bitmap, bool grow, double angle, QRgb background = 0, QString* problem = nullptr);
// Dest := source, then RotateBitmap32(dest, grow, angle) with a transparent background.
bool RotateBitmap32Copy(const QImage& source, QImage& dest, double angle, QString* problem = nullptr);

// The message for a bitmap of width by height pixels when that is above
// TDeck::WorkBitmapPixelLimit; empty when it is not.
QString RotatedSizeProblem(int64_t width, int64_t height);
