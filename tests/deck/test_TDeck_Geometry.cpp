// Deck geometry: units, ORIGIN, ZOOM, OVERSAMPLE, coordinate texts with percentages, font sizes,
// and sizes that must not be divided by.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class GeometryTest : public ::testing::Test {
protected:
    // Stops each test at once if the temporary settings folder could not be made, since the deck
    // reads its settings from there.
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings; // before the deck, which reads the settings
    TDeck deck;
};

TEST_F(GeometryTest, NewDeckRoundsHalvesToEven)
{
    // The new deck maps a 6 x 9 cm card to 709 x 1063 pixels. Exact halves round to the even
    // neighbour: 354.5 becomes 354 and 531.5 becomes 532.
    EXPECT_EQ(deck.UnitsToExactPixelsX(false, 3.0), 354.5); // 3 x 709 / 6
    EXPECT_EQ(deck.UnitsToPixelsX(false, 3.0), 354);
    EXPECT_EQ(deck.UnitsToPixelsX(true, 3.0), 354);
    EXPECT_EQ(deck.UnitsToExactPixelsY(false, 4.5), 531.5); // 4.5 x 1063 / 9
    EXPECT_EQ(deck.UnitsToPixelsY(false, 4.5), 532);
    EXPECT_EQ(deck.UnitsToPixelsX(false, 6.0), 709);
}

TEST_F(GeometryTest, ScriptUnits)
{
    struct Case {
        uint8_t units;
        double value;
        int32_t pixels;
    };
    // Units 0 are centimetres. Units 1 are millimetres, so 30 mm are 3 cm, which is 354 px. Units
    // 2 are inches: 1 in is 2.54 cm, and 709 x 2.54 / 6 = 300.1, which gives 300.
    for (const Case& c : { Case { 0, 3.0, 354 }, Case { 1, 30.0, 354 }, Case { 2, 1.0, 300 } }) {
        deck.Units = c.units;
        EXPECT_EQ(deck.UnitsToPixelsX(false, c.value), c.pixels) << int(c.units);
        EXPECT_EQ(deck.LengthToPixelsX(false, c.value), c.pixels) << int(c.units);
    }
    deck.Units = 1;
    // Going back from pixels uses the same unit: the full 709-pixel width is 60 mm, and the full
    // 1063-pixel height is 9 / 2.54 inches.
    EXPECT_DOUBLE_EQ(deck.PixelsToUnitsX(709), 60.0);
    deck.Units = 2;
    EXPECT_DOUBLE_EQ(deck.PixelsToUnitsY(1063), 9.0 / 2.54);
}

TEST_F(GeometryTest, OriginMovesCoordinatesButNotLengths)
{
    // The origin shifts coordinates only. Coordinate 0 lands at 1 cm, which is 118 px (118.2). A
    // length of 0 stays 0.
    deck.OriginX = 1;
    deck.OriginY = 0.5;
    EXPECT_EQ(deck.UnitsToPixelsX(false, 0), deck.LengthToPixelsX(false, 1));
    EXPECT_EQ(deck.UnitsToPixelsX(false, 0), 118);
    EXPECT_EQ(deck.LengthToPixelsX(false, 0), 0);
    EXPECT_EQ(deck.UnitsToPixelsY(false, 0), 59); // 0.5 x 1063 / 9 = 59.06
    EXPECT_EQ(deck.LengthToPixelsY(false, 0), 0);
}

TEST_F(GeometryTest, ZoomAndOversample)
{
    // A zoom of 50 halves the pixels: 6 cm gives 354.5, which rounds to 354. The reverse
    // conversion doubles again.
    deck.ZoomX = 50;
    EXPECT_EQ(deck.UnitsToPixelsX(false, 6.0), 354); // 354.5
    EXPECT_DOUBLE_EQ(deck.PixelsToUnitsX(354), 6.0 * 354 / 709 * 2);
    deck.ZoomX = 100;
    // Oversample multiplies the pixels: 3 cm become 709 and 9 cm become 2126, and 1418 px convert
    // back to 6 cm.
    deck.Oversample = 2;
    EXPECT_EQ(deck.UnitsToPixelsX(false, 3.0), 709);
    EXPECT_EQ(deck.LengthToPixelsY(true, 9.0), 2126);
    EXPECT_DOUBLE_EQ(deck.PixelsToUnitsX(1418), 6.0);
}

