// Drawn objects, the LIMIT counters they move, and the bitmaps drawn into.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Checks how drawing records rectangles and picks its bitmap. Each fixture gives the deck a 1 cm
// square card at 254 dpi, so the card is 100 by 100 pixels. The tests then call SetLastDrawnRect,
// SetupWorkBitmaps and DrawBitmap on that deck.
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
    // With AutoLimit off, the rectangle still sets LineDrawn, but the limit counter PL stays 0.
    EXPECT_EQ(deck.Counters.PL, 0);

    deck.AutoLimit = true;
    // At 100 pixels per cm one pixel is 0.1 mm, or 100 thousandths, so left edge 15 gives PL 1500.
    deck.Units = 1; // mm: thousandths of a millimetre
    deck.SetLastDrawnRect(15, 25, 35, 45);
    EXPECT_EQ(deck.Counters.PL, 1500);
    EXPECT_EQ(deck.Counters.PT, 2500);
    EXPECT_EQ(deck.Counters.PR, 3500);
    EXPECT_EQ(deck.Counters.PB, 4500);
    // Both calls list their rectangle whatever AutoLimit was, while LastDrawnRect holds only the
    // latest.
    ASSERT_EQ(deck.DrawnRects.size(), 2u);
    EXPECT_EQ(deck.DrawnRects[0], (EdgeRect { 10, 20, 30, 40 }));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 15, 25, 35, 45 }));
}

TEST_F(DrawingTest, LayersAreMadeWhiteWhenFirstDrawnOnAndEmptiedByTheNextBuild)
{
    deck.SetupWorkBitmaps();
    EXPECT_EQ(deck.WorkBitmaps[0].size(), QSize(100, 100));
    EXPECT_TRUE(deck.WorkBitmaps[2].isNull());
    EXPECT_TRUE(deck.WorkBitmaps[3].isNull());

    // SetupWorkBitmaps leaves layer 2 null; DrawBitmap creates it white the first time it is asked
    // for.
    deck.DrawTarget = 2;
    QImage& layer = deck.DrawBitmap();
    ASSERT_EQ(layer.size(), QSize(100, 100));
    EXPECT_EQ(layer.pixel(50, 50), qRgb(255, 255, 255));
    layer.fill(Qt::red);
    EXPECT_EQ(deck.DrawBitmap().pixel(50, 50), qRgb(255, 0, 0)) << "the layer is kept, not made again";
    EXPECT_TRUE(deck.WorkBitmaps[3].isNull());

    // A target with no layer falls back to bitmap 0, and a new SetupWorkBitmaps drops layer 2
    // again.
    deck.DrawTarget = 9;
    EXPECT_EQ(&deck.DrawBitmap(), &deck.WorkBitmaps[0]);
    deck.SetupWorkBitmaps();
    EXPECT_TRUE(deck.WorkBitmaps[2].isNull());
}

} // namespace
