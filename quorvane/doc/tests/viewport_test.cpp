#include "quorvane/doc/viewport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entity.hpp"
#include "quorvane/doc/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

json minimal() {
    return {{"type", "viewport"}, {"center", {200, 100, 0}}, {"width", 100},    {"height", 50},
            {"viewCenter", {10, 20}}, {"viewHeight", 25}};
}

json with(const std::string& key, json value) {
    json j = minimal();
    j[key] = std::move(value);
    return j;
}

constexpr const char* HEAD =
    R"({"type":"viewport","center":{"x":200.0,"y":100.0,"z":0.0},"width":100.0,"height":50.0,)"
    R"("viewCenter":{"x":10.0,"y":20.0},"viewHeight":25.0,"id":0,"locked":false,"frozenLayers":[])";

TEST(ViewportTest, Json) {
    struct Case {
        json in;
        const char* rest;   // written after the head, when the read succeeds
        const char* error;  // otherwise a piece of the error
    };
    const json red = record::to_value(color::Color::index(1));
    const std::vector<Case> cases{
        {minimal(), R"(,"on":true})", nullptr},
        {with("scale", 3), R"(,"on":true})", nullptr},
        {with("twist", 0), R"(,"on":true})", nullptr},
        {with("twist", -0.0), R"(,"on":true})", nullptr},
        {with("twist", 0.5), R"(,"on":true,"twist":0.5})", nullptr},
        {with("clip", 7), R"(,"clip":7,"on":true})", nullptr},
        {with("clip", nullptr), R"(,"on":true})", nullptr},
        {with("on", false), R"(,"on":false})", nullptr},
        {with("layerColors", json::array({json::array({"B", red}), json::array({"A", red}), json::array({"B", red})})),
         nullptr, nullptr},
        {with("layerColors", json::array({json::array({"A"})})), nullptr, "invalid length 1"},
        {with("layerColors", json::array({json::array({"A", red, 1})})), nullptr, "invalid length 3"},
        {with("layerColors", json::array({json{{"layer", "A"}}})), nullptr, "invalid type"},
        {with("id", 4294967296), nullptr, "invalid value"},
        {with("twist", nullptr), nullptr, "invalid type"},
        {[] {
             json j = minimal();
             j.erase("viewHeight");
             return j;
         }(),
         nullptr, "missing field `viewHeight`"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<EntityKind>(c.in);
        if (c.error == nullptr) {
            ASSERT_TRUE(r) << c.in.dump() << ": " << r.error().message();
            if (c.rest != nullptr) EXPECT_EQ(record::write_text(*r), std::string(HEAD) + c.rest);
            EXPECT_EQ(record::read<EntityKind>(record::to_value(*r)), r) << c.in.dump();
        } else {
            ASSERT_FALSE(r) << c.in.dump();
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
}

TEST(ViewportTest, LayerColorsKeepTheirOrderAndRepeats) {
    Viewport v;
    v.layer_colors = {{"B", color::Color::index(1)}, {"A", color::Color::by_block()}, {"B", color::Color::index(3)}};
    const std::string text = record::write_text(EntityKind{v});
    const std::string colors = record::write_text(v.layer_colors);
    EXPECT_EQ(colors.substr(0, 6), R"([["B",)");
    EXPECT_NE(text.find(R"("frozenLayers":[],"layerColors":)" + colors + R"(,"on":true})"), std::string::npos) << text;
    const auto back = record::read<EntityKind>(record::to_value(EntityKind{v}));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<Viewport>(*back).layer_colors, v.layer_colors);
}

TEST(ViewportTest, Operations) {
    Viewport v;
    v.center = {200, 100, 4};
    v.width = -100;  // a negative size gives the same corner order
    v.height = 50;
    v.view_center = {10, 20};
    v.view_height = 25;
    v.twist = 0.25;

    std::vector<geom::Vec2> g;
    grips(v, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{150, 75}, {250, 75}, {250, 125}, {150, 125}}));
    std::vector<Prim> p;
    prims(v, p);
    EXPECT_EQ(p, (std::vector<Prim>{Prim::line({150, 75}, {250, 75}), Prim::line({250, 75}, {250, 125}),
                                    Prim::line({250, 125}, {150, 125}), Prim::line({150, 125}, {150, 75})}));

    Viewport t = v;
    transform(t, Xform(geom::Mat3::scale(2)));
    EXPECT_EQ(t.center, (geom::Vec3{400, 200, 4}));
    EXPECT_EQ(t.width, -200.0);
    EXPECT_EQ(t.height, 100.0);
    // The view inside the frame is not touched.
    EXPECT_EQ(t.view_center, v.view_center);
    EXPECT_EQ(t.view_height, 25.0);
    EXPECT_EQ(t.twist.value, 0.25);

    scale_heights(t, ZScale{2, 0.5});
    EXPECT_EQ(t.center.z, 3.0);
}

}  // namespace
}  // namespace quorvane::doc
