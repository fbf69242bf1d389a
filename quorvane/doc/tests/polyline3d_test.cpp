#include "quorvane/doc/entities/polyline3d.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <optional>
#include <string>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using geom::Mat3;
using geom::Vec2;
using geom::Vec3;

TEST(Polyline3dJson, ReadAndWrite) {
    using Case = json_cases::ReadCase<Polyline3d>;
    const Polyline3d two{{{1, 2, 3}, {4, 5, 6}}, true};
    const std::vector<Case> cases{
        {R"({"points":[{"x":1,"y":2,"z":3},[4,5,6]],"closed":true})", two, ""},
        {R"([[[1,2,3],[4,5,6]],true])", two, ""},
        {R"({"points":[],"closed":false})", Polyline3d{}, ""},
        {R"({"points":[]})", std::nullopt, "missing field `closed`"},
        {R"({"closed":true})", std::nullopt, "missing field `points`"},
        {R"({"points":[{"x":1,"y":2}],"closed":true})", std::nullopt, "missing field `z`"},
        {R"({"points":[],"closed":"yes"})", std::nullopt, "expected"},
        {R"([[],true,1])", std::nullopt, "fewer elements"},
    };
    json_cases::expect_reads(cases);
    EXPECT_EQ(record::write_text(two),
              R"({"points":[{"x":1.0,"y":2.0,"z":3.0},{"x":4.0,"y":5.0,"z":6.0}],"closed":true})");
}

TEST(Polyline3dOps, TransformAndHeights) {
    Polyline3d pl{{{1, 0, 3}, {0, 1, 1}}, false};
    transform(pl, Xform{Mat3::then_before(Mat3::translate({10, 0}), Mat3::rotate_about({}, geom::PI / 2))});
    EXPECT_NEAR(pl.points[0].x, 10, 1e-12);
    EXPECT_NEAR(pl.points[0].y, 1, 1e-12);
    EXPECT_EQ(pl.points[0].z, 3.0);  // z rides along unchanged
    EXPECT_NEAR(pl.points[1].x, 9, 1e-12);
    EXPECT_NEAR(pl.points[1].y, 0, 1e-12);

    scale_heights(pl, ZScale{1, 2});
    EXPECT_EQ(pl.points[0].z, 5.0);
    EXPECT_EQ(pl.points[1].z, 1.0);
}

TEST(Polyline3dOps, GripsAndPrims) {
    struct Case {
        std::string_view name;
        Polyline3d pl;
        std::vector<Prim> want;
    };
    const std::vector<Case> cases{
        {"open", {{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}}, false},
         {Prim::line({0, 0}, {1, 0}), Prim::line({1, 0}, {1, 1})}},
        {"closed", {{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}}, true},
         {Prim::line({0, 0}, {1, 0}), Prim::line({1, 0}, {1, 1}), Prim::line({1, 1}, {0, 0})}},
        // Coincident points are not filtered.
        {"repeated point", {{{2, 2, 0}, {2, 2, 5}}, false}, {Prim::line({2, 2}, {2, 2})}},
        {"closed, one point", {{{3, 4, 0}}, true}, {Prim::line({3, 4}, {3, 4})}},
        {"open, one point", {{{3, 4, 0}}, false}, {}},
        {"closed, empty", {{}, true}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Prim> got;
        prims(c.pl, got);
        EXPECT_EQ(got, c.want) << c.name;

        std::vector<Vec2> g;
        grips(c.pl, g);
        ASSERT_EQ(g.size(), c.pl.points.size()) << c.name;
        for (std::size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], c.pl.points[i].xy()) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::doc
