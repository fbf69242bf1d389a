#include "quorvane/doc/entities/region.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {
namespace {

using geom::Bounds2;
using geom::Mat3;
using geom::PolyVertex;
using geom::Vec2;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

HatchLoop rect(double x0, double y0, double x1, double y1, bool outer, bool clockwise = false) {
    std::vector<PolyVertex> v{PolyVertex{{x0, y0}}, PolyVertex{{x1, y0}}, PolyVertex{{x1, y1}}, PolyVertex{{x0, y1}}};
    if (clockwise) std::reverse(v.begin(), v.end());
    return HatchLoop{v, outer, {}};
}

// A square of half-size h about the origin.
HatchLoop centred_square(double h, bool outer) { return rect(-h, -h, h, h, outer); }

TEST(RegionProps, MomentsOfRectangles) {
    struct Case {
        std::string_view name;
        std::vector<HatchLoop> loops;
        double area, perimeter;
        Vec2 centroid;
        std::pair<double, double> inertia;
        double product;
        std::pair<double, double> centroid_inertia;
        double centroid_product;
    };
    const std::vector<Case> cases{
        {"square", {rect(0, 0, 2, 2, true)}, 4, 8, {1, 1}, {16.0 / 3, 16.0 / 3}, 4, {4.0 / 3, 4.0 / 3}, 0},
        {"square clockwise", {rect(0, 0, 2, 2, true, true)}, 4, 8, {1, 1}, {16.0 / 3, 16.0 / 3}, 4, {4.0 / 3, 4.0 / 3},
         0},
        {"square as hole", {rect(0, 0, 2, 2, false)}, -4, 8, {1, 1}, {-16.0 / 3, -16.0 / 3}, -4,
         {-4.0 / 3, -4.0 / 3}, 0},
        {"rectangle", {rect(0, 0, 4, 2, true)}, 8, 12, {2, 1}, {32.0 / 3, 128.0 / 3}, 16, {8.0 / 3, 32.0 / 3}, 0},
        {"square with hole",
         {rect(0, 0, 10, 10, true), rect(4, 4, 6, 6, false, true)},
         96, 48, {5, 5},
         {10000.0 / 3 - 304.0 / 3, 10000.0 / 3 - 304.0 / 3}, 2500 - 100,
         {10000.0 / 3 - 304.0 / 3 - 96 * 25, 10000.0 / 3 - 304.0 / 3 - 96 * 25}, 0},
        {"no loops", {}, 0, 0, {0, 0}, {0, 0}, 0, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        const Region r{c.loops};
        const RegionProps p = r.props();
        EXPECT_DOUBLE_EQ(p.area, c.area) << c.name;
        EXPECT_DOUBLE_EQ(p.perimeter, c.perimeter) << c.name;
        EXPECT_NEAR(p.centroid.x, c.centroid.x, 1e-12) << c.name;
        EXPECT_NEAR(p.centroid.y, c.centroid.y, 1e-12) << c.name;
        EXPECT_NEAR(p.inertia.first, c.inertia.first, 1e-9) << c.name;
        EXPECT_NEAR(p.inertia.second, c.inertia.second, 1e-9) << c.name;
        EXPECT_NEAR(p.product, c.product, 1e-9) << c.name;
        EXPECT_NEAR(p.centroid_inertia.first, c.centroid_inertia.first, 1e-9) << c.name;
        EXPECT_NEAR(p.centroid_inertia.second, c.centroid_inertia.second, 1e-9) << c.name;
        EXPECT_NEAR(p.centroid_product, c.centroid_product, 1e-9) << c.name;
        EXPECT_EQ(p.bounds, r.bounds()) << c.name;
    }
    EXPECT_TRUE(Region{}.props().bounds.is_empty());
}

TEST(RegionProps, CircleAreaIsExactWhileMomentsAreTessellated) {
    const Region r{{HatchLoop{{PolyVertex{{1, 0}, 1}, PolyVertex{{-1, 0}, 1}}, true, {}}}};
    const RegionProps p = r.props();
    EXPECT_NEAR(p.area, geom::PI, 1e-14);
    EXPECT_NEAR(p.perimeter, geom::TAU, 1e-12);
    EXPECT_NEAR(p.inertia.first, geom::PI / 4, 1e-3);
    EXPECT_NEAR(p.inertia.second, geom::PI / 4, 1e-3);
    EXPECT_NEAR(p.centroid.x, 0.0, 1e-9);
    EXPECT_NEAR(p.centroid.y, 0.0, 1e-9);
    EXPECT_EQ(p.bounds, (Bounds2{{-1, -1}, {1, 1}}));
}

TEST(RegionMeasures, TessellationBoundsAndTolerance) {
    const Region square{{rect(0, 0, 4, 2, true), HatchLoop{{PolyVertex{{5, 5}}}, true, {}}}};
    const auto polys = square.tessellate(0.01);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0], (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}));
    EXPECT_EQ(polys[1], (std::vector<Vec2>{{5, 5}}));  // a lone vertex gives itself
    EXPECT_EQ(square.bounds(), (Bounds2{{0, 0}, {5, 5}}));

    struct Case {
        std::string_view name;
        Region r;
        double tolerance;
    };
    constexpr double BIG = 1e308;
    const std::vector<Case> cases{
        {"empty", Region{}, 1e-6},
        {"only non-finite", Region{{HatchLoop{{PolyVertex{{NaN, 0}}}, true, {}}}}, 1e-6},
        {"rectangle", Region{{rect(0, 0, 4, 2, true)}}, 6e-5},
        {"tiny", Region{{rect(0, 0, 1e-9, 1e-9, true)}}, 1e-12},
        {"overflowing width", Region{{rect(-BIG, 0, BIG, 1, true)}}, (std::numeric_limits<double>::max() + 1) * 1e-5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.r.working_tolerance(), c.tolerance) << c.name;
}

