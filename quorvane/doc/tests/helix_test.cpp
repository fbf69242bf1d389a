#include "quorvane/doc/entities/helix.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using ostrel::base::testing::expect_near;

using geom::Mat3;
using geom::Vec2;
using geom::Vec3;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double EPS = 1e-9;

// Centre (0, 0, 0), radii 1, height 8, one turn, counter-clockwise from angle 0.
Helix unit_helix() {
    Helix h;
    h.base_radius = 1;
    h.top_radius = 1;
    h.height = 8;
    h.turns = 1;
    return h;
}

TEST(HelixJson, Read) {
    using Case = json_cases::ReadCase<Helix>;
    Helix minimal{{1, 2, 3}, 4, 5, 6, 7};
    Helix full = minimal;
    full.start_angle = 0.5;
    full.ccw = false;
    full.constrain = HelixConstrain::Turns;
    Helix turn_height = minimal;
    turn_height.constrain = HelixConstrain::TurnHeight;
    const std::vector<Case> cases{
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7})", minimal, ""},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"startAngle":0.5,"ccw":false,)"
         R"("constrain":"turns","extra":null})",
         full, ""},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"constrain":"turnHeight"})",
         turn_height, ""},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"startAngle":0.5,"ccw":false,)"
         R"("constrain":{"turns":null}})",
         full, ""},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"startAngle":0.5,"ccw":false,)"
         R"("constrain":{"turns":{}}})",
         full, ""},
        {R"([[1,2,3],4,5,6,7])", minimal, ""},
        {R"([[1,2,3],4,5,6,7,0.5,false,"turns"])", full, ""},
        {R"([[1,2,3],4,5,6,7,0.5,false,"turns",1])", std::nullopt, "fewer elements"},
        {R"([[1,2,3],4,5,6])", std::nullopt, "invalid length"},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6})", std::nullopt, "missing field `turns`"},
        {R"({"center":[1,2,3],"topRadius":5,"turns":7})", std::nullopt, "missing field `baseRadius`"},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"constrain":"Turns"})",
         std::nullopt, "unknown variant `Turns`, expected one of `turnHeight`, `turns`, `height`"},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"constrain":2})", std::nullopt,
         "expected"},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"ccw":1})", std::nullopt,
         "expected"},
        {R"({"center":[1,2,3],"baseRadius":4,"topRadius":5,"height":6,"turns":7,"turns":7})", std::nullopt,
         "duplicate field `turns`"},
        {R"({"center":[1,2,3],"baseRadius":null,"topRadius":5,"height":6,"turns":7})", std::nullopt, "expected"},
    };
    json_cases::expect_reads(cases);
}

TEST(HelixJson, Write) {
    Helix h{{1, 2, 3}, 4, 5, 6, 7.5, INF, false, HelixConstrain::TurnHeight};
    EXPECT_EQ(record::write_text(h),
              R"({"center":{"x":1.0,"y":2.0,"z":3.0},"baseRadius":4.0,"topRadius":5.0,"height":6.0,)"
              R"("turns":7.5,"startAngle":null,"ccw":false,"constrain":"turnHeight"})");
    h.start_angle = -0.25;
    EXPECT_EQ(record::read_text<Helix>(record::write_text(h)).value(), h);
    EXPECT_EQ(record::to_value(unit_helix()).dump(),
              R"({"baseRadius":1.0,"ccw":true,"center":{"x":0.0,"y":0.0,"z":0.0},"constrain":"height",)"
              R"("height":8.0,"startAngle":0.0,"topRadius":1.0,"turns":1.0})");
}

