#include "quorvane/doc/entities/solid.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <optional>
#include <string>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using geom::Mat3;
using geom::Vec2;
using geom::Vec3;

Solid solid_of(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    return Solid{{Vec3{a.x, a.y, 1}, Vec3{b.x, b.y, 2}, Vec3{c.x, c.y, 3}, Vec3{d.x, d.y, 4}}};
}

TEST(SolidJson, ReadAndWrite) {
    using Case = json_cases::ReadCase<Solid>;
    const Solid s = solid_of({0, 0}, {1, 0}, {0, 1}, {1, 1});
    const std::vector<Case> cases{
        {R"({"corners":[[0,0,1],[1,0,2],[0,1,3],[1,1,4]]})", s, ""},
        {R"([[[0,0,1],[1,0,2],[0,1,3],[1,1,4]]])", s, ""},
        {R"({"corners":[[0,0,1],[1,0,2],[0,1,3]]})", std::nullopt, "length"},
        {R"({"corners":[[0,0,1],[1,0,2],[0,1,3],[1,1,4],[1,1,4]]})", std::nullopt, "length"},
        {R"({})", std::nullopt, "missing field `corners`"},
        {R"({"corners":[[0,0,1],[1,0,2],[0,1,3],[1,1]]})", std::nullopt, "length"},
    };
    json_cases::expect_reads(cases);
    EXPECT_EQ(record::write_text(s), R"({"corners":[{"x":0.0,"y":0.0,"z":1.0},{"x":1.0,"y":0.0,"z":2.0},)"
                                     R"({"x":0.0,"y":1.0,"z":3.0},{"x":1.0,"y":1.0,"z":4.0}]})");
}

TEST(SolidJson, SolidAndTraceDifferOnlyByType) {
    const Solid s = solid_of({0, 0}, {1, 0}, {0, 1}, {1, 1});
    const EntityKind solid{std::in_place_index<EntityKind::SolidKind>, s};
    const EntityKind trace{std::in_place_index<EntityKind::TraceKind>, s};
    const std::string corners = record::write_text(s).substr(1);  // {"corners":...} without its brace
    EXPECT_EQ(record::write_text(solid), R"({"type":"solid",)" + corners);
    EXPECT_EQ(record::write_text(trace), R"({"type":"trace",)" + corners);

    for (const EntityKind& kind : {solid, trace}) {
        const auto back = record::read_text<EntityKind>(record::write_text(kind));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->index(), kind.index());
        EXPECT_EQ(*back, kind);
        EXPECT_EQ(kind.grips().size(), 4u);
        EXPECT_EQ(kind.prims(), (std::vector<Prim>{Prim{Prim::Polygon{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}}}));
    }
    const auto short_trace = record::read_text<EntityKind>(R"({"type":"trace","corners":[[0,0,0],[1,0,0],[1,1,0]]})");
    EXPECT_FALSE(short_trace);
}

TEST(SolidOps, OutlineIsCrosswise) {
    struct Case {
        std::string_view name;
        Solid s;
        std::vector<Vec2> polygon;
    };
    const std::vector<Case> cases{
        {"unit square", solid_of({0, 0}, {1, 0}, {0, 1}, {1, 1}), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"bow tie", solid_of({0, 0}, {1, 0}, {1, 1}, {0, 1}), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"triangle", solid_of({0, 0}, {1, 0}, {0, 1}, {0, 1}), {{0, 0}, {1, 0}, {0, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<Prim> got;
        prims(c.s, got);
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0], Prim{Prim::Polygon{c.polygon}}) << c.name;

        // Grips keep the stored order, so grip k edits corner k.
        std::vector<Vec2> g;
        grips(c.s, g);
        ASSERT_EQ(g.size(), 4u) << c.name;
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(g[k], c.s.corners[k].xy()) << c.name;
    }
}

TEST(SolidOps, TransformAndHeights) {
    Solid s = solid_of({0, 0}, {1, 0}, {0, 1}, {1, 1});
    transform(s, Xform{Mat3::scale(-2, 3)});
    EXPECT_EQ(s, solid_of({0, 0}, {-2, 0}, {0, 3}, {-2, 3}));

    scale_heights(s, ZScale{2, 3});
    EXPECT_EQ(s.corners[0].z, -1.0);
    EXPECT_EQ(s.corners[1].z, 2.0);
    EXPECT_EQ(s.corners[3].z, 8.0);
}

}  // namespace
}  // namespace quorvane::doc
