// Background patterns: the geometric helpers, and the colours flowing out of sampling and
// generated frames checked on pixels.
#include "raster/u_Function_Background.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr QRgb Paper = 0xFFFFFFFF;

QImage Card(int width = 100, int height = 100)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(Paper);
    return card;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

// A sampling frame painted in its colour on the card.
TObjRect Sampling(QImage& card, const EdgeRect& r, QRgb color, double weight = 0)
{
    QPainter(&card).fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)), QColor(color));
    return TObjRect(r, false, false, weight, 0);
}

} // namespace

TEST(BackgroundGeometryTest, CrossingsIntersectionsAndPointsTowards)
{
    // The line y = 5 crosses the side x = 5 at its middle; a side along the line has no crossing.
    EXPECT_EQ(SideCrossing({ 0, 5 }, { 10, 5 }, { 5, 0 }, { 5, 10 }), QPoint(5, 5));
    EXPECT_EQ(SideCrossing({ 0, 5 }, { 10, 5 }, { 2, 5 }, { 8, 5 }), std::nullopt);
    // Ends on the same side of the line: weighted toward the nearer end, still on the side.
    EXPECT_EQ(SideCrossing({ 0, 0 }, { 10, 0 }, { 0, 10 }, { 10, 30 }), QPoint(2, 15)); // 2.5 to even
    EXPECT_EQ(SegmentIntersection({ 0, 0 }, { 10, 10 }, { 0, 10 }, { 10, 0 }), QPoint(5, 5));
    EXPECT_EQ(SegmentIntersection({ 0, 0 }, { 10, 10 }, { 1, 0 }, { 11, 10 }), std::nullopt); // parallel
    EXPECT_EQ(SegmentIntersection({ 0, 0 }, { 10, 10 }, { 20, 0 }, { 20, 30 }), std::nullopt); // beyond
    EXPECT_EQ(PointTowards({ 0, 0 }, { 10, 0 }, 5), QPoint(5, 0));
    EXPECT_EQ(PointTowards({ 0, 0 }, { 3, 4 }, 10), QPoint(6, 8));
    EXPECT_EQ(PointTowards({ 2, 2 }, { 2, 2 }, 5), std::nullopt);
    for (const auto& [value, expected] : std::vector<std::pair<double, int32_t>> {
             { -3, 0 }, { 255.6, 255 }, { 127.5, 128 }, { 128.5, 128 }, { 300, 255 } })
        EXPECT_EQ(ClampByte(value), expected) << value;
}

TEST(BackgroundPatternTest, ASingleFrameGivesItsBorderColourAndKeepsItsInside)
{
    QImage card = Card();
    const std::vector<TObjRect> frames { Sampling(card, { 40, 40, 59, 59 }, 0xFFFF0000) };
    card.setPixel(45, 45, 0xFF0000FF); // inside the frame: kept
    card.setPixel(41, 50, 0xFF00FF00); // inside too
    DrawBackgroundPattern(card, card.rect(), frames, BackgroundStyle {});
    EXPECT_EQ(At(card, 10, 10), 0xFFFF0000);
    EXPECT_EQ(At(card, 99, 50), 0xFFFF0000);
    EXPECT_EQ(At(card, 45, 45), 0xFF0000FF);
    EXPECT_EQ(At(card, 41, 50), 0xFF00FF00);
}

TEST(BackgroundPatternTest, TwoFramesOfWeightZeroGiveThePlainAverage)
{
    QImage card = Card();
    const std::vector<TObjRect> frames { Sampling(card, { 0, 40, 9, 59 }, 0xFFFF0000),
        Sampling(card, { 90, 40, 99, 59 }, 0xFF0000FF) };
    DrawBackgroundPattern(card, card.rect(), frames, BackgroundStyle {});
    EXPECT_EQ(At(card, 50, 50), qRgb(128, 0, 128));
    EXPECT_EQ(At(card, 50, 5), qRgb(128, 0, 128));
    // Weighted by distance: nearer the red frame, redder.
    QImage weighted = Card();
    const std::vector<TObjRect> strong { Sampling(weighted, { 0, 40, 9, 59 }, 0xFFFF0000, 0.05),
        Sampling(weighted, { 90, 40, 99, 59 }, 0xFF0000FF, 0.05) };
    DrawBackgroundPattern(weighted, weighted.rect(), strong, BackgroundStyle {});
    EXPECT_GT(qRed(At(weighted, 30, 50)), qBlue(At(weighted, 30, 50)));
    EXPECT_LT(qRed(At(weighted, 70, 50)), qBlue(At(weighted, 70, 50)));
}

