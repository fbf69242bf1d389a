#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/region.hpp"
#include "quorvane/geom/region_faces.hpp"

namespace quorvane::geom {
// Readable failure messages; internal linkage so that other test files may have their own.
[[maybe_unused]] static void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace quorvane::geom

namespace quorvane::geom::region {
namespace {

constexpr double MERGE = 1e-6;
constexpr double NO_GAP = 0.0;

// A 10 x 10 square drawn as four separate lines, counter-clockwise.
std::vector<Polyline> square_lines() {
    return {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};
}

Polyline closed_rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A closed polyline approximating a circle, drawn clockwise so that the tests see
// the outline normalised to counter-clockwise.
Polyline circle(Vec2 c, double r, int n) {
    Polyline out;
    for (int k = 0; k <= n; ++k) {
        double a = -TAU * (k % n) / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

std::size_t count_of(const std::vector<Vec2>& pts, Vec2 p) {
    return static_cast<std::size_t>(std::count_if(pts.begin(), pts.end(), [&](Vec2 q) { return q.dist(p) < 1e-9; }));
}

void expect_on_circle(const std::vector<Vec2>& pts, Vec2 c, double r) {
    for (Vec2 p : pts) EXPECT_NEAR(p.dist(c), r, 1e-9);
}

TEST(Region, SquareOfSeparateLines) {
    auto b = boundary_at_gap(square_lines(), {3, 4}, MERGE, NO_GAP);
    ASSERT_TRUE(b);
    // The ray first meets the right side, walked upwards with the point on its left.
    EXPECT_EQ(b->outer, (std::vector<Vec2>{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_TRUE(b->islands.empty());
    EXPECT_EQ(b->sources, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(enclosing_loop_gap(square_lines(), {3, 4}, MERGE, NO_GAP), b->outer);
}

TEST(Region, CircleInsideSquareIsAnIslandUnlessPickedInside) {
    auto lines = square_lines();
    lines.push_back(circle({5, 5}, 2, 32));

    auto around = boundary_at_gap(lines, {1, 1}, MERGE, NO_GAP);
    ASSERT_TRUE(around);
    EXPECT_EQ(around->outer.size(), 4u);
    EXPECT_EQ(around->sources, (std::vector<std::size_t>{0, 1, 2, 3}));
    ASSERT_EQ(around->islands.size(), 1u);
    const Island& island = around->islands[0];
    EXPECT_EQ(island.boundary.size(), 32u);
    expect_on_circle(island.boundary, {5, 5}, 2);
    EXPECT_GT(signed_area(island.boundary), 0.0);
    EXPECT_EQ(island.sources, (std::vector<std::size_t>{4}));

    auto inside = boundary_at_gap(lines, {5, 5.5}, MERGE, NO_GAP);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->outer.size(), 32u);
    expect_on_circle(inside->outer, {5, 5}, 2);
    EXPECT_GT(signed_area(inside->outer), 0.0);
    EXPECT_TRUE(inside->islands.empty());
    EXPECT_EQ(inside->sources, (std::vector<std::size_t>{4}));
}

TEST(Region, IslandsAreTheirWholeComponentButOnlyClosedParts) {
    auto lines = square_lines();
    lines.push_back(closed_rect(2, 2, 4, 4));         // 4: island
    lines.push_back({{3, 3.5}, {3, 4.5}, {3.5, 5}});  // 5: crosses the island's top, dangles out
    lines.push_back({{6, 6}, {8, 8}});                // 6: open stroke, no island
    lines.push_back({{6, 2}, {8, 2}, {7, 3}, {6, 2}});  // 7: triangle touching nothing
    lines.push_back({{5, 0}, {5, 1}});                // 8: stub on the outer boundary

    auto b = boundary_at_gap(lines, {9, 9}, MERGE, NO_GAP);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->islands.size(), 2u);
    EXPECT_EQ(b->islands[0].boundary.size(), 5u);  // the square with the crossing point on its top
    EXPECT_DOUBLE_EQ(signed_area(b->islands[0].boundary), 4.0);
    EXPECT_EQ(b->islands[0].sources, (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(b->islands[1].boundary.size(), 3u);
    EXPECT_DOUBLE_EQ(signed_area(b->islands[1].boundary), 1.0);
    EXPECT_EQ(b->islands[1].sources, (std::vector<std::size_t>{7}));
    // The stub belongs to the outer loop's component; its edge is walked in and out.
    EXPECT_EQ(b->sources, (std::vector<std::size_t>{0, 1, 2, 3, 8}));
    EXPECT_DOUBLE_EQ(signed_area(b->outer), 100.0);
}

TEST(Region, StrokeReachingIntoTheFaceIsWalkedOutAndBack) {
    auto lines = square_lines();
    lines.push_back({{0, 5}, {4, 5}});
    auto loop = enclosing_loop_gap(lines, {5, 2}, MERGE, NO_GAP);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->size(), 7u);
    EXPECT_EQ(count_of(*loop, {0, 5}), 2u);
    EXPECT_EQ(count_of(*loop, {4, 5}), 1u);
    EXPECT_DOUBLE_EQ(signed_area(*loop), 100.0);
}

TEST(Region, NoBoundaryFound) {
    EXPECT_FALSE(boundary_at_gap(square_lines(), {11, 5}, MERGE, NO_GAP));
    EXPECT_FALSE(enclosing_loop_gap(square_lines(), {-1, 5}, MERGE, NO_GAP));
    EXPECT_FALSE(boundary_at_gap({}, {0, 0}, MERGE, NO_GAP));
}

TEST(Region, GapInOneSideIsBridgedWithinTheGapTolerance) {
    // The bottom side stops 0.5 short of the rest of the square.
    const std::vector<Polyline> lines{{{0, 0}, {4.75, 0}}, {{5.25, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}};
    struct Case {
        double gap;
        bool found;
    };
    for (Case c : {Case{1.0, true}, Case{0.4, false}}) {
        auto b = boundary_at_gap(lines, {5, 5}, MERGE, c.gap);
        ASSERT_EQ(b.has_value(), c.found) << c.gap;
        if (!b) continue;
        EXPECT_DOUBLE_EQ(signed_area(b->outer), 100.0);
        EXPECT_EQ(b->sources, (std::vector<std::size_t>{0, 1}));
    }
}

TEST(Region, OnlyTheFirst64CrossingsOfTheRayAreTried) {
    // Short strokes across the ray give two-vertex faces that are passed over.
    struct Case {
        int strokes;
        bool found;
    };
    for (Case c : {Case{63, true}, Case{64, false}}) {
        auto lines = square_lines();
        for (int k = 0; k < c.strokes; ++k) {
            double x = 1.0 + 0.1 * k;
            lines.push_back({{x, 4.9}, {x, 5.1}});
        }
        EXPECT_EQ(boundary_at_gap(lines, {0.5, 5}, MERGE, NO_GAP).has_value(), c.found) << c.strokes;
    }
}

TEST(Region, Outline) {
    // Two squares that overlap: one piece, outlined around both.
    std::vector<Polyline> overlapping{closed_rect(0, 0, 2, 2), closed_rect(1, 1, 3, 3)};
    auto both = outline(overlapping, MERGE, NO_GAP);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), 8u);
    EXPECT_DOUBLE_EQ(signed_area(*both), 7.0);

    auto tailed = square_lines();
    tailed.push_back({{10, 10}, {15, 15}});
    auto sq = outline(tailed, MERGE, NO_GAP);
    ASSERT_TRUE(sq);
    EXPECT_EQ(*sq, (std::vector<Vec2>{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    std::vector<Polyline> apart{closed_rect(0, 0, 1, 1), closed_rect(5, 5, 6, 6)};
    EXPECT_FALSE(outline(apart, MERGE, NO_GAP));
    std::vector<Polyline> open{{{0, 0}, {1, 0}, {1, 1}}};
    EXPECT_FALSE(outline(open, MERGE, NO_GAP));
}

TEST(Region, InteriorPoint) {
    // An L whose lower arm is the wider one.
    const std::vector<Vec2> ell{{0, 0}, {10, 0}, {10, 6}, {2, 6}, {2, 10}, {0, 10}};
    EXPECT_EQ(interior_point(ell), (Vec2{5, 5}));

    const std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_EQ(interior_point(square), (Vec2{2, 2}));

    const std::vector<std::vector<Vec2>> none{
        {},
        {{0, 0}, {1, 1}},
        {{0, 1}, {5, 1}, {9, 1}},
        {{std::nan(""), 0}, {1, std::nan("")}, {INFINITY, 2}},
    };
    for (const auto& poly : none) EXPECT_FALSE(interior_point(poly));
}

TEST(RegionFaces, TraceAndComponentsAndPrune) {
    // A triangle 0-1-2 with a tail 2-3-4, and a lone edge 5-6.
    Graph g;
    g.vertices = {{0, 0}, {2, 0}, {1, 2}, {1, 4}, {1, 6}, {5, 5}, {6, 5}};
    g.adjacency = {{1, 2}, {0, 2}, {0, 1, 3}, {2, 4}, {3}, {6}, {5}};

    EXPECT_EQ(trace(g, 0, 1, 16), (Loop{0, 1, 2}));
    // The outside, clockwise, walks the tail out and back.
    EXPECT_EQ(trace(g, 1, 0, 16), (Loop{1, 0, 2, 3, 4, 3, 2}));
    EXPECT_FALSE(trace(g, 1, 0, 6));
    EXPECT_FALSE(trace(g, 0, 9, 16));

    EXPECT_EQ(components(g), (std::vector<std::size_t>{0, 0, 0, 0, 0, 1, 1}));

    Graph h = prune(g);
    EXPECT_EQ(h.vertices, g.vertices);
    EXPECT_EQ(h.adjacency, (std::vector<std::vector<std::size_t>>{{1, 2}, {0, 2}, {0, 1}, {}, {}, {}, {}}));
    EXPECT_TRUE(h.starts.empty());

    auto out = outside(h, 0, 8);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<Vec2>{{2, 0}, {1, 2}, {0, 0}}));
    EXPECT_FALSE(outside(h, 3, 8));
}

}  // namespace
}  // namespace quorvane::geom::region
