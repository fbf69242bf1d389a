#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {
namespace {

template <class T>
std::string refusal(std::string_view text) {
    auto r = record::read_text<T>(text);
    return r ? std::string("accepted") : r.error().message();
}

TEST(GeomJson, VecWriteAndRead) {
    EXPECT_EQ(record::write_text(Vec2{1.0, -2.5}), R"({"x":1.0,"y":-2.5})");
    EXPECT_EQ(record::write_text(Vec3{1.0, 2.0, 3.0}), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(record::write_text(Vec2{std::numeric_limits<double>::quiet_NaN(), 0.0}), R"({"x":null,"y":0.0})");

    struct Case {
        const char* text;
        std::optional<Vec2> want;
    };
    const std::vector<Case> cases = {
        {R"({"y": 2, "x": 1, "z": 9})", Vec2{1.0, 2.0}},
        {R"([1, 2])", Vec2{1.0, 2.0}},
        {R"([1.5, -2e3])", Vec2{1.5, -2000.0}},
        {R"({"x": 1})", std::nullopt},
        {R"([1])", std::nullopt},
        {R"([1, 2, 3])", std::nullopt},
        {R"({"x": null, "y": 0})", std::nullopt},
        {R"({"x": "1", "y": 0})", std::nullopt},
        {R"({"x": 1, "x": 2, "y": 0})", std::nullopt},
    };
    for (const Case& c : cases) {
        auto r = record::read_text<Vec2>(c.text);
        ASSERT_EQ(r.has_value(), c.want.has_value()) << c.text;
        if (r) {
            EXPECT_EQ(*r, *c.want);
        }
    }
    EXPECT_EQ(refusal<Vec2>(R"({"x": 1})"), "missing field `y`");
    EXPECT_EQ(refusal<Vec2>("[1]"), "invalid length 1, expected struct Vec2 with 2 elements");
    EXPECT_EQ(refusal<Vec3>("[1, 2]"), "invalid length 2, expected struct Vec3 with 3 elements");
    EXPECT_EQ(refusal<Vec2>(R"({"x": 1, "x": 2, "y": 0})"), "duplicate field `x`");
    auto v3 = record::read_text<Vec3>(R"({"z": 3, "y": 2, "x": 1})");
    ASSERT_TRUE(v3);
    EXPECT_EQ(*v3, (Vec3{1.0, 2.0, 3.0}));
}

TEST(GeomJson, PolyVertex) {
    PolyVertex v{{1.0, 2.0}, 0.5, 0.25, 0.0};
    EXPECT_EQ(record::write_text(v), R"({"p":{"x":1.0,"y":2.0},"bulge":0.5,"start_width":0.25,"end_width":0.0})");
    auto from_value = record::read<PolyVertex>(record::to_value(v));
    ASSERT_TRUE(from_value);
    EXPECT_EQ(*from_value, v);
    auto round = record::read_text<PolyVertex>(record::write_text(v));
    ASSERT_TRUE(round);
    EXPECT_EQ(*round, v);

    auto bare = record::read_text<PolyVertex>(R"({"p": {"x": 1, "y": 2}})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (PolyVertex{{1.0, 2.0}, 0.0, 0.0, 0.0}));
    auto short_array = record::read_text<PolyVertex>("[[1, 2], 0.5]");
    ASSERT_TRUE(short_array);
    EXPECT_EQ(*short_array, (PolyVertex{{1.0, 2.0}, 0.5, 0.0, 0.0}));

    EXPECT_EQ(refusal<PolyVertex>(R"({"bulge": 1})"), "missing field `p`");
    EXPECT_EQ(refusal<PolyVertex>("[]"), "invalid length 0, expected struct PolyVertex with 4 elements");
    EXPECT_NE(refusal<PolyVertex>("[[1, 2], 0, 0, 0, 0]"), "accepted");
    EXPECT_EQ(refusal<PolyVertex>(R"({"p": [1, 2], "bulge": 1, "bulge": 2})"), "duplicate field `bulge`");
}

}  // namespace
}  // namespace quorvane::geom
