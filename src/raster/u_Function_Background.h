// BACKGROUND's back end: an area of the card painted with colours that flow out of sampling
// frames, mixed with weights falling off exponentially with the distance to each frame.
#pragma once

#include "core/u_Objects.h" // TObjRect

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <span>

// When the colour shift applies, by J, the number of pairs of frames whose distances to the
// pixel differ by less than the style's Distance: never (None), J above half the frame count
// (Superior), below it (Inferior), J even (Even) or odd (Odd); never when J is 0.
enum class BackgroundRule { None, Superior, Inferior, Even, Odd };

struct BackgroundStyle {
    bool Euclidean = true; // else the sum of the absolute coordinate differences
    BackgroundRule Rule = BackgroundRule::None;
    int32_t Distance = 0; // pixels
    int32_t RedShift = 0;
    int32_t GreenShift = 0;
    int32_t BlueShift = 0;
};

// The point where the line through p and m crosses the side s1-s2, weighted by the distances of
// the side's ends from that line; nothing when both ends lie on it.
std::optional<QPoint> SideCrossing(QPoint p, QPoint m, QPoint s1, QPoint s2);
// The intersection of the segments p-m and s1-s2, rounded along p-m; nothing when they are
// parallel or do not meet.
std::optional<QPoint> SegmentIntersection(QPoint p, QPoint m, QPoint s1, QPoint s2);
// The point r from m towards p; nothing when p is m.
std::optional<QPoint> PointTowards(QPoint m, QPoint p, double r);
// Rounded half to even, limited to 0..255.
int32_t ClampByte(double value);

// Paints the part of area inside the 32-bit bitmap. Pixels inside a sampling frame (not
// Generated; inside its circle when Circular, its rectangle with the edges otherwise) keep their
// colour. Every other pixel looks at each frame along the line to its centre: a sampling frame
// gives the colour of the bitmap where the line meets its border (a border point off the bitmap
// leaves that frame out), a Generated frame its own colour at the nearest crossing of its
// sides. One frame: its colour; several: mixed by exp(-weight x distance), normalised (the
// nearest frame's colour when every weight underflows), with the style's colour shift where
// its rule applies. Rows run on several threads.
void DrawBackgroundPattern(QImage& bitmap, const QRect& area, std::span<const TObjRect> frames, const BackgroundStyle& style);
