// The pixel-combine rules of the IMAGEFILTER blend modes after SOLID: each meets one colour
// channel of the drawn picture (foreground) with the same channel of the card (background).
#pragma once

#include <QRgb>

#include <cstdint>

// The blend modes in the order of IMAGEFILTER's keyword list; the value is the deck's
// image-blend byte.
enum class BlendMode : uint8_t {
    Solid = 0, // ordinary alpha blending, not a combine rule
    Add,
    Sub,
    Mod,
    Div,
    Darken,
    Lighten,
    Screen,
    Dodge,
    Burn,
    Difference,
    Exclusion,
    Average,
    Scale,
    BlendAdd,
    BlendMod,
};

// One foreground pixel met with one background pixel; returns the new background pixel.
using PixelCombine = QRgb (*)(QRgb foreground, QRgb background);

// The combine rule of a mode from Add to BlendMod; nullptr for Solid and any value past
// BlendMod. Each rule works on red, green and blue alone, with f the foreground's channel and b
// the background's (0..255), the results rounded to the nearest integer and held in 0..255:
//   Add f + b            Sub b - f             Mod f * b / 255        Div b * 255 / f (255 at f 0)
//   Darken min(f, b)     Lighten max(f, b)     Screen 255 - (255 - f) * (255 - b) / 255
//   Dodge b * 255 / (255 - f) (255 at f 255)   Burn 255 - (255 - b) * 255 / f (at f 0: 255 for
//   b 255, else 0)       Difference |f - b|    Exclusion f + b - 2 * f * b / 255
//   Average (f + b) / 2 rounded down           Scale b * f / 128 (128 keeps b)
//   BlendAdd and BlendMod: Add and Mod at half strength, the mean of b and the rule's result
//   with halves rounded up.
// Alpha takes no part: the foreground's alpha is ignored and the background keeps its own.
PixelCombine PixelCombineOf(BlendMode mode);