TEST(RegionRenest, MarksLoopsByDepth) {
    struct Case {
        std::string_view name;
        std::vector<HatchLoop> loops;
        std::vector<bool> outer;
    };
    const std::vector<Case> cases{
        {"hole wrongly outer", {rect(0, 0, 10, 10, true), rect(4, 4, 6, 6, true)}, {true, false}},
        {"island in a hole",
         {rect(0, 0, 10, 10, false), rect(2, 2, 8, 8, true), rect(4, 4, 6, 6, false)},
         {true, false, true}},
        {"disjoint holes", {rect(0, 0, 1, 1, false), rect(5, 5, 6, 6, false)}, {true, true}},
        {"coincident points", {rect(0, 0, 10, 10, true), HatchLoop{{PolyVertex{{5, 5}}, PolyVertex{{5, 5}}}, false, {}}},
         {true, true}},
        {"circle in a square",
         {HatchLoop{{PolyVertex{{4, 5}, 1}, PolyVertex{{6, 5}, 1}}, true, {}}, rect(0, 0, 10, 10, false)},
         {false, true}},
        {"non-finite loop", {rect(0, 0, 10, 10, false), rect(NaN, 4, 6, 6, true)}, {true, false}},
    };
    for (const Case& c : cases) {
        Region r{c.loops};
        r.loops.back().sources = {Handle{5}};
        const Region before = r;
        ASSERT_TRUE(r.renest()) << c.name;
        ASSERT_EQ(r.loops.size(), c.outer.size()) << c.name;
        for (std::size_t i = 0; i < c.outer.size(); ++i) {
            EXPECT_EQ(r.loops[i].outer, c.outer[i]) << c.name << " loop " << i;
            EXPECT_EQ(r.loops[i].sources, before.loops[i].sources) << c.name;
        }
    }
}

// N concentric squares: each sample point lies in the boxes of the larger
// squares only, so 5 * N * (N - 1) / 2 points are tested in all.
TEST(RegionRenest, StopsAtItsWorkLimitWithoutChangingAnything) {
    struct Case {
        std::size_t n;
        bool done;
    };
    for (const Case c : {Case{4472, true}, Case{4473, false}}) {
        Region r;
        r.loops.reserve(c.n);
        for (std::size_t i = 0; i < c.n; ++i) r.loops.push_back(centred_square(static_cast<double>(c.n - i), false));
        EXPECT_EQ(r.renest(), c.done) << c.n;
        for (std::size_t i = 0; i < c.n; ++i) {
            const bool want = c.done ? i % 2 == 0 : false;
            ASSERT_EQ(r.loops[i].outer, want) << c.n << " loop " << i;
        }
    }
}

TEST(RegionJson, OneRequiredKey) {
    const Region r{{HatchLoop{{PolyVertex{{1, 2}}}, true, {}}}};
    EXPECT_EQ(record::write_text(r),
              R"({"loops":[{"vertices":[{"p":{"x":1.0,"y":2.0},"bulge":0.0,"start_width":0.0,"end_width":0.0}],)"
              R"("outer":true}]})");
    const std::vector<json_cases::ReadCase<Region>> cases{
        {R"({"loops":[{"vertices":[[[1,2]]],"outer":true}],"extra":1})", r, ""},
        {R"([[{"vertices":[{"p":{"x":1,"y":2}}],"outer":true}]])", r, ""},
        {R"({})", std::nullopt, "missing field `loops`"},
        {R"({"loops":[],"loops":[]})", std::nullopt, "duplicate field `loops`"},
        {R"([])", std::nullopt, "invalid length 0"},
        {R"([[],[]])", std::nullopt, "invalid length 2"},
        {R"({"loops":{}})", std::nullopt, "invalid type"},
    };
    json_cases::expect_reads(cases);
}