TEST(HelixModel, Sanitized) {
    struct Case {
        std::string_view name;
        Helix in;
        Helix want;
    };
    const std::vector<Case> cases{
        {"mixed", {{NaN, -INF, 5}, -2, NaN, 2e12, 0, INF}, {{0, 0, 5}, 2, 2, 1e12, 0.001, 0}},
        {"infinite radii", {{1, 2, 3}, INF, -INF, -3e12, 1000, -7}, {{1, 2, 3}, 1, 1, -1e12, 500, -7}},
        {"huge radii, NaN turns", {{}, -5e12, 2e12, NaN, NaN, 20}, {{}, 1e12, 1e12, 0, 3, 20}},
        {"in range", {{1, 1, 1}, 1, 0, -4, 2.5, 1}, {{1, 1, 1}, 1, 0, -4, 2.5, 1}},
    };
    for (Case c : cases) {
        c.in.ccw = false;
        c.in.constrain = HelixConstrain::Turns;
        c.want.ccw = false;
        c.want.constrain = HelixConstrain::Turns;
        EXPECT_EQ(c.in.sanitized(), c.want) << c.name << ": " << record::write_text(c.in.sanitized());
    }
}

TEST(HelixModel, FitPoints) {
    const double h = std::sqrt(0.5);
    const std::vector<Vec3> ccw{{1, 0, 0}, {h, h, 1}, {0, 1, 2}, {-h, h, 3}, {-1, 0, 4},
                                {-h, -h, 5}, {0, -1, 6}, {h, -h, 7}, {1, 0, 8}};
    Helix helix = unit_helix();
    for (const bool turn_ccw : {true, false}) {
        helix.ccw = turn_ccw;
        const auto got = helix.fit_points(8);
        ASSERT_EQ(got.size(), 9u);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, ccw[i].x, EPS) << i;
            EXPECT_NEAR(got[i].y, turn_ccw ? ccw[i].y : -ccw[i].y, EPS) << i;
            EXPECT_NEAR(got[i].z, ccw[i].z, EPS) << i;
        }
    }

    Helix cone = unit_helix();
    cone.center = {2, 3, -1};
    cone.top_radius = 0;
    cone.turns = 2.5;
    const auto pts = cone.fit_points(20);
    EXPECT_EQ(pts.back(), (Vec3{2, 3, 7}));
    EXPECT_NEAR(pts.front().x, 3, EPS);
    EXPECT_EQ(cone.fit_points(0), (std::vector<Vec3>{{3, 3, -1}}));
}

TEST(HelixModel, Spline3SegmentCounts) {
    struct Case {
        double turns;
        std::size_t segments;
        bool plan_curve;  // the fit points make a curve (not NaN, not all on one spot)
    };
    const std::vector<Case> cases{{0.1, 4, true},    {0.5, 4, true}, {0.6, 5, true}, {1, 8, true},
                                  {3, 24, true},     {-2, 4, true},  {1000, 4000, true},
                                  {NaN, 8, false},   {INF, 8, false},
                                  {0, 4, false}};  // no turn: every point above the same plan point
    for (const Case& c : cases) {
        Helix h = unit_helix();
        h.center = {1, 1, 2};
        h.height = -6;
        h.turns = c.turns;
        const HelixSpline s = h.spline3();
        // Points that are not finite cannot be fitted: the curve then runs
        // through none of them and keeps none as fit points.
        EXPECT_EQ(s.spline.fit.size(), std::isfinite(c.turns) ? c.segments + 1 : 0) << c.turns;
        EXPECT_EQ(record::write_text(h.spline()), record::write_text(s.spline)) << c.turns;
        ASSERT_EQ(s.heights.size(), s.spline.control.size()) << c.turns;
        for (double z : s.heights) {
            EXPECT_LE(z, 2.0) << c.turns;
            EXPECT_GE(z, -4.0) << c.turns;
        }
        if (!c.plan_curve) continue;
        EXPECT_EQ(s.spline.fit_opts.knots, geom::KnotParam::Uniform);
        // The ends of an open fit sit on the first and last fit points: base and top.
        ASSERT_FALSE(s.heights.empty()) << c.turns;
        EXPECT_NEAR(s.heights.front(), 2.0, EPS) << c.turns;
        EXPECT_NEAR(s.heights.back(), -4.0, EPS) << c.turns;
    }
}

