#include "quorvane/doc/entities/viewport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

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
            if (c.rest != nullptr) {
                EXPECT_EQ(record::write_text(*r), std::string(HEAD) + c.rest);
            }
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
    EXPECT_EQ(doc::kind_get<Viewport>(*back).layer_colors, v.layer_colors);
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

Viewport frame(double twist, double height = 50, double view_height = 25) {
    Viewport v;
    v.center = {200, 100, 7};
    v.width = 100;
    v.height = height;
    v.view_center = {10, 20};
    v.view_height = view_height;
    v.twist = twist;
    return v;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(ViewportTest, ModelToPaperAndBack) {
    struct Case {
        std::string name;
        double twist;
        geom::Vec2 model;
        geom::Vec2 paper;
    };
    const std::vector<Case> cases{
        {"view centre to frame centre", 0, {10, 20}, {200, 100}},
        {"scale 2", 0, {15, 20}, {210, 100}},
        {"scale 2 along y", 0, {10, 17}, {200, 94}},
        {"twist pi/2", std::numbers::pi / 2, {15, 20}, {200, 110}},
        {"twist pi/2, along y", std::numbers::pi / 2, {10, 25}, {190, 100}},
        {"twist pi/2 keeps the centre", std::numbers::pi / 2, {10, 20}, {200, 100}},
        {"twist -pi/4", -std::numbers::pi / 4, {11, 20}, {200 + std::sqrt(2.0), 100 - std::sqrt(2.0)}},
        {"NaN twist counts as 0", NaN, {15, 20}, {210, 100}},
        {"infinite twist counts as 0", INF, {15, 20}, {210, 100}},
        {"negative zero twist", -0.0, {15, 20}, {210, 100}},
    };
    for (const Case& c : cases) {
        const Viewport v = frame(c.twist);
        const geom::Vec2 paper = v.model_to_paper_matrix().apply(c.model);
        EXPECT_NEAR(paper.x, c.paper.x, 1e-12) << c.name;
        EXPECT_NEAR(paper.y, c.paper.y, 1e-12) << c.name;
        const geom::Vec2 model = v.paper_to_model(c.paper);
        EXPECT_NEAR(model.x, c.model.x, 1e-12) << c.name;
        EXPECT_NEAR(model.y, c.model.y, 1e-12) << c.name;
    }
    // The coefficients in their stored order: x image, y image, translation.
    EXPECT_EQ(frame(0).model_to_paper_matrix().m, (std::array<double, 6>{2, 0, -0.0, 2, 180, 60}));
    const double t = 0.3;
    const auto m = frame(t).model_to_paper_matrix().m;
    const double c = 2 * std::cos(t);
    const double n = 2 * std::sin(t);
    EXPECT_EQ(m, (std::array<double, 6>{c, n, -n, c, 200 - (c * 10 - n * 20), 100 - (n * 10 + c * 20)}));
}

TEST(ViewportTest, MappingsOfDegenerateScales) {
    // Scale 0: everything lands on the frame centre, and every paper point shows the view centre.
    const Viewport flat = frame(0.5, 0, 25);
    const auto m = flat.model_to_paper_matrix();
    EXPECT_EQ(m.apply({123, -45}), (geom::Vec2{200, 100}));
    EXPECT_EQ(m.m[0], 0.0);
    EXPECT_EQ(m.m[3], 0.0);
    EXPECT_EQ(flat.paper_to_model({7, 8}), (geom::Vec2{10, 20}));

    // Infinite scale: coefficients are not finite; finite paper points show the view centre.
    const Viewport infinite = frame(0, 50, 0);
    const auto mi = infinite.model_to_paper_matrix();
    EXPECT_FALSE(std::isfinite(mi.m[0]) && std::isfinite(mi.m[4]));
    for (geom::Vec2 p : {geom::Vec2{7, 8}, geom::Vec2{200, 100}}) EXPECT_EQ(infinite.paper_to_model(p), (geom::Vec2{10, 20}));

    // NaN scale: NaN out.
    const geom::Vec2 q = frame(0, 0, 0).paper_to_model({7, 8});
    EXPECT_TRUE(std::isnan(q.x) && std::isnan(q.y));
}

}  // namespace
}  // namespace quorvane::doc
