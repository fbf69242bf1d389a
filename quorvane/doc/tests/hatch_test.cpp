#include "quorvane/doc/entities/hatch.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {
namespace {

using geom::Mat3;
using geom::PolyVertex;
using geom::Vec2;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

HatchLoop square_loop(double x0, double y0, double side, bool outer) {
    return HatchLoop{{PolyVertex{{x0, y0}}, PolyVertex{{x0 + side, y0}}, PolyVertex{{x0 + side, y0 + side}},
                      PolyVertex{{x0, y0 + side}}},
                     outer,
                     {}};
}

Hatch minimal() {
    Hatch h;
    h.pattern = "ANSI31";
    return h;
}

TEST(HatchJson, ReadsDefaultsAndRefusesBadInput) {
    using Case = json_cases::ReadCase<Hatch>;
    Hatch solid = minimal();
    solid.pattern = "SOLID";
    solid.solid = true;
    Hatch styled = minimal();
    styled.style = 2;
    Hatch gradient = solid;
    gradient.gradient = Gradient{"LINEAR", color::Color::by_layer(), color::Color::by_layer(), 0.0, false};
    const std::vector<Case> cases{
        {R"({"pattern":"ANSI31","solid":false,"loops":[]})", minimal(), ""},
        {R"({"loops":[],"solid":true,"pattern":"SOLID","gradient":null,"background":null,"x":{"y":[1]}})", solid, ""},
        {R"({"pattern":"ANSI31","solid":false,"loops":[],"style":2})", styled, ""},
        {R"({"pattern":"SOLID","solid":true,"loops":[],"gradient":["LINEAR",{"kind":"byLayer"},{"kind":"byLayer"}]})",
         gradient, ""},
        {R"(["ANSI31",false,[]])", minimal(), ""},
        {R"({"solid":false})", std::nullopt, "missing field `pattern`"},
        {R"({"pattern":"ANSI31","solid":false})", std::nullopt, "missing field `loops`"},
        {R"({"pattern":"A","solid":false,"loops":[],"style":300})", std::nullopt, "u8"},
        {R"({"pattern":"A","solid":false,"loops":[],"style":-1})", std::nullopt, "u8"},
        {R"({"pattern":"A","solid":false,"loops":[],"style":1.0})", std::nullopt, "u8"},
        {R"({"pattern":"A","solid":1,"loops":[]})", std::nullopt, "expected a boolean"},
        {R"({"pattern":"A","solid":false,"loops":[],"scale":2,"scale":3})", std::nullopt, "duplicate field `scale`"},
        {R"({"pattern":"A","solid":false,"loops":[],"scale":null})", std::nullopt, "null"},
        {R"(["A",false,[],1,0,false,0,0,null,{"x":0,"y":0},null,[],7])", std::nullopt, "invalid length 13"},
        {R"({"pattern":"A","solid":false,"loops":[{"outer":true}]})", std::nullopt, "missing field `vertices`"},
        {R"({"pattern":"A","solid":false,"loops":[[[],true,[],0]]})", std::nullopt, "invalid length 4"},
        {R"({"pattern":"A","solid":false,"loops":[],"gradient":{"name":"LINEAR","color1":{"kind":"byLayer"}}})",
         std::nullopt, "missing field `color2`"},
        {R"({"pattern":"A","solid":false,"loops":[],"patternLines":[{"angle":0,"origin":[0,0],"delta":[0,1]}]})",
         std::nullopt, "missing field `dashes`"},
        {R"({"pattern":"A","solid":false,"loops":[],"patternLines":[{"angle":0,"origin":[0],"delta":[0,1],"dashes":[]}]})",
         std::nullopt, "invalid length"},
    };
    json_cases::expect_reads(cases);
}

TEST(HatchJson, LoopAndGradientDefaults) {
    const auto loop = record::read_text<HatchLoop>(R"({"vertices":[{"p":[1,2]}]})");
    ASSERT_TRUE(loop) << loop.error().message();
    EXPECT_EQ(*loop, (HatchLoop{{PolyVertex{{1, 2}}}, false, {}}));
    const auto g = record::read_text<Gradient>(R"({"name":"NOT A SHAPE","color1":["index",1],"color2":["index",5]})");
    ASSERT_TRUE(g) << g.error().message();
    EXPECT_EQ(g->angle, 0.0);
    EXPECT_FALSE(g->centered);
    EXPECT_EQ(record::write_text(*g), R"({"name":"NOT A SHAPE","color1":{"kind":"index","value":1},)"
                                      R"("color2":{"kind":"index","value":5},"angle":0.0,"centered":false})");
}

TEST(HatchJson, WritesKeysInOrderLeavingOutEmptyLists) {
    Hatch h = minimal();
    h.loops.push_back(HatchLoop{{PolyVertex{{0, 0}, 0.5}}, true, {}});
    const std::string head =
        R"({"pattern":"ANSI31","solid":false,"loops":[{"vertices":[{"p":{"x":0.0,"y":0.0},"bulge":0.5,)"
        R"("start_width":0.0,"end_width":0.0}],"outer":true}],"scale":1.0,"angle":0.0,"associative":false,)"
        R"("style":0,"elevation":0.0,"gradient":null,"origin":{"x":0.0,"y":0.0},"background":null)";
    EXPECT_EQ(record::write_text(h), head + "}");

    h.loops[0].sources = {Handle{0x2A}};
    h.pattern_lines = {PatternLine{0.5, {0, 0}, {0, 0.125}, {}}};
    EXPECT_EQ(record::write_text(h),
              R"({"pattern":"ANSI31","solid":false,"loops":[{"vertices":[{"p":{"x":0.0,"y":0.0},"bulge":0.5,)"
              R"("start_width":0.0,"end_width":0.0}],"outer":true,"sources":[42]}],"scale":1.0,"angle":0.0,)"
              R"("associative":false,"style":0,"elevation":0.0,"gradient":null,"origin":{"x":0.0,"y":0.0},)"
              R"("background":null,"patternLines":[{"angle":0.5,"dashes":[],"delta":[0.0,0.125],"origin":[0.0,0.0]}]})");
    // The value form sorts keys; it holds the same keys.
    const auto v = record::to_value(h);
    EXPECT_EQ(v.size(), 12u);
    EXPECT_EQ(v.begin().key(), "angle");
}

TEST(HatchJson, RoundTripsAndComparesFieldByField) {
    Hatch h = minimal();
    h.solid = true;
    h.loops = {square_loop(0, 0, 2, true), square_loop(0.5, 0.5, 1, false)};
    h.loops[1].vertices[2].bulge = -0.25;
    h.loops[1].sources = {Handle{7}, Handle{0xFFFFFFFF}};
    h.scale = 0.1;
    h.angle = 1e-300;
    h.associative = true;
    h.style = 255;
    h.elevation = -3.5;
    h.gradient = Gradient{"INVCURVED", color::Color::by_block(), color::Color::by_layer(), 0.7, true};
    h.origin = {1.0 / 3.0, -2};
    h.background = color::Color::by_block();
    h.pattern_lines = {PatternLine{0.785, {0.1, 0.2}, {-0.3, 0.4}, {0.5, -0.25, 0}}};
    for (const auto& text : {record::write_text(h), json::write(record::to_value(h))}) {
        const auto back = record::read_text<Hatch>(text);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, h) << text;
    }

