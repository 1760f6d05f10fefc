// The blend modes' combine rules: exact results over a grid of channel values, each channel
// alone, alpha left out.
#include "raster/u_BlendModes.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

// (foreground, background) channel values: both ends, their crossings and values between.
constexpr std::array<std::pair<int, int>, 8> kGrid { { { 0, 0 }, { 0, 255 }, { 255, 0 }, { 255, 255 },
    { 64, 192 }, { 192, 64 }, { 128, 128 }, { 100, 30 } } };

struct ModeCase {
    BlendMode Mode;
    std::array<int, kGrid.size()> Expected;
};

// Worked out from the formulas apart from the code, with the rounding each names.
const ModeCase kCases[] = {
    { BlendMode::Add, { 0, 255, 255, 255, 255, 255, 255, 130 } },
    { BlendMode::Sub, { 0, 255, 0, 0, 128, 0, 0, 0 } },
    { BlendMode::Mod, { 0, 0, 0, 255, 48, 48, 64, 12 } },
    { BlendMode::Div, { 255, 255, 0, 255, 255, 85, 255, 77 } },
    { BlendMode::Darken, { 0, 0, 0, 255, 64, 64, 128, 30 } },
    { BlendMode::Lighten, { 0, 255, 255, 255, 192, 192, 128, 100 } },
    { BlendMode::Screen, { 0, 255, 255, 255, 208, 208, 192, 118 } },
    { BlendMode::Dodge, { 0, 255, 255, 255, 255, 255, 255, 49 } },
    { BlendMode::Burn, { 0, 255, 0, 255, 4, 1, 2, 0 } },
    { BlendMode::Difference, { 0, 255, 255, 0, 128, 128, 0, 70 } },
    { BlendMode::Exclusion, { 0, 255, 255, 0, 160, 160, 127, 106 } },
    { BlendMode::Average, { 0, 127, 127, 255, 128, 128, 128, 65 } },
    { BlendMode::Scale, { 0, 0, 0, 255, 96, 96, 128, 23 } },
    { BlendMode::BlendAdd, { 0, 255, 128, 255, 224, 160, 192, 80 } },
    { BlendMode::BlendMod, { 0, 128, 0, 255, 120, 56, 96, 21 } },
};

TEST(BlendModes, EveryModeGivesItsExactResultsPerChannel)
{
    for (const ModeCase& c : kCases) {
        const PixelCombine combine = PixelCombineOf(c.Mode);
        ASSERT_NE(combine, nullptr) << int(c.Mode);
        // Red, green and blue each carry another point of the grid, so that a rule that mixes
        // channels or swaps them shows; the alphas differ so that neither can leak.
        for (size_t i = 0; i < kGrid.size(); ++i) {
            const size_t g = (i + 1) % kGrid.size();
            const size_t b = (i + 2) % kGrid.size();
            const QRgb foreground = qRgba(kGrid[i].first, kGrid[g].first, kGrid[b].first, 17);
            const QRgb background = qRgba(kGrid[i].second, kGrid[g].second, kGrid[b].second, 230);
            const QRgb expected = qRgba(c.Expected[i], c.Expected[g], c.Expected[b], 230);
            EXPECT_EQ(combine(foreground, background), expected)
                << "mode " << int(c.Mode) << ", grid point " << i;
        }
        // The foreground's alpha does not weigh the result.
        EXPECT_EQ(combine(qRgba(64, 64, 64, 0), qRgb(192, 192, 192)),
            combine(qRgba(64, 64, 64, 255), qRgb(192, 192, 192)))
            << int(c.Mode);
    }
}

TEST(BlendModes, SolidAndUnknownModesHaveNoCombineRule)
{
    EXPECT_EQ(PixelCombineOf(BlendMode::Solid), nullptr);
    EXPECT_EQ(PixelCombineOf(BlendMode(16)), nullptr);
    EXPECT_EQ(PixelCombineOf(BlendMode(255)), nullptr);
    EXPECT_NE(PixelCombineOf(BlendMode::BlendMod), PixelCombineOf(BlendMode::Add));
}

} // namespace
