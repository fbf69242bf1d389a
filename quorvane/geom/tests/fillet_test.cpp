#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/geom/fillet.hpp"

namespace quorvane::geom {
// Readable failure messages; internal linkage so that other test files may have their own.
[[maybe_unused]] static void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace quorvane::geom

namespace quorvane::geom::fillet {
namespace {

using ostrel::base::testing::expect_near;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const Line X_AXIS{{-5, 0}, {5, 0}};
const Line Y_AXIS{{0, -5}, {0, 5}};

TEST(Fillet, PerpendicularLinesGiveOneCirclePerQuadrantInSignOrder) {
    auto fits = tangent_circles(X_AXIS, Y_AXIS, {}, 1.0);
    ASSERT_EQ(fits.size(), 4u);
    // Positive offsets lie left of each line's direction: above the X axis, and
    // left of the upward Y axis.
    const std::vector<Vec2> centres{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (std::size_t k = 0; k < fits.size(); ++k) {
        const CornerFit& f = fits[k];
        expect_near(f.center, centres[k], 1e-7);
        expect_near(f.point_a, {centres[k].x, 0}, 1e-7);
        expect_near(f.point_b, {0, centres[k].y}, 1e-7);
        EXPECT_NEAR(f.param_a, (centres[k].x + 5) / 10, 1e-9);
        EXPECT_NEAR(f.param_b, (centres[k].y + 5) / 10, 1e-9);
    }
}

TEST(Fillet, RadiusZeroGivesTheMeetingPoint) {
    auto fits = tangent_circles(X_AXIS, Line{{-3, -4}, {1, 4}}, {}, 0.0);
    ASSERT_EQ(fits.size(), 1u);
    expect_near(fits[0].center, {-1, 0}, 1e-7);
    expect_near(fits[0].point_a, {-1, 0}, 1e-7);
    expect_near(fits[0].point_b, {-1, 0}, 1e-7);
}

TEST(Fillet, ParallelLinesHaveNoFillet) {
    // The offsets of lines 2 apart coincide for one sign pair and never cross.
    EXPECT_TRUE(tangent_circles(X_AXIS, Line{{-5, 2}, {5, 2}}, {}, 1.0).empty());
}

TEST(Fillet, LineThroughCircleCentreGivesTwoPerSignPair) {
    const Circle c{{0, 0}, 5};
    auto fits = tangent_circles(Line{{-10, 0}, {10, 0}}, c, {}, 1.0);
    ASSERT_EQ(fits.size(), 8u);
    for (const CornerFit& f : fits) {
        EXPECT_NEAR(std::fabs(f.center.y), 1.0, 1e-7);
        const double r = f.center.len();
        EXPECT_TRUE(std::fabs(r - 4.0) < 1e-7 || std::fabs(r - 6.0) < 1e-7) << r;
        expect_near(f.point_a, {f.center.x, 0}, 1e-7);
        EXPECT_NEAR(f.point_b.len(), 5.0, 1e-9);
        EXPECT_NEAR(f.point_b.dist(f.center), 1.0, 1e-7);
    }
    // Two results of the first sign pair: above the line, inside the circle.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(fits[k].center.y, 1.0, 1e-7);
        EXPECT_NEAR(fits[k].center.len(), 4.0, 1e-7);
    }
}

TEST(Fillet, CrossingAtTheCircleSeamIsReportedOnce) {
    // The offset line y = 0 meets the offset circles at angle 0, where the sampled
    // circle's run both starts and ends.
    auto fits = tangent_circles(Circle{{0, 0}, 5}, Line{{-10, 1}, {10, 1}}, {}, 1.0);
    EXPECT_EQ(fits.size(), 8u);
    for (Vec2 seam : {Vec2{4, 0}, Vec2{6, 0}}) {
        auto at = std::count_if(fits.begin(), fits.end(), [&](const CornerFit& f) { return f.center.dist(seam) < 1e-6; });
        EXPECT_EQ(at, 1) << seam.x;
    }
}

TEST(Fillet, InvalidInputGivesNothing) {
    struct Case {
        const char* name;
        TanCurve a;
        TanCurve b;
        double radius;
    };
    Spline bad;
    bad.degree = 3;
    bad.control = {{0, 0}, {1, 1}};
    const std::vector<Case> cases{
        {"negative radius", X_AXIS, Y_AXIS, -1.0},
        {"infinite radius", X_AXIS, Y_AXIS, INF},
        {"NaN radius", X_AXIS, Y_AXIS, NaN},
        {"zero circle", X_AXIS, Circle{{0, 0}, 0.0}, 1.0},
        {"point line", X_AXIS, Line{{1, 1}, {1, 1}}, 1.0},
        {"flat ellipse", X_AXIS, Ellipse{{0, 0}, {3, 0}, 0.0, 0.0, 0.0}, 1.0},
        {"invalid spline", X_AXIS, bad, 1.0},
        {"non-finite curves", Line{{NaN, 0}, {INF, 1}}, Circle{{INF, 0}, 1.0}, 0.0},
    };
    for (const Case& c : cases) EXPECT_TRUE(tangent_circles(c.a, c.b, {}, c.radius).empty()) << c.name;
}

TEST(Fillet, HintsWidenTheSearchAlongInfiniteLines) {
    // The two short pieces meet far to their left, at (-10, 0).
    const Line a{{0, 0}, {1, 0}};
    const Line b{{0, 1}, {1, 1.1}};
    EXPECT_TRUE(tangent_circles(a, b, {}, 0.0).empty());
    const std::vector<Vec2> hints{{-20, 0}, {NaN, 0}};
    auto fits = tangent_circles(a, b, hints, 0.0);
    ASSERT_EQ(fits.size(), 1u);
    expect_near(fits[0].center, {-10, 0}, 1e-7);
    EXPECT_NEAR(fits[0].param_a, -10.0, 1e-9);
}

TEST(Fillet, EllipseAndLine) {
    // Ellipse x²/16 + y²/4 = 1 and the line y = 2.5 just above its top: two circles
    // of radius 0.5, outside the ellipse and below the line.
    const Ellipse e{{0, 0}, {4, 0}, 0.5, 0.0, 0.0};
    auto fits = tangent_circles(e, Line{{-10, 2.5}, {10, 2.5}}, {}, 0.5);
    ASSERT_EQ(fits.size(), 2u);
    for (const CornerFit& f : fits) {
        EXPECT_NEAR(f.point_a.dist(f.center), 0.5, 1e-7);
        EXPECT_NEAR(f.point_b.dist(f.center), 0.5, 1e-7);
        EXPECT_NEAR(f.point_b.y, 2.5, 1e-9);
        EXPECT_NEAR(f.center.y, 2.0, 1e-7);
        const Vec2 q = f.point_a;
        EXPECT_NEAR(q.x * q.x / 16 + q.y * q.y / 4, 1.0, 1e-9);
    }
}

// Degree 1 through (-5, 0), (0, 0), (0, 0), (5, 0): the middle span stands still.
Spline stalled_axis() {
    Spline s;
    s.degree = 1;
    s.control = {{-5, 0}, {0, 0}, {0, 0}, {5, 0}};
    s.knots = {0, 0, 1, 2, 3, 3};
    return s;
}

TEST(Fillet, SplineWithoutDirectionSplitsTheOffsetIntoRuns) {
    const TanCurve s = stalled_axis();
    auto runs = sample(s, 0.0, 3.0, 1.0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LT(runs[0].back().u, 1.0);
    EXPECT_GT(runs[1].front().u, 2.0);
    EXPECT_EQ(sample(s, 0.0, 3.0, 0.0).size(), 1u);  // points need no direction

    // A circle around the stall meets the offsets on both sides of it.
    auto fits = tangent_circles(s, Circle{{0, 0}, 3}, {}, 1.0);
    EXPECT_TRUE(std::any_of(fits.begin(), fits.end(), [](const CornerFit& f) { return f.param_a < 1.0; }));
    EXPECT_TRUE(std::any_of(fits.begin(), fits.end(), [](const CornerFit& f) { return f.param_a > 2.0; }));
    for (const CornerFit& f : fits) {
        EXPECT_NEAR(std::fabs(f.center.y), 1.0, 1e-7);
        EXPECT_NEAR(f.point_b.dist(f.center), 1.0, 1e-7);
    }
}

// A straight run along y = 0 and a zigzag crossing it `n` times.
std::pair<Run, Run> comb(int n) {
    Run flat, zig;
    for (int k = 0; k <= n; ++k) {
        flat.push_back({double(k), {double(k), 0}});
        zig.push_back({double(k), {k + 0.5, k % 2 == 0 ? 1.0 : -1.0}});
    }
    return {flat, zig};
}

TEST(Fillet, CrossingsStopAtTheirCapsAndTheBudget) {
    auto [flat, zig] = comb(1000);
    Budget plenty;
    auto all = crossings(flat, zig, plenty);
    EXPECT_EQ(all.size(), MAX_CROSSINGS_PER_PAIR);
    EXPECT_FALSE(plenty.used_up());
    // The first crossing: flat at x = 1, zigzag halfway along its first segment.
    EXPECT_NEAR(all[0].first, 1.0, 1e-12);
    EXPECT_NEAR(all[0].second, 0.5, 1e-12);

    Budget tight(20);
    auto some = crossings(flat, zig, tight);
    EXPECT_TRUE(tight.used_up());
    EXPECT_LT(some.size(), 20u);
}

}  // namespace
}  // namespace quorvane::geom::fillet