    HatchLoop a = square_loop(0, 0, 1, true);
    HatchLoop b = a;
    EXPECT_EQ(a, b);
    b.vertices[1].bulge = 0.1;
    EXPECT_NE(a, b);
    a.vertices[0].p.x = NaN;
    const HatchLoop copy = a;
    EXPECT_NE(a, copy);
}

TEST(HatchJson, FiniteWalkCoversEveryNumber) {
    struct Case {
        std::string_view name;
        void (*spoil)(Hatch&);
    };
    const std::vector<Case> cases{
        {"vertex width", [](Hatch& h) { h.loops[0].vertices[0].end_width = INF; }},
        {"scale", [](Hatch& h) { h.scale = NaN; }},
        {"elevation", [](Hatch& h) { h.elevation = -INF; }},
        {"gradient angle", [](Hatch& h) { h.gradient->angle = NaN; }},
        {"origin", [](Hatch& h) { h.origin.y = INF; }},
        {"pattern dash", [](Hatch& h) { h.pattern_lines[0].dashes = {1, NaN}; }},
        {"pattern delta", [](Hatch& h) { h.pattern_lines[0].delta[1] = INF; }},
    };
    Hatch base = minimal();
    base.loops = {square_loop(0, 0, 1, true)};
    base.gradient = Gradient{"LINEAR", color::Color::by_layer(), color::Color::by_layer(), 0, false};
    base.pattern_lines = {PatternLine{0, {0, 0}, {0, 1}, {1, -1}}};
    EXPECT_TRUE(finite::Check{}.visit(base));
    for (const Case& c : cases) {
        Hatch h = base;
        c.spoil(h);
        EXPECT_FALSE(finite::Check{}.visit(h)) << c.name;
    }
    Hatch h = base;
    h.scale = NaN;
    EXPECT_NE(record::write_text(h).find(R"("scale":null)"), std::string::npos);
}