// The kinds of filled areas inside the entity envelope, object and array forms.
TEST(RegionJson, AreaKindsInTheEntityEnvelope) {
    struct Case {
        std::string_view text;
        bool ok;
        std::string_view error;
    };
    const std::vector<Case> cases{
        {R"({"type":"region","loops":[]})", true, ""},
        {R"(["region",[]])", true, ""},
        {R"(["region"])", false, "invalid length"},
        {R"(["region",[],[]])", false, "invalid length"},
        {R"({"type":"wipeout","boundary":[[0,0],[1,1]]})", true, ""},
        {R"(["wipeout",[[0,0]]])", true, ""},
        {R"({"type":"wipeout"})", false, "missing field `boundary`"},
        {R"({"type":"hatch","pattern":"SOLID","solid":true,"loops":[]})", true, ""},
        {R"(["hatch","ANSI31",false,[],1,0,false,0,0,null,{"x":0,"y":0},null,[]])", true, ""},
        {R"(["hatch","ANSI31",false,[],1,0,false,0,0,null,{"x":0,"y":0},null,[],0])", false, "invalid length"},
        {R"({"type":"hatch","solid":true,"loops":[]})", false, "missing field `pattern`"},
    };
    for (const Case& c : cases) {
        const auto got = record::read_text<EntityKind>(c.text);
        ASSERT_EQ(got.has_value(), c.ok) << c.text << (got ? "" : ": " + got.error().message());
        if (!c.ok) {
            EXPECT_NE(got.error().message().find(c.error), std::string::npos) << c.text << ": " << got.error().message();
            continue;
        }
        const std::string text = record::write_text(*got);
        EXPECT_EQ(text.substr(0, 9), R"({"type":")") << text;
        const auto back = record::read_text<EntityKind>(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, *got) << text;
    }
}

TEST(RegionOps, TransformGripsAndPrims) {
    const Region base{{HatchLoop{{PolyVertex{{0, 0}, 0.5}, PolyVertex{{2, 0}}, PolyVertex{{2, 2}}}, true, {}},
                       rect(10, 10, 12, 12, false)}};
    Region r = base;
    transform(r, Xform(Mat3::scale(1, -1)));
    EXPECT_EQ(r.loops[0].vertices[0].bulge, -0.5);
    EXPECT_EQ(r.loops[0].vertices[2].p, (Vec2{2, -2}));
    EXPECT_EQ(r.loops[1].vertices[2].p, (Vec2{12, -12}));
    EXPECT_EQ(r.loops[1].outer, false);
    r = base;
    transform(r, Xform(Mat3::translate({1, 1})));
    EXPECT_EQ(r.loops[0].vertices[0].bulge, 0.5);
    EXPECT_EQ(r.loops[0].vertices[1].p, (Vec2{3, 1}));
    r = base;
    scale_heights(r, ZScale{1, 2});
    EXPECT_EQ(r, base);

    struct Case {
        std::string_view name;
        Region r;
        Vec2 grip;
    };
    const std::vector<Case> cases{
        {"no loops", Region{}, {0, 0}},
        {"all non-finite", Region{{HatchLoop{{PolyVertex{{NaN, NaN}}}, true, {}}}}, {0, 0}},
        {"two squares", Region{{rect(0, 0, 2, 2, true), rect(10, 4, 12, 6, true)}}, {6, 3}},
        // The box takes in the arc bulging below the chord, not only the vertices.
        {"circle", Region{{HatchLoop{{PolyVertex{{0, 1}, 1}, PolyVertex{{0, -1}, 1}}, true, {}}}}, {0, 0}},
        {"half disc", Region{{HatchLoop{{PolyVertex{{-1, 0}, 1}, PolyVertex{{1, 0}}}, true, {}}}}, {0, -0.5}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> out;
        grips(c.r, out);
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_NEAR(out[0].x, c.grip.x, 1e-12) << c.name;
        EXPECT_NEAR(out[0].y, c.grip.y, 1e-12) << c.name;
    }

    std::vector<Prim> out{Prim::point({7, 7})};
    prims(base, out);
    const auto segs = base.segments();
    ASSERT_EQ(segs.size(), 7u);  // three pieces of the first loop, four of the second
    ASSERT_EQ(out.size(), 8u);
    for (std::size_t i = 0; i < segs.size(); ++i) EXPECT_EQ(out[i + 1], (Prim{Prim::Seg{segs[i]}}));
    EXPECT_TRUE(segs[0].as_arc());
    EXPECT_EQ(segs[2], geom::Segment::line({2, 2}, {0, 0}));
    EXPECT_EQ(segs[6], geom::Segment::line({10, 12}, {10, 10}));
}

}  // namespace
}  // namespace quorvane::doc
