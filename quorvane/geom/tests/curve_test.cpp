#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/curve.hpp"

namespace quorvane::geom {
namespace {

using ostrel::base::testing::expect_near;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double deg(double d) { return d * PI / 180.0; }

TEST(CurveLine, ProjectAndDistance) {
    Line l{{0.0, 0.0}, {2.0, 0.0}};
    EXPECT_EQ(l.dir(), (Vec2{1.0, 0.0}));
    EXPECT_EQ(l.project({5.0, 3.0}), (Vec2{5.0, 0.0}));  // not clamped
    EXPECT_EQ(l.dist({5.0, 4.0}), 5.0);                   // clamped to the end b
    EXPECT_EQ(l.dist({1.0, -2.0}), 2.0);

    Line dot{{1.0, 1.0}, {1.0, 1.0}};
    EXPECT_EQ(dot.dir(), (Vec2{}));
    EXPECT_EQ(dot.project({4.0, 5.0}), (Vec2{1.0, 1.0}));
    EXPECT_EQ(dot.dist({4.0, 5.0}), 5.0);
}

TEST(CurveCircle, Construction) {
    Circle two = Circle::from_2_points({0.0, 0.0}, {4.0, 0.0});
    EXPECT_EQ(two.center, (Vec2{2.0, 0.0}));
    EXPECT_EQ(two.radius, 2.0);

    EXPECT_FALSE(Circle::from_3_points({0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}));
    EXPECT_FALSE(Circle::from_3_points({0.0, 0.0}, {1.0, NaN}, {2.0, 1.0}));
    EXPECT_FALSE(Circle::from_3_points({1.0, 1.0}, {1.0, 1.0}, {2.0, 1.0}));
    auto c = Circle::from_3_points({0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0});
    ASSERT_TRUE(c);
    expect_near(c->center, {1.0, 1.0});
    EXPECT_NEAR(c->radius, std::sqrt(2.0), 1e-15);
}

TEST(CurveCircle, TangentPoints) {
    Circle c{{1.0, 1.0}, 2.0};
    EXPECT_TRUE(c.tangent_points({1.0, 1.0}).empty());
    EXPECT_TRUE(c.tangent_points({3.0 + 1e-10, 1.0}).empty());
    auto t = c.tangent_points({5.0, 1.0});  // distance 2 * radius: +-60 degrees
    ASSERT_EQ(t.size(), 2u);
    expect_near(t[0], c.center + Vec2::polar(deg(60.0)) * 2.0);
    expect_near(t[1], c.center + Vec2::polar(deg(-60.0)) * 2.0);
}

TEST(CurveCircle, CommonTangents) {
    // Equal circles side by side: external pairs parallel to the centre line, then internal.
    auto eq = Circle::common_tangents({{0.0, 0.0}, 1.0}, {{4.0, 0.0}, 1.0});
    ASSERT_EQ(eq.size(), 4u);
    expect_near(eq[0].first, {0.0, 1.0});
    expect_near(eq[0].second, {4.0, 1.0});
    expect_near(eq[1].first, {0.0, -1.0});
    expect_near(eq[1].second, {4.0, -1.0});
    for (int i = 2; i < 4; ++i) {
        // Internal tangents cross the centre line halfway between equal circles.
        Vec2 mid = Vec2::mid(eq[i].first, eq[i].second);
        expect_near(mid, {2.0, 0.0});
    }
    // Circles touching from outside: no internal pair at the touching point.
    EXPECT_EQ(Circle::common_tangents({{0.0, 0.0}, 1.0}, {{3.0, 0.0}, 2.0}).size(), 2u);
    EXPECT_TRUE(Circle::common_tangents({{0.0, 0.0}, 1.0}, {{0.0, 0.0}, 2.0}).empty());
    EXPECT_TRUE(Circle::common_tangents({{0.0, 0.0}, 1.0}, {{0.5, 0.0}, 3.0}).empty());
    EXPECT_TRUE(Circle::common_tangents({{0.0, 0.0}, NaN}, {{5.0, 0.0}, 1.0}).empty());
}

TEST(CurveCircle, Closest) {
    Circle c{{1.0, 1.0}, 2.0};
    EXPECT_EQ(c.closest({1.0, 1.0}), (Vec2{3.0, 1.0}));
    expect_near(c.closest({1.0, 5.0}), {1.0, 3.0});
}

TEST(CurveCircle, ChordCounts) {
    struct Case {
        double radius, tol;
        std::size_t points;
    };
    const std::vector<Case> cases = {
        {10.0, 0.01, 72},   // acos(0.999) per half chord: 71 chords
        {10.0, 0.0, 2223},  // tolerance raised to 1e-5: 2222 chords
        {10.0, NaN, 2223},
        {1e-10, 0.01, 2},   // degenerate radius: one chord
        {1.0, -1.0, 2223},  // a negative tolerance is raised like 0
        {5.0, 100.0, 3},    // tolerance above the radius: half turns
    };
    for (const Case& c : cases) {
        std::vector<Vec2> pts{{9.0, 9.0}};  // tessellation appends
        Circle{{1.0, 2.0}, c.radius}.tessellate(c.tol, pts);
        ASSERT_EQ(pts.size(), c.points + 1) << c.radius << " " << c.tol;
        EXPECT_EQ(pts[1], pts.back());
        EXPECT_EQ(pts[1], (Vec2{1.0 + c.radius, 2.0}));
    }
}

TEST(CurveArc, Construction) {
    Arc m = Arc::make({0.0, 0.0}, -2.0, -PI / 2.0, 5.0 * PI);
    EXPECT_EQ(m.radius, 2.0);
    EXPECT_NEAR(m.start, 3.0 * PI / 2.0, 1e-15);
    EXPECT_NEAR(m.end, PI, 1e-14);

    for (auto pts : {std::array{Vec2{1.0, 0.0}, Vec2{0.0, 1.0}, Vec2{-1.0, 0.0}},
                     std::array{Vec2{-1.0, 0.0}, Vec2{0.0, 1.0}, Vec2{1.0, 0.0}}}) {
        auto a = Arc::from_3_points(pts[0], pts[1], pts[2]);
        ASSERT_TRUE(a);
        EXPECT_NEAR(a->start, 0.0, 1e-15);
        EXPECT_NEAR(a->end, PI, 1e-15);
        EXPECT_NEAR(a->radius, 1.0, 1e-15);
    }
    // The way through p2 can be the long way round.
    auto longway = Arc::from_3_points({1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0});
    ASSERT_TRUE(longway);
    EXPECT_NEAR(longway->sweep(), 3.0 * PI / 2.0, 1e-14);
    EXPECT_FALSE(Arc::from_3_points({0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}));

    Arc sce = Arc::from_start_center_end({3.0, 0.0}, {1.0, 0.0}, {1.0, -7.0});
    EXPECT_EQ(sce.radius, 2.0);
    EXPECT_EQ(sce.start, 0.0);
    EXPECT_NEAR(sce.end, 3.0 * PI / 2.0, 1e-15);
}

TEST(CurveArc, Bounds) {
    Bounds2 q = Arc{{0.0, 0.0}, 1.0, 0.0, PI / 2.0}.bounds();
    expect_near(q.min, {0.0, 0.0});
    expect_near(q.max, {1.0, 1.0});
    Bounds2 top = Arc{{0.0, 0.0}, 1.0, PI / 4.0, 3.0 * PI / 4.0}.bounds();
    EXPECT_NEAR(top.max.y, 1.0, 1e-15);
    EXPECT_NEAR(top.min.y, std::sqrt(0.5), 1e-15);
    // Through zero: the rightmost point counts.
    Bounds2 wrap = Arc{{0.0, 0.0}, 2.0, deg(350.0), deg(10.0)}.bounds();
    EXPECT_EQ(wrap.max.x, 2.0);
    Bounds2 full = Arc{{1.0, 1.0}, 1.0, 2.0, 2.0}.bounds();
    expect_near(full.min, {0.0, 0.0});
    expect_near(full.max, {2.0, 2.0});
}

TEST(CurveArc, Closest) {
    Arc a{{0.0, 0.0}, 1.0, 0.0, PI / 2.0};
    expect_near(a.closest({2.0, 2.0}), Vec2::polar(PI / 4.0));
    expect_near(a.closest({0.5, -1.0}), {1.0, 0.0});  // outside the sweep, nearer the start
    expect_near(a.closest({-1.0, 0.5}), {0.0, 1.0});  // outside the sweep, nearer the end
    expect_near(a.closest({-1.0, -1.0}), {1.0, 0.0});  // a tie goes to the start
    EXPECT_EQ(a.closest({0.0, 0.0}), a.start_point());
}

TEST(CurveArc, Tessellation) {
    std::vector<Vec2> full;
    Arc{{0.0, 0.0}, 10.0, 1.0, 1.0}.tessellate(0.01, full);
    EXPECT_EQ(full.size(), 72u);
    expect_near(full.front(), full.back(), 1e-12);

    std::vector<Vec2> wrap;
    Arc{{0.0, 0.0}, 10.0, deg(350.0), deg(10.0)}.tessellate(0.01, wrap);
    ASSERT_GE(wrap.size(), 3u);
    expect_near(wrap.front(), Vec2::polar(deg(350.0)) * 10.0);
    expect_near(wrap.back(), Vec2::polar(deg(10.0)) * 10.0);
    for (Vec2 p : wrap) EXPECT_GT(p.x, 9.8);  // never the long way round

    std::vector<Vec2> tiny;
    Arc{{3.0, 4.0}, 1e-10, 0.0, 1.0}.tessellate(0.01, tiny);
    EXPECT_EQ(tiny.size(), 2u);
}

}  // namespace
}  // namespace quorvane::geom
