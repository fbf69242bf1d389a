#include "quorvane/doc/entities/leader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

TEST(LeaderTest, Json) {
    struct Case {
        json in;
        const char* out;    // written back, when the read succeeds
        const char* error;  // otherwise a piece of the error
    };
    const json p = {{"x", 1}, {"y", 2}, {"z", 3}};
    const std::vector<Case> cases{
        {json{{"type", "leader"}, {"vertices", json::array()}},
         R"({"type":"leader","vertices":[],"arrow":true,"spline":false,"style":"Standard"})", nullptr},
        {json{{"type", "leader"}, {"vertices", {p}}, {"style", "NoSuchStyle"}, {"layer", "L"}},
         R"({"type":"leader","vertices":[{"x":1.0,"y":2.0,"z":3.0}],"arrow":true,"spline":false,"style":"NoSuchStyle"})",
         nullptr},
        {json::array({"leader", json::array(), false}),
         R"({"type":"leader","vertices":[],"arrow":false,"spline":false,"style":"Standard"})", nullptr},
        {json{{"type", "leader"}, {"arrow", false}}, nullptr, "missing field `vertices`"},
        {json::array({"leader"}), nullptr, "invalid length 0, expected struct Leader with 4 elements"},
        {json::array({"leader", json::array(), true, true, "S", 1}), nullptr, "fewer elements"},
        {json{{"type", "leader"}, {"vertices", json::array()}, {"arrow", 1}}, nullptr, "invalid type"},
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

TEST(LeaderTest, Operations) {
    Leader k;
    k.vertices = {{0, 0, 1}, {1, 0, 3}, {1, 0, 3}};
    Leader moved = k;
    transform(moved, Xform(geom::Mat3::translate({5, 5})));
    EXPECT_EQ(moved.vertices[1], (geom::Vec3{6, 5, 3}));
    scale_heights(moved, ZScale{1, 2});
    EXPECT_EQ(moved.vertices[0].z, 1.0);
    EXPECT_EQ(moved.vertices[1].z, 5.0);

    std::vector<geom::Vec2> g;
    grips(k, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{0, 0}, {1, 0}, {1, 0}}));
    std::vector<Prim> p;
    prims(k, p);
    // Coincident points still give their segment.
    EXPECT_EQ(p, (std::vector<Prim>{Prim::line({0, 0}, {1, 0}), Prim::line({1, 0}, {1, 0})}));
    std::vector<Prim> none;
    prims(Leader{}, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace quorvane::doc
