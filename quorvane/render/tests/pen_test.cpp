#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "quorvane/render/pen.hpp"

namespace quorvane::render::pen {
namespace {

using geom::Vec2;

bool all_ccw(const std::vector<Vec2>& t) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        if ((t[i + 1] - t[i]).cross(t[i + 2] - t[i]) <= 0.0) return false;
    }
    return t.size() % 3 == 0;
}

double max_dist(const std::vector<Vec2>& t, Vec2 from) {
    double d = 0.0;
    for (const Vec2& p : t) d = std::max(d, (p - from).len());
    return d;
}

DisplayList one_stroke(float width, std::vector<Vec2> pts, Pen pen) {
    DisplayList l;
    DPrim p;
    p.kind = PrimKind::Stroke;
    p.width = width;
    p.count = static_cast<std::uint32_t>(pts.size());
    p.owner = 7;
    p.rgb[0] = 9;
    l.points = std::move(pts);
    l.prims.push_back(p);
    l.pens.push_back(pen);
    return l;
}

TEST(RenderPen, WhichStrokesAreOutlined) {
    struct Case {
        float width;
        Pen pen;
        bool outlined;
    };
    const Case cases[] = {
        {0.25f, {EndRound, JoinRound, 0}, false},
        {0.26f, {EndRound, JoinObject, 0}, true},
        {0.26f, {EndObject, JoinRound, 0}, true},
        {2.0f, {EndObject, JoinObject, Crosshatch}, false},
    };
    for (const Case& c : cases) {
        DisplayList l = one_stroke(c.width, {{0, 0}, {10, 0}}, c.pen);
        apply(l, 1.0);
        EXPECT_TRUE(l.pens.empty());
        EXPECT_EQ(l.prims[0].kind == PrimKind::Fill, c.outlined) << c.width;
        if (c.outlined) {
            EXPECT_EQ(l.prims[0].width, 0.0f);
            EXPECT_EQ(l.prims[0].owner, 7u);
            EXPECT_EQ(l.prims[0].rgb[0], 9);
            EXPECT_TRUE(all_ccw({l.tri_points.begin() + l.prims[0].start, l.tri_points.end()}));
        }
    }
}

TEST(RenderPen, UnusableScaleDropsThePensAndChangesNothing) {
    for (double mm : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        DisplayList l = one_stroke(1.0f, {{0, 0}, {10, 0}}, {EndRound, JoinRound, 0});
        apply(l, mm);
        EXPECT_TRUE(l.pens.empty());
        EXPECT_EQ(l.prims[0].kind, PrimKind::Stroke);
    }
}

TEST(RenderPen, CapsOfASinglePoint) {
    EXPECT_EQ(stroke(std::vector<Vec2>{{1, 1}}, EndRound, 0, 0.5).size(), 24u * 3);
    EXPECT_EQ(stroke(std::vector<Vec2>{{1, 1}}, Butt, 0, 0.5).size(), 0u);
    const std::vector<Vec2> square = stroke(std::vector<Vec2>{{0, 0}}, EndSquare, 0, 0.5);
    ASSERT_EQ(square.size(), 12u);
    double minx = 9, maxx = -9, miny = 9, maxy = -9;
    for (Vec2 p : square) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    EXPECT_DOUBLE_EQ(maxx - minx, 1.0);
    EXPECT_DOUBLE_EQ(maxy - miny, 1.0);
}

TEST(RenderPen, RoundEndsLieOutsideTheBodyWhicheverWayTheLineRuns) {
    for (bool reversed : {false, true}) {
        std::vector<Vec2> line{{0, 0}, {10, 0}};
        if (reversed) std::swap(line[0], line[1]);
        const std::vector<Vec2> t = stroke(line, EndRound, JoinObject, 1.0);
        EXPECT_TRUE(all_ccw(t));
        double minx = 1e9, maxx = -1e9;
        for (Vec2 p : t) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        EXPECT_NEAR(minx, -1.0, 1e-12);
        EXPECT_NEAR(maxx, 11.0, 1e-12);
    }
}

TEST(RenderPen, JoinsAndClosedPolylines) {
    // A closed square (its last point repeating the first) has four joins and no caps.
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(stroke(square, EndRound, Bevel, 1.0).size(), (4 * 2 + 4) * 3u);
    // A right-angled miter reaches half width × √2 from the vertex.
    const std::vector<Vec2> corner{{0, 0}, {10, 0}, {10, 10}};
    std::vector<Vec2> t = stroke(corner, Butt, Miter, 1.0);
    ASSERT_EQ(t.size(), (2 * 2 + 2) * 3u);
    const std::vector<Vec2> join(t.begin() + 12, t.end());
    EXPECT_NEAR(max_dist(join, {10, 0}), std::sqrt(2.0), 1e-12);
    // A turn of 170° falls back to a bevel: one join triangle.
    const double a = 10.0 * std::numbers::pi / 180.0;
    const std::vector<Vec2> sharp{{0, 0}, {10, 0}, {10 - 10 * std::cos(a), 10 * std::sin(a)}};
    EXPECT_EQ(stroke(sharp, Butt, Miter, 1.0).size(), (2 * 2 + 1) * 3u);
}

TEST(RenderPen, CheckerboardCellsAlternate) {
    const std::vector<Vec2> tris{{0, 0}, {2, 0}, {2, 2}, {0, 0}, {2, 2}, {0, 2}};
    std::uint64_t budget = PATTERN_CELL_BUDGET;
    const auto out = pattern(tris, Checkerboard, budget, 1.0);
    ASSERT_TRUE(out);
    EXPECT_TRUE(all_ccw(*out));
    double area = 0.0;
    for (std::size_t i = 0; i < out->size(); i += 3) area += ((*out)[i + 1] - (*out)[i]).cross((*out)[i + 2] - (*out)[i]) / 2;
    EXPECT_NEAR(area, 2.0, 1e-9);  // half of the 2 × 2 square in 0.5 × 0.5 cells
    EXPECT_LT(budget, PATTERN_CELL_BUDGET);
}

TEST(RenderPen, PatternOverBudgetStaysSolidAndLaterSmallerOnesFit) {
    DisplayList l;
    l.tri_points = {{0, 0}, {3000, 0}, {0, 3000}, {0, 0}, {1, 0}, {0, 1}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        DPrim p;
        p.kind = PrimKind::Fill;
        p.start = 3 * i;
        p.count = 3;
        l.prims.push_back(p);
        l.pens.push_back({0, 0, Checkerboard});
    }
    apply(l, 1.0);
    EXPECT_EQ(l.prims[0].start, 0u);  // unchanged: 6000 × 6000 cells are too many
    EXPECT_EQ(l.prims[0].count, 3u);
    EXPECT_GE(l.prims[1].start, 6u);  // patterned
    EXPECT_FALSE(pattern(l.tri_points, FillObject, *std::make_unique<std::uint64_t>(5), 0.0));
}

}  // namespace
}  // namespace quorvane::render::pen
