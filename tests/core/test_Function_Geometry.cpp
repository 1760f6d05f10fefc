// Geometry, step and count helpers and visual-editor texts.
#include "core/u_Function_Geometry.h"

#include "core/u_Function_Numbers.h" // TRectD

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

// Extremes used to show that helpers clamp or widen instead of wrapping.
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

TEST(GeometryDistances, EuclideanAndManhattan)
{
    // The flag picks Euclidean (true) or Manhattan (false) distance: from (0,0) to (3,4) that is
    // sqrt(9 + 16) = 5 or 3 + 4 = 7, either way round.
    EXPECT_DOUBLE_EQ(PointDistance(MakePoint(0, 0), MakePoint(3, 4), true), 5);
    EXPECT_DOUBLE_EQ(PointDistance(MakePoint(0, 0), MakePoint(3, 4), false), 7);
    EXPECT_DOUBLE_EQ(PointDistance(MakePoint(3, 4), MakePoint(0, 0), false), 7);
    EXPECT_DOUBLE_EQ(FloatPointDistance({ 0.5, 0.5 }, { 3.5, 4.5 }, true), 5);
    EXPECT_DOUBLE_EQ(FloatPointDistance({ 0.5, 0.5 }, { -2.5, 4.5 }, false), 7);
    // Far-apart int32 points must not overflow on the way.
    EXPECT_DOUBLE_EQ(PointDistance(MakePoint(Int32Min, 0), MakePoint(Int32Max, 0), false), 4294967295.0);
}

