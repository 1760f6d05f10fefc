// Gradient bands from colour runs, the gradient map and the gradient counting helpers.
#include "raster/u_TGradientData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Three colours give two bands, each running from one colour to the next, and every delta is end
// minus start. Band 0 goes from FF0000 to 00FF80, so its blue delta is 0x80 = 128. Band 1 starts
// at that same 00FF80 and drops green from 255 to 0, giving -255.
TEST(GradientData, ColourRunsBecomeBandsAndOneColourIsOneFlatBand)
{
    TGradientData data;
    data.SetColors(u"#FF0000#00FF80#0000FF", u"Z"_s);
    ASSERT_EQ(data.BandCount, 2);
    EXPECT_EQ(data.StartRed[0], 255);
    EXPECT_EQ(data.EndGreen[0], 255);
    EXPECT_EQ(data.DeltaBlue[0], 128);
    EXPECT_EQ(data.StartBlue[1], 128);
    EXPECT_EQ(data.DeltaGreen[1], -255);
    EXPECT_EQ(data.Map, u"Z"_s);

    // A single colour still yields one band, whose start and end are the same colour and whose
    // deltas are zero.
    data.SetColors(u"#102030", QString());
    ASSERT_EQ(data.BandCount, 1);
    EXPECT_EQ(data.StartRed[0], 0x10);
    EXPECT_EQ(data.EndRed[0], 0x10);
    EXPECT_EQ(data.DeltaRed[0], 0);

    // Pieces that are no colours are black; an empty text is one black band.
    data.SetColors(u"", QString());
    ASSERT_EQ(data.BandCount, 1);
    EXPECT_EQ(data.EndBlue[0], 0);
    // The text before the first hash counts as a piece, so "xyz" supplies the black start and the
    // band runs from black to white.
    data.SetColors(u"xyz#FFFFFF", QString());
    ASSERT_EQ(data.BandCount, 1);
    EXPECT_EQ(data.StartRed[0], 0);
    EXPECT_EQ(data.EndRed[0], 255);
}

TEST(GradientData, PlainBandsRunFromStartToEndExactly)
{
    TGradientData data;
    data.SetColors(u"#000000#FFFFFF", QString());
    // With no map, a band's value at j is start plus delta times j / 256. At j = 128 that is 255 x
    // 128 / 256 = 127.5, and it reaches the end colour only at j = 256.
    EXPECT_DOUBLE_EQ(data.RedAt(0, 0.5, 0), 0);
    EXPECT_DOUBLE_EQ(data.GreenAt(0, 0.5, 128), 127.5);
    EXPECT_DOUBLE_EQ(data.BlueAt(0, 0.5, 256), 255);
    EXPECT_DOUBLE_EQ(data.RedAt(0, 0.5, 255), 255.0 * 255 / 256);
    // A band the run does not have gives 0 instead of reading past the arrays.
    EXPECT_DOUBLE_EQ(data.RedAt(1, 0.5, 128), 0);
    EXPECT_DOUBLE_EQ(data.RedAt(-1, 0.5, 128), 0);
}

TEST(GradientData, MapLettersMakeSharpTransitionsWithTheWholeColour)
{
    TGradientData data;
    data.SetColors(u"#102030#F0E0D0#000000", u"0Z"_s);
    // Band 0 is sharp at 128 whatever the random draw; band 1 stays plain.
    for (const double r : { 0.0, 0.5, 0.99 }) {
        // Percent 0 puts the threshold at exactly 128 for any r: j = 127.9 keeps the start colour
        // whole and j = 128 switches to the end colour whole.
        const GradientChannels below = data.ChannelsAt(0, r, 127.9);
        const GradientChannels at = data.ChannelsAt(0, r, 128);
        EXPECT_DOUBLE_EQ(below.Red, 0x10);
        EXPECT_DOUBLE_EQ(below.Blue, 0x30);
        EXPECT_DOUBLE_EQ(at.Red, 0xF0);
        EXPECT_DOUBLE_EQ(at.Blue, 0xD0);
    }
    // Band 1 reads 'Z', which is plain, so at j = 128 red lies halfway from 0xF0 to 0.
    EXPECT_DOUBLE_EQ(data.RedAt(1, 0.0, 128), 0xF0 / 2.0);

    // 200 percent spreads the threshold from -128 to 384.
    data.SetMap(u"K"_s);
    // With r = 0 the threshold sits at -128, so j = 0 already gives the end colour; with r = 0.999
    // it sits near 384, so j = 256 still gives the start colour.
    EXPECT_DOUBLE_EQ(data.RedAt(0, 0.0, 0), 0xF0);
    EXPECT_DOUBLE_EQ(data.RedAt(0, 0.999, 256), 0x10);
}

