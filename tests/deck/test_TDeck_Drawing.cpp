// Drawn objects and the LIMIT counters they move.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

namespace {

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        deck.CardWidth = deck.CardHeight = 1.0;
        deck.Dpi = 254; // 100 pixels per cm
        deck.UpdatePixelSizes();
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

TEST_F(DrawingTest, DrawnRectsAreListedAndMoveTheLimitOnlyWithLimitOn)
{
    deck.SetLastDrawnRect(10, 20, 30, 40);
    EXPECT_TRUE(deck.LineDrawn);
    EXPECT_EQ(deck.Counters.PL, 0);

    deck.AutoLimit = true;
    deck.Units = 1; // mm: thousandths of a millimetre
    deck.SetLastDrawnRect(15, 25, 35, 45);
    EXPECT_EQ(deck.Counters.PL, 1500);
    EXPECT_EQ(deck.Counters.PT, 2500);
    EXPECT_EQ(deck.Counters.PR, 3500);
    EXPECT_EQ(deck.Counters.PB, 4500);
    ASSERT_EQ(deck.DrawnRects.size(), 2u);
    EXPECT_EQ(deck.DrawnRects[0], (EdgeRect { 10, 20, 30, 40 }));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 15, 25, 35, 45 }));
}

} // namespace
