#include "quorvane/engine/snap/curves.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvane::engine::snap::curves {
namespace {

constexpr double PI = std::numbers::pi;

geom::Ellipse ellipse(double rx, double ratio, double start, double end) {
    return geom::Ellipse{{0, 0}, {rx, 0}, ratio, start, end};
}

geom::Spline straight(Vec2 a, Vec2 b) { return geom::Spline::from_line(1, a, b); }

// A cubic spline waving up and down through `waves` crests along the x axis.
geom::Spline wavy(int waves) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 2 * waves; ++i) pts.push_back({static_cast<double>(i), i % 2 == 0 ? -1.0 : 1.0});
    return geom::Spline::from_control(pts, 3);
}

TEST(SnapCurves, MidpointsOfEllipticalArcsAndOpenSplines) {
    const auto quarter = ellipse_mid(ellipse(10, 1, 0, PI / 2));
    ASSERT_TRUE(quarter);
    EXPECT_NEAR(quarter->x, 10 * std::cos(PI / 4), 1e-4);
    EXPECT_NEAR(quarter->y, 10 * std::sin(PI / 4), 1e-4);

    const auto half = ellipse_mid(ellipse(10, 0.5, 0, PI));  // symmetric about the y axis
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->x, 0, 1e-6);
    EXPECT_NEAR(half->y, 5, 1e-6);

    for (const double end : {0.0, 2 * PI, 1e-10, 2 * PI - 1e-10}) EXPECT_FALSE(ellipse_mid(ellipse(10, 0.5, 0, end))) << end;
    EXPECT_FALSE(ellipse_mid(ellipse(10, 0.5, 0, NAN)));

    const auto line_mid = spline_mid(straight({0, 0}, {10, 4}));
    ASSERT_TRUE(line_mid);
    EXPECT_NEAR(line_mid->x, 5, 1e-9);
    EXPECT_NEAR(line_mid->y, 2, 1e-9);

    geom::Spline closed = wavy(2);
    closed.closed = true;
    EXPECT_FALSE(spline_mid(closed));
    geom::Spline short_knots = geom::Spline::from_control({{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 3);
    short_knots.knots.pop_back();  // 7 knots where 8 are needed
    EXPECT_FALSE(spline_mid(short_knots));
    EXPECT_TRUE(spline_tangents(short_knots, {0, 5}).empty());
}

TEST(SnapCurves, EllipseTangentsAreExactAndStayOnTheArc) {
    const auto full = ellipse_tangents(ellipse(5, 1, 0, 0), {10, 0});
    ASSERT_EQ(full.size(), 2u);
    EXPECT_NEAR(full[0].x, 2.5, 1e-12);
    EXPECT_NEAR(full[0].y, 5 * std::sin(PI / 3), 1e-12);
    EXPECT_NEAR(full[1].y, -5 * std::sin(PI / 3), 1e-12);

    EXPECT_EQ(ellipse_tangents(ellipse(5, 1, 0, PI), {10, 0}).size(), 1u);
    EXPECT_TRUE(ellipse_tangents(ellipse(5, 1, 0, 0), {5, 0}).empty());  // on the curve
    EXPECT_TRUE(ellipse_tangents(ellipse(5, 1, 0, 0), {1, 1}).empty());  // inside
    EXPECT_TRUE(ellipse_tangents(ellipse(0, 1, 0, 0), {10, 0}).empty());

    const geom::Ellipse flat = ellipse(10, 0.3, 0, 0);
    const Vec2 q{4, 9};
    const auto touch = ellipse_tangents(flat, q);
    ASSERT_EQ(touch.size(), 2u);
    for (const Vec2 p : touch) {
        const double t = flat.param_of(p);
        const Vec2 d = flat.minor() * std::cos(t) - flat.major * std::sin(t);
        EXPECT_NEAR(tangent(p - q, d) / ((p - q).len() * d.len()), 0, 1e-9);
    }
}

TEST(SnapCurves, PerpendicularFeetOnEllipsesAndSplines) {
    auto feet = ellipse_perpendiculars(ellipse(10, 0.5, 0, 0), {20, 0});
    ASSERT_EQ(feet.size(), 2u);
    EXPECT_NEAR(feet[0].x, 10, 1e-6);
    EXPECT_NEAR(feet[1].x, -10, 1e-6);
    feet = ellipse_perpendiculars(ellipse(10, 0.5, -PI / 2, PI / 2), {20, 0});
    ASSERT_EQ(feet.size(), 1u);
    EXPECT_NEAR(feet[0].x, 10, 1e-6);

    feet = spline_perpendiculars(straight({0, 0}, {10, 0}), {3, 5});
    ASSERT_EQ(feet.size(), 1u);
    EXPECT_NEAR(feet[0].x, 3, 1e-9);
    EXPECT_NEAR(feet[0].y, 0, 1e-12);
    // A foot at the query point itself is no foot.
    EXPECT_TRUE(spline_perpendiculars(straight({0, 0}, {10, 0}), {5, 0}).empty());
    // Every point of a straight spline is tangent from a point on its line.
    EXPECT_TRUE(spline_tangents(straight({0, 0}, {10, 0}), {20, 0}).empty());

    feet = spline_perpendiculars(wavy(20), {20, 1000});
    ASSERT_EQ(feet.size(), MAX_ROOTS);
    for (std::size_t i = 1; i < feet.size(); ++i) EXPECT_GT(feet[i].x, feet[i - 1].x);
    EXPECT_LT(feet.back().x, 20);  // the first sixteen along the curve
}

TEST(SnapCurves, SplineTangentsTouchTheCurve) {
    const geom::Spline arch = geom::Spline::from_control({{0, 0}, {5, 10}, {10, 0}}, 2);
    // The parabola y = x(10 − x)/5 is touched from (5, 6) at x = 5 ∓ √5.
    const auto touch = spline_tangents(arch, {5, 6});
    ASSERT_EQ(touch.size(), 2u);
    EXPECT_NEAR(touch[0].x, 5 - std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(touch[1].x, 5 + std::sqrt(5.0), 1e-6);
    EXPECT_TRUE(spline_tangents(arch, {5, 20}).empty());  // the touching points lie past its ends
}

}  // namespace
}  // namespace quorvane::engine::snap::curves