TEST_F(GeometryTest, CanvasUsesItsOwnSize)
{
    // Canvas pixels come from the canvas size at the card's scale: 20 cm give 2362 px and 10 cm
    // give 1181 px. The card's own conversion stays at 354 for 3 cm.
    deck.CanvasWidth = 20;
    deck.CanvasHeight = 10;
    deck.UpdatePixelSizes();
    EXPECT_EQ(deck.CanvasPixelWidth, 2362);
    EXPECT_EQ(deck.UnitsToPixelsX(true, 10.0), 1181);
    EXPECT_EQ(deck.UnitsToPixelsX(false, 3.0), 354);
}

// Handlers add and subtract pixel coordinates as int32: a huge item must leave them room, and
// still lie beyond any bitmap.
TEST_F(GeometryTest, HugeItemsGiveBoundedPixels)
{
    // Very large values are clamped to the pixels of 590000050 units, and so are infinite ones.
    // That limit lies beyond WorkBitmapPixelLimit, yet four times it still fits in int32.
    const int32_t limit = deck.UnitsToPixelsX(false, 590000050);
    EXPECT_GT(int64_t(limit), TDeck::WorkBitmapPixelLimit);
    EXPECT_LT(int64_t(limit) * 4, int64_t(std::numeric_limits<int32_t>::max()));
    struct Case {
        double units;
        int32_t pixels;
    };
    for (const Case& c : { Case { 590000050, limit }, Case { -590000050, -limit }, Case { 1e300, limit },
             Case { -HUGE_VAL, -limit }, Case { 3.0, 354 } }) {
        EXPECT_EQ(deck.UnitsToPixelsX(false, c.units), c.pixels) << c.units;
        EXPECT_EQ(deck.UnitsToPixelsY(true, c.units), c.pixels) << c.units;
        EXPECT_EQ(deck.LengthToPixelsX(true, c.units), c.pixels) << c.units;
        EXPECT_EQ(deck.LengthToPixelsY(false, c.units), c.pixels) << c.units;
    }
}

struct CoordCase {
    const char* text;
    double units;
};

TEST_F(GeometryTest, CoordinateTextsOnTheCard)
{
    // Percentages refer to the 6 cm card width. 50% is 3, 2+10% is 2.6, and with counter A at 40,
    // {a+10}% is 50%. A lone % and an empty text both give 0.
    deck.Counters.Counters[0].Value = 40; // A
    for (const CoordCase& c : {
             CoordCase { "2", 2.0 },
             CoordCase { " 1.5 ", 1.5 },
             CoordCase { "50%", 3.0 },
             CoordCase { "2+10%", 2.6 },
             CoordCase { "100%-1", 5.0 },
             CoordCase { "{a+10}%", 3.0 },
             CoordCase { "(25%)*2", 3.0 },
             CoordCase { "%", 0.0 },
             CoordCase { "%+2", 2.0 },
             CoordCase { "", 0.0 },
         }) {
        EXPECT_NEAR(deck.CoordTextToUnitsX(QString::fromLatin1(c.text)), c.units, 1e-12) << c.text;
    }
    // Y percentages use the 9 cm height. In pixels, 50% is 354 across and 532 down.
    EXPECT_NEAR(deck.CoordTextToUnitsY(u"50%"), 4.5, 1e-12);
    EXPECT_EQ(deck.CoordTextToPixelsX(u"50%", false), 354);
    EXPECT_EQ(deck.LengthTextToPixelsY(u"50%", false), 532);
}