TEST(HatchOps, TransformMapsLoopsAndPattern) {
    struct Case {
        std::string_view name;
        Mat3 m;
        std::vector<Vec2> points;  // the first loop's vertices after
        double bulge;              // of the first vertex, stored 0.5
        double scale;              // stored 2
        double angle;              // stored 0.25
        Vec2 origin;               // stored (1, 1)
    };
    const double r2 = std::sqrt(2.0);
    const std::vector<Case> cases{
        {"identity", Mat3::identity(), {{0, 0}, {2, 0}, {2, 2}}, 0.5, 2, 0.25, {1, 1}},
        {"move", Mat3::translate({10, -1}), {{10, -1}, {12, -1}, {12, 1}}, 0.5, 2, 0.25, {11, 0}},
        {"mirror about x", Mat3::scale(1, -1), {{0, 0}, {2, 0}, {2, -2}}, -0.5, 2, 0.25, {1, -1}},
        {"mirror about y", Mat3::scale(-1, 1), {{0, 0}, {-2, 0}, {-2, 2}}, -0.5, 2, 0.25 + geom::PI, {-1, 1}},
        {"quarter turn", Mat3{{0, 1, -1, 0, 0, 0}}, {{0, 0}, {0, 2}, {-2, 2}}, 0.5, 2, 0.25 + geom::PI / 2, {-1, 1}},
        {"stretch", Mat3::scale(2, 1), {{0, 0}, {4, 0}, {4, 2}}, 0.5, 2 * r2, 0.25, {2, 1}},
        {"singular", Mat3::scale(0, 1), {{0, 0}, {0, 0}, {0, 2}}, 0.5, 0, 0.25, {0, 1}},
    };
    for (const Case& c : cases) {
        Hatch h = minimal();
        h.loops = {HatchLoop{{PolyVertex{{0, 0}, 0.5, 1, 1}, PolyVertex{{2, 0}}, PolyVertex{{2, 2}}}, true,
                             {Handle{9}}}};
        h.scale = 2;
        h.angle = 0.25;
        h.origin = {1, 1};
        h.elevation = 4;
        h.pattern_lines = {PatternLine{0.1, {0, 0}, {0, 1}, {}}};
        const Hatch before = h;
        transform(h, Xform(c.m));
        ASSERT_EQ(h.loops[0].vertices.size(), c.points.size()) << c.name;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(h.loops[0].vertices[i].p.x, c.points[i].x, 1e-12) << c.name << " vertex " << i;
            EXPECT_NEAR(h.loops[0].vertices[i].p.y, c.points[i].y, 1e-12) << c.name << " vertex " << i;
        }
        EXPECT_EQ(h.loops[0].vertices[0].bulge, c.bulge) << c.name;
        EXPECT_EQ(h.loops[0].vertices[0].start_width, 1.0) << c.name;
        EXPECT_NEAR(h.scale, c.scale, 1e-12) << c.name;
        EXPECT_NEAR(h.angle, c.angle, 1e-12) << c.name;
        EXPECT_NEAR(h.origin.x, c.origin.x, 1e-12) << c.name;
        EXPECT_NEAR(h.origin.y, c.origin.y, 1e-12) << c.name;
        EXPECT_EQ(h.loops[0].sources, before.loops[0].sources) << c.name;
        EXPECT_EQ(h.pattern_lines, before.pattern_lines) << c.name;
        EXPECT_EQ(h.elevation, 4.0) << c.name;
    }

    Hatch h = minimal();
    h.angle = -0.5;
    transform(h, Xform(Mat3::identity()));
    EXPECT_DOUBLE_EQ(h.angle, geom::TAU - 0.5);
    h.angle = NaN;
    transform(h, Xform(Mat3::identity()));
    EXPECT_EQ(h.angle, 0.0);
}

