/*
 * Turns a cubic Bezier curve into a polyline and thins point lists. The control points become
 * polynomial coefficients, the parameter range 0 to 1 is halved recursively until a piece is short
 * enough, and each accepted piece adds only its end point. ResamplePoints then keeps a fixed
 * number of those points, chosen by index.
 */
#include "u_MyBeziers.h"

#include "core/u_Function_Convert.h"

#include <algorithm>
#include <cmath>

namespace {

// A squared tolerance of 0 or less (or NaN) would accept no piece and subdivide for ever; the
// floor and the depth limit keep the list bounded (2^16 pieces at most) whatever the caller passes.
constexpr double kMinSquaredTolerance = 1e-12;
constexpr int kMaxDepth = 16;

struct TCubic {
    QPointF a, b, c, d;

    // Power-basis coefficients, so that a*t^3 + b*t^2 + c*t + d is the same curve; at t = 1 the
    // factors of P0, P1 and P2 sum to 0 and the value is P3.
    explicit TCubic(const TMyBezierControls& p)
        : a(-p[0] + 3 * p[1] - 3 * p[2] + p[3]),
          b(3 * p[0] - 6 * p[1] + 3 * p[2]),
          c(-3 * p[0] + 3 * p[1]),
          d(p[0]) {}

    QPointF BezierPoint(double t) const {
        const double t2 = t * t;
        const double t3 = t2 * t;
        return a * t3 + b * t2 + c * t + d;
    }
};

double SquaredDistance(QPointF p, QPointF q) {
    const QPointF d = p - q;
    return d.x() * d.x() + d.y() * d.y();
}

class TFlattener {
public:
    TFlattener(const TCubic& curve, double squaredTolerance, TMyBezierPointArray& points)
        : curve_(curve), s_(squaredTolerance), points_(points) {}

    void FlattenBezier(double t0, double t1, int depth) {
        const double m = (t0 + t1) / 2;
        const QPointF a = curve_.BezierPoint(t0);
        const QPointF c = curve_.BezierPoint(m);
        const QPointF e = curve_.BezierPoint(t1);
        const bool shortPiece = SquaredDistance(a, c) < s_ && SquaredDistance(c, e) < s_
                                && SquaredDistance(a, e) < s_;
        // At depth 16 a piece spans 1/65536 of the parameter range and is accepted whatever its
        // length.
        if (shortPiece || depth >= kMaxDepth) {
            // Only the end is added, since the start is the previous piece's end or the P0 that
            // BezierToPoints put first.
            points_.push_back(e);
            return;
        }
        FlattenBezier(t0, m, depth + 1);
        FlattenBezier(m, t1, depth + 1);
    }

private:
    const TCubic& curve_;
    double s_;
    TMyBezierPointArray& points_;
};

}  // namespace

void BezierToPoints(TMyBezierPointArray& points, const TMyBezierControls& controls,
                    int32_t tolerance, double fallbackSquared) {
    points.assign(1, controls[0]);
    // Squared in double, so a large tolerance cannot overflow int32_t.
    double s = double(tolerance) * double(tolerance);
    if (s == 0)
        s = fallbackSquared;
    // Written negated so that a NaN fallback also takes the floor.
    if (!(s >= kMinSquaredTolerance))
        s = kMinSquaredTolerance;
    const TCubic curve(controls);
    TFlattener(curve, s, points).FlattenBezier(0, 1, 0);
    points.push_back(controls[3]);
}

void ResamplePoints(TMyBezierPointArray& dest, const TMyBezierPointArray& source, int n) {
    dest.clear();
    if (n < 1 || source.empty())
        return;
    const auto last = int64_t(source.size()) - 1;
    dest.resize(size_t(n));
    dest[0] = source[0];
    dest[size_t(n) - 1] = source[size_t(last)];
    if (n < 3)
        return;
    // Example: 10 source points and n = 4 give step 10/3, so the indexes 3.33 and 6.67 round to 3
    // and 7; the clamp keeps a rounded index inside the source.
    const double step = double(source.size()) / double(n - 1);
    for (int i = 1; i <= n - 2; ++i) {
        const int64_t k = std::clamp<int64_t>(RoundHalfEven(i * step), 0, last);
        dest[size_t(i)] = source[size_t(k)];
    }
}
