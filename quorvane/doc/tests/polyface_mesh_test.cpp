#include "quorvane/doc/entities/polyface_mesh.hpp"

#include <gtest/gtest.h>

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

constexpr Vec3 V1{0, 0, 0}, V2{1, 0, 1}, V3{1, 1, 2}, V4{0, 1, 3};
constexpr std::int32_t MOST_NEGATIVE = std::numeric_limits<std::int32_t>::min();

PolyfaceMesh four() { return PolyfaceMesh{{V1, V2, V3, V4}, {}}; }

TEST(PolyfaceMeshOps, Face3d) {
    struct Case {
        MeshFace face;
        std::optional<Face3d> want;
    };
    const std::vector<Case> cases{
        {{1, 2, 3, 4}, Face3d{{V1, V2, V3, V4}, 0}},
        {{1, -2, 3, 0}, Face3d{{V1, V2, V3, V3}, 2}},
        // The closing edge of a triangle goes with its third edge.
        {{1, 2, -3, 0}, Face3d{{V1, V2, V3, V3}, 12}},
        {{-1, -2, -3, -4}, Face3d{{V1, V2, V3, V4}, 15}},
        {{4, 3, 2, -1}, Face3d{{V4, V3, V2, V1}, 8}},
        {{1, 1, 2, 3}, Face3d{{V1, V1, V2, V3}, 0}},  // equal indices are not refused
        {{0, 1, 2, 3}, std::nullopt},
        {{1, 0, 2, 3}, std::nullopt},
        {{1, 2, 0, 3}, std::nullopt},
        {{1, 2, 5, 0}, std::nullopt},
        {{1, 2, 3, -5}, std::nullopt},
        {{1, 2, 3, MOST_NEGATIVE}, std::nullopt},
        {{MOST_NEGATIVE, 1, 2, 3}, std::nullopt},
        {{std::numeric_limits<std::int32_t>::max(), 1, 2, 3}, std::nullopt},
    };
    const PolyfaceMesh mesh = four();
    for (const Case& c : cases) {
        const auto got = mesh.face3d(c.face);
        const std::string what = record::write_text(c.face);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << what;
        if (got) {
            EXPECT_EQ(*got, *c.want) << what;
        }
    }
    EXPECT_FALSE(PolyfaceMesh{}.face3d({1, 2, 3, 0}));
}

TEST(PolyfaceMeshOps, InvalidFacesAreLeftOut) {
    PolyfaceMesh mesh = four();
    mesh.faces = {{0, 1, 2, 3}, {1, 2, -3, 0}, {1, 2, 9, 4}, {-1, 2, 3, 4}};
    const std::vector<Face3d> want{{{V1, V2, V3, V3}, 12}, {{V1, V2, V3, V4}, 1}};
    EXPECT_EQ(mesh.faces3d(), want);

    // Triangle: edges (1,2) and (2,3) only; quad: its first edge hidden.
    std::vector<Prim> got;
    prims(mesh, got);
    const std::vector<Prim> segs{Prim::line({0, 0}, {1, 0}), Prim::line({1, 0}, {1, 1}),
                                 Prim::line({1, 0}, {1, 1}), Prim::line({1, 1}, {0, 1}),
                                 Prim::line({0, 1}, {0, 0})};
    EXPECT_EQ(got, segs);
}

TEST(PolyfaceMeshJson, ReadAndWrite) {
    struct Case {
        std::string_view text;
        std::optional<PolyfaceMesh> want;
        std::string_view error;
    };
    const PolyfaceMesh bad_faces{{V1}, {{0, 0, 0, 0}, {5, 6, 7, 8}}};
    const std::vector<Case> cases{
        {R"({"vertices":[],"faces":[]})", PolyfaceMesh{}, ""},
        // Faces that give no 3D face are kept as read.
        {R"({"vertices":[[0,0,0]],"faces":[[0,0,0,0],[5,6,7,8]]})", bad_faces, ""},
        {R"({"vertices":[],"faces":[[1,2,3,-2147483648]]})", PolyfaceMesh{{}, {{1, 2, 3, MOST_NEGATIVE}}}, ""},
        {R"({"vertices":[],"faces":[[1,2,3,2147483648]]})", std::nullopt, "2147483648"},
        {R"({"vertices":[],"faces":[[1,2,3]]})", std::nullopt, "length"},
        {R"({"vertices":[],"faces":[[1,2,3,4,5]]})", std::nullopt, "length"},
        {R"({"vertices":[],"faces":[[1,2,3,4.5]]})", std::nullopt, "4.5"},
        {R"({"vertices":[]})", std::nullopt, "missing field `faces`"},
        {R"({"faces":[]})", std::nullopt, "missing field `vertices`"},
        {R"({"vertices":[],"faces":[],"vertices":[]})", std::nullopt, "duplicate field `vertices`"},
    };
    for (const Case& c : cases) {
        const auto got = record::read_text<PolyfaceMesh>(c.text);
        if (c.want) {
            ASSERT_TRUE(got) << c.text << ": " << got.error().message();
            EXPECT_EQ(*got, *c.want) << c.text;
            EXPECT_EQ(record::read_text<PolyfaceMesh>(record::write_text(*got)).value(), *got) << c.text;
        } else {
            ASSERT_FALSE(got) << c.text;
            EXPECT_NE(got.error().message().find(c.error), std::string::npos)
                << c.text << ": " << got.error().message();
        }
    }
    EXPECT_EQ(record::write_text(PolyfaceMesh{{V2}, {{1, -1, 1, 0}}}),
              R"({"vertices":[{"x":1.0,"y":0.0,"z":1.0}],"faces":[[1,-1,1,0]]})");
}

TEST(PolyfaceMeshOps, TransformHeightsGrips) {
    PolyfaceMesh mesh = four();
    mesh.faces = {{1, 2, 3, 4}};
    transform(mesh, Xform{Mat3::scale(2)});
    EXPECT_EQ(mesh.vertices, (std::vector<Vec3>{{0, 0, 0}, {2, 0, 1}, {2, 2, 2}, {0, 2, 3}}));
    EXPECT_EQ(mesh.faces, (std::vector<MeshFace>{{1, 2, 3, 4}}));

    scale_heights(mesh, ZScale{0, 10});
    EXPECT_EQ(mesh.vertices[3].z, 30.0);

    std::vector<Vec2> g;
    grips(mesh, g);
    EXPECT_EQ(g, (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

}  // namespace
}  // namespace quorvane::doc