TEST_F(GeometryTest, PercentagesInMillimetres)
{
    // In millimetres, 50% of the 60 mm width is 30, which is still 354 px.
    deck.Units = 1;
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"50%"), 30.0, 1e-12);
    EXPECT_EQ(deck.CoordTextToPixelsX(u"50%", false), 354);
}

TEST_F(GeometryTest, PercentagesKeepTheirShareUnderZoom)
{
    // Under a zoom of 50, 50% returns 6 units, so that after the halving it still covers half the
    // card, 354 px.
    deck.ZoomX = 50;
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"50%"), 6.0, 1e-12);
    EXPECT_EQ(deck.CoordTextToPixelsX(u"50%", false), 354);
    EXPECT_EQ(deck.CoordTextToPixelsX(u"3", false), 177); // plain units do shrink
}

TEST_F(GeometryTest, PercentagesReferToOriginSizeOrCanvas)
{
    // An ORIGIN width of 4 makes 50% equal to 2. With DrawTarget 1, the reference is CanvasWidth,
    // so 50% of 10 is 5 with no correction for zoom.
    deck.OriginWidth = 4;
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"50%"), 2.0, 1e-12);
    EXPECT_NEAR(deck.CoordTextToUnitsY(u"50%"), 4.5, 1e-12); // no ORIGIN height: the card's

    deck.DrawTarget = 1;
    deck.CanvasWidth = 10;
    deck.ZoomX = 50;
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"50%"), 5.0, 1e-12); // zoom not divided out
}

TEST_F(GeometryTest, OriginPercentageScalesOnce)
{
    // An OriginPercentX of 200 doubles the first term only: 1 becomes 2; 50%+1 becomes 6+1 = 7;
    // and 50%+50% becomes 6+3 = 9.
    deck.OriginPercentX = 200;
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"1"), 2.0, 1e-12);
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"50%+1"), 7.0, 1e-12);
    EXPECT_NEAR(deck.CoordTextToUnitsX(u"50%+50%"), 9.0, 1e-12); // only the first term scaled
}

TEST_F(GeometryTest, CounterBeforePercentAdvances)
{
    // Reading a counter with an increment advances it, so two evaluations of the same text differ.
    // Callers must not evaluate a text twice and expect the same value.
    TarCounter& a = deck.Counters.Counters[0];
    a.Value = 10;
    a.Increment = 10;
    const double first = deck.CoordTextToUnitsX(u"A%");
    const double second = deck.CoordTextToUnitsX(u"A%");
    EXPECT_NE(first, second);
}

TEST_F(GeometryTest, FontSizes)
{
    struct Case {
        const char* text;
        double size;
    };
    // A plain size is scaled as 12 x 300 / 96 = 37.5. A percentage refers to the 1063-pixel card
    // height, so 5% is 53.15 and 10% is 106.3.
    for (const Case& c : { Case { "12", 37.5 }, Case { " 12 ", 37.5 }, Case { "5%", 53.15 },
             Case { "{2*5}%", 106.3 }, Case { "", 0.0 } })
        EXPECT_NEAR(deck.EvalFontSize(QString::fromLatin1(c.text)), c.size, 1e-9) << c.text;

    // Zoom 200 and oversample 2 each double the size: 37.5 x 4 = 150.
    deck.ZoomX = 200;
    deck.Oversample = 2;
    EXPECT_NEAR(deck.EvalFontSize(u"12"), 150.0, 1e-9);
    deck.ZoomX = 100;
    deck.Oversample = 1;

    // On the canvas, 5% of CanvasPixelHeight 2000 is 100. An OriginPercentX of 50 then gives 200,
    // that is 100 / 0.5.
    deck.DrawTarget = 1;
    deck.CanvasPixelHeight = 2000;
    EXPECT_NEAR(deck.EvalFontSize(u"5%"), 100.0, 1e-9);
    deck.OriginPercentX = 50;
    EXPECT_NEAR(deck.EvalFontSize(u"5%"), 200.0, 1e-9);

    // ScaleToScreen returns the value x 96 / Dpi, which is 96 for 300 at 300 DPI.
    EXPECT_DOUBLE_EQ(deck.ScaleToScreen(300), 96.0);
}