TEST(GeometryArrows, WingsTurnAboutTheEnd)
{
    // Each case gives the shaft, the wing length and the angle between each wing and the shaft,
    // with both wing points expected.
    struct Case {
        QPoint start, end;
        int32_t length, angle;
        PointPair wings;
    };
    // In the first case the wings start at the end (10,0) and go back 5 along the shaft at 30
    // degrees, so x = 10 - 5 cos 30 = 5.67, which rounds to 6. At 90 degrees the wings stand
    // square to the shaft at the end, at (0,4) and (0,-4).
    const Case cases[] = {
        { { 0, 0 }, { 10, 0 }, 5, 30, { { 6, -2 }, { 6, 2 } } }, // -2.5 and 2.5 round to the even -2 and 2
        { { 0, 0 }, { 0, 10 }, 5, 30, { { 2, 6 }, { -2, 6 } } },
        { { 10, 0 }, { 0, 0 }, 4, 90, { { 0, 4 }, { 0, -4 } } },
        { { 3, 3 }, { 3, 3 }, 5, 30, { { 3, 3 }, { 3, 3 } } }, // no direction: both wings at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrowHeadPoints(c.start, c.end, c.length, c.angle), c.wings)
            << c.start.x() << "," << c.start.y() << " -> " << c.end.x() << "," << c.end.y();
}

TEST(GeometrySlopes, DirectAndComplementedAngles)
{
    struct Case {
        int32_t dx, dy;
        bool direct;
        double degrees;
    };
    // Direct gives the arctangent of dy / dx in degrees, and complemented gives 360 minus that. So
    // (1,1) gives 45 or 315, and (2,0) gives 0 or 360. With no dx the limit of plus or minus 90 is
    // used, so the complemented form gives 270 or 450. With both zero the angle is 0, or 360
    // complemented.
    const Case cases[] = {
        { 1, 1, true, 45 },
        { 1, 1, false, 315 },
        { -1, 1, true, -45 },
        { 2, 0, false, 360 },
        { 0, 5, true, 90 }, // no dx: the quotient's limit
        { 0, -5, true, -90 },
        { 0, 5, false, 270 },
        { 0, -5, false, 450 },
        { 0, 0, true, 0 },
        { 0, 0, false, 360 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SlopeAngle(c.dx, c.dy, c.direct), c.degrees, 1e-9)
            << c.dx << "," << c.dy << "," << c.direct;
}

TEST(GeometryOffsets, SegmentsMoveSideways)
{
    struct Case {
        int32_t x1, y1, x2, y2;
        double distance;
        bool side;
        PointPair moved;
    };
    // Both ends move the same perpendicular distance, rounded half to even. The side flag and the
    // direction of the segment pick the side together: going down from (5,0) to (5,10), false
    // moves x to 7 and true to 3. For (0,0) to (10,10), 2.83 along the unit normal (-0.707, 0.707)
    // gives about (-2, 2). In the last case x stays at Int32Max instead of wrapping.
    const Case cases[] = {
        { 5, 0, 5, 10, 2, false, { { 7, 0 }, { 7, 10 } } }, { 5, 0, 5, 10, 2, true, { { 3, 0 }, { 3, 10 } } },
        { 5, 10, 5, 0, 2, true, { { 7, 10 }, { 7, 0 } } }, // the direction decides the side too
        { 5, 0, 5, 10, 2.5, false, { { 7, 0 }, { 7, 10 } } }, // the distance rounds half to even
        { 0, 0, 10, 0, 2, true, { { 0, 2 }, { 10, 2 } } },
        { 0, 0, 10, 0, 2, false, { { 0, -2 }, { 10, -2 } } },
        { 0, 0, 10, 10, 2.83, true, { { -2, 2 }, { 8, 12 } } },
        { 10, 10, 0, 0, 2.83, true, { { 12, 8 }, { 2, -2 } } },
        { 0, 10, 10, 0, 2.83, true, { { 2, 12 }, { 12, 2 } } },
        { Int32Max, 0, Int32Max, 10, 5, false, { { Int32Max, 0 }, { Int32Max, 10 } } }, // clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffsetSegment(c.x1, c.y1, c.x2, c.y2, c.distance, c.side), c.moved)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " side " << c.side;
}

TEST(GeometryRects, ScaledAboutTheCentre)
{
    // The size is scaled by the percentages about the centre. Width 10 at 50% becomes 5 around
    // centre x 5, so the left edge is 5 - 2.5 = 2.5. Height 20 at 200% becomes 40 around centre y
    // 10, so the top is 10 - 20 = -10.
    EXPECT_EQ(ScaleRectCentred({ 0, 0, 10, 20 }, 50, 200), (TRectD { 2.5, -10, 5, 40 }));
    EXPECT_EQ(ScaleRectCentred({ 1, 2, 3, 4 }, 100, 100), (TRectD { 1, 2, 3, 4 }));
}

TEST(GeometryRects, RoundCorners)
{
    struct Case {
        int32_t x, y;
        bool outside;
    };
    // A quarter circle of radius 10 cuts each corner of the rectangle from (0,0) to (100,100).
    // (2,2) is about 11.3 from the circle centre (10,10), so it is outside. (3,3) is about 9.9
    // away, and (97,97) about 9.9 from (90,90), so both are inside.
    const Case cases[] = {
        { 0, 0, true },
        { 10, 10, false },
        { 50, 0, false }, // on the straight edge
        { 3, 3, false }, // inside the quarter circle
        { 2, 2, true },
        { 100, 100, true },
        { 0, 100, true },
        { 100, 0, true },
        { 97, 97, false },
        { 50, 50, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOutsideRoundCorner(c.x, c.y, 0, 0, 100, 100, 10), c.outside) << c.x << "," << c.y;
    // A zero radius cuts nothing, so even the exact corner point is inside.
    EXPECT_FALSE(IsOutsideRoundCorner(0, 0, 0, 0, 100, 100, 0));
    // Extreme coordinates and radius must still give an answer, here outside.
    EXPECT_TRUE(IsOutsideRoundCorner(Int32Min, Int32Min, Int32Max, Int32Max, Int32Max, Int32Max, Int32Max));
}

TEST(GeometryRects, OverlapIncludesTouchingEdges)
{
    // Rectangles are built from inclusive corner points, so (0,0)-(10,10) and (10,10)-(20,20)
    // share the point (10,10).
    const auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    struct Case {
        QRect a, b;
        bool overlap;
    };
    const Case cases[] = {
        { edges(0, 0, 10, 10), edges(10, 10, 20, 20), true }, // touching corners
        { edges(0, 0, 10, 10), edges(11, 0, 20, 10), false },
        { edges(0, 0, 10, 10), edges(0, 11, 10, 20), false },
        { edges(0, 0, 10, 10), edges(2, 2, 3, 3), true },
        { edges(5, -5, 6, 50), edges(0, 0, 10, 10), true },
    };
    // Both argument orders are checked, since overlap must not depend on which rectangle comes
    // first.
    for (const Case& c : cases) {
        EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap);
    }
}

TEST(GeometryRects, PointInRectangleText)
{
    // The text is "x,y,width,height" and every edge is inclusive: (1,2) is the top-left corner and
    // (4,6) = (1 + 3, 2 + 4) the bottom-right.
    EXPECT_TRUE(PointInRectText({ 1, 2 }, u"1,2,3,4"));
    EXPECT_TRUE(PointInRectText({ 4, 6 }, u"1,2,3,4"));
    EXPECT_TRUE(PointInRectText({ 2.5, 3.5 }, u"1.5,2.5,1,1"));
    EXPECT_FALSE(PointInRectText({ 4.01, 6 }, u"1,2,3,4"));
    EXPECT_FALSE(PointInRectText({ 0.99, 2 }, u"1,2,3,4"));
    // Not four numbers: the empty rectangle at the origin.
    EXPECT_TRUE(PointInRectText({ 0, 0 }, u"a,b"));
    // Three numbers are not four either, so only the origin would be inside.
    EXPECT_FALSE(PointInRectText({ 1, 0 }, u"1,2,3"));
}

TEST(GeometrySteps, TruncatedToMultiples)
{
    // Truncates toward zero to a multiple of the step's magnitude: 17 and -17 with step 5 give 15
    // and -15. A negative step acts like its magnitude, a zero step leaves the value, and Int32Min
    // with step -1 comes back unchanged.
    EXPECT_EQ(TruncToMultiple(17, 5), 15);
    EXPECT_EQ(TruncToMultiple(-17, 5), -15);
    EXPECT_EQ(TruncToMultiple(17, -5), 15);
    EXPECT_EQ(TruncToMultiple(15, 5), 15);
    EXPECT_EQ(TruncToMultiple(17, 0), 17);
    EXPECT_EQ(TruncToMultiple(Int32Min, -1), Int32Min);
}

TEST(GeometrySteps, SnappedToSteps)
{
    struct Case {
        bool minOneStep;
        double step, value, snapped;
    };
    // value / step is rounded half to even and multiplied back: 12.5 / 5 = 2.5 becomes 2, giving
    // 10, and 17.5 / 5 = 3.5 becomes 4, giving 20. With minOneStep, 2 gives one step, 5, where
    // without it 2 rounds to 0. 0.3 / 0.25 = 1.2 gives 0.25.
    const Case cases[] = {
        { true, 5, 2, 5 }, { false, 5, 2, 0 }, { false, 5, 12.5, 10 }, // halves to even
        { false, 5, 17.5, 20 }, { false, 5, -12.5, -10 }, { true, 5, 3, 5 }, { false, 0.25, 0.3, 0.25 },
        { true, 0, 7, 7 }, // no step: unchanged
        { false, 1e-300, 1e300, 1e300 }, // too many steps to count: unchanged
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SnapToStep(c.minOneStep, c.step, c.value), c.snapped) << c.step << " " << c.value;
}

TEST(GeometrySteps, CeilingAndScaling)
{
    // A ceiling clamped to the int32 range, with NaN giving 0.
    EXPECT_EQ(CeilingInt(-1.5), -1);
    EXPECT_EQ(CeilingInt(2.0), 2);
    EXPECT_EQ(CeilingInt(2.1), 3);
    EXPECT_EQ(CeilingInt(-0.5), 0);
    EXPECT_EQ(CeilingInt(1e20), Int32Max);
    EXPECT_EQ(CeilingInt(-1e20), Int32Min);
    EXPECT_EQ(CeilingInt(std::nan("")), 0);

    // Gives value * max / range, rounded half to even and capped at max. 99 gives 9.9, which
    // becomes 10, 150 gives 15, capped to 10, and 35 gives 3.5, which becomes 4. Negatives are not
    // raised to zero, so -50 gives -5. A zero range gives 0, and Int32Max * Int32Max ends at
    // Int32Max.
    EXPECT_EQ(ScaleToMax(99, 100, 10), 10);
    EXPECT_EQ(ScaleToMax(150, 100, 10), 10);
    EXPECT_EQ(ScaleToMax(25, 100, 10), 2); // 2.5 to even
    EXPECT_EQ(ScaleToMax(35, 100, 10), 4);
    EXPECT_EQ(ScaleToMax(-50, 100, 10), -5);
    EXPECT_EQ(ScaleToMax(5, 0, 10), 0);
    EXPECT_EQ(ScaleToMax(Int32Max, 1, Int32Max), Int32Max);
}

TEST(GeometryCounts, ItemsThatFit)
{
    struct Case {
        bool exact, addEpsilon;
        double size, gap, length;
        int32_t count;
    };
    // In exact mode a count fits when n * size + (n - 1) * gap, plus a small epsilon when asked,
    // is at most the length, as CountFittingByTrying spells out. A zero or negative pitch, or NaN,
    // gives 0, and counts too large for int32 stop at Int32Max.
    const Case cases[] = {
        { true, false, 6, 0.5, 19, 3 }, // 6 + 0.5 + 6 + 0.5 + 6 = 19
        { false, false, 6, 0.5, 19, 2 },
        { true, true, 6, 0.5, 19, 2 }, // the epsilon tips the exact fit over
        { true, false, 6, 0.5, 5, 0 },
        { true, false, 6, 0, 18, 3 },
        { false, true, 5, 0, 10, 2 },
        { true, false, 0, 0, 10, 0 }, // items without room: no finite count
        { false, false, 3, -3, 10, 0 },
        { true, false, std::nan(""), 0, 10, 0 },
        { true, false, 1e-300, 0, 1, Int32Max }, // capped
        { false, false, 1e-300, 0, 1, Int32Max },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountFittingItems(c.exact, c.addEpsilon, c.size, c.gap, c.length), c.count)
            << c.exact << c.addEpsilon << " " << c.size << " " << c.gap << " " << c.length;
}

// The exact count as the step-by-step search finds it.
int32_t CountFittingByTrying(bool addEpsilon, double size, double gap, double length)
{
    // The same slack the addEpsilon flag adds, which turns an exact fit into one item fewer.
    const double e = addEpsilon ? 1e-9 : 0;
    int32_t n = 1;
    // n grows while n items still fit, so on exit it is one past the largest count that fits. For
    // size 6, gap 0.5 and length 19, the sums 6, 12.5 and 19 fit but 25.5 does not, so n stops at
    // 4 and 3 is returned.
    while (e + n * size + (n - 1) * gap <= length)
        ++n;
    return n - 1;
}

TEST(GeometryCounts, ExactCountAgreesWithTryingOneByOne)
{
    // A fixed seed gives the same 5000 cases on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> tenths(1, 120);
    std::uniform_int_distribution<int> gaps(0, 30);
    std::uniform_int_distribution<int> lengths(0, 3000);
    for (int i = 0; i < 5000; ++i) {
        // Sizes and gaps in tenths are mostly not exact in binary, which is where a closed formula
        // and the loop can disagree.
        const double size = tenths(random) / 10.0;
        const double gap = gaps(random) / 10.0;
        // Lengths often land exactly on a whole row, where rounding decides.
        const int32_t items = 1 + i % 7;
        // Odd passes use a random length up to 300. Even passes use the exact length of 1 to 7
        // items.
        const double length = (i % 2) ? lengths(random) / 10.0 : items * size + (items - 1) * gap;
        const bool epsilon = i % 3 == 0;
        ASSERT_EQ(CountFittingItems(true, epsilon, size, gap, length),
            CountFittingByTrying(epsilon, size, gap, length))
            << size << " " << gap << " " << length << " " << epsilon;
    }
}

TEST(GeometryEditorTexts, SortKeysKindsAndAnchors)
{
    // A "0" or "1" prefix puts every checked entry before every unchecked one, whatever the names:
    // "0z" sorts before "1a".
    EXPECT_EQ(CheckSortKey(true, u"Zeta"), "0Zeta");
    EXPECT_EQ(CheckSortKey(false, u"alpha"), "1alpha");
    EXPECT_LT(CheckSortKey(true, u"z"), CheckSortKey(false, u"a"));

    struct Case {
        const char16_t* name;
        int32_t row;
    };
    // Box-shaped kinds give a nonzero row, and every other name gives 0.
    const Case kinds[] = {
        { u"RECTANGLE", 29 },
        { u"LINERECT", 25 }, // a line rectangle counts as a box
        { u"TRACKRECT", 39 },
        { u"TEXT", 36 },
        { u"LINE", 0 }, // two points, no box
        { u"FONT", 0 },
        { u"rectangle", 0 }, // exact names only
        { u"", 0 },
    };
    for (const Case& c : kinds)
        EXPECT_EQ(FindBoxVisualKind(c.name), c.row) << QString::fromUtf16(c.name).toStdString();

    // The anchor names come as one comma-separated text of 46 entries.
    const QStringList anchors = FrameAnchorNames().split(u',');
    ASSERT_EQ(anchors.size(), 46);
    EXPECT_EQ(anchors.mid(0, 4), (QStringList { "TL", "TC", "TR", "CL" }));
    EXPECT_EQ(anchors.last(), "EG");
}

TEST(GeometryEditorTexts, ObjectNameMarks)
{
    // Stripping removes every copy of its mark and reports whether it found any, so both
    // "(locked)" go. The other marks stay where they were.
    QString name = "box(locked)(snap)(locked)";
    EXPECT_TRUE(StripLockedMark(name));
    EXPECT_EQ(name, "box(snap)");
    EXPECT_FALSE(StripLockedMark(name));
    EXPECT_FALSE(StripSizeMark(name));
    EXPECT_EQ(name, "box(snap)");
    EXPECT_TRUE(StripSnapMark(name));
    EXPECT_EQ(name, "box");
    name = "(size)";
    EXPECT_TRUE(StripSizeMark(name));
    EXPECT_EQ(name, "");

    // Each helper returns the mark to append: the mark when the flag is on and the name lacks it,
    // and empty otherwise, so a mark is never doubled.
    EXPECT_EQ(LockedMark(u"box", true), "(locked)");
    EXPECT_EQ(LockedMark(u"box", false), "");
    EXPECT_EQ(LockedMark(u"box(locked)", true), "");
    EXPECT_EQ(SnapMark(u"box(locked)", true), "(snap)");
    EXPECT_EQ(SizeMark(u"box(size)", true), "");
    EXPECT_EQ(SizeMark(u"box", true), "(size)");

    std::array<QString, 12> texts;
    // Filled first so the check proves that every one of the twelve entries was cleared.
    texts.fill("x");
    ClearTextArray12(texts);
    for (const QString& text : texts)
        EXPECT_TRUE(text.isEmpty());
}

TEST(GeometryTriangles, OrientationSignTellsTheSide)
{
    const QPointF a(0, 0), b(10, 0);
    // The sign comes from the cross product of b - a and p - a: 10 * 3 - 0 * 5 = 30 gives 1.
    // Points on the line through a and b, even beyond b, give 0, and so does a == b.
    EXPECT_EQ(OrientationSign(a, b, QPointF(5, 3)), 1); // y grows downwards: right of a -> b
    EXPECT_EQ(OrientationSign(a, b, QPointF(5, -3)), -1);
    EXPECT_EQ(OrientationSign(a, b, QPointF(20, 0)), 0);
    EXPECT_EQ(OrientationSign(a, a, QPointF(5, 3)), 0);
}

TEST(GeometryTriangles, PointInTriangleIsStrictInsideEitherWayRound)
{
    const QPointF a(0, 0), b(9, 0), c(0, 9);
    const struct {
        QPointF p;
        bool inside;
    } cases[] = {
        { QPointF(3, 3), true }, // centroid
        { QPointF(4.5, 0), false }, // middle of a side
        { QPointF(4.5, 4.5), false }, // middle of the slanted side
        { QPointF(0, 0), false }, // corner
        { QPointF(-1, 3), false },
        { QPointF(6, 6), false },
    };
    // Each point is tried with the corners in both windings, so the answer does not depend on
    // orientation. Points on a side or at a corner count as outside.
    for (const auto& c0 : cases) {
        EXPECT_EQ(PointInTriangle(c0.p, a, b, c), c0.inside) << c0.p.x() << "," << c0.p.y();
        EXPECT_EQ(PointInTriangle(c0.p, a, c, b), c0.inside) << c0.p.x() << "," << c0.p.y();
    }
    // Corners on one line: every point of that line counts, every other point does not.
    EXPECT_TRUE(PointInTriangle(QPointF(20, 20), QPointF(0, 0), QPointF(1, 1), QPointF(2, 2)));
    EXPECT_FALSE(PointInTriangle(QPointF(1, 0), QPointF(0, 0), QPointF(1, 1), QPointF(2, 2)));
}

TEST(GeometryAngles, RotatePointTurnsClockwiseOnTheScreenAndRounds)
{
    constexpr double quarter = std::numbers::pi / 2;
    EXPECT_EQ(RotatePoint(QPoint(10, 0), 0), QPoint(10, 0));
    // y grows downwards: a quarter turn takes the right-hand point up.
    EXPECT_EQ(RotatePoint(QPoint(10, 0), quarter), QPoint(0, -10));
    EXPECT_EQ(RotatePoint(QPoint(0, 10), quarter), QPoint(10, 0));
    EXPECT_EQ(RotatePoint(QPoint(3, 4), std::numbers::pi), QPoint(-3, -4));
    // 10 cos 30 = 8.66 and 10 sin 30 = 5 (just above or below: either way 5 after rounding).
    EXPECT_EQ(RotatePoint(QPoint(10, 0), std::numbers::pi / 6), QPoint(9, -5));
    // 5 cos 60 = 2.5 and -5 sin 60 = -4.330127, left unrounded by the floating-point variant.
    const QPointF f = RotatePointF(QPointF(5, 0), std::numbers::pi / 3);
    EXPECT_NEAR(f.x(), 2.5, 1e-12);
    EXPECT_NEAR(f.y(), -4.330127, 1e-6);
}

TEST(GeometryAngles, LineAngleCoversTheCircleWithVerticalAndEqualPointsFixed)
{
    struct Case {
        int32_t x2, y2;
        double angle;
    };
    // With y growing downwards, (0,10) is at 90 and (0,-10) at 270. Equal points give 270, the
    // same as straight up. The integer and floating-point versions must agree on every case.
    const Case cases[] = { { 10, 0, 0 }, { 10, 10, 45 }, { 0, 10, 90 }, { -10, 0, 180 }, { 0, -10, 270 },
        { 10, -10, 315 }, { 0, 0, 270 } };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LineAngle(0, 0, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(LineAngleF(0, 0, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
    }
}

TEST(GeometryAngles, AngleDistanceIsTheSmallerTurnAndFloatModKeepsTheSign)
{
    // The shorter way round is taken: from 10 to 350 is 340 one way and 20 the other, so 20.
    EXPECT_DOUBLE_EQ(AngleDistance(10, 350), 20);
    EXPECT_DOUBLE_EQ(AngleDistance(350, 10), 20);
    EXPECT_DOUBLE_EQ(AngleDistance(0, 180), 180);
    EXPECT_DOUBLE_EQ(AngleDistance(90, 90), 0);
    // The result keeps the dividend's sign, so -370 gives -10 and not 350, and a zero divisor
    // gives NaN.
    EXPECT_DOUBLE_EQ(FloatMod(370, 360), 10);
    EXPECT_DOUBLE_EQ(FloatMod(-370, 360), -10);
    EXPECT_DOUBLE_EQ(FloatMod(7.5, 2), 1.5);
    EXPECT_TRUE(std::isnan(FloatMod(1, 0)));
}

} // namespace