TEST(BackgroundPatternTest, FramesPastTheCardAndUnderflowingWeights)
{
    // A sampling frame off the card reads nothing: the one on it alone colours the card.
    QImage card = Card();
    const std::vector<TObjRect> frames { TObjRect({ -60, -60, -20, -20 }, false, false, 0, 0),
        Sampling(card, { 40, 40, 59, 59 }, 0xFF00FF00) };
    DrawBackgroundPattern(card, card.rect(), frames, BackgroundStyle {});
    EXPECT_EQ(At(card, 10, 10), 0xFF00FF00);
    // Weights so large that every share underflows: the nearest frame's colour.
    QImage far = Card();
    const std::vector<TObjRect> generated { TObjRect({ 0, 0, 9, 99 }, true, false, 100, 0x0000FF),
        TObjRect({ 90, 0, 99, 99 }, true, false, 100, 0xFF0000) };
    DrawBackgroundPattern(far, far.rect(), generated, BackgroundStyle {});
    EXPECT_EQ(At(far, 40, 50), 0xFFFF0000);
    EXPECT_EQ(At(far, 60, 50), 0xFF0000FF);
}

TEST(BackgroundPatternTest, GeneratedFramesArePaintedInsideToo)
{
    QImage card = Card();
    const std::vector<TObjRect> frames { TObjRect({ 20, 20, 80, 80 }, true, false, 0, 0x00FF00) };
    DrawBackgroundPattern(card, QRect(10, 10, 50, 50), frames, BackgroundStyle {});
    EXPECT_EQ(At(card, 40, 45), 0xFF00FF00);
    EXPECT_EQ(At(card, 10, 10), 0xFF00FF00);
    // The centre itself sees no line toward the centre: the frame takes no part there.
    EXPECT_EQ(At(card, 50, 50), Paper);
    EXPECT_EQ(At(card, 60, 50), Paper); // outside the area
    EXPECT_EQ(At(card, 9, 50), Paper);
}

TEST(BackgroundPatternTest, ColourShiftFollowsTheRule)
{
    // Three grey generated frames seen from (50, 50) at distances 20, 20 and 40.
    const std::vector<TObjRect> frames { TObjRect({ 10, 40, 30, 60 }, true, false, 0, 0x808080),
        TObjRect({ 70, 40, 90, 60 }, true, false, 0, 0x808080), TObjRect({ 40, 90, 60, 99 }, true, false, 0, 0x808080) };
    struct Case {
        BackgroundRule Rule;
        int32_t Distance;
        int Red;
    };
    const Case cases[] = {
        // Distance 5: one pair alike (J = 1).
        { BackgroundRule::None, 5, 128 },
        { BackgroundRule::Even, 5, 128 },
        { BackgroundRule::Odd, 5, 138 },
        { BackgroundRule::Superior, 5, 128 }, // J > 3 div 2 fails
        { BackgroundRule::Inferior, 5, 128 }, // J < 3 div 2 fails
        // Distance 1000: all three pairs alike (J = 3).
        { BackgroundRule::Even, 1000, 128 },
        { BackgroundRule::Odd, 1000, 138 },
        { BackgroundRule::Superior, 1000, 138 },
        // Distance 0: no pair, never a shift.
        { BackgroundRule::Odd, 0, 128 },
        { BackgroundRule::Inferior, 0, 128 },
    };
    for (const Case& c : cases) {
        QImage card = Card();
        BackgroundStyle style;
        style.Rule = c.Rule;
        style.Distance = c.Distance;
        style.RedShift = 10;
        style.BlueShift = -200;
        DrawBackgroundPattern(card, QRect(50, 50, 1, 1), frames, style);
        EXPECT_EQ(qRed(At(card, 50, 50)), c.Red) << int(c.Rule) << " " << c.Distance;
        EXPECT_EQ(qBlue(At(card, 50, 50)), c.Red == 138 ? 0 : 128) << int(c.Rule) << " " << c.Distance;
    }
}

TEST(BackgroundPatternTest, ManhattanMeasuresInSteps)
{
    // From (50, 50): the red frame's crossing lies straight left at 20 in either kind; the blue
    // frame's lies diagonally, about 24 in a straight line but 33 in steps, so in steps the
    // pixel leans further to red.
    const std::vector<TObjRect> frames { TObjRect({ 10, 40, 30, 60 }, true, false, 0.1, 0x0000FF),
        TObjRect({ 60, 10, 80, 30 }, true, false, 0.1, 0xFF0000) };
    QImage euclid = Card();
    DrawBackgroundPattern(euclid, QRect(50, 50, 1, 1), frames, BackgroundStyle {});
    BackgroundStyle steps;
    steps.Euclidean = false;
    QImage manhattan = Card();
    DrawBackgroundPattern(manhattan, QRect(50, 50, 1, 1), frames, steps);
    EXPECT_GT(qRed(At(manhattan, 50, 50)), qRed(At(euclid, 50, 50)) + 20);
}
