#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "quorvane/render/clip.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// What a boundary keeps as the corners of its clip region, and which
// boundaries enclose nothing and give no region.
TEST(RenderClip, RegionFromABoundary) {
    using Corners = std::vector<Vec2>;
    const Corners square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        const char* name;
        Corners boundary;
        std::optional<Corners> corners;
    };
    const std::vector<Case> cases{
        {"a square as given", square, square},
        {"clockwise is kept clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, Corners{{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"points that are not finite are dropped", {{0, 0}, {NaN, 1}, {2, 0}, {INF, 0}, {2, 2}, {0, 2}}, square},
        {"repeats within 1e-12 are dropped", {{0, 0}, {2, 0}, {2, 5e-13}, {2, 2}, {2, 2}, {0, 2}}, square},
        {"the ring closed again is opened", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {1e-13, 0}}, square},
        {"a triangle is the least region", {{0, 0}, {1, 0}, {0, 1}}, Corners{{0, 0}, {1, 0}, {0, 1}}},
        {"two corners enclose nothing", {{0, 0}, {1, 1}, {1, 1}, {0, 0}}, std::nullopt},
        {"a line has no height", {{0, 0}, {1, 0}, {2, 0}}, std::nullopt},
        {"a sliver thinner than 1e-12", {{0, 0}, {1, 0}, {1, 1e-13}, {0, 1e-13}}, std::nullopt},
        {"a figure eight with no area", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, std::nullopt},
        {"nothing finite", {{NaN, NaN}, {INF, 1}, {1, -INF}}, std::nullopt},
        {"no points", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto region = clip::PolyClip::make(c.boundary);
        ASSERT_EQ(region.has_value(), c.corners.has_value()) << c.name;
        if (region) {
            EXPECT_EQ(region->points(), *c.corners) << c.name;
        }
    }
}


const std::vector<Vec2> SQUARE{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(RenderClip, InsideTestAndCrossings) {
    const auto r = clip::PolyClip::make(SQUARE);
    ASSERT_TRUE(r);
    const std::vector<std::pair<Vec2, bool>> cases{{{0, 5}, true},   {{5, 0}, true},   {{10, 5}, false},
                                                   {{5, 10}, false}, {{5, 5}, true},   {{-1, 5}, false},
                                                   {{NaN, 5}, false}};
    for (const auto& [p, in] : cases) EXPECT_EQ(r->contains(p), in) << p.x << "," << p.y;
    // Through the corner (10, 10) from outside to outside: one crossing, not two.
    EXPECT_EQ(r->crossings({5, 15}, {15, 5}).size(), 1u);
    EXPECT_EQ(r->crossings({-5, 5}, {15, 5}), (std::vector<double>{0.25, 0.75}));
}

TEST(RenderClip, PolylinesInsideAndOutside) {
    const auto r = clip::PolyClip::make(SQUARE);
    const std::vector<Vec2> within{{1, 1}, {2, 2}, {3, 1}};
    EXPECT_EQ(r->clip_polyline(within), (std::vector<clip::Run>{within}));
    EXPECT_TRUE(r->clip_polyline_outside(within).empty());
    // Leaving and coming back: two runs inside, one outside.
    const std::vector<Vec2> wave{{5, 5}, {15, 5}, {15, 6}, {5, 6}};
    const auto in = r->clip_polyline(wave);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0], (clip::Run{{5, 5}, {10, 5}}));
    EXPECT_EQ(in[1], (clip::Run{{10, 6}, {5, 6}}));
    const auto out = r->clip_polyline_outside(wave);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (clip::Run{{10, 5}, {15, 5}, {15, 6}, {10, 6}}));
    // A ray from inside leaves once; a construction line through the region leaves two runs.
    const auto ray = r->clip_infinite_outside(true, {5, 5}, {1, 0});
    ASSERT_EQ(ray.size(), 1u);
    EXPECT_NEAR(ray[0].front().x, 10.0, 1e-9);
    EXPECT_EQ(r->clip_infinite_outside(false, {5, 5}, {0, 2}).size(), 2u);
}