TEST(HatchOps, ScaleHeightsMovesOnlyTheElevation) {
    Hatch h = minimal();
    h.elevation = 3;
    h.loops = {square_loop(0, 0, 1, true)};
    const auto loops = h.loops;
    scale_heights(h, ZScale{1, 2});
    EXPECT_EQ(h.elevation, 5.0);
    EXPECT_EQ(h.loops, loops);
}

TEST(HatchOps, GripIsTheCentreOfTheFiniteVertices) {
    struct Case {
        std::string_view name;
        std::vector<HatchLoop> loops;
        Vec2 grip;
    };
    const std::vector<Case> cases{
        {"no loops", {}, {0, 0}},
        {"square", {square_loop(0, 0, 2, true)}, {1, 1}},
        {"two loops", {square_loop(0, 0, 2, true), square_loop(10, 4, 2, false)}, {6, 3}},
        {"non-finite vertex ignored",
         {HatchLoop{{PolyVertex{{NaN, 5}}, PolyVertex{{2, INF}}, PolyVertex{{0, 0}}, PolyVertex{{4, 2}}}, true, {}}},
         {2, 1}},
        {"all non-finite", {HatchLoop{{PolyVertex{{NaN, 0}}, PolyVertex{{INF, -INF}}}, true, {}}}, {0, 0}},
        // The bulge does not count: the grip is the centre of the vertices only.
        {"bulged", {HatchLoop{{PolyVertex{{0, 0}, 1}, PolyVertex{{2, 0}, 1}}, true, {}}}, {1, 0}},
    };
    for (const Case& c : cases) {
        Hatch h = minimal();
        h.loops = c.loops;
        std::vector<Vec2> out{{99, 99}};
        grips(h, out);
        ASSERT_EQ(out.size(), 2u) << c.name;
        EXPECT_EQ(out[1], c.grip) << c.name;
    }
}

TEST(HatchOps, PrimsAreTheClosedLoopSegments) {
    Hatch h = minimal();
    h.loops = {square_loop(0, 0, 1, true),
               HatchLoop{{PolyVertex{{0, 0}, 1}, PolyVertex{{2, 0}, 1}}, false, {}},
               HatchLoop{{PolyVertex{{5, 5}}, PolyVertex{{5, 5}}}, false, {}}};
    std::vector<Prim> out;
    prims(h, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[3], Prim::line({0, 1}, {0, 0}));  // the closing side comes last
    for (std::size_t i : {4u, 5u}) {
        const auto* seg = std::get_if<Prim::Seg>(&out[i].kind);
        ASSERT_TRUE(seg);
        ASSERT_TRUE(seg->seg.as_arc());
        EXPECT_NEAR(seg->seg.as_arc()->arc.radius, 1.0, 1e-12);
    }
}

}  // namespace
}  // namespace quorvane::doc
