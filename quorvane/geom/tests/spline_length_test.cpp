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
constexpr double INF = std::numeric_limits<double>::infinity();


Spline segment(double end_knot) { return make(1, {0, 0, end_knot, end_knot}, {{0, 0}, {3, 4}}); }

Spline quarter_circle(double r) {
    return make(2, {0, 0, 0, 1, 1, 1}, {{r, 0}, {r, r}, {0, r}}, {1, 1 / std::sqrt(2.0), 1});
}

TEST(SplineLength, Intervals) {
    using Panels = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Spline::length_intervals(std::vector<double>{0, 0, 1, 1}, 0, 1),
              (Panels{{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}, {0.75, 1}}));
    // Repeated interior knots give one breakpoint; knots outside (a, b) are ignored.
    const std::vector<double> knots{0, 0, 0, 0.5, 0.5, 1, 1, 1};
    const Panels p = Spline::length_intervals(knots, 0.25, 1.0);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0].first, 0.25);
    EXPECT_EQ(p[3].second, 0.5);
    EXPECT_EQ(p[4].first, 0.5);
    EXPECT_EQ(p[7].second, 1.0);
    EXPECT_EQ(Spline::length_intervals(std::vector<double>{0, 0.5, 1}, 0.5, 0.5).size(), 0u);
    // A knot within 1e-15 of the start merges into it.
    EXPECT_EQ(Spline::length_intervals(std::vector<double>{0.3 + 1e-16}, 0.3, 1.0).size(), 4u);
}

TEST(SplineLength, KnownLengths) {
    EXPECT_NEAR(*segment(1).checked_length(), 5.0, 1e-14);
    EXPECT_NEAR(*segment(5).checked_length(), 5.0, 1e-14);
    const double q = *quarter_circle(2).checked_length();
    EXPECT_NEAR(q, PI, PI * 1e-9);
    const auto circle = Spline::from_conic_arc({1, 1}, {3, 0}, {0, 3}, 0.0, TAU);
    EXPECT_NEAR(*circle->checked_length(), 6 * PI, 6 * PI * 1e-9);
}

TEST(SplineLength, IntegratedLengthBounds) {
    const Spline s = quarter_circle(2);
    const double ab = s.integrated_length(0.2, 0.7);
    EXPECT_GT(ab, 0.0);
    EXPECT_EQ(s.integrated_length(0.7, 0.2), ab);
    EXPECT_EQ(s.integrated_length(0.4, 0.4), 0.0);
    EXPECT_EQ(s.integrated_length(-3, 9), s.integrated_length(0, 1));
    EXPECT_NEAR(s.integrated_length(0, 0.3) + s.integrated_length(0.3, 1), s.integrated_length(0, 1), 1e-12);
    EXPECT_EQ(s.integrated_length(NaN, 1), 0.0);
    EXPECT_EQ(s.integrated_length(0, INF), 0.0);
}

TEST(SplineLength, InvalidSplineHasNoLength) {
    const Spline bad = make(3, {0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, 0}});
    EXPECT_EQ(bad.integrated_length(0, 1), 0.0);
    EXPECT_EQ(bad.checked_length(), 0.0);
    EXPECT_EQ(bad.param_at_length(0.3, 1.0), 0.3);
    EXPECT_EQ(bad.param_at_length(NaN, 1.0), 1.0);  // U[p] of the bad knot list
}

TEST(SplineLength, NonFiniteLengthIsNone) {
    const Spline huge = make(1, {0, 0, 1, 1}, {{-1e308, 0}, {1e308, 0}});
    EXPECT_FALSE(huge.checked_length());
}

TEST(SplineLength, ParamAtLength) {
    struct Case {
        const char* name;
        Spline s;
        double start, length, want;
    };
    const std::vector<Case> cases = {
        {"half way", segment(1), 0.0, 2.5, 0.5},
        {"back from the end", segment(5), 5.0, -1.0, 4.0},
        {"past the end stops", segment(5), 0.0, 7.0, 5.0},
        {"past the start stops", segment(5), 2.0, -7.0, 0.0},
        {"zero length clamps the start", segment(5), 9.0, 0.0, 5.0},
        {"NaN start reads the domain start", segment(5), NaN, 0.0, 0.0},
        {"NaN length", segment(5), 2.0, NaN, 2.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.s.param_at_length(c.start, c.length), c.want, 1e-12) << c.name;

    // On a curve: travelling the measured length gets back to where it was measured.
    const Spline q = quarter_circle(2);
    const double len = q.integrated_length(0.1, 0.8);
    EXPECT_NEAR(q.param_at_length(0.1, len), 0.8, 1e-12);
    EXPECT_NEAR(q.param_at_length(0.8, -len), 0.1, 1e-12);
}

TEST(SplineLength, ParamAtLengthAcrossRepeatedKnots) {
    // Two straight spans meeting at a double knot (a corner).
    const Spline s = make(1, {0, 0, 1, 2, 2}, {{0, 0}, {3, 4}, {3, 14}});
    EXPECT_NEAR(s.param_at_length(0.0, 10.0), 1.5, 1e-12);
    EXPECT_NEAR(s.param_at_length(2.0, -12.5), 0.5, 1e-12);
}

}  // namespace
}  // namespace quorvane::geom
