#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "quorvane/geom/spline.hpp"
#include "spline_fixtures.hpp"

namespace quorvane::geom {
namespace {

using fixtures::expect_near;
using fixtures::make;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();



Spline bezier3() {
    return make(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
}

Spline quarter_circle(double r) {
    const double w = 1.0 / std::sqrt(2.0);
    return make(2, {0, 0, 0, 1, 1, 1}, {{r, 0}, {r, r}, {0, r}}, {1, w, 1});
}

// A rational cubic with uneven interior knots, to check derivatives against
// differences of points.
Spline rational_cubic() {
    return make(3, {0, 0, 0, 0, 0.3, 0.5, 1.2, 2, 2, 2, 2},
                {{0, 0}, {1, 2}, {2, -1}, {4, 3}, {5, 0}, {7, 2}, {8, -2}},
                {1, 0.5, 2, 1.5, 0.7, 1, 3});
}

// Degree 64 with 65 control points on a parabola-ish zigzag, clamped knots.
Spline degree64() {
    std::vector<double> knots(65, 0.0);
    knots.insert(knots.end(), 65, 1.0);
    std::vector<Vec2> pts;
    for (int i = 0; i < 65; ++i) pts.push_back({double(i), double((i * 7) % 5)});
    return make(64, knots, pts);
}

TEST(SplineModel, ValidityRule) {
    struct Case {
        const char* name;
        Spline s;
        bool valid;
    };
    std::vector<double> k65(66, 0.0);  // degree 65 with 66 control points: 132 knots
    k65.resize(132, 1.0);
    const std::vector<Case> cases = {
        {"cubic bezier", bezier3(), true},
        {"one knot too few", make(3, {0, 0, 0, 1, 1, 1, 1}, bezier3().control), false},
        {"degree 0", make(0, {0, 1, 2, 3}, bezier3().control), false},
        {"degree equals points", make(4, {0, 0, 0, 0, 0, 1, 1, 1, 1}, bezier3().control), false},
        {"decreasing knot", make(3, {0, 0, 0, 0, 1, 1, 0.5, 1}, bezier3().control), false},
        {"NaN knot", make(3, {0, 0, 0, 0, NaN, 1, 1, 1}, bezier3().control), false},
        {"NaN first knot", make(3, {NaN, 0, 0, 0, 1, 1, 1, 1}, bezier3().control), false},
        {"degree 64", degree64(), true},
        {"degree 65", make(65, k65, std::vector<Vec2>(66)), false},
        {"no control points", make(1, {0, 1}, {}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.s.is_valid(), c.valid) << c.name;
}

TEST(SplineModel, CubicBezierEvaluation) {
    const Spline s = bezier3();
    const auto& p = s.control;
    expect_near(s.eval(0.0), p[0]);
    expect_near(s.eval(1.0), p[3]);
    expect_near(s.eval(0.5), (p[0] + p[1] * 3.0 + p[2] * 3.0 + p[3]) / 8.0);
    // Parameters outside the domain are clamped.
    EXPECT_EQ(s.eval(-5.0), s.eval(0.0));
    EXPECT_EQ(s.eval(7.0), s.eval(1.0));
    const Vec2 n = s.eval(NaN);
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y));
}

TEST(SplineModel, RepeatedEndKnotStillReachesTheEnd) {
    // The end knot appears p + 2 times: the last span is empty, and the end
    // point is that of the last span with length.
    const Spline s = make(2, {0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 2}, {2, 0}, {9, 9}});
    ASSERT_TRUE(s.is_valid());
    expect_near(s.eval(1.0), {2, 0});
    expect_near(s.tessellate(0.1).back(), {2, 0});
    expect_near(s.velocity(1.0), {2, -4});
    EXPECT_NEAR(s.bounds().max.x, 2.0, 1e-12);
}

TEST(SplineModel, InvalidSplineAnswersFixedValues) {
    const Spline s = make(3, {0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
    EXPECT_EQ(s.eval(0.4), (Vec2{0, 0}));
    EXPECT_EQ(s.tessellate(0.01), s.control);
    EXPECT_EQ(s.tessellate_spans(0.01), s.control);
    EXPECT_EQ(s.unit_tangent(0.4), (Vec2{}));
    const Bounds2 b = s.bounds();
    EXPECT_EQ(b.min, (Vec2{0, 0}));
    EXPECT_EQ(b.max, (Vec2{4, 3}));
    EXPECT_TRUE(s.samples(10).empty());

    const Spline empty;
    EXPECT_EQ(empty.eval(0.0), (Vec2{}));
    EXPECT_TRUE(empty.tessellate(1.0).empty());
    EXPECT_TRUE(empty.bounds().is_empty());
}

TEST(SplineModel, HighDegreeUsesTheGeneralPath) {
    const Spline s = degree64();
    ASSERT_TRUE(s.is_valid());
    expect_near(s.eval(0.0), s.control.front());
    expect_near(s.eval(1.0), s.control.back());
    // Partition of unity: x of control point i is i, so x(u) = 64·u for a Bezier.
    EXPECT_NEAR(s.eval(0.37).x, 64 * 0.37, 1e-9);
    EXPECT_NEAR(s.velocity(0.37).x, 64.0, 1e-8);
}

TEST(SplineModel, ShortWeightListReadsOne) {
    Spline short_w = bezier3();
    short_w.weights = {1, 2};
    Spline full = bezier3();
    full.weights = {1, 2, 1, 1};
    for (double u : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        EXPECT_EQ(short_w.eval(u), full.eval(u)) << u;
        EXPECT_EQ(short_w.velocity(u), full.velocity(u)) << u;
    }
    // A longer list is never read past the control points.
    Spline long_w = full;
    long_w.weights.push_back(NaN);
    EXPECT_EQ(long_w.eval(0.6), full.eval(0.6));
}

TEST(SplineModel, RationalQuarterCircleIsExact) {
    const Spline s = quarter_circle(1.0);
    for (int i = 0; i <= 20; ++i) {
        const double u = i / 20.0;
        const Vec2 p = s.eval(u);
        EXPECT_NEAR(p.len(), 1.0, 1e-14) << u;
        // The tangent of a circle is perpendicular to the radius and runs counter-clockwise.
        const Vec2 t = s.unit_tangent(u);
        EXPECT_NEAR(t.dot(p), 0.0, 1e-12) << u;
        EXPECT_GT(p.cross(t), 0.0) << u;
    }
}

TEST(SplineModel, VelocityMatchesDifferences) {
    const std::vector<Spline> splines = {bezier3(), quarter_circle(2.0), rational_cubic()};
    for (const Spline& s : splines) {
        const auto [lo, hi] = s.domain();
        for (int i = 1; i < 40; ++i) {
            const double u = lo + (hi - lo) * i / 40.0 + 1e-4;  // off the knots
            const double h = 1e-6;
            const Vec2 diff = (s.eval(u + h) - s.eval(u - h)) / (2 * h);
            expect_near(s.velocity(u), diff, 1e-5 * (1 + diff.len()));
        }
    }
}

TEST(SplineModel, DerivativeUncheckedDropsNonFinite) {
    const Spline s = bezier3();
    EXPECT_EQ(s.derivative_unchecked(0.5), s.velocity(0.5));
    const Vec2 raw = s.velocity(NaN);
    EXPECT_FALSE(std::isfinite(raw.x) && std::isfinite(raw.y));
    EXPECT_EQ(s.derivative_unchecked(NaN), (Vec2{}));
    EXPECT_EQ(Spline{}.velocity(0.5), (Vec2{}));
}

// Where the last two control points coincide the derivative vanishes at the
// end; the curve still runs along (1, 0) there, at any size and any place.
TEST(SplineModel, UnitTangentAtCuspWhateverTheCurvesSize) {
    struct Case {
        const char* name;
        double size;
        Vec2 at;
    };
    const std::vector<Case> cases{
        {"a unit curve", 1.0, {0, 0}},
        {"a curve of ordinary size", 2.0, {10, -5}},
        {"a small curve", 1e-3, {0, 0}},
        {"a tiny curve", 1e-9, {0, 0}},
        {"a large curve", 2e4, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 a = c.at;
        const Vec2 b = c.at + Vec2{c.size, 0};
        const Spline s = make(2, {0, 0, 0, 1, 1, 1}, {a, b, b});
        EXPECT_NEAR(s.velocity(1.0).len(), 0.0, 1e-12);
        expect_near(s.unit_tangent(1.0), {1, 0}, 1e-9);
        const auto longer = s.extended(true, c.size);
        ASSERT_TRUE(longer);
        expect_near(longer->eval(longer->domain().second), b + Vec2{c.size, 0}, 1e-9 * (1 + c.size + c.at.len()));
    }
    // All control points equal: no direction at all, near the origin or far from it.
    for (const Vec2 p : {Vec2{3, 3}, Vec2{1e6, -1e6}, Vec2{0, 0}}) {
        const Spline dot = make(1, {0, 0, 1, 1}, {p, p});
        EXPECT_EQ(dot.unit_tangent(0.5), (Vec2{})) << p.x;
        EXPECT_FALSE(dot.extended(true, 1.0)) << p.x;
    }
}

TEST(SplineModel, BasisAndBasisPair) {
    const std::vector<double> knots{0, 0, 0, 0, 0.3, 0.5, 1.2, 2, 2, 2, 2};
    const std::size_t s = spline::find_span(knots, 3, 7, 0.7);
    EXPECT_EQ(s, 5u);
    const std::vector<double> n = spline::basis(s, 3, knots, 0.7);
    ASSERT_EQ(n.size(), 4u);
    double sum = 0.0;
    for (double v : n) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-15);

    std::array<double, 4> a{}, left{}, right{};
    std::array<double, 3> b{};
    EXPECT_FALSE(nurbs::basis_pair_into(s, 3, knots, 0.7, a, b, left, right));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(a[i], n[i]);
    const std::vector<double> lower = spline::basis(s, 2, knots, 0.7);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(b[i], lower[i]);

    std::array<double, 3> too_short{};
    EXPECT_TRUE(nurbs::basis_pair_into(s, 3, knots, 0.7, too_short, b, left, right));
    EXPECT_TRUE(nurbs::basis_pair_into(s, 3, knots, 0.7, a, std::span<double>(b).first(2), left, right));

    // Indices outside the knot list read defaults, never memory.
    EXPECT_EQ(spline::basis(40, 3, knots, 0.7).size(), 4u);
    EXPECT_EQ(spline::basis(0, 3, {}, 0.7).size(), 4u);
}

TEST(SplineModel, KnotSpansCountEmptyWindows) {
    // Windows of U[2..6]: [0,1], [1,1] (empty), [1,2], [2,3].
    const Spline s = make(2, {0, 0, 0, 1, 1, 2, 3, 3, 3},
                          {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}});
    const std::vector<KnotSpan> spans = s.indexed_knot_spans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].index, 0u);
    EXPECT_EQ(spans[1].index, 2u);
    EXPECT_EQ(spans[2].index, 3u);
    EXPECT_EQ(spans[1].start, 1.0);
    EXPECT_EQ(spans[1].end, 2.0);
    EXPECT_EQ(s.knot_spans().size(), 3u);
}

TEST(SplineModel, SamplesSpreadEvenlyOverDomain) {
    Spline s = bezier3();
    for (double& k : s.knots) k = k * 4 + 2;  // domain [2, 6]
    const std::vector<Vec2> pts = s.samples(4);
    ASSERT_EQ(pts.size(), 5u);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(pts[i], s.eval(2.0 + i));
}

TEST(SplineModel, TessellationCounts) {
    // Control polygon of length 100.
    const Spline s = make(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {30, 0}, {30, 40}, {60, 40}});
    struct Case {
        double tol;
        std::size_t points;
    };
    const std::vector<Case> cases = {{0.01, 601}, {0.0, 4001}, {-1.0, 4001}, {NaN, 4001}, {1e9, 25}};
    for (const Case& c : cases) {
        const std::vector<Vec2> pts = s.tessellate(c.tol);
        EXPECT_EQ(pts.size(), c.points) << c.tol;
        EXPECT_EQ(pts.front(), s.control.front());
        EXPECT_EQ(pts.back(), s.control.back());
    }
    // Degree 1 still gets at least 8 segments.
    EXPECT_EQ(make(1, {0, 0, 1, 1}, {{0, 0}, {1, 0}}).tessellate(100.0).size(), 9u);
}

