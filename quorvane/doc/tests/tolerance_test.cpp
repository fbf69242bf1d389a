#include "quorvane/doc/entities/tolerance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double PI = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(ToleranceTest, Json) {
    struct Case {
        json in;
        const char* out;    // written back, when the read succeeds
        const char* error;  // otherwise a piece of the error
    };
    const json p = {{"x", 1}, {"y", 2}, {"z", 0}};
    const std::vector<Case> cases{
        {json{{"type", "tolerance"}, {"insert", p}, {"text", "{\\Fgdt;j}%%v0.5"}},
         R"({"type":"tolerance","insert":{"x":1.0,"y":2.0,"z":0.0},"dir":{"x":1.0,"y":0.0,"z":0.0},)"
         R"("style":"Standard","text":"{\\Fgdt;j}%%v0.5"})",
         nullptr},
        {json::array({"tolerance", p, p, "S", "t"}),
         R"({"type":"tolerance","insert":{"x":1.0,"y":2.0,"z":0.0},"dir":{"x":1.0,"y":2.0,"z":0.0},)"
         R"("style":"S","text":"t"})",
         nullptr},
        {json{{"type", "tolerance"}, {"text", "t"}}, nullptr, "missing field `insert`"},
        {json{{"type", "tolerance"}, {"insert", p}}, nullptr, "missing field `text`"},
        {json::array({"tolerance"}), nullptr, "invalid length 0, expected struct Tolerance with 4 elements"},
        {json::array({"tolerance", p, p}), nullptr, "invalid length 2, expected struct Tolerance with 4 elements"},
        {json::array({"tolerance", p, p, "S", "t", 0}), nullptr, "fewer elements"},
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
    Tolerance t;
    EXPECT_TRUE(finite::Check{}.visit(EntityKind{t}));
    t.dir.z = NaN;
    EXPECT_FALSE(finite::Check{}.visit(EntityKind{t}));
}

TEST(ToleranceTest, TransformTurnsTheDirectionIntoAUnitVector) {
    struct Case {
        std::string name;
        geom::Vec3 dir;
        geom::Mat3 m;
        double angle;  // of the new direction
    };
    const std::vector<Case> cases{
        {"no direction, turned", {0, 0, 0}, geom::Mat3::rotate(0.5), 0.5},
        {"no direction, mirrored", {0, 0, 0}, geom::Mat3::scale(-1, 1), 0.0},
        {"non-finite direction", {NaN, 1, 0}, geom::Mat3::rotate(0.5), 0.5},
        {"scaled", {0, 2, 7}, geom::Mat3::scale(3), PI / 2},
        {"turned", {0, 2, 0}, geom::Mat3::rotate(PI / 2), PI},
        {"mirrored keeps its angle", {0, 2, 0}, geom::Mat3::scale(1, -1), PI / 2},
    };
    for (const Case& c : cases) {
        Tolerance t;
        t.insert = {1, 1, 4};
        t.dir = c.dir;
        transform(t, Xform(c.m));
        EXPECT_NEAR(t.dir.x, std::cos(c.angle), 1e-12) << c.name;
        EXPECT_NEAR(t.dir.y, std::sin(c.angle), 1e-12) << c.name;
        EXPECT_EQ(t.dir.z, 0.0) << c.name;
        const geom::Vec2 p = c.m.apply({1, 1});
        EXPECT_EQ(t.insert, (geom::Vec3{p.x, p.y, 4})) << c.name;
    }
}

TEST(ToleranceTest, HeightsGripsAndPrimitives) {
    Tolerance t;
    t.insert = {2, 3, 3};
    scale_heights(t, ZScale{1, 2});
    EXPECT_EQ(t.insert.z, 5.0);
    std::vector<geom::Vec2> g;
    grips(t, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{2, 3}}));
    std::vector<Prim> p;
    prims(t, p);
    EXPECT_EQ(p, (std::vector<Prim>{Prim::point({2, 3})}));
}

TEST(ToleranceTest, TextSize) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::string style;                   // the frame's
        std::optional<double> style_scale;   // a style "S" with this scale, text height 0.18, gap 0.09
        std::optional<HVal> dimscale;
        std::optional<double> text_height;   // of the style's text style "Standard", added as "STANDARD"
        double height, gap;
    };
    const std::vector<Case> cases{
        {"default style", "Missing", std::nullopt, std::nullopt, std::nullopt, 0.18, 0.09},
        {"default style ignores DIMSCALE", "Missing", std::nullopt, HVal::integer(3), std::nullopt, 0.18, 0.09},
        {"DIMSCALE text", "s", 0.0, HVal::str(" 2.5 "), std::nullopt, 0.18 * 2.5, 0.09 * 2.5},
        {"DIMSCALE integer", "S", 0.0, HVal::integer(3), std::nullopt, 0.18 * 3, 0.09 * 3},
        {"DIMSCALE real", "S", NaN, HVal::real(2), std::nullopt, 0.36, 0.18},
        {"DIMSCALE negative", "S", 0.0, HVal::integer(-2), std::nullopt, 0.18, 0.09},
        {"DIMSCALE zero", "S", 0.0, HVal::real(0), std::nullopt, 0.18, 0.09},
        {"DIMSCALE infinite", "S", 0.0, HVal::real(INF), std::nullopt, 0.18, 0.09},
        {"DIMSCALE point", "S", 0.0, HVal::point({2, 2, 2}), std::nullopt, 0.18, 0.09},
        {"DIMSCALE text abc", "S", 0.0, HVal::str("abc"), std::nullopt, 0.18, 0.09},
        {"style scale first", "S", 4.0, HVal::integer(3), std::nullopt, 0.72, 0.36},
        {"fixed text height", "S", 4.0, std::nullopt, 0.25, 0.25, 0.36},
        {"fixed text height 0 is not fixed", "S", 4.0, std::nullopt, 0.0, 0.72, 0.36},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        d.text_styles.clear();
        if (c.style_scale) {
            DimStyle s;
            s.name = "S";
            s.scale = *c.style_scale;
            d.dim_styles.push_back(s);
        }
        if (c.dimscale) d.header.set("DIMSCALE", *c.dimscale);
        if (c.text_height) {
            TextStyle ts;
            ts.name = "STANDARD";
            ts.height = *c.text_height;
            d.text_styles.push_back(ts);
        }
        Tolerance t;
        t.style = c.style;
        const auto [height, gap] = t.text_size(d);
        EXPECT_DOUBLE_EQ(height, c.height) << c.name;
        EXPECT_DOUBLE_EQ(gap, c.gap) << c.name;
    }
    // A text height that is not usable falls back to 0.18; the gap is not checked.
    Drawing d = Drawing::bare();
    DimStyle s;
    s.name = "Neg";
    s.text_height = -1;
    s.text_gap = -0.5;
    s.scale = 2;
    d.dim_styles.push_back(s);
    d.text_styles.clear();
    Tolerance t;
    t.style = "neg";
    EXPECT_EQ(t.text_size(d), (std::pair<double, double>{0.18, -1.0}));
}

}  // namespace
}  // namespace quorvane::doc
