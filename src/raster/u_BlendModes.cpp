/*
 * Maps each combining blend mode to a function that merges a foreground pixel into a background
 * pixel, one channel at a time. Each rule takes two channel values in 0..255 and returns one in
 * 0..255. CombineChannels applies a rule to red, green and blue and keeps the background's alpha.
 * PixelCombineOf picks one of these instantiations from a fixed table by the mode's numeric value.
 */
#include "u_BlendModes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using Channel = int32_t;

Channel Clamp255(int32_t value)
{
    return std::clamp(value, 0, 255);
}

// value / 255 rounded to the nearest integer; a tie cannot occur with an integer value.
Channel Div255(int32_t value)
{
    // Adding 127 before the truncating division rounds the result: 382 gives 509 / 255 = 1, and
    // 383 gives 510 / 255 = 2.
    return (value + 127) / 255;
}

// numerator / denominator rounded to the nearest integer, ties up (both positive).
int32_t RoundedQuotient(int32_t numerator, int32_t denominator)
{
    // Doubling both sides lets integer division round at the half step: 5 / 2 becomes (10 + 2) / 4
    // = 3.
    return (2 * numerator + denominator) / (2 * denominator);
}

Channel Add(Channel f, Channel b)
{
    return std::min(f + b, 255);
}
Channel Sub(Channel f, Channel b)
{
    return std::max(b - f, 0);
}
Channel Mod(Channel f, Channel b)
{
    return Div255(f * b);
}
Channel Div(Channel f, Channel b)
{
    // An f of 0 would divide by zero, so it yields 255. For example, f 128 and b 64 give (32640 +
    // 128) / 256 = 128.
    return f == 0 ? 255 : Clamp255(RoundedQuotient(b * 255, f));
}
Channel Darken(Channel f, Channel b)
{
    return std::min(f, b);
}
Channel Lighten(Channel f, Channel b)
{
    return std::max(f, b);
}
Channel Screen(Channel f, Channel b)
{
    // Works on the inverted channels, so white on either side stays white: f 255 makes (255 - f) 0
    // and the result 255.
    return 255 - Div255((255 - f) * (255 - b));
}
Channel Dodge(Channel f, Channel b)
{
    // An f of 255 would divide by zero and yields 255. Below that, the quotient is clamped because
    // it passes 255 once b exceeds 255 - f.
    return f == 255 ? 255 : Clamp255(RoundedQuotient(b * 255, 255 - f));
}
Channel Burn(Channel f, Channel b)
{
    // The quotient grows without bound as f nears 0, except where there is nothing to burn.
    if (f == 0)
        return b == 255 ? 255 : 0;
    // For example, f 128 and b 192 give 63 * 255 / 128 ≈ 125.5, which rounds to 126, so the result
    // is 129.
    return Clamp255(255 - RoundedQuotient((255 - b) * 255, f));
}
Channel Difference(Channel f, Channel b)
{
    return std::abs(f - b);
}
Channel Exclusion(Channel f, Channel b)
{
    // For example, f and b both 255 give 510 - Div255(130050) = 510 - 510 = 0.
    return f + b - Div255(2 * f * b);
}
Channel Average(Channel f, Channel b)
{
    return (f + b) / 2;
}
Channel Scale(Channel f, Channel b)
{
    return Clamp255(RoundedQuotient(b * f, 128));
}
Channel BlendAdd(Channel f, Channel b)
{
    // The + 1 rounds halves up: b 100 with an Add result of 201 gives 302 / 2 = 151.
    return (b + Add(f, b) + 1) / 2;
}
Channel BlendMod(Channel f, Channel b)
{
    return (b + Mod(f, b) + 1) / 2;
}

template <Channel (*Rule)(Channel, Channel)> QRgb CombineChannels(QRgb foreground, QRgb background)
{
    return qRgba(Rule(qRed(foreground), qRed(background)), Rule(qGreen(foreground), qGreen(background)),
        Rule(qBlue(foreground), qBlue(background)), qAlpha(background));
}

// In the order of the modes from Add.
constexpr std::array<PixelCombine, 15> kRules { &CombineChannels<Add>, &CombineChannels<Sub>,
    &CombineChannels<Mod>, &CombineChannels<Div>, &CombineChannels<Darken>, &CombineChannels<Lighten>,
    &CombineChannels<Screen>, &CombineChannels<Dodge>, &CombineChannels<Burn>, &CombineChannels<Difference>,
    &CombineChannels<Exclusion>, &CombineChannels<Average>, &CombineChannels<Scale>,
    &CombineChannels<BlendAdd>, &CombineChannels<BlendMod> };

} // namespace

PixelCombine PixelCombineOf(BlendMode mode)
{
    const auto index = size_t(mode);
    // Solid (0) is below Add and is rejected. The table starts at Add, so mode 1 reads slot 0 and
    // BlendMod (15) reads slot 14.
    if (index < size_t(BlendMode::Add) || index > kRules.size())
        return nullptr;
    return kRules[index - 1];
}