TEST(SplineModel, TessellateSpansFavoursBentSpans) {
    // Straight: every span bend is 0, so each span gives only its start.
    const Spline flat = make(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
                             {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    EXPECT_EQ(flat.tessellate_spans(0.01).size(), 3u + 1u);

    // One sharply bent span among flat ones: it gets most of the budget.
    const Spline bent = make(2, {0, 0, 0, 1, 2, 3, 3, 3},
                             {{0, 0}, {10, 0}, {20, 0}, {25, 30}, {30, 0}});
    const std::vector<Vec2> pts = bent.tessellate_spans(0.01);
    const std::size_t budget = bent.tessellate(0.01).size() - 1;
    EXPECT_EQ(pts.size(), 3u + budget + 1u);
    EXPECT_EQ(pts.back(), bent.control.back());
    std::size_t in_first = 0;
    for (const Vec2& p : pts)
        if (p.x < bent.eval(1.0).x) ++in_first;
    EXPECT_LT(in_first, budget / 4);
}

TEST(SplineModel, SpanBend) {
    const Spline s = make(2, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    // Span 0: Q = (0,0),(4,0),(4,3); farthest (4,3); largest |cross| is 12.
    EXPECT_DOUBLE_EQ(s.span_bend(0), 12.0);
    EXPECT_EQ(s.span_bend(2), 0.0);
    EXPECT_EQ(s.span_bend(99), 0.0);
    // A non-positive weight among the span's points: the squared polygon length.
    Spline w = s;
    w.weights = {1, 0, 1, 1};
    EXPECT_DOUBLE_EQ(w.span_bend(0), 49.0);
    // A weight list that does not cover the span is not consulted.
    w.weights = {1, 0};
    EXPECT_DOUBLE_EQ(w.span_bend(0), 12.0);
}

TEST(SplineModel, BoundsSampleCurvedSplines) {
    const Spline arch = make(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, 0}});
    const Bounds2 b = arch.bounds();
    EXPECT_EQ(b.min, (Vec2{0, 0}));
    EXPECT_NEAR(b.max.x, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(b.max.y, 1.0);  // the apex at u = 0.5 is sampled exactly

    // Straight lines with positive weights: the control box as it is.
    const Spline line = make(1, {0, 0, 1, 2, 2}, {{0, 0}, {1, 5}, {3, 2}}, {1, 2, 3});
    const Bounds2 lb = line.bounds();
    EXPECT_EQ(lb.min, (Vec2{0, 0}));
    EXPECT_EQ(lb.max, (Vec2{3, 5}));

    // A negative weight can throw the curve outside its control box.
    Spline neg = make(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}, {1, -0.5, 1});
    const Bounds2 nb = neg.bounds();
    EXPECT_NEAR(nb.min.y, -1.0, 1e-12);  // the dip at u = 0.5, sampled exactly
    for (const Vec2& p : neg.samples(50))
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            EXPECT_GE(p.x, nb.min.x - 1e-6);
            EXPECT_LE(p.x, nb.max.x + 1e-6);
        }

    // Non-finite input: the box of the finite control points.
    Spline bad = arch;
    bad.control[1] = {INF, 7};
    EXPECT_EQ(bad.bounds().max, (Vec2{2, 0}));
}

}  // namespace
}  // namespace quorvane::geom
