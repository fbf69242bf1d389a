#include "quorvane/doc/entities/mleader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

json origin() { return {{"x", 0}, {"y", 0}, {"z", 0}}; }

TEST(MLeaderTest, Json) {
    struct Case {
        json in;
        const char* out;    // written back, when the read succeeds
        const char* error;  // otherwise a piece of the error
    };
    const std::vector<Case> cases{
        {json{{"type", "mLeader"}, {"leaders", json::array()}, {"landing", origin()}, {"dogleg", 0}},
         R"({"type":"mLeader","leaders":[],"landing":{"x":0.0,"y":0.0,"z":0.0},"dogleg":0.0,"text":null,)"
         R"("style":"Standard","arrowSize":1.0,"spline":false,"block":null})",
         nullptr},
        {json::array({"mLeader", {{origin()}}, origin(), 0.5, nullptr, "S"}),
         R"({"type":"mLeader","leaders":[[{"x":0.0,"y":0.0,"z":0.0}]],"landing":{"x":0.0,"y":0.0,"z":0.0},)"
         R"("dogleg":0.5,"text":null,"style":"S","arrowSize":1.0,"spline":false,"block":null})",
         nullptr},
        {json{{"type", "mLeader"}, {"leaders", json::array()}, {"landing", origin()}}, nullptr,
         "missing field `dogleg`"},
        {json{{"type", "mLeader"}, {"landing", origin()}, {"dogleg", 0}}, nullptr, "missing field `leaders`"},
        {json::array({"mLeader", json::array(), origin()}), nullptr,
         "invalid length 2, expected struct MLeader with 8 elements"},
        {json{{"type", "mLeader"}, {"leaders", json::array()}, {"landing", origin()}, {"dogleg", 0},
              {"block", {{"insert", origin()}}}},
         nullptr, "missing field `block`"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<EntityKind>(c.in);
        if (c.out != nullptr) {
            ASSERT_TRUE(r) << c.in.dump() << ": " << r.error().message();
            EXPECT_EQ(record::write_text(*r), c.out);
        } else {
            ASSERT_FALSE(r) << c.in.dump();
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
}

MLeader with_content() {
    MLeader k;
    k.leaders = {{{0, 0, 5}, {2, 1, 5}}, {{0, 4, 1}}};
    k.landing = {4, 1, 0};
    k.dogleg = 0.5;
    k.arrow_size = 0.25;
    MText t;
    t.insert = {5, 1, 2};
    t.height = 1;
    t.width = 10;
    t.rotation = 0.5;
    t.contents = "Note";
    t.columns = MTextColumns{};
    t.columns->gutter = 1;
    t.columns->height = 3;
    t.columns->heights = {2, 4};
    k.text = t;
    k.block = Insert{"B", {6, 1, 3}};
    return k;
}

TEST(MLeaderTest, ContentRoundTripsAndIsChecked) {
    const EntityKind k{with_content()};
    const std::string text = record::write_text(k);
    EXPECT_NE(text.find(R"("text":{"insert":{"x":5.0,"y":1.0,"z":2.0},)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("block":{"block":"B",)"), std::string::npos) << text;
    EXPECT_EQ(record::read<EntityKind>(record::to_value(k)), k);
    EXPECT_TRUE(finite::Check{}.visit(k));

    MLeader bad = with_content();
    bad.block->rotation = NaN;
    EXPECT_FALSE(finite::Check{}.visit(EntityKind{bad}));
    bad = with_content();
    bad.text->height = NaN;
    EXPECT_FALSE(finite::Check{}.visit(EntityKind{bad}));
}

TEST(MLeaderTest, TransformMovesLinesAndContent) {
    MLeader k = with_content();
    transform(k, Xform(geom::Mat3::then_before(geom::Mat3::translate({1, 0}), geom::Mat3::scale(-2, 2))));
    EXPECT_EQ(k.leaders[0][1], (geom::Vec3{-3, 2, 5}));
    EXPECT_EQ(k.leaders[1][0], (geom::Vec3{1, 8, 1}));
    EXPECT_EQ(k.landing, (geom::Vec3{-7, 2, 0}));
    // The text moves and grows but keeps its direction, even when mirrored.
    EXPECT_EQ(k.text->insert, (geom::Vec3{-9, 2, 2}));
    EXPECT_EQ(k.text->height, 2.0);
    EXPECT_EQ(k.text->width, 20.0);
    EXPECT_EQ(k.text->rotation, 0.5);
    EXPECT_EQ(k.text->columns->gutter, 2.0);
    EXPECT_EQ(k.text->columns->height, 6.0);
    EXPECT_EQ(k.text->columns->heights, (std::vector<double>{4, 8}));
    // The block content follows the block reference's own rule.
    Insert ins{"B", {6, 1, 3}};
    transform(ins, Xform(geom::Mat3::then_before(geom::Mat3::translate({1, 0}), geom::Mat3::scale(-2, 2))));
    EXPECT_EQ(*k.block, ins);
    EXPECT_EQ(k.block->insert, (geom::Vec3{-11, 2, 3}));
    EXPECT_EQ(k.dogleg, 0.5);
    EXPECT_EQ(k.arrow_size, 0.25);
}

TEST(MLeaderTest, ScaleHeights) {
    MLeader k = with_content();
    scale_heights(k, ZScale{1, 2});
    EXPECT_EQ(k.leaders[0][0].z, 9.0);
    EXPECT_EQ(k.leaders[1][0].z, 1.0);
    EXPECT_EQ(k.landing.z, -1.0);
    EXPECT_EQ(k.text->insert.z, 3.0);
    EXPECT_EQ(k.block->insert.z, 5.0);
}

TEST(MLeaderTest, GripsAndPrimitives) {
    const MLeader k = with_content();
    std::vector<geom::Vec2> g;
    grips(k, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{0, 0}, {2, 1}, {0, 4}, {4, 1}}));
    std::vector<Prim> p;
    prims(k, p);
    // Pairs within each leader line only; the landing and the text add nothing.
    EXPECT_EQ(p, (std::vector<Prim>{Prim::line({0, 0}, {2, 1}), Prim::point({6, 1})}));
}

TEST(MLeaderTest, LeaderPaths) {
    struct Case {
        std::string name;
        std::vector<geom::Vec3> line;
        bool spline;
        std::vector<geom::Vec2> want;  // exact; empty when the path is a fitted curve
    };
    const std::vector<Case> cases{
        {"straight", {{0, 0, 5}, {2, 1, 5}}, false, {{0, 0}, {2, 1}, {4, 1}}},
        {"no vertices: the landing alone", {}, false, {{4, 1}}},
        {"spline with one vertex stays straight", {{0, 0, 1}}, true, {{0, 0}, {4, 1}}},
        {"spline with no vertices", {}, true, {{4, 1}}},
        {"spline through two vertices and the landing", {{0, 0, 5}, {2, 1, 5}}, true, {}},
    };
    for (const Case& c : cases) {
        MLeader k;
        k.leaders = {c.line, {{9, 9, 0}}};
        k.landing = {4, 1, 0};
        k.spline = c.spline;
        const auto paths = k.leader_paths();
        ASSERT_EQ(paths.size(), 2u) << c.name;
        EXPECT_EQ(paths[1], (std::vector<geom::Vec2>{{9, 9}, {4, 1}})) << c.name;
        if (!c.want.empty()) {
            EXPECT_EQ(paths[0], c.want) << c.name;
            continue;
        }
        // A smooth curve from the tip through the vertex to the landing.
        const auto& curve = paths[0];
        ASSERT_GT(curve.size(), 3u) << c.name;
        EXPECT_NEAR(curve.front().x, 0, 1e-9);
        EXPECT_NEAR(curve.front().y, 0, 1e-9);
        EXPECT_NEAR(curve.back().x, 4, 1e-9);
        EXPECT_NEAR(curve.back().y, 1, 1e-9);
        double nearest = 1e9;
        for (geom::Vec2 p : curve) nearest = std::min(nearest, p.dist({2, 1}));
        EXPECT_LT(nearest, 0.05) << c.name;
    }
    EXPECT_TRUE(MLeader{}.leader_paths().empty());
}

}  // namespace
}  // namespace quorvane::doc
