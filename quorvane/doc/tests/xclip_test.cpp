#include "quorvane/doc/entities/xclip.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace quorvane::doc {
namespace {

using geom::Vec2;
using Points = std::vector<Vec2>;

ClipBoundary clip(Points points, bool enabled = true) {
    ClipBoundary c;
    c.points = std::move(points);
    c.enabled = enabled;
    return c;
}

Points many_points(std::size_t n) {
    Points p;
    for (std::size_t i = 0; i < n; ++i) p.push_back({static_cast<double>(i), static_cast<double>(i % 7)});
    return p;
}

TEST(ClipBoundaryPolygon, RectanglesAndPolygons) {
    struct Case {
        Points points;
        Points want;
    };
    const std::vector<Case> cases{
        {{{5, 1}, {2, 4}}, {{2, 1}, {5, 1}, {5, 4}, {2, 4}}},
        {{{2, 4}, {5, 1}}, {{2, 1}, {5, 1}, {5, 4}, {2, 4}}},
        {{{3, 3}, {3, 3}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}}},
        {{{0, 0}, {4, 0}, {0, 3}}, {{0, 0}, {4, 0}, {0, 3}}},
        {{}, {}},
        {{{1, 1}}, {}},
    };
    for (const Case& c : cases) {
        const ClipBoundary b = clip(c.points);
        EXPECT_EQ(b.polygon(), c.want) << c.points.size() << " points";
        EXPECT_EQ(b.active(), !c.want.empty());
        EXPECT_EQ(b.points, c.points);  // the boundary itself is unchanged
    }
}

TEST(ClipBoundaryPolygon, TooManyOrNonFinitePointsGiveNoPolygon) {
    EXPECT_EQ(clip(many_points(4096)).polygon(), many_points(4096));
    EXPECT_TRUE(clip(many_points(4096)).active());
    EXPECT_TRUE(clip(many_points(4097)).polygon().empty());
    EXPECT_FALSE(clip(many_points(4097)).active());

    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        Points p = many_points(50);
        p[17].y = bad;
        EXPECT_TRUE(clip(p).polygon().empty());
        EXPECT_FALSE(clip(p).active());
        EXPECT_TRUE(clip({{bad, 0.0}, {1.0, 1.0}}).polygon().empty());
    }
}

TEST(ClipBoundaryPolygon, DisabledBoundaryStillHasItsPolygon) {
    const ClipBoundary b = clip({{0, 0}, {1, 1}}, false);
    EXPECT_FALSE(b.active());
    EXPECT_EQ(b.polygon().size(), 4u);
}


TEST(ClipBoundaryJson, CompactTextInFieldOrder) {
    ClipBoundary b = clip({{5, 1}, {2, 4.5}});
    b.inverted = true;
    const std::string text = record::write_text(b);
    EXPECT_EQ(text, R"({"points":[{"x":5.0,"y":1.0},{"x":2.0,"y":4.5}],"enabled":true,"inverted":true})");
    auto back = record::read_text<ClipBoundary>(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, b);
}

TEST(ClipBoundaryJson, OnlyThePointsAreRequired) {
    struct Case {
        const char* text;
        ClipBoundary want;
    };
    ClipBoundary inverted_off = clip({{0, 0}, {2, 3}}, false);
    inverted_off.inverted = true;
    const std::vector<Case> cases{
        {R"({"points":[{"x":0,"y":0},{"x":2,"y":3}]})", clip({{0, 0}, {2, 3}})},
        {R"({"inverted":true,"enabled":false,"points":[[0,0],[2,3]],"clip":null})", inverted_off},
        {R"({"points":[]})", clip({})},
        {R"([[{"x":1,"y":2}]])", clip({{1, 2}})},
        {R"([[],false])", clip({}, false)},
        {R"([[],false,true])", [] {
             ClipBoundary b = clip({}, false);
             b.inverted = true;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        auto r = record::read_text<ClipBoundary>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.text;
    }
    // An empty point list reads, and clips nothing.
    EXPECT_FALSE(record::read_text<ClipBoundary>(R"({"points":[]})")->active());

    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& b : {
             Bad{R"({"enabled":false})", "missing field `points`"},
             Bad{"[]", "invalid length 0, expected struct ClipBoundary with 3 elements"},
             Bad{R"([[],true,false,true])", "invalid length 4, expected fewer elements in array"},
             Bad{R"({"points":[],"points":[]})", "duplicate field `points`"},
             Bad{R"({"points":[],"enabled":1})", "invalid type: integer `1`, expected a boolean"},
             Bad{R"({"points":[{"x":1,"y":null}]})", "invalid type: null, expected f64"},
             Bad{"null", "invalid type: null, expected struct ClipBoundary"},
         }) {
        auto r = record::read_text<ClipBoundary>(b.text);
        ASSERT_FALSE(r) << b.text;
        EXPECT_EQ(r.error().message(), b.message) << b.text;
    }
}

}  // namespace
}  // namespace quorvane::doc
