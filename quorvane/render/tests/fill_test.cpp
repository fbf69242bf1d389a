#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "quorvane/render/fill.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;
using fill::Ring;

double signed_area(Vec2 a, Vec2 b, Vec2 c) { return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0; }

double total_area(const std::vector<Vec2>& t) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 3 <= t.size(); i += 3) sum += std::abs(signed_area(t[i], t[i + 1], t[i + 2]));
    return sum;
}

// Even-odd inside test of a point against the rings.
bool inside(const std::vector<Ring>& rings, Vec2 p) {
    bool odd = false;
    for (const Ring& r : rings) {
        for (std::size_t i = 0; i < r.size(); ++i) {
            const Vec2 a = r[i], b = r[(i + 1) % r.size()];
            if ((a.y > p.y) != (b.y > p.y) && a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x) odd = !odd;
        }
    }
    return odd;
}

Ring square(double x0, double y0, double side, bool ccw = true) {
    Ring r{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (!ccw) std::reverse(r.begin(), r.end());
    return r;
}

TEST(RenderFill, SquareGivesTwoTrianglesInSweepOrder) {
    const auto t = fill::triangulate_evenodd({square(0, 0, 10)}).triangles;
    const std::vector<Vec2> want{{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(t, want);
}

// Polygons with holes, overlaps and self-intersections: the area under the
// even-odd rule is preserved, every triangle lies inside it, and none is
// turned the wrong way.
TEST(RenderFill, EvenOddAreaPreservedAndNothingOutside) {
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        double area;
        std::size_t triangles;  // 0: not checked
    };
    const std::vector<Case> cases{
        {"square with a hole", {square(0, 0, 10), square(3, 3, 4)}, 84.0, 8},
        {"hole given clockwise", {square(0, 0, 10), square(3, 3, 4, false)}, 84.0, 8},
        {"two overlapping squares leave the overlap empty", {square(0, 0, 10), square(5, 5, 10)}, 150.0, 0},
        {"bow-tie keeps its two lobes", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 50.0, 0},
        {"triangle with a triangular hole", {{{0, 0}, {12, 0}, {6, 12}}, {{4, 2}, {8, 2}, {6, 6}}}, 72.0 - 8.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = fill::triangulate_evenodd(c.rings).triangles;
        ASSERT_EQ(t.size() % 3, 0u);
        EXPECT_NEAR(total_area(t), c.area, 1e-9);
        if (c.triangles != 0) {
            EXPECT_EQ(t.size() / 3, c.triangles);
        }
        for (std::size_t i = 0; i + 3 <= t.size(); i += 3) {
            EXPECT_GE(signed_area(t[i], t[i + 1], t[i + 2]), -1e-12);
            if (std::abs(signed_area(t[i], t[i + 1], t[i + 2])) < 1e-12) continue;
            const Vec2 centroid = (t[i] + t[i + 1] + t[i + 2]) / 3.0;
            EXPECT_TRUE(inside(c.rings, centroid)) << centroid.x << ", " << centroid.y;
        }
    }
}

TEST(RenderFill, UnusableRingsGiveNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<Ring>> cases{
        {{{0, 0}, {10, 10}}},                        // two points
        {{{0, 0}, {10, 0}, {20, 0}}},                // only horizontal edges
        {{{0, 0}, {10, 0}, {nan, 5}}},               // the non-horizontal edges touch a NaN point
        {},
    };
    for (const auto& rings : cases) EXPECT_TRUE(fill::triangulate_evenodd(rings).triangles.empty());
}

// A comb of N teeth has 4N edges that are not horizontal; past 200,000 edges
// nothing is triangulated and the result says it was cut.
Ring comb(std::size_t teeth) {
    Ring r;
    for (std::size_t i = 0; i < teeth; ++i) {
        const double x = 2.0 * static_cast<double>(i);
        r.insert(r.end(), {{x, 0}, {x, 1}, {x + 1, 1}, {x + 1, 0}});
    }
    r.push_back({2.0 * static_cast<double>(teeth), -1});
    r.push_back({0, -1});
    return r;
}

TEST(RenderFill, SweepEdgeLimit) {
    // 2 edges per tooth rise or fall, plus the two closing verticals.
    Ring at_limit = comb(99'999);  // 2 * 99,999 + 2 = 200,000 edges
    const auto ok = fill::triangulate_evenodd({at_limit});
    EXPECT_FALSE(ok.truncated);
    EXPECT_FALSE(ok.triangles.empty());
    at_limit.insert(at_limit.begin(), Vec2{-1, 0.5});  // one more sloped edge
    const auto over = fill::triangulate_evenodd({at_limit});
    EXPECT_TRUE(over.truncated);
    EXPECT_TRUE(over.triangles.empty());
}

// A ring that zigzags across itself keeps splitting intervals; the output stops
// shortly after it passes 6,000,000 points instead of growing without end.
TEST(RenderFill, OutputLimitCutsTheSweep) {
    std::vector<Ring> rings;
    for (int k = 0; k < 2000; ++k) {
        const double y = k * 2.0;
        rings.push_back({{0, y}, {2000, y + 1}, {2000, y}, {0, y + 1}});
    }
    for (int k = 0; k < 600; ++k) rings.push_back({{k * 3.0, -1}, {k * 3.0 + 1, -1}, {k * 3.0 + 1, 4001}, {k * 3.0, 4001}});
    const auto t = fill::triangulate_evenodd(rings);
    EXPECT_TRUE(t.truncated);
    EXPECT_GT(t.triangles.size(), fill::MAX_TRIANGLE_POINTS);
    EXPECT_LE(t.triangles.size(), fill::MAX_TRIANGLE_POINTS + 10'000);  // one interval past the limit at most
}

TEST(RenderFill, WidePolylineStrips) {
    doc::LwPolyline straight;
    straight.vertices = {{{0, 0}}, {{10, 0}}};
    straight.const_width = 2.0;
    const std::vector<Vec2> quad{{0, 1}, {0, -1}, {10, -1}, {0, 1}, {10, -1}, {10, 1}};
    EXPECT_EQ(fill::wide_polyline(straight, 0.01), quad);

    doc::LwPolyline taper;
    taper.vertices = {{{0, 0}, 0.0, 0.0, 4.0}, {{10, 0}}};
    const auto t = fill::wide_polyline(taper, 0.01);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], (Vec2{0, 0}));
    EXPECT_EQ(t[5], (Vec2{10, 2}));

    // A repeated vertex makes no strip and does not shift the widths after it;
    // the closing segment takes the last vertex's widths.
    doc::LwPolyline closed;
    closed.closed = true;
    closed.vertices = {{{0, 0}, 0.0, 2.0, 2.0}, {{10, 0}, 0.0, 2.0, 2.0}, {{10, 0}, 0.0, 4.0, 4.0}, {{10, 10}, 0.0, 6.0, 6.0}};
    const auto c = fill::wide_polyline(closed, 0.01);
    ASSERT_EQ(c.size(), 3u * 6u);
    EXPECT_NEAR(c[6 + 0].x, 8.0, 1e-12);  // (10,0)→(10,10), half of 4 to its left
    EXPECT_NEAR(c[12 + 0].x, 10.0 + 3.0 * std::sqrt(0.5), 1e-9);  // closing segment, half of 6
}

TEST(RenderFill, SpentBudgetTurnsAnArcIntoItsChord) {
    const auto arc = geom::bulge_to_arc({0, 0}, {10, 0}, 1.0);
    ASSERT_TRUE(arc);
    const geom::Segment s = geom::Segment::arc(arc->arc, arc->ccw);
    std::size_t budget = 0;
    std::vector<Vec2> out;
    fill::sample_within(s, budget, out, 0.01);
    ASSERT_EQ(out.size(), 2u);
    budget = 5;
    out.clear();
    fill::sample_within(s, budget, out, 0.01);
    EXPECT_GT(out.size(), 5u);
    EXPECT_EQ(budget, 0u);
}

}  // namespace
}  // namespace quorvane::render