TEST_F(GeometryTest, PixelSizesFollowDpi)
{
    // At 600 DPI, 6 cm are 1417.32 px and 9 cm are 2125.98 px. The height becoming 2126 shows
    // rounding to nearest, not truncation.
    deck.Dpi = 600;
    deck.UpdatePixelSizes();
    EXPECT_EQ(deck.CardPixelWidth, 1417); // 1417.32
    EXPECT_EQ(deck.CardPixelHeight, 2126);
    EXPECT_DOUBLE_EQ(deck.ScaleToScreen(600), 96.0);
}

// Sizes the directive checks report later must not be divided by meanwhile.
TEST_F(GeometryTest, ZeroAndNegativeSizesGiveZero)
{
    struct Case {
        const char* name;
        void (*spoil)(TDeck&);
    };
    const Case cases[] = {
        { "card width 0", [](TDeck& d) { d.CardWidth = 0; } },
        { "card width -6", [](TDeck& d) { d.CardWidth = -6; } },
        { "card height 0", [](TDeck& d) { d.CardHeight = 0; } },
        { "canvas width 0", [](TDeck& d) { d.CanvasWidth = 0; } },
        { "canvas height -1", [](TDeck& d) { d.CanvasHeight = -1; } },
        { "pixels 0", [](TDeck& d) { d.CardPixelWidth = d.CardPixelHeight = 0; } },
        { "oversample 0", [](TDeck& d) { d.Oversample = 0; } },
        { "zoom 0", [](TDeck& d) { d.ZoomX = d.ZoomY = 0; } },
        { "origin percent 0", [](TDeck& d) { d.OriginPercentX = d.OriginPercentY = 0; } },
        { "dpi 0", [](TDeck& d) { d.Dpi = 0; } },
    };
    // Each case spoils one size on a fresh deck. Every conversion must still return a finite
    // number rather than dividing by zero.
    for (const Case& c : cases) {
        TDeck spoilt;
        c.spoil(spoilt);
        const double values[] = {
            spoilt.UnitsToExactPixelsX(false, 3),
            spoilt.UnitsToExactPixelsY(false, 3),
            spoilt.UnitsToExactPixelsX(true, 3),
            spoilt.UnitsToExactPixelsY(true, 3),
            double(spoilt.LengthToPixelsX(false, 3)),
            spoilt.PixelsToUnitsX(100),
            spoilt.PixelsToUnitsY(100),
            spoilt.CoordTextToUnitsX(u"50%+1"),
            spoilt.CoordTextToUnitsY(u"50%"),
            spoilt.EvalFontSize(u"12"),
            spoilt.EvalFontSize(u"5%"),
            spoilt.ScaleToScreen(100),
        };
        for (double v : values)
            EXPECT_TRUE(std::isfinite(v)) << c.name;
    }

    // Zero or negative sizes give zero pixel sizes and zero conversions. A Dpi of 0 makes
    // ScaleToScreen 0, and an OriginPercentX of 0 makes a percentage font size 0.
    TDeck deck2;
    deck2.CardWidth = 0;
    deck2.CanvasHeight = -3;
    deck2.UpdatePixelSizes();
    EXPECT_EQ(deck2.CardPixelWidth, 0);
    EXPECT_EQ(deck2.CanvasPixelHeight, 0);
    EXPECT_EQ(deck2.UnitsToPixelsX(false, 3), 0);
    EXPECT_EQ(deck2.UnitsToPixelsY(true, 3), 0);
    EXPECT_EQ(deck2.PixelsToUnitsX(100), 0.0);
    deck2.Dpi = -300;
    deck2.UpdatePixelSizes();
    EXPECT_EQ(deck2.CardPixelHeight, 0);
    deck2.Dpi = 0;
    EXPECT_EQ(deck2.ScaleToScreen(100), 0.0);
    deck2.OriginPercentX = 0;
    EXPECT_EQ(deck2.EvalFontSize(u"5%"), 0.0);
}

} // namespace
