#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/spline.hpp"
#include "spline_fixtures.hpp"

namespace quorvane::geom {
namespace {

using fixtures::expect_near;
using fixtures::make;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();



Spline rational_cubic() {
    return make(3, {0, 0, 0, 0, 0.3, 0.5, 1.2, 2, 2, 2, 2},
                {{0, 0}, {1, 2}, {2, -1}, {4, 3}, {5, 0}, {7, 2}, {8, -2}},
                {1, 0.5, 2, 1.5, 0.7, 1, 3});
}

// `b` traces the same curve as `a` over a's domain mapped linearly onto b's.
void expect_same_curve(const Spline& a, const Spline& b, double tol = 1e-9) {
    const auto [a0, a1] = a.domain();
    const auto [b0, b1] = b.domain();
    for (int i = 0; i <= 50; ++i) {
        const double t = i / 50.0;
        expect_near(b.eval(b0 + (b1 - b0) * t), a.eval(a0 + (a1 - a0) * t), tol);
    }
}

TEST(SplineBuild, FromControlKnots) {
    struct Case {
        std::size_t points, degree, want_degree;
        std::vector<double> knots;
    };
    const std::vector<Case> cases = {
        {5, 3, 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {2, 3, 1, {0, 0, 1, 1}},
        {3, 0, 1, {0, 0, 0.5, 1, 1}},
        {0, 3, 1, {0, 0, 1, 1}},
        {1, 2, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> pts;
        for (std::size_t i = 0; i < c.points; ++i) pts.push_back({double(i), 0});
        const Spline s = Spline::from_control(pts, c.degree);
        EXPECT_EQ(s.degree, c.want_degree) << c.points;
        EXPECT_EQ(s.knots, c.knots) << c.points;
        EXPECT_EQ(s.control, pts);
        EXPECT_TRUE(s.weights.empty() && s.fit.empty() && !s.closed);
        EXPECT_EQ(s.is_valid(), c.points >= 2);
    }
}

TEST(SplineBuild, FromLine) {
    const Spline s = Spline::from_line(2, {0, 0}, {3, 4});
    EXPECT_EQ(s.degree, 2u);
    EXPECT_EQ(s.control, (std::vector<Vec2>{{0, 0}, {1.5, 2}, {3, 4}}));
    EXPECT_EQ(s.knots, (std::vector<double>{0, 0, 0, 5, 5, 5}));
    EXPECT_EQ(Spline::from_line(30, {0, 0}, {1, 0}).degree, 25u);
    EXPECT_EQ(Spline::from_line(0, {0, 0}, {1, 0}).degree, 1u);
    EXPECT_EQ(Spline::from_line(2, {1, 1}, {1, 1}).knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
}

TEST(SplineBuild, FromConicArc) {
    const auto circle = Spline::from_conic_arc({1, 2}, {3, 0}, {0, 3}, 0.0, TAU);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->control.size(), 9u);
    const double w = std::cos(PI / 4);
    ASSERT_EQ(circle->weights.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(circle->weights[i], i % 2 ? w : 1.0, 1e-15);
    EXPECT_TRUE(circle->is_valid());
    // Each piece spans a parameter interval equal to its arc length.
    EXPECT_NEAR(circle->domain().second, TAU * 3, 1e-12);
    for (int i = 0; i <= 40; ++i) EXPECT_NEAR((circle->eval(i * TAU * 3 / 40) - Vec2{1, 2}).len(), 3.0, 1e-12);

    const auto quarter = Spline::from_conic_arc({0, 0}, {1, 0}, {0, 1}, 0.0, PI / 2);
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter->control.size(), 3u);

    // Clockwise elliptical arc: every point satisfies the ellipse equation.
    const auto ell = Spline::from_conic_arc({0, 0}, {4, 0}, {0, 1}, PI, -2.5);
    ASSERT_TRUE(ell);
    expect_near(ell->eval(ell->domain().first), {-4, 0});
    expect_near(ell->eval(ell->domain().second), {4 * std::cos(PI - 2.5), std::sin(PI - 2.5)});
    for (const Vec2& p : ell->samples(30)) EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y, 1.0, 1e-12);

    struct Refused {
        const char* name;
        Vec2 u, v;
        double start, sweep;
    };
    const std::vector<Refused> refused = {
        {"sweep above a full turn", {1, 0}, {0, 1}, 0.0, TAU + 1e-6},
        {"sweep too small", {1, 0}, {0, 1}, 0.0, 1e-13},
        {"parallel axes", {1, 0}, {2, 0}, 0.0, 1.0},
        {"NaN start", {1, 0}, {0, 1}, NaN, 1.0},
        {"NaN axis", {NaN, 0}, {0, 1}, 0.0, 1.0},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(Spline::from_conic_arc({0, 0}, r.u, r.v, r.start, r.sweep)) << r.name;
}

TEST(SplineBuild, HomogeneousRoundTrip) {
    const Spline s = rational_cubic();
    const std::vector<HomPoint> h = s.homogeneous();
    ASSERT_EQ(h.size(), 7u);
    EXPECT_EQ(h[2].w, 2.0);
    EXPECT_EQ(h[2].x, 4.0);
    const Spline back = Spline::from_homogeneous(3, s.knots, h, true);
    for (std::size_t i = 0; i < 7; ++i) expect_near(back.control[i], s.control[i], 1e-15);
    EXPECT_EQ(back.weights, s.weights);
    EXPECT_TRUE(Spline::from_homogeneous(3, s.knots, h, false).weights.empty());
    // A zero weight keeps the raw coordinates instead of dividing by zero.
    const HomPoint zero{2, 3, 0};
    EXPECT_EQ(Spline::from_homogeneous(1, {}, std::span(&zero, 1), true).control[0], (Vec2{2, 3}));
}

TEST(SplineEdit, InsertKnotKeepsTheCurve) {
    const Spline s = rational_cubic();
    const auto at_knot = s.insert_knot(0.5);
    ASSERT_TRUE(at_knot);
    EXPECT_EQ(std::count(at_knot->knots.begin(), at_knot->knots.end(), 0.5), 2);
    EXPECT_EQ(at_knot->control.size(), 8u);
    EXPECT_EQ(at_knot->weights.size(), 8u);
    expect_same_curve(s, *at_knot);
    const auto inside = s.insert_knot(0.77);
    ASSERT_TRUE(inside);
    expect_same_curve(s, *inside);
    // Beyond the domain: inserted at the domain end.
    const auto beyond = s.insert_knot(40.0);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(std::count(beyond->knots.begin(), beyond->knots.end(), 2.0), 5);
    expect_same_curve(s, *beyond);

    EXPECT_FALSE(s.insert_knot(NaN));
    Spline bad = s;
    bad.knots.pop_back();
    EXPECT_FALSE(bad.insert_knot(0.5));
}

TEST(SplineEdit, SplitAtMiddle) {
    const Spline s = rational_cubic();
    const auto parts = s.split_at(1.0);
    ASSERT_TRUE(parts);
    const auto& [a, b] = *parts;
    EXPECT_TRUE(a.is_valid() && b.is_valid());
    EXPECT_EQ(a.domain(), (std::pair{0.0, 1.0}));
    EXPECT_EQ(b.domain(), (std::pair{1.0, 2.0}));
    expect_near(a.eval(1.0), s.eval(1.0), 1e-12);
    expect_near(b.eval(1.0), s.eval(1.0), 1e-12);
    for (double u : {0.1, 0.45, 0.9}) expect_near(a.eval(u), s.eval(u), 1e-12);
    for (double u : {1.1, 1.5, 1.95}) expect_near(b.eval(u), s.eval(u), 1e-12);
    // Clamped at the cut: the first and last p + 1 knots are the domain ends.
    EXPECT_EQ(std::count(a.knots.begin(), a.knots.end(), 1.0), 4);
    EXPECT_EQ(std::count(b.knots.begin(), b.knots.end(), 1.0), 4);

    EXPECT_FALSE(s.split_at(1e-13));
    EXPECT_FALSE(s.split_at(2.0));
    EXPECT_FALSE(s.split_at(NaN));
}

TEST(SplineEdit, SplitKeepsNothingOfTheFitData) {
    Spline s = Spline::from_control({{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 3);
    s.fit = {{0, 0}, {3, 1}};
    s.closed = true;
    s.fit_opts.tolerance = 2.0;
    const auto parts = s.split_at(0.5);
    ASSERT_TRUE(parts);
    for (const Spline* p : {&parts->first, &parts->second}) {
        EXPECT_TRUE(p->fit.empty());
        EXPECT_FALSE(p->closed);
        EXPECT_EQ(p->fit_opts, FitOptions{});
    }
}

TEST(SplineEdit, SubBetween) {
    Spline s = rational_cubic();
    s.fit = {{1, 1}};
    const auto whole = s.sub_between(0.0, 2.0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, s);  // fit points included
    const auto mid = s.sub_between(0.4, 1.5);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->domain(), (std::pair{0.4, 1.5}));
    for (double u : {0.4, 0.7, 1.2, 1.5}) expect_near(mid->eval(u), s.eval(u), 1e-12);
    EXPECT_FALSE(s.sub_between(1.5, 0.4));
    EXPECT_FALSE(s.sub_between(1.0, 1.0));
}

TEST(SplineEdit, Clamped) {
    // Unclamped uniform cubic.
    const Spline s = make(3, {0, 1, 2, 3, 4, 5, 6, 7}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
    const auto c = s.clamped();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->knots, (std::vector<double>{3, 3, 3, 3, 4, 4, 4, 4}));
    for (double u : {3.0, 3.25, 3.5, 4.0}) expect_near(c->eval(u), s.eval(u), 1e-12);

    Spline already = rational_cubic();
    already.fit = {{0, 0}, {8, -2}};
    already.fit_opts.knots = KnotParam::Uniform;
    EXPECT_EQ(*already.clamped(), already);

    Spline closed = s;
    closed.closed = true;
    closed.fit = {{0, 0}};
    const auto cc = closed.clamped();
    ASSERT_TRUE(cc);
    EXPECT_TRUE(cc->closed);
    EXPECT_TRUE(cc->fit.empty());

    EXPECT_FALSE(make(3, {0, 1}, {{0, 0}}).clamped());
}

TEST(SplineEdit, Elevated) {
    const Spline line = make(1, {0, 0, 1, 1}, {{0, 0}, {3, 6}});
    const auto cubic = line.elevated(3);
    ASSERT_TRUE(cubic);
    EXPECT_EQ(cubic->degree, 3u);
    ASSERT_EQ(cubic->control.size(), 4u);
    for (int i = 0; i < 4; ++i) expect_near(cubic->control[i], {double(i), 2.0 * i}, 1e-15);

    const Spline s = rational_cubic();
    const auto quintic = s.elevated(5);
    ASSERT_TRUE(quintic);
    EXPECT_EQ(quintic->degree, 5u);
    EXPECT_EQ(quintic->weights.empty(), false);
    expect_same_curve(s, *quintic);

    EXPECT_FALSE(s.elevated(26));
    EXPECT_FALSE(s.elevated(2));
    Spline fitted = s;
    fitted.fit = {{0, 0}};
    EXPECT_EQ(*fitted.elevated(3), fitted);  // same degree only clamps
    Spline high = Spline::from_control(std::vector<Vec2>(31), 30);
    EXPECT_FALSE(high.elevated(30));
}

TEST(SplineEdit, JoinedThroughSeamMidpoint) {
    const Spline a = make(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}});
    const Spline b = make(2, {0, 0, 0, 1, 1, 1}, {{2, 0.1}, {3, -1}, {4, 0}});
    const auto j = a.joined(b);
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->is_valid());
    EXPECT_EQ(j->control.size(), 5u);
    expect_near(j->eval(1.0), {2, 0.05});
    expect_near(j->eval(j->domain().second), {4, 0});
    // The knot at the seam keeps multiplicity p.
    EXPECT_EQ(std::count(j->knots.begin(), j->knots.end(), 1.0), 2);

    const Spline line = make(1, {0, 0, 1, 1}, {{-3, 0}, {0, 0}});
    const Spline cubic = make(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
    const auto lc = line.joined(cubic);
    ASSERT_TRUE(lc);
    EXPECT_EQ(lc->degree, 3u);
    expect_near(lc->eval(0.5), {-1.5, 0});
    // B's parameter advances at A's rate per unit of polygon length: the line
    // covers 3 units per unit of parameter; the cubic's polygon is 2·√10 + 2 long.
    const double lb = std::sqrt(10.0) * 2 + 2;
    EXPECT_NEAR(lc->domain().second, 1.0 + lb / 3.0, 1e-12);
}

TEST(SplineEdit, JoinRefusals) {
    const Spline a = make(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}, {1, 1, 2});
    const Spline b = make(2, {0, 0, 0, 1, 1, 1}, {{2, 0}, {3, 1}, {4, 0}}, {-1, 1, 1});
    EXPECT_FALSE(a.joined(b));
    const Spline high = Spline::from_control(std::vector<Vec2>(31, Vec2{1, 1}), 30);
    EXPECT_FALSE(high.joined(high));
    EXPECT_FALSE(a.joined(Spline{}));
}

TEST(SplineEdit, ExtendedAlongTheTangent) {
    const Spline s = make(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
    const Vec2 end = s.eval(1.0);
    const Vec2 t = s.unit_tangent(1.0);
    const auto e = s.extended(true, 10.0);
    ASSERT_TRUE(e);
    expect_near(e->eval(e->domain().second), end + t * 10.0, 1e-9);
    expect_near(e->eval(1.0), end, 1e-12);  // the original end is the seam
    EXPECT_NEAR(*e->checked_length() - *s.checked_length(), 10.0, 1e-6);

    const auto f = s.extended(false, 2.0);
    ASSERT_TRUE(f);
    expect_near(f->eval(f->domain().first), s.eval(0.0) - s.unit_tangent(0.0) * 2.0, 1e-9);

    Spline closed = s;
    closed.closed = true;
    EXPECT_FALSE(closed.extended(true, 10.0));
    EXPECT_FALSE(s.extended(true, 0.0));
    EXPECT_FALSE(s.extended(true, NaN));
    // Degree 30 cannot be elevated, not even to itself, so it cannot be joined.
    std::vector<Vec2> row;
    for (int i = 0; i < 31; ++i) row.push_back({double(i), 0.0});
    EXPECT_FALSE(Spline::from_control(row, 30).extended(true, 1.0));
}

TEST(SplineEdit, ReversedTwiceIsIdentity) {
    Spline s = rational_cubic();
    s.fit = {{0, 0}, {4, 1}, {8, -2}};
    s.fit_opts.start_tangent = Vec2{1, 0};
    s.fit_opts.tolerance = 0.5;
    s.closed = true;
    const Spline r = s.reversed();
    expect_near(r.eval(0.0), s.eval(2.0));
    expect_near(r.eval(0.6), s.eval(1.4));
    EXPECT_EQ(r.fit.front(), (Vec2{8, -2}));
    EXPECT_FALSE(r.fit_opts.start_tangent);
    EXPECT_EQ(r.fit_opts.end_tangent, (Vec2{-1, -0.0}));
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.fit_opts.tolerance, 0.5);

    const Spline rr = r.reversed();
    EXPECT_EQ(rr.control, s.control);
    EXPECT_EQ(rr.weights, s.weights);
    EXPECT_EQ(rr.fit, s.fit);
    EXPECT_EQ(rr.fit_opts, s.fit_opts);
    for (std::size_t i = 0; i < s.knots.size(); ++i) EXPECT_NEAR(rr.knots[i], s.knots[i], 1e-15);
}

TEST(SplineEdit, ReversedShortWeightListKeepsTheCurve) {
    Spline s = make(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}}, {1, 3});
    const Spline r = s.reversed();
    for (double u : {0.0, 0.3, 0.5, 0.8}) expect_near(r.eval(u), s.eval(1.0 - u), 1e-12);
}

TEST(SplineEdit, Transform) {
    Spline s = Spline::from_control({{0, 0}, {1, 1}, {2, 0}}, 2);
    s.fit = {{0, 0}, {2, 0}};
    s.fit_opts.start_tangent = Vec2{3, 0};
    s.fit_opts.end_tangent = Vec2{1, 1};
    const Spline before = s;

    s.transform(Mat3::scale(0.0, 2.0));
    EXPECT_EQ(s.control, (std::vector<Vec2>{{0, 0}, {0, 2}, {0, 0}}));
    EXPECT_EQ(s.fit, (std::vector<Vec2>{{0, 0}, {0, 0}}));
    EXPECT_FALSE(s.fit_opts.start_tangent);  // squashed to nothing: dropped
    ASSERT_TRUE(s.fit_opts.end_tangent);
    expect_near(*s.fit_opts.end_tangent, {0, 1});
    EXPECT_EQ(s.knots, before.knots);

    Spline m = before;
    m.transform(Mat3::translate({5, -1}));
    EXPECT_EQ(m.control[1], (Vec2{6, 0}));
    expect_near(*m.fit_opts.start_tangent, {1, 0});
}

}  // namespace
}  // namespace quorvane::geom
