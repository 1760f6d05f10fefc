// The outline of the drawn rectangles: how rectangles cut each other's sides, and the frame
// text of the drawn objects.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ContourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        deck.CardWidth = deck.CardHeight = 1.0;
        deck.Dpi = 254; // 100 pixels per cm
        deck.UpdatePixelSizes();
    }

    std::vector<QLine> Merged(const std::vector<EdgeRect>& rects, int32_t offset = 0)
    {
        deck.DrawnRects = rects;
        deck.BuildContourSegments(offset);
        return deck.ContourSegments;
    }

    ScopedSettingsFolder m_settings;
    TDeck deck;
};

// The four sides of a rectangle in the order they are added.
std::vector<QLine> Sides(int l, int t, int r, int b)
{
    return { QLine(l, t, r, t), QLine(r, t, r, b), QLine(l, b, r, b), QLine(l, t, l, b) };
}

TEST_F(ContourTest, RectanglesCutTheSidesBeforeThem)
{
    struct Case {
        const char* What;
        std::vector<EdgeRect> Rects;
        std::vector<QLine> Expected;
    };
    const Case cases[] = {
        { "one rectangle: its four sides", { { 10, 10, 50, 40 } }, Sides(10, 10, 50, 40) },
        { "identical rectangles: the sides once (the first ones are removed, the second added)",
            { { 10, 10, 50, 40 }, { 10, 10, 50, 40 } }, Sides(10, 10, 50, 40) },
        // The second overlaps the first's bottom-right corner: the first's right side ends at 30,
        // its bottom side at 30; the second's sides stay whole.
        { "overlapping",
            { { 10, 10, 50, 40 }, { 30, 30, 70, 60 } },
            { QLine(10, 10, 50, 10), QLine(50, 10, 50, 30), QLine(10, 40, 30, 40), QLine(10, 10, 10, 40),
                QLine(30, 30, 70, 30), QLine(70, 30, 70, 60), QLine(30, 60, 70, 60), QLine(30, 30, 30, 60) } },
        // A bar across the middle of a tall rectangle splits both its sides; the parts below are
        // appended after the other segments.
        { "passing through",
            { { 20, 0, 40, 100 }, { 0, 40, 60, 60 } },
            { QLine(20, 0, 40, 0), QLine(40, 0, 40, 40), QLine(20, 100, 40, 100), QLine(20, 0, 20, 40),
                QLine(40, 60, 40, 100), QLine(20, 60, 20, 100), QLine(0, 40, 60, 40), QLine(60, 40, 60, 60),
                QLine(0, 60, 60, 60), QLine(0, 40, 0, 60) } },
        // Wholly inside a larger later rectangle: all four sides removed.
        { "covered", { { 20, 20, 30, 30 }, { 10, 10, 50, 50 } }, Sides(10, 10, 50, 50) },
        // Side by side without overlap: nothing cut.
        { "apart", { { 0, 0, 10, 10 }, { 20, 0, 30, 10 } },
            [] {
                std::vector<QLine> both = Sides(0, 0, 10, 10);
                const std::vector<QLine> second = Sides(20, 0, 30, 10);
                both.insert(both.end(), second.begin(), second.end());
                return both;
            }() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merged(c.Rects), c.Expected) << c.What;
}

TEST_F(ContourTest, OffsetGrowsOrShrinksEveryRectangle)
{
    EXPECT_EQ(Merged({ { 10, 10, 50, 40 } }, 2), Sides(8, 8, 52, 42));
    EXPECT_EQ(Merged({ { 10, 10, 50, 40 } }, -3), Sides(13, 13, 47, 37));
    // The drawn rectangles themselves are left as they were.
    EXPECT_EQ(deck.DrawnRects.front(), (EdgeRect { 10, 10, 50, 40 }));
}

TEST_F(ContourTest, AnEqualSegmentIsAddedOnce)
{
    deck.AddContourSegment(QLine(1, 2, 3, 2));
    deck.AddContourSegment(QLine(1, 2, 3, 2));
    deck.AddContourSegment(QLine(1, 2, 4, 2));
    EXPECT_EQ(deck.ContourSegments, (std::vector<QLine> { QLine(1, 2, 3, 2), QLine(1, 2, 4, 2) }));
    deck.ClearDrawnRects();
    EXPECT_TRUE(deck.ContourSegments.empty());
}

TEST_F(ContourTest, ObjectFramesInPercentOfTheCard)
{
    EXPECT_EQ(deck.ObjectFramesText(), QString());
    deck.SetLastDrawnRect(0, 0, 100, 100);
    EXPECT_EQ(deck.ObjectFramesText(), QStringLiteral("<obj1>=0%,0%,100%,100%"));
    deck.SetLastDrawnRect(12, 33, 45, 66);
    deck.SetLastDrawnRect(-5, 0, 1, 3);
    EXPECT_EQ(deck.ObjectFramesText(),
        QStringLiteral("<obj1>=0%,0%,100%,100%\n<obj2>=12%,33%,33%,33%\n<obj3>=-5%,0%,6%,3%"));
    // One decimal: 1 of 3 pixels is 33.3 %.
    deck.CardWidth = deck.CardHeight = 0.03;
    deck.UpdatePixelSizes();
    deck.DrawnRects = { { 1, 0, 2, 3 } };
    EXPECT_EQ(deck.ObjectFramesText(), QStringLiteral("<obj1>=33.3%,0%,33.3%,100%"));
    // A half in the last decimal goes to the even digit: 1 of 16 pixels is 6.25 %.
    deck.CardPixelWidth = deck.CardPixelHeight = 16;
    const struct {
        EdgeRect Rect;
        const char* Expected;
    } halves[] = {
        { { 1, 3, 6, 8 }, "<obj1>=6.2%,18.8%,31.2%,31.2%" },
        { { -1, -3, 6, 2 }, "<obj1>=-6.2%,-18.8%,43.8%,31.2%" },
    };
    for (const auto& c : halves) {
        deck.DrawnRects = { c.Rect };
        EXPECT_EQ(deck.ObjectFramesText(), QString::fromLatin1(c.Expected));
    }
}

} // namespace