TEST(GradientData, MapPercentTable)
{
    struct Case {
        const char16_t* map;
        int32_t band;
        int32_t percent;
    };
    // Digits give ten times their value and A to K give 100 to 200 in steps of ten. 'L',
    // lowercase, an empty map and a negative band give -1. Past its end the map repeats, so band 3
    // of "05" reads '5' and gives 50.
    const Case cases[] = { { u"0", 0, 0 }, { u"1", 0, 10 }, { u"9", 5, 90 }, { u"A", 0, 100 },
        { u"B", 0, 110 }, { u"K", 0, 200 }, { u"Z", 0, -1 }, { u"L", 0, -1 }, { u"a", 0, -1 }, { u"", 3, -1 },
        { u"0Z", 1, -1 }, { u"0Z", 2, 0 }, { u"05", 3, 50 }, { u"0", -1, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(GradientMapPercent(c.map, c.band), c.percent)
            << QString::fromUtf16(c.map).toStdString() << c.band;
}

TEST(GradientData, OnlyPercentagesAboveZeroOfBandsTheRunHasMakeItNoisy)
{
    struct Case {
        const char16_t* colours;
        const char16_t* map;
        bool noisy;
    };
    // Only the characters for bands the colours actually have matter. "Z5" with two colours has
    // one band, which reads 'Z'. Four colours make three bands, and "Z0" gives them Z, 0 and Z,
    // none above zero.
    const Case cases[] = { { u"#000000#FFFFFF", u"", false }, { u"#000000#FFFFFF", u"Z", false },
        { u"#000000#FFFFFF", u"0", false }, { u"#000000#FFFFFF", u"1", true },
        { u"#000000#FFFFFF", u"K", true }, { u"#000000#FFFFFF", u"Z5", false },
        { u"#000000#808080#FFFFFF", u"Z5", true }, { u"#000000#808080#FFFFFF#000000", u"Z0", false },
        { u"#000000#808080#FFFFFF", u"ZZZZ9", false } };
    for (const Case& c : cases) {
        TGradientData data;
        data.SetColors(c.colours, QString::fromUtf16(c.map));
        EXPECT_EQ(data.HasNoisyBand(), c.noisy)
            << QString::fromUtf16(c.colours).toStdString() << " " << QString::fromUtf16(c.map).toStdString();
    }
}

TEST(GradientData, BandPositionsSplitAtEveryFullBand)
{
    struct Case {
        double j;
        int32_t bands;
        int32_t band;
        double d;
    };
    // D is j x bands minus 256 x band, with the band chosen so that D falls in (0, 256]. For
    // example, 255 x 3 = 765 and 765 - 2 x 256 = 253. A boundary such as j = 128 with two bands
    // stays in the lower band at D = 256.
    const Case cases[] = { { 0, 1, 0, 0 }, { 255, 1, 0, 255 }, { 128, 2, 0, 256 }, { 128.5, 2, 1, 1 },
        { 255, 2, 1, 254 }, { 255, 3, 2, 253 }, { 255, 1000, 996, 24 } };
    for (const Case& c : cases) {
        const BandPosition at = BandAt(c.j, c.bands);
        EXPECT_EQ(at.Band, c.band) << c.j << " " << c.bands;
        EXPECT_DOUBLE_EQ(at.D, c.d) << c.j << " " << c.bands;
    }
}

TEST(GradientData, HashCountsTellGradientsFromColours)
{
    EXPECT_EQ(CountHashes(u""), 0);
    // The "@90" suffix adds no hash; one colour is not a gradient, two are.
    EXPECT_EQ(CountHashes(u"#FF0000#00FF00@90"), 2);
    EXPECT_FALSE(HasGradient(u"#FF0000"));
    EXPECT_FALSE(HasGradient(u"EMPTY"));
    EXPECT_TRUE(HasGradient(u"#FF0000#00FF00"));
}

} // namespace
