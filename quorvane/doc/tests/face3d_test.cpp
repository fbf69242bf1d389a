#include "quorvane/doc/entities/face3d.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <limits>
#include <optional>
#include <string>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using geom::Mat3;
using geom::Vec2;
using geom::Vec3;

constexpr Vec3 A{0, 0, 0}, B{1, 0, 1}, C{1, 1, 2}, D{0, 1, 3};

TEST(Face3dJson, ReadAndWrite) {
    using Case = json_cases::ReadCase<Face3d>;
    constexpr std::string_view corners = R"([[0,0,0],[1,0,1],[1,1,2],[0,1,3]])";
    const auto obj = [&](std::string_view tail) { return "{\"corners\":" + std::string(corners) + std::string(tail) + "}"; };
    const std::vector<std::string> texts{
        obj(""), obj(R"(,"hidden_edges":255)"), obj(R"(,"hidden_edges":256)"), obj(R"(,"hidden_edges":-1)"),
        obj(R"(,"hidden_edges":2.5)"), obj(R"(,"hidden_edges":2.0)"),
        R"({"corners":[[0,0,0],[1,0,1],[1,1,2]]})", R"({"hidden_edges":1})",
        "[" + std::string(corners) + ",5]", "[" + std::string(corners) + ",5,1]",
    };
    const std::vector<Case> cases{
        {texts[0], Face3d{{A, B, C, D}, 0}, ""},
        {texts[1], Face3d{{A, B, C, D}, 255}, ""},
        {texts[2], std::nullopt, "256"},
        {texts[3], std::nullopt, "-1"},
        {texts[4], std::nullopt, "2.5"},
        {texts[5], std::nullopt, "expected"},  // a whole number written as a float is still a float
        {texts[6], std::nullopt, "length"},
        {texts[7], std::nullopt, "missing field `corners`"},
        {texts[8], Face3d{{A, B, C, D}, 5}, ""},
        {texts[9], std::nullopt, "fewer elements"},
    };
    json_cases::expect_reads(cases);
    const Face3d f{{A, B, C, D}, 9};
    EXPECT_EQ(record::write_text(f), R"({"corners":[{"x":0.0,"y":0.0,"z":0.0},{"x":1.0,"y":0.0,"z":1.0},)"
                                     R"({"x":1.0,"y":1.0,"z":2.0},{"x":0.0,"y":1.0,"z":3.0}],"hidden_edges":9})");
    EXPECT_EQ(record::read_text<Face3d>(record::write_text(f)).value(), f);
}

TEST(Face3dOps, VisibilityBits) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const Vec3 bad{NaN, 0, 0};
    using Edge = std::pair<Vec3, Vec3>;
    struct Case {
        std::string_view name;
        Face3d face;
        std::vector<Edge> want;
    };
    const std::vector<Case> cases{
        {"all shown", {{A, B, C, D}, 0}, {{A, B}, {B, C}, {C, D}, {D, A}}},
        {"first hidden", {{A, B, C, D}, 1}, {{B, C}, {C, D}, {D, A}}},
        {"second and fourth hidden", {{A, B, C, D}, 10}, {{A, B}, {C, D}}},
        {"all hidden", {{A, B, C, D}, 15}, {}},
        {"upper bits mean nothing", {{A, B, C, D}, 0xF0}, {{A, B}, {B, C}, {C, D}, {D, A}}},
        {"triangle", {{A, B, C, C}, 0}, {{A, B}, {B, C}, {C, A}}},
        {"triangle, all hidden", {{A, B, C, C}, 15}, {}},
        {"all corners equal", {{A, A, A, A}, 0}, {}},
        {"a NaN corner differs from itself", {{A, bad, bad, bad}, 0}, {{A, bad}, {bad, bad}, {bad, bad}, {bad, A}}},
    };
    for (const Case& c : cases) {
        const auto got = c.face.visible_edges();
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        // Compare the text forms so that a NaN corner compares equal to its expectation.
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(record::write_text(got[i].first), record::write_text(c.want[i].first)) << c.name << " " << i;
            EXPECT_EQ(record::write_text(got[i].second), record::write_text(c.want[i].second)) << c.name << " " << i;
        }
        std::vector<Prim> p;
        prims(c.face, p);
        ASSERT_EQ(p.size(), c.want.size()) << c.name;
        if (finite::Check{}.visit(c.face)) {
            for (std::size_t i = 0; i < p.size(); ++i) {
                EXPECT_EQ(p[i], Prim::line(c.want[i].first.xy(), c.want[i].second.xy())) << c.name << " " << i;
            }
        }
    }
}

TEST(Face3dOps, TransformHeightsGrips) {
    Face3d f{{A, B, C, C}, 6};
    transform(f, Xform{Mat3::translate({1, 2})});
    EXPECT_EQ(f, (Face3d{{Vec3{1, 2, 0}, Vec3{2, 2, 1}, Vec3{2, 3, 2}, Vec3{2, 3, 2}}, 6}));

    scale_heights(f, ZScale{1, -1});
    EXPECT_EQ(f.corners[0].z, 2.0);
    EXPECT_EQ(f.corners[3].z, 0.0);

    std::vector<Vec2> g;
    grips(f, g);
    EXPECT_EQ(g, (std::vector<Vec2>{{1, 2}, {2, 2}, {2, 3}, {2, 3}}));
}

}  // namespace
}  // namespace quorvane::doc
