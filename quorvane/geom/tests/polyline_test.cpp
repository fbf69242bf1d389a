#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::geom {
namespace {

using ostrel::base::testing::expect_near;

Polyline square(double bulge, bool ccw = true) {
    std::vector<Vec2> pts{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
    if (!ccw) std::reverse(pts.begin(), pts.end());
    Polyline pl = Polyline::from_points(pts, true);
    for (PolyVertex& v : pl.vertices) v.bulge = bulge;
    return pl;
}

TEST(PolylineBulge, HalfCircles) {
    auto ccw = bulge_to_arc({0.0, 0.0}, {2.0, 0.0}, 1.0);
    ASSERT_TRUE(ccw);
    expect_near(ccw->arc.center, {1.0, 0.0});
    EXPECT_NEAR(ccw->arc.radius, 1.0, 1e-15);
    EXPECT_NEAR(ccw->arc.start, PI, 1e-15);
    EXPECT_NEAR(ccw->arc.end, 0.0, 1e-15);
    EXPECT_TRUE(ccw->ccw);
    expect_near(Segment{*ccw}.at(0.5), {1.0, -1.0});

    auto cw = bulge_to_arc({0.0, 0.0}, {2.0, 0.0}, -1.0);
    ASSERT_TRUE(cw);
    EXPECT_NEAR(cw->arc.start, 0.0, 1e-15);
    EXPECT_NEAR(cw->arc.end, PI, 1e-15);
    EXPECT_FALSE(cw->ccw);
    Segment s{*cw};
    expect_near(s.at(0.5), {1.0, 1.0});
    expect_near(s.start(), {0.0, 0.0});
    expect_near(s.end(), {2.0, 0.0});
}

TEST(PolylineBulge, StraightOrDegenerate) {
    EXPECT_FALSE(bulge_to_arc({0.0, 0.0}, {2.0, 0.0}, 1e-13));
    EXPECT_FALSE(bulge_to_arc({0.0, 0.0}, {1e-10, 0.0}, 1.0));
    EXPECT_FALSE(bulge_to_arc({0.0, 0.0}, {2.0, 0.0}, std::nan("")));
    EXPECT_FALSE(bulge_to_arc({0.0, 0.0}, {2.0, 0.0}, HUGE_VAL));
}

TEST(PolylineBulge, CentreSideFollowsBulgeMagnitude) {
    Vec2 a{0.0, 0.0}, b{2.0, 0.0};
    for (double bulge : {2.0, 0.5, -2.0, -0.5}) {
        auto arc = bulge_to_arc(a, b, bulge);
        ASSERT_TRUE(arc);
        Segment s{*arc};
        Vec2 middle = s.at(0.5);
        bool same_side = (middle.y > 0.0) == (arc->arc.center.y > 0.0);
        EXPECT_EQ(same_side, std::fabs(bulge) > 1.0) << bulge;
        EXPECT_NEAR(arc->arc.sweep(), 4.0 * std::atan(std::fabs(bulge)), 1e-12);
        expect_near(s.start(), a);
        expect_near(s.end(), b);
        // The arc of a positive bulge turns left of the chord direction: its middle is below.
        EXPECT_EQ(middle.y < 0.0, bulge > 0.0);
    }
}

TEST(PolylineSegment, TangentAndTessellationFollowTravel) {
    Segment cw{*bulge_to_arc({0.0, 0.0}, {2.0, 0.0}, -1.0)};
    expect_near(cw.tangent(0.0), {0.0, 1.0});
    expect_near(cw.tangent(0.5), {1.0, 0.0});
    std::vector<Vec2> pts{{7.0, 7.0}};
    cw.tessellate(0.01, pts);
    ASSERT_GT(pts.size(), 3u);
    EXPECT_EQ(pts[0], (Vec2{7.0, 7.0}));  // only the appended part is reversed
    expect_near(pts[1], {0.0, 0.0});
    expect_near(pts.back(), {2.0, 0.0});

    Segment line = Segment::line({1.0, 1.0}, {1.0, 1.0});
    EXPECT_EQ(line.tangent(0.3), (Vec2{}));
    std::vector<Vec2> lp;
    Segment::line({0.0, 0.0}, {4.0, 0.0}).tessellate(0.01, lp);
    EXPECT_EQ(lp, (std::vector<Vec2>{{0.0, 0.0}, {4.0, 0.0}}));
}

TEST(PolylineSegments, PiecesAndDroppedOnes) {
    Polyline one{{{{1.0, 1.0}, 0.0, 0.0, 0.0}}, false};
    EXPECT_TRUE(one.segments().empty());
    one.closed = true;
    EXPECT_TRUE(one.segments().empty());
    one.vertices[0].bulge = 0.5;
    auto zero_len = one.segments();
    ASSERT_EQ(zero_len.size(), 1u);
    ASSERT_TRUE(zero_len[0].as_line());
    EXPECT_EQ(zero_len[0].as_line()->a, zero_len[0].as_line()->b);

    Polyline dup = Polyline::from_points(std::vector<Vec2>{{0.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}}, false);
    EXPECT_EQ(dup.segments().size(), 2u);
    EXPECT_TRUE(Polyline{}.segments().empty());
}

TEST(PolylineMeasures, Square) {
    EXPECT_EQ(square(0.0).len(), 4.0);
    EXPECT_NEAR(square(1.0).len(), TAU, 1e-12);
    EXPECT_EQ(square(0.0).area(), 1.0);
    EXPECT_EQ(square(0.0, false).area(), -1.0);
    EXPECT_NEAR(square(1.0).area(), 1.0 + PI / 2.0, 1e-12);
    EXPECT_NEAR(square(-1.0, false).area(), -(1.0 + PI / 2.0), 1e-12);
    // Bulges that bite into the square take their segments off.
    EXPECT_NEAR(square(-1.0).area(), 1.0 - PI / 2.0, 1e-12);

    auto c = square(0.0).centroid();
    ASSERT_TRUE(c);
    expect_near(*c, {0.5, 0.5});
    auto cb = square(1.0).centroid();
    ASSERT_TRUE(cb);
    expect_near(*cb, {0.5, 0.5});

    Bounds2 b = square(1.0).bounds();
    expect_near(b.min, {-0.5, -0.5});
    expect_near(b.max, {1.5, 1.5});
}

TEST(PolylineMeasures, OpenPolylineAreaIgnoresLastBulge) {
    Polyline open = square(0.0);
    open.closed = false;
    open.vertices.back().bulge = 1.0;
    EXPECT_EQ(open.area(), 1.0);
    EXPECT_EQ(open.len(), 3.0);
    // A bulge on an inner piece does count.
    open.vertices[0].bulge = 1.0;
    EXPECT_NEAR(open.area(), 1.0 + PI / 8.0, 1e-12);
}

TEST(PolylineMeasures, CentroidOfSemicircleAndDegenerateFigures) {
    // The closed half disc from (-1, 0) to (1, 0) above the diameter.
    Polyline half{{{{1.0, 0.0}, 1.0, 0.0, 0.0}, {{-1.0, 0.0}, 0.0, 0.0, 0.0}}, true};
    EXPECT_NEAR(half.area(), PI / 2.0, 1e-12);
    auto c = half.centroid();
    ASSERT_TRUE(c);
    expect_near(*c, {0.0, 4.0 / (3.0 * PI)});

    Polyline line = Polyline::from_points(std::vector<Vec2>{{0.0, 0.0}, {1.0, 1.0}, {3.0, 3.0}}, true);
    EXPECT_FALSE(line.centroid());
    EXPECT_FALSE(Polyline{}.centroid());
    EXPECT_EQ(Polyline{}.area(), 0.0);
    EXPECT_EQ(Polyline{}.len(), 0.0);
    EXPECT_TRUE(Polyline{}.bounds().is_empty());
}

TEST(PolylineMeasures, BoundsSkipNonFiniteVertices) {
    Polyline pl = Polyline::from_points(std::vector<Vec2>{{0.0, 0.0}, {std::nan(""), 5.0}, {2.0, 1.0}}, false);
    Bounds2 b = pl.bounds();
    EXPECT_EQ(b.min, (Vec2{0.0, 0.0}));
    EXPECT_EQ(b.max, (Vec2{2.0, 5.0}));
}

TEST(PolylineTessellate, Budget) {
    Polyline pl = square(0.0);
    std::size_t budget = 0;
    auto chain = pl.tessellate_within(budget, 0.01);
    EXPECT_EQ(chain, (std::vector<Vec2>{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}}));

    // The first piece is an arc of many points: drawn in full even though it overdraws a
    // budget of 5; the other pieces then give only their ends.
    Polyline arcs = square(0.0);
    arcs.vertices[0].bulge = 1.0;
    std::vector<Vec2> first_arc;
    Segment{*bulge_to_arc({0.0, 0.0}, {1.0, 0.0}, 1.0)}.tessellate(0.0001, first_arc);
    ASSERT_GT(first_arc.size(), 5u);
    arcs.vertices[2].bulge = 1.0;
    budget = 5;
    auto mixed = arcs.tessellate_within(budget, 0.0001);
    EXPECT_EQ(budget, 0u);
    EXPECT_EQ(mixed.size(), first_arc.size() + 3);
    expect_near(mixed.back(), {0.0, 0.0});

    // A large budget is shared: reduced by what was drawn.
    budget = 1000;
    auto full = arcs.tessellate_within(budget, 0.0001);
    EXPECT_EQ(budget, 1000 - 2 * first_arc.size() - 4);
    EXPECT_EQ(full.size(), 2 * first_arc.size() + 4 - 3);

    Polyline lone{{{{3.0, 4.0}, 0.0, 0.0, 0.0}}, false};
    budget = 10;
    EXPECT_EQ(lone.tessellate_within(budget, 0.01), (std::vector<Vec2>{{3.0, 4.0}}));
    EXPECT_EQ(budget, 10u);
}

TEST(PolylineShoelace, SignedArea) {
    std::vector<Vec2> two{{0.0, 0.0}, {1.0, 0.0}};
    EXPECT_EQ(shoelace(two), 0.0);
    std::vector<Vec2> tri{{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
    EXPECT_EQ(shoelace(tri), 0.5);
    std::reverse(tri.begin(), tri.end());
    EXPECT_EQ(shoelace(tri), -0.5);
}

}  // namespace
}  // namespace quorvane::geom
