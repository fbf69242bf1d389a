#include "quorvane/doc/entities/lwpolyline.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using ostrel::base::testing::expect_near;

using geom::Mat3;
using geom::PolyVertex;
using geom::Vec2;

constexpr double EPS = 1e-12;

LwPolyline square(bool closed) {
    LwPolyline pl;
    for (Vec2 p : {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}}) pl.vertices.push_back({p});
    pl.closed = closed;
    return pl;
}

TEST(LwPolylineJson, Read) {
    using Case = json_cases::ReadCase<LwPolyline>;
    const LwPolyline one{{PolyVertex{{1, 2}}}, true, 0.0, 0.0, false};
    const std::vector<Case> cases{
        {R"({"vertices":[{"p":{"x":1,"y":2}}],"closed":true})", one, ""},
        {R"({"vertices":[{"p":[1,2],"bulge":0}],"closed":true,"unknown":{"a":[1]}})", one, ""},
        {R"([[{"p":{"x":1,"y":2}}],true])", one, ""},
        {R"({"vertices":[{"p":{"x":1,"y":2},"bulge":0.5,"start_width":1,"end_width":2}],"closed":false,)"
         R"("const_width":3,"elevation":-4.5,"plinegen":true})",
         LwPolyline{{PolyVertex{{1, 2}, 0.5, 1, 2}}, false, 3, -4.5, true}, ""},
        {R"({"vertices":[]})", std::nullopt, "missing field `closed`"},
        {R"({"const_width":1})", std::nullopt, "missing field `vertices`"},
        {R"({"vertices":[],"closed":1})", std::nullopt, "expected"},
        {R"({"vertices":[],"closed":true,"closed":false})", std::nullopt, "duplicate field `closed`"},
        {R"({"vertices":[{"bulge":1}],"closed":true})", std::nullopt, "missing field `p`"},
        {R"({"vertices":[{"p":{"x":1}}],"closed":true})", std::nullopt, "missing field `y`"},
        {R"({"vertices":[{"p":{"x":null,"y":0}}],"closed":true})", std::nullopt, "expected"},
        {R"([[],true,0,0,false,1])", std::nullopt, "fewer elements"},
        {R"([[]])", std::nullopt, "invalid length"},
        {R"("polyline")", std::nullopt, "expected"},
    };
    json_cases::expect_reads(cases);
}

TEST(LwPolylineJson, WritesEveryKeyInOrder) {
    LwPolyline pl{{PolyVertex{{0, 1}, 0.5, 0, 0}}, true, 0.0, std::numeric_limits<double>::quiet_NaN(), false};
    EXPECT_EQ(record::write_text(pl),
              R"({"vertices":[{"p":{"x":0.0,"y":1.0},"bulge":0.5,"start_width":0.0,"end_width":0.0}],)"
              R"("closed":true,"const_width":0.0,"elevation":null,"plinegen":false})");
    // The value form sorts the keys; an empty list stays an empty array.
    EXPECT_EQ(record::to_value(LwPolyline{}).dump(),
              R"({"closed":false,"const_width":0.0,"elevation":0.0,"plinegen":false,"vertices":[]})");

    pl.elevation = 7.25;
    pl.vertices.push_back({{-3, 1e300}, -1, 2, 3});
    const auto back = record::read_text<LwPolyline>(record::write_text(pl));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, pl);
}

TEST(LwPolylineJson, InTheEntityForm) {
    struct Case {
        std::string_view text;
        std::string_view error;  // empty: read
    };
    const std::vector<Case> cases{
        {R"({"type":"lwPolyline","vertices":[{"p":{"x":1,"y":2}}],"closed":true})", ""},
        {R"({"closed":true,"vertices":[{"p":{"x":1,"y":2}}],"type":"lwPolyline"})", ""},
        {R"({"type":"lwPolyline","vertices":[]})", "missing field `closed`"},
        {R"({"type":"lwPolyline"})", "missing field `vertices`"},
    };
    const EntityKind want{LwPolyline{{PolyVertex{{1, 2}}}, true}};
    for (const Case& c : cases) {
        const auto got = record::read_text<EntityKind>(c.text);
        if (c.error.empty()) {
            ASSERT_TRUE(got) << c.text << ": " << got.error().message();
            EXPECT_EQ(*got, want) << c.text;
        } else {
            ASSERT_FALSE(got) << c.text;
            EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
        }
    }
    EXPECT_EQ(record::write_text(want),
              R"({"type":"lwPolyline","vertices":[{"p":{"x":1.0,"y":2.0},"bulge":0.0,"start_width":0.0,)"
              R"("end_width":0.0}],"closed":true,"const_width":0.0,"elevation":0.0,"plinegen":false})");
}

