#include "quorvane/doc/entities/wipeout.hpp"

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

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

const std::vector<Vec2> OPEN{{0, 0}, {1, 0}, {1, 1}};
const std::vector<Vec2> CLOSED{{0, 0}, {1, 0}, {1, 1}, {0, 0}};

TEST(WipeoutBoundary, ClosedFormGripsAndPrims) {
    struct Case {
        std::string_view name;
        std::vector<Vec2> boundary;
        std::vector<Vec2> closed;
        std::vector<Vec2> grips;
        std::size_t segments;
    };
    const std::vector<Case> cases{
        {"open", OPEN, CLOSED, OPEN, 3},
        {"closed", CLOSED, CLOSED, OPEN, 3},
        {"one point", {{2, 3}}, {{2, 3}}, {{2, 3}}, 0},
        {"empty", {}, {}, {}, 0},
        {"two equal points", {{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}, {{1, 1}}, 1},
        {"two points", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 0}}, {{0, 0}, {1, 1}}, 2},
        // A NaN never equals itself, so such an outline counts as open.
        {"NaN ends", {{NaN, 0}, {1, 0}, {NaN, 0}}, {{NaN, 0}, {1, 0}, {NaN, 0}, {NaN, 0}},
         {{NaN, 0}, {1, 0}, {NaN, 0}}, 3},
    };
    // Vec2 equality would fail on NaN; compare bit for bit instead.
    const auto same = [](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::isnan(a[i].x) != std::isnan(b[i].x) || (!std::isnan(a[i].x) && a[i].x != b[i].x)) return false;
            if (a[i].y != b[i].y) return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        const Wipeout w{c.boundary};
        EXPECT_TRUE(same(w.closed_boundary(), c.closed)) << c.name;
        std::vector<Vec2> g;
        grips(w, g);
        EXPECT_TRUE(same(g, c.grips)) << c.name;
        std::vector<Prim> p;
        prims(w, p);
        EXPECT_EQ(p.size(), c.segments) << c.name;
    }
    std::vector<Prim> p;
    prims(Wipeout{OPEN}, p);
    EXPECT_EQ(p.back(), Prim::line({1, 1}, {0, 0}));
}

TEST(WipeoutBoundary, SetVertexKeepsTheOutlineClosed) {
    struct Case {
        std::string_view name;
        std::vector<Vec2> boundary;
        std::size_t index;
        Vec2 p;
        bool moved;
        std::vector<Vec2> after;
    };
    const std::vector<Case> cases{
        {"closed, first", CLOSED, 0, {5, 5}, true, {{5, 5}, {1, 0}, {1, 1}, {5, 5}}},
        {"closed, middle", CLOSED, 1, {2, 0}, true, {{0, 0}, {2, 0}, {1, 1}, {0, 0}}},
        {"closed, repeated point", CLOSED, 3, {5, 5}, false, CLOSED},
        {"open, last", OPEN, 2, {3, 3}, true, {{0, 0}, {1, 0}, {3, 3}}},
        {"open, closing it", OPEN, 2, {0, 0}, true, {{0, 0}, {1, 0}, {0, 0}, {0, 0}}},
        {"open, first onto last", OPEN, 0, {1, 1}, true, {{1, 1}, {1, 0}, {1, 1}, {1, 1}}},
        {"open, beyond", OPEN, 3, {3, 3}, false, OPEN},
        {"NaN", OPEN, 1, {NaN, 0}, false, OPEN},
        {"infinite", CLOSED, 0, {0, -INF}, false, CLOSED},
        {"one point", {{1, 1}}, 0, {2, 2}, true, {{2, 2}}},
        {"empty", {}, 0, {2, 2}, false, {}},
    };
    for (const Case& c : cases) {
        Wipeout w{c.boundary};
        EXPECT_EQ(w.set_vertex(c.index, c.p), c.moved) << c.name;
        EXPECT_EQ(w.boundary, c.after) << c.name;
    }
    Wipeout w{OPEN};
    ASSERT_TRUE(w.set_vertex(2, {0, 0}));
    EXPECT_EQ(w.distinct_vertices(), 3u);
}

TEST(WipeoutOps, TransformAndHeights) {
    Wipeout w{CLOSED};
    transform(w, Xform(Mat3{{0, 1, -1, 0, 1, 0}}));
    EXPECT_EQ(w.boundary, (std::vector<Vec2>{{1, 0}, {1, 1}, {0, 1}, {1, 0}}));
    const Wipeout before = w;
    scale_heights(w, ZScale{1, 2});
    EXPECT_EQ(w, before);
}

TEST(WipeoutJson, OneRequiredKey) {
    const Wipeout w{OPEN};
    EXPECT_EQ(record::write_text(w), R"({"boundary":[{"x":0.0,"y":0.0},{"x":1.0,"y":0.0},{"x":1.0,"y":1.0}]})");
    const std::vector<json_cases::ReadCase<Wipeout>> cases{
        {R"({"boundary":[[0,0],[1,0],{"y":1,"x":1}],"z":null})", w, ""},
        {R"([[[0,0],[1,0],[1,1]]])", w, ""},
        {R"({"other":[]})", std::nullopt, "missing field `boundary`"},
        {R"({"boundary":[[0,0]],"boundary":[]})", std::nullopt, "duplicate field `boundary`"},
        {R"({"boundary":[[0,null]]})", std::nullopt, "null"},
        {R"([])", std::nullopt, "invalid length 0"},
    };
    json_cases::expect_reads(cases);
}

}  // namespace
}  // namespace quorvane::doc
