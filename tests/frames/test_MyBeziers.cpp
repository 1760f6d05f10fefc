// Flattening cubic curves into points and resampling point lists.
#include "frames/u_MyBeziers.h"

#include <gtest/gtest.h>

namespace {

// Points lie on the x axis at x = 0, 1, ..., count - 1, so a resampled point's x is its source
// index; Line(100) runs from x 0 to x 99.
TMyBezierPointArray Line(int count) {
    TMyBezierPointArray points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(i, 0);
    return points;
}

TEST(BezierToPoints, CoincidentControlsGiveStartComputedEndAndEnd) {
    TMyBezierPointArray points;
    // The two numbers after the controls are the tolerance and the fallback; four coincident
    // controls still give three points, all at the same spot.
    BezierToPoints(points, {QPointF(2, 3), QPointF(2, 3), QPointF(2, 3), QPointF(2, 3)}, 1, 0);
    ASSERT_EQ(points.size(), 3u);
    for (const QPointF& p : points)
        EXPECT_EQ(p, QPointF(2, 3));
}

TEST(BezierToPoints, StraightCurveHasPointsCloserThanTheTolerance) {
    TMyBezierPointArray points;
    BezierToPoints(points, {QPointF(0, 0), QPointF(3, 0), QPointF(7, 0), QPointF(10, 0)}, 1, 0);
    ASSERT_GE(points.size(), 11u);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    // The point before the last is the end the flattening computes, and the last is the end
    // control itself, so x = 10 appears twice.
    EXPECT_DOUBLE_EQ(points[points.size() - 2].x(), 10);
    EXPECT_EQ(points.back(), QPointF(10, 0));
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_GT(points[i].x(), points[i - 1].x());
        // The loop stops before the final pair, because the computed end and the end control
        // coincide there with a gap of 0.
        EXPECT_LT(points[i].x() - points[i - 1].x(), 1);
    }
}

TEST(BezierToPoints, FallbackIsTheSquaredToleranceAsGiven) {
    const TMyBezierControls curve {QPointF(0, 0), QPointF(0, 0), QPointF(16, 0), QPointF(16, 0)};
    TMyBezierPointArray byTolerance, byFallback;
    BezierToPoints(byTolerance, curve, 2, 0);
    // Tolerance 2 with no fallback, and tolerance 0 with fallback 4, must flatten alike, since 2
    // squared is 4.
    BezierToPoints(byFallback, curve, 0, 4);
    EXPECT_EQ(byTolerance, byFallback);
}

TEST(BezierToPoints, LongCurveKeepsEveryPointInOrder) {
    TMyBezierPointArray points;
    BezierToPoints(points, {QPointF(0, 0), QPointF(0, 0), QPointF(1000, 0), QPointF(1000, 0)}, 2,
                   0);
    // Ordering is checked over every pair, the duplicated end included, which is why the
    // comparison allows equal x.
    EXPECT_GT(points.size(), 300u);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(points[i].x(), points[i - 1].x());
}

// No tolerance at all, or a NaN corner, must still end with a bounded list.
TEST(BezierToPoints, DegenerateTolerancesStayBounded) {
    const TMyBezierControls curve {QPointF(0, 0), QPointF(5, 9), QPointF(9, -4), QPointF(10, 0)};
    const TMyBezierControls broken {QPointF(0, 0), QPointF(std::nan(""), 0), QPointF(1, 1),
                                    QPointF(2, 2)};
    // With tolerance 0, each of a zero, a negative and a NaN fallback leaves no usable tolerance;
    // the list must still stay under the bound and end on the end control.
    for (double fallback : {0.0, -1.0, std::nan("")}) {
        TMyBezierPointArray points;
        BezierToPoints(points, curve, 0, fallback);
        EXPECT_LE(points.size(), 65538u);
        EXPECT_EQ(points.back(), QPointF(10, 0));
        // points is passed again without clearing, so the bound also covers what the NaN control
        // leaves in a reused list.
        BezierToPoints(points, broken, 1, 0);
        EXPECT_LE(points.size(), 65538u);
    }
}

TEST(ResamplePoints, PicksEndsAndEvenlySpacedInnerPoints) {
    const TMyBezierPointArray source = Line(100);
    struct Case {
        int n;
        std::vector<double> xs;
    };
    // With 100 source points, n = 1 keeps only the last point, n = 2 the two ends, and n = 5 the
    // ends plus inner points at 25, 50 and 75.
    for (const Case& c : {Case {1, {99}}, Case {2, {0, 99}}, Case {5, {0, 25, 50, 75, 99}}}) {
        TMyBezierPointArray dest;
        ResamplePoints(dest, source, c.n);
        ASSERT_EQ(dest.size(), c.xs.size()) << c.n;
        for (size_t i = 0; i < dest.size(); ++i)
            EXPECT_EQ(dest[i].x(), c.xs[i]) << c.n << " " << i;
    }
}

TEST(ResamplePoints, MoreWantedThanGivenStaysInRange) {
    TMyBezierPointArray dest;
    ResamplePoints(dest, Line(3), 8);
    // Asking for 8 points from 3 still gives 8, each a copy within the source's x range of 0 to 2.
    ASSERT_EQ(dest.size(), 8u);
    for (const QPointF& p : dest)
        EXPECT_TRUE(p.x() >= 0 && p.x() <= 2);
    // An empty source or n = 0 leaves dest empty, which also shows the 8 earlier points are
    // cleared.
    ResamplePoints(dest, {}, 4);
    EXPECT_TRUE(dest.empty());
    ResamplePoints(dest, Line(3), 0);
    EXPECT_TRUE(dest.empty());
}

}  // namespace
