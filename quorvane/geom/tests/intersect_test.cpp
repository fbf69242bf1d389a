#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/intersect.hpp"

namespace quorvane::geom {
namespace {

using ostrel::base::testing::expect_near;

TEST(IntersectLines, SegmentSlackAtTheEnds) {
    Line base{{0.0, 0.0}, {1.0, 0.0}};
    struct Case {
        double x;
        bool hit;
    };
    const std::vector<Case> cases = {
        {1.0, true}, {1.0 + 5e-10, true}, {1.000000002, false}, {-5e-10, true}, {-2e-9, false}, {0.5, true}};
    for (const Case& c : cases) {
        auto p = line_line(base, {{c.x, -1.0}, {c.x, 1.0}});
        ASSERT_EQ(p.has_value(), c.hit) << c.x;
        if (p) expect_near(*p, {c.x, 0.0});
    }
    // The other segment's own range counts as well.
    EXPECT_FALSE(line_line(base, {{0.5, 1.0}, {0.5, 2.0}}));
}

TEST(IntersectLines, ParallelAndCollinear) {
    EXPECT_FALSE(line_line({{0.0, 0.0}, {2.0, 0.0}}, {{1.0, 0.0}, {3.0, 0.0}}));
    EXPECT_FALSE(line_line_infinite({0.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {5.0, 6.0}));
    EXPECT_FALSE(line_line_infinite({0.0, 0.0}, {0.0, 0.0}, {0.0, 1.0}, {5.0, 6.0}));
    // Parallel at any scale: the test is relative to the lengths.
    constexpr double tiny = 0x1p-20;
    EXPECT_FALSE(line_line_infinite({0.0, 0.0}, {tiny, tiny}, {0.0, 1.0}, {tiny, 1.0 + tiny}));
}

TEST(IntersectLines, InfiniteParameters) {
    auto hit = line_line_infinite({0.0, 0.0}, {1.0, 0.0}, {2.0, 1.0}, {2.0, 2.0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->p, (Vec2{2.0, 0.0}));
    EXPECT_EQ(hit->t, 2.0);
    EXPECT_EQ(hit->u, -1.0);
}

TEST(IntersectLineCircle, Cases) {
    Circle unit{{0.0, 0.0}, 1.0};
    auto touch = line_circle({{-5.0, 1.0}, {5.0, 1.0}}, unit);
    ASSERT_EQ(touch.size(), 1u);
    expect_near(touch[0].p, {0.0, 1.0});
    EXPECT_EQ(touch[0].t, 0.5);
    EXPECT_EQ(line_circle({{-5.0, 1.0 - 1e-13}, {5.0, 1.0 - 1e-13}}, unit).size(), 1u);
    EXPECT_TRUE(line_circle({{-5.0, 1.0 + 1e-6}, {5.0, 1.0 + 1e-6}}, unit).empty());

    auto through = line_circle({{5.0, 0.0}, {-5.0, 0.0}}, unit);  // ordered by t, not by x
    ASSERT_EQ(through.size(), 2u);
    expect_near(through[0].p, {1.0, 0.0});
    expect_near(through[1].p, {-1.0, 0.0});
    EXPECT_NEAR(through[0].t, 0.4, 1e-15);
    EXPECT_NEAR(through[1].t, 0.6, 1e-15);

    EXPECT_TRUE(line_circle({{0.0, 0.0}, {1e-10, 0.0}}, unit).empty());
    EXPECT_TRUE(line_circle({{0.0, 0.0}, {1.0, 0.0}}, {{0.0, 0.0}, std::nan("")}).empty());
    EXPECT_TRUE(line_circle({{HUGE_VAL, 0.0}, {1.0, 0.0}}, unit).empty());
}

TEST(IntersectCircles, Cases) {
    Circle a{{0.0, 0.0}, 1.0};
    auto touch = circle_circle(a, {{2.0, 0.0}, 1.0});
    ASSERT_EQ(touch.size(), 1u);
    expect_near(touch[0], {1.0, 0.0});

    auto two = circle_circle(a, {{1.0, 0.0}, 1.0});
    ASSERT_EQ(two.size(), 2u);
    expect_near(two[0], {0.5, std::sqrt(3.0) / 2.0});
    expect_near(two[1], {0.5, -std::sqrt(3.0) / 2.0});
    auto swapped = circle_circle({{1.0, 0.0}, 1.0}, a);
    ASSERT_EQ(swapped.size(), 2u);
    expect_near(swapped[0], two[1]);
    expect_near(swapped[1], two[0]);

    // Unequal radii: the left point comes first whichever circle is the base.
    for (auto [c1, c2] : {std::pair{Circle{{0.0, 0.0}, 3.0}, Circle{{3.0, 0.0}, 1.0}},
                          std::pair{Circle{{3.0, 0.0}, 1.0}, Circle{{0.0, 0.0}, 3.0}}}) {
        auto pts = circle_circle(c1, c2);
        ASSERT_EQ(pts.size(), 2u);
        Vec2 dir = c2.center - c1.center;
        EXPECT_GT(dir.cross(pts[0] - c1.center), 0.0);
        EXPECT_LT(dir.cross(pts[1] - c1.center), 0.0);
        for (Vec2 p : pts) {
            EXPECT_NEAR((p - c1.center).len(), c1.radius, 1e-12);
            EXPECT_NEAR((p - c2.center).len(), c2.radius, 1e-12);
        }
    }

    EXPECT_TRUE(circle_circle(a, {{0.0, 0.0}, 2.0}).empty());
    EXPECT_TRUE(circle_circle(a, {{0.2, 0.0}, 3.0}).empty());
    EXPECT_TRUE(circle_circle(a, {{5.0, 0.0}, 1.0}).empty());
    EXPECT_TRUE(circle_circle(a, {{1.0, 0.0}, -1.0}).empty());
    EXPECT_TRUE(circle_circle(a, {{1.0, 0.0}, HUGE_VAL}).empty());
}

TEST(IntersectCircles, NearTouchIsOnePointAtEveryScale) {
    // Overlapping by a rounding-sized amount: one tangent point, not two close ones.
    for (double s : {1e-6, 1.0, 1e6, 1e12}) {
        auto pts = circle_circle({{0.0, 0.0}, s}, {{s * (2.0 - 1e-13), 0.0}, s});
        ASSERT_EQ(pts.size(), 1u) << s;
        expect_near(pts[0], {s, 0.0}, 1e-12 * s);
    }
    // A real overlap at the same scales still gives two points.
    for (double s : {1e-6, 1e6}) EXPECT_EQ(circle_circle({{0.0, 0.0}, s}, {{s * 1.999, 0.0}, s}).size(), 2u);
}

TEST(IntersectSegments, LinePieces) {
    Segment a = Segment::line({0.0, 0.0}, {1.0, 0.0});
    Segment b = Segment::line({3.0, -1.0}, {3.0, 1.0});
    EXPECT_TRUE(intersect_segments_ext(a, b, false).empty());
    auto ext = intersect_segments_ext(a, b, true);
    ASSERT_EQ(ext.size(), 1u);
    expect_near(ext[0], {3.0, 0.0});
    EXPECT_TRUE(intersect_segments_ext(a, Segment::line({0.0, 1.0}, {1.0, 1.0}), true).empty());
}

TEST(IntersectSegments, LineAndArcEitherOrder) {
    Segment line = Segment::line({-2.0, 0.0}, {-1.5, 0.0});
    Segment arc = Segment::arc(Arc{{0.0, 0.0}, 1.0, 0.0, PI}, false);
    EXPECT_TRUE(intersect_segments_ext(line, arc, false).empty());
    EXPECT_TRUE(intersect_segments_ext(arc, line, false).empty());
    for (auto pts : {intersect_segments_ext(line, arc, true), intersect_segments_ext(arc, line, true)}) {
        ASSERT_EQ(pts.size(), 2u);
        expect_near(pts[0], {-1.0, 0.0});
        expect_near(pts[1], {1.0, 0.0});
    }
    // A line through the circle meets the upper arc only where the sweep allows.
    auto vertical = intersect_segments_ext(Segment::line({0.5, -2.0}, {0.5, 2.0}), arc, false);
    ASSERT_EQ(vertical.size(), 1u);
    expect_near(vertical[0], {0.5, std::sqrt(0.75)});
    // A negative stored radius is read as its magnitude.
    Segment neg = Segment::arc(Arc{{0.0, 0.0}, -1.0, 0.0, PI}, true);
    EXPECT_EQ(intersect_segments_ext(Segment::line({0.5, -2.0}, {0.5, 2.0}), neg, false).size(), 1u);
}

TEST(IntersectSegments, ArcEndsAndSweeps) {
    // Two arcs whose circles cross only outside both sweeps.
    Segment a = Segment::arc(Arc{{0.0, 0.0}, 1.0, PI, 3.0 * PI / 2.0}, true);
    Segment b = Segment::arc(Arc{{1.0, 0.0}, 1.0, 130.0 * PI / 180.0, 230.0 * PI / 180.0}, true);
    EXPECT_TRUE(intersect_segments_ext(a, b, false).empty());
    EXPECT_EQ(intersect_segments_ext(a, b, true).size(), 2u);

    // An arc that ends exactly at the crossing still yields it.
    Segment upto = Segment::arc(Arc{{0.0, 0.0}, 1.0, 0.0, PI / 3.0}, true);
    Segment other = Segment::arc(Arc{{1.0, 0.0}, 1.0, PI / 2.0, PI}, true);
    auto pts = intersect_segments_ext(upto, other, false);
    ASSERT_EQ(pts.size(), 1u);
    expect_near(pts[0], {0.5, std::sqrt(3.0) / 2.0});

    Segment line_to_end = Segment::line({0.0, 0.0}, {0.5, std::sqrt(3.0) / 2.0});
    EXPECT_EQ(intersect_segments_ext(line_to_end, upto, false).size(), 1u);
}

}  // namespace
}  // namespace quorvane::geom