TEST(RenderClip, TrianglesInsideAndOutside) {
    const auto r = clip::PolyClip::make(SQUARE);
    const std::vector<Vec2> inside{{1, 1}, {3, 1}, {1, 3.0000000001}};
    EXPECT_EQ(r->clip_triangles(inside), inside);  // bit for bit
    EXPECT_TRUE(r->clip_triangles_outside(inside).empty());
    const std::vector<Vec2> straddle{{5, 5}, {15, 5}, {5, 15}};  // area 50, 25 of it inside
    const auto pieces = r->clip_triangles(straddle);
    double area = 0.0;
    for (std::size_t i = 0; i + 3 <= pieces.size(); i += 3) {
        const Vec2 a = pieces[i], b = pieces[i + 1], c = pieces[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
        for (const Vec2& p : {a, b, c}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 10 + 1e-9);
            EXPECT_LE(p.y, 10 + 1e-9);
        }
    }
    EXPECT_NEAR(area, 25.0, 1e-9);
    EXPECT_EQ(r->clip_triangles_outside(straddle), straddle);
}

TEST(RenderClip, RectangleClippers) {
    const geom::Bounds2 rect{{0, 0}, {10, 10}};
    EXPECT_FALSE(clip::clip_infinite(rect, true, {5, 5}, {0, 0}));
    EXPECT_FALSE(clip::clip_infinite(rect, true, {20, 5}, {1, 0}));  // pointing away
    const auto line = clip::clip_infinite(rect, false, {20, 5}, {1, 0});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->first, (Vec2{0, 5}));
    EXPECT_EQ(line->second, (Vec2{10, 5}));
    const auto top = clip::clip_params(rect, {0, 10}, {10, 0}, 0, 1);  // along the top edge
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, (std::pair<double, double>{0, 1}));
    const std::vector<Vec2> poly{{-5, 5}, {5, -5}, {15, 5}, {5, 15}};
    EXPECT_EQ(clip::clip_polygon(poly, rect).size(), 8u);
    EXPECT_TRUE(clip::clip_polygon(poly, geom::Bounds2::empty()).empty());
    const auto runs = clip::clip_polyline(std::vector<Vec2>{{-5, 5}, {5, 5}, {5, 20}}, rect);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (clip::Run{{0, 5}, {5, 5}, {5, 10}}));
}

TEST(RenderClip, BoundaryEntities) {
    const auto circle = clip::boundary_polygon(doc::EntityKind{doc::Circle{{1, 2, 0}, 5.0}});
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->size(), 50u);
    EXPECT_EQ(circle->front(), (Vec2{6, 2}));
    EXPECT_FALSE(clip::boundary_polygon(doc::EntityKind{doc::Circle{{0, 0, 0}, 1e-9}}));
    EXPECT_FALSE(clip::boundary_polygon(doc::EntityKind{doc::Arc{{0, 0, 0}, 1.0, 0.0, 1.0}}));
    EXPECT_FALSE(clip::boundary_polygon(doc::EntityKind{doc::Ellipse{{0, 0, 0}, {2, 0, 0}, 0.5, 0.0, 1.0}}));
    EXPECT_TRUE(clip::boundary_polygon(doc::EntityKind{doc::Ellipse{{0, 0, 0}, {2, 0, 0}, 0.5, 0.0, 0.0}}));
    doc::LwPolyline open;
    open.vertices = {{{0, 0}}, {{10, 0}}, {{10, 10}}};
    EXPECT_FALSE(clip::boundary_polygon(doc::EntityKind{open}));
    doc::LwPolyline closed = open;
    closed.closed = true;
    closed.vertices[2].bulge = 1.0;  // the closing segment is an arc: more than three points
    const auto bulged = clip::boundary_polygon(doc::EntityKind{closed});
    ASSERT_TRUE(bulged);
    EXPECT_GT(bulged->size(), 10u);
}

TEST(RenderClip, LongBoundariesAreDecimated) {
    std::vector<Vec2> ring;
    for (int i = 0; i < 8193; ++i) {
        const double a = i * 2.0 * 3.141592653589793 / 8193;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    const auto cleaned = clip::clean_polygon(ring);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->size(), 2731u);  // every third point
    EXPECT_EQ((*cleaned)[1], ring[3]);
}

}  // namespace
}  // namespace quorvane::render