TEST(LwPolylineOps, Transform) {
    struct Case {
        std::string_view name;
        Mat3 m;
        Vec2 p1;  // the image of vertex (1, 0)
        double width, bulge;
    };
    // One vertex (1, 0) with bulge 0.5 and widths 1, then (0, 1).
    const std::vector<Case> cases{
        {"identity", Mat3::identity(), {1, 0}, 1, 0.5},
        {"mirror in x axis", Mat3::scale(1, -1), {1, 0}, 1, -0.5},
        {"mirror in y axis", Mat3::scale(-1, 1), {-1, 0}, 1, -0.5},
        {"rotate a quarter", Mat3::rotate(PI / 2), {0, 1}, 1, 0.5},
        {"scale 3 and move", Mat3::then_before(Mat3::translate({5, 5}), Mat3::scale(3)), {8, 5}, 3, 0.5},
        {"non-uniform", Mat3::scale(2, 8), {2, 0}, 4, 0.5},
        {"singular", Mat3::scale(1, 0), {1, 0}, 0, 0.5},
    };
    for (const Case& c : cases) {
        LwPolyline pl{{PolyVertex{{1, 0}, 0.5, 1, 1}, PolyVertex{{0, 1}}}, true, 1.0, 4.0, true};
        transform(pl, Xform{c.m});
        const std::string what{c.name};
        expect_near(pl.vertices[0].p, c.p1, EPS, what);
        EXPECT_NEAR(pl.vertices[0].start_width, c.width, EPS) << what;
        EXPECT_NEAR(pl.vertices[0].end_width, c.width, EPS) << what;
        EXPECT_NEAR(pl.const_width, c.width, EPS) << what;
        EXPECT_EQ(pl.vertices[0].bulge, c.bulge) << what;
        EXPECT_EQ(pl.vertices[1].bulge, 0.0) << what;
        EXPECT_EQ(pl.elevation, 4.0) << what;
        EXPECT_TRUE(pl.closed && pl.plinegen) << what;
    }
}

TEST(LwPolylineOps, ScaleHeightsMovesElevation) {
    LwPolyline pl = square(true);
    pl.elevation = 3;
    scale_heights(pl, ZScale{1, 2});
    EXPECT_EQ(pl.elevation, 5.0);
    EXPECT_EQ(pl.vertices, square(true).vertices);
}

TEST(LwPolylineOps, Grips) {
    LwPolyline repeated{{PolyVertex{{0, 0}}, PolyVertex{{0, 0}}, PolyVertex{{4, 0}}}, false};
    // A half circle from (0, 0) to (2, 0), counter-clockwise: it bows below the chord.
    LwPolyline half{{PolyVertex{{0, 0}, 1.0}, PolyVertex{{2, 0}}}, false};
    // The same travelled clockwise bows above; the grip sits on the arc either way.
    LwPolyline half_cw{{PolyVertex{{0, 0}, -1.0}, PolyVertex{{2, 0}}}, false};
    struct Case {
        std::string_view name;
        LwPolyline pl;
        std::vector<Vec2> want;
    };
    const std::vector<Case> cases{
        {"closed square", square(true),
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"open square", square(false), {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        // The zero-length piece is missing, so the midpoints shift one vertex back.
        {"repeated vertex", repeated, {{0, 0}, {2, 0}, {0, 0}, {4, 0}}},
        {"half circle ccw", half, {{0, 0}, {1, -1}, {2, 0}}},
        {"half circle cw", half_cw, {{0, 0}, {1, 1}, {2, 0}}},
        {"empty", LwPolyline{}, {}},
        {"one vertex", LwPolyline{{PolyVertex{{3, 4}}}, true}, {{3, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> got{{99, 99}};  // grips append
        grips(c.pl, got);
        const std::string what{c.name};
        ASSERT_EQ(got.size(), c.want.size() + 1) << what;
        for (std::size_t i = 0; i < c.want.size(); ++i) expect_near(got[i + 1], c.want[i], EPS, what);
    }
}

TEST(LwPolylineOps, PrimsFollowThePieces) {
    LwPolyline pl{{PolyVertex{{0, 0}, 1.0}, PolyVertex{{2, 0}}, PolyVertex{{2, 0}}, PolyVertex{{2, 2}}}, true};
    std::vector<Prim> got;
    prims(pl, got);
    // Arc, (dropped zero-length piece), line, closing line.
    ASSERT_EQ(got.size(), 3u);
    const auto* arc = std::get_if<Prim::Seg>(&got[0].kind);
    ASSERT_TRUE(arc && arc->seg.as_arc());
    EXPECT_NEAR(arc->seg.as_arc()->arc.radius, 1.0, EPS);
    EXPECT_EQ(got[1], Prim::line({2, 0}, {2, 2}));
    EXPECT_EQ(got[2], Prim::line({2, 2}, {0, 0}));

    got.clear();
    prims(LwPolyline{}, got);
    EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace quorvane::doc