TEST(HelixOps, Transform) {
    struct Case {
        std::string_view name;
        Mat3 m;
        Vec3 center;
        double radius_scale, start_angle;
        bool ccw;
    };
    // Start point (2, 1) about the centre (1, 1): start angle 0.
    const std::vector<Case> cases{
        {"identity", Mat3::identity(), {1, 1, 5}, 1, 0, true},
        {"quarter turn", Mat3::rotate(PI / 2), {-1, 1, 5}, 1, PI / 2, true},
        {"mirror in y axis", Mat3::scale(-1, 1), {-1, 1, 5}, 1, PI, false},
        {"mirror in x axis", Mat3::scale(1, -1), {1, -1, 5}, 1, 0, false},
        {"scale 2", Mat3::scale(2), {2, 2, 5}, 2, 0, true},
        {"non-uniform", Mat3::scale(4, 1), {4, 1, 5}, 2, 0, true},
    };
    for (const Case& c : cases) {
        Helix h = unit_helix();
        h.center = {1, 1, 5};
        h.top_radius = 3;
        h.turns = 2.5;
        h.start_angle = 2 * TAU;  // comes back normalised
        transform(h, Xform{c.m});
        const std::string what{c.name};
        EXPECT_NEAR(h.center.x, c.center.x, EPS) << what;
        EXPECT_NEAR(h.center.y, c.center.y, EPS) << what;
        EXPECT_EQ(h.center.z, 5.0) << what;
        EXPECT_NEAR(h.base_radius, c.radius_scale, EPS) << what;
        EXPECT_NEAR(h.top_radius, 3 * c.radius_scale, EPS) << what;
        EXPECT_NEAR(h.height, 8 * c.radius_scale, EPS) << what;
        EXPECT_EQ(h.turns, 2.5) << what;
        EXPECT_NEAR(h.start_angle, c.start_angle, EPS) << what;
        EXPECT_GE(h.start_angle, 0.0) << what;
        EXPECT_LT(h.start_angle, TAU) << what;
        EXPECT_EQ(h.ccw, c.ccw) << what;
    }
}

TEST(HelixOps, MirroredGripsFollowTheMatrix) {
    // The grips of the transformed helix are the images of the original grips.
    Helix h = unit_helix();
    h.center = {1, 1, 0};
    h.top_radius = 2;
    h.turns = 1.25;
    h.start_angle = 0.3;
    const Mat3 m = Mat3::then_before(Mat3::translate({3, -2}), Mat3::mirror({0, 0}, {1, 2}));
    std::vector<Vec2> before;
    grips(h, before);
    transform(h, Xform{m});
    std::vector<Vec2> after;
    grips(h, after);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) expect_near(after[i], m.apply(before[i]), EPS, std::to_string(i));
}

TEST(HelixOps, GripsHeightsPrims) {
    Helix h = unit_helix();
    h.center = {1, 2, 3};
    h.top_radius = 2;
    h.turns = 0.25;
    std::vector<Vec2> g;
    grips(h, g);
    ASSERT_EQ(g.size(), 3u);
    expect_near(g[0], {1, 2}, EPS, "center");
    expect_near(g[1], {2, 2}, EPS, "start");
    expect_near(g[2], {1, 4}, EPS, "end ccw");
    h.ccw = false;
    g.clear();
    grips(h, g);
    expect_near(g[2], {1, 0}, EPS, "end cw");

    scale_heights(h, ZScale{1, 2});
    EXPECT_EQ(h.center.z, 5.0);
    EXPECT_EQ(h.height, 8.0);

    std::vector<Prim> p;
    prims(h, p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], Prim{Prim::Spline{h.spline()}});
}

}  // namespace
}  // namespace quorvane::doc
