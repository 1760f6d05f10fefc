// Small records the deck keeps in its lists for the drawing directives: ICON keys, TRACK line
// ends, used files, placeholder checksums and image-cache entries.
//
// Fields are public and are set by assignment; only the operations that do more than store a
// value are written out.
#pragma once

#include "core/u_Objects.h" // TRectData
#include "core/u_TAlphaSpec.h"

#include <QImage>
#include <QString>

#include <cstdint>

// The data of one ICON key. Offsets are percents of the icon's width and height, the factors
// percents of its size, the angle in degrees.
struct TIconData {
    bool AlphaGiven = false; // the ICON line had an alpha parameter
    double OffsetX = 0;
    double WidthFactor = 100;
    double OffsetY = 0;
    double HeightFactor = 100;
    TAlphaSpec Alpha {};
    double Angle = 0;
};

// Where ICONS drew one icon, under its key as recorded.
struct TIconRect {
    QString Key;
    TRectData Rect;
};

// One stored TRACK line end, in pixels. Names are "C" for the centre line and "L" or "R" with a
// number for the lane boundaries.
class TTrack {
public:
    // Both copies of the end point take (x, y); a new line end is marked.
    TTrack(QString name, int32_t x, int32_t y, int32_t dx, int32_t dy);

    QString Name;
    int32_t X;
    int32_t Y;
    uint8_t Marked = 1;
    int32_t EndX;
    int32_t EndY;
    int32_t DirectionX; // the section's direction at its end, scaled by the TRACK handler
    int32_t DirectionY;
};

// A used file's directive name and script line.
struct TObjStringInt {
    QString Text;
    int32_t Value = 0;
};

// The CRC-32 of a placeholder image.
struct TObjDWord {
    uint32_t Value = 0;
};

// One entry of the deck's image cache: a decoded copy of an image file as it was when its
// modification time (nanoseconds since the epoch) and size were FileTime and FileSize, either as
// a 24-bit bitmap ("std" entries) or as a 32-bit bitmap with alpha ("b32" entries, with the two
// facts the PNG reader gave, so that a hit reports them too), or, with a Variant, the picture as
// one drawing prepares it (in Bitmap32), which many cards then lay down alike. The bitmaps share
// their pixels with the pictures handed out: a hit costs no copy.
class TCacheImg {
public:
    // Is24Bit chooses the kind; its bitmap starts empty.
    explicit TCacheImg(bool is24Bit)
        : Is24Bit(is24Bit)
    {
    }

    // Frees both bitmaps and empties the name and the stamp.
    void Clear();
    // Width x height x 3 summed over the bitmaps present, as the size report counts; 0 after Clear.
    int64_t ByteSize() const;
    // The memory the bitmaps take, which bounds the cache.
    int64_t MemoryBytes() const;

    bool Is24Bit;
    QString Variant; // empty for a decoded file; else how the drawing prepared it
    QString FileName;
    int64_t FileTime = 0;
    int64_t FileSize = -1;
    QImage Bitmap; // the 24-bit copy
    QImage Bitmap32; // the 32-bit copy
    bool AlphaChannel = false;
    bool PaletteTransparency = false;
};
