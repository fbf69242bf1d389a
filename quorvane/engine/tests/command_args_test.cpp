#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quorvane/engine/command_args.hpp"

namespace quorvane::engine::cmd {
namespace {

using geom::Vec2;
using nlohmann::json;

TEST(CommandArgs, PointValueForms) {
    const struct {
        json value;
        std::optional<Vec2> want;
    } cases[] = {
        {json{1, 2, 3}, Vec2{1, 2}},        {json::array({1}), {}},
        {json{{"x", 1}, {"y", 2}}, Vec2{1, 2}}, {"1,2", Vec2{1, 2}},
        {json{1, "2"}, {}},                 {json{{"x", 1}}, {}},
        {json(5), {}},                      {"@3,4", Vec2{3, 4}},
        {json{-1, 2.5}, Vec2{-1, 2.5}},     {json::array(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(point_value(c.value), c.want) << c.value.dump();
}

TEST(CommandArgs, OptionalReadersFallBackToDefaults) {
    const json args = {{"n", 2.5}, {"s", "2"}, {"b", true}, {"big", 18446744073709551615ULL}, {"neg", -3}};
    EXPECT_EQ(f64_or(args, "n", 1.0), 2.5);
    EXPECT_EQ(f64_or(args, "s", 1.0), 1.0);
    EXPECT_EQ(f64_or(args, "big", 1.0), 18446744073709551615.0);
    EXPECT_EQ(f64_or(args, "neg", 1.0), -3.0);
    EXPECT_EQ(f64_or(json{1, 2}, "n", 7.0), 7.0);  // not an object: no key
    EXPECT_TRUE(bool_or(args, "b", false));
    EXPECT_FALSE(bool_or(args, "n", false));
    EXPECT_EQ(str_param(args, "s"), "2");
    EXPECT_FALSE(str_param(args, "n"));
    EXPECT_EQ(points_param(json{{"p", json::array()}}, "p"), std::vector<Vec2>{});
    EXPECT_EQ(points_param(json{{"p", {{0, 0}, "1,1"}}}, "p"), (std::vector<Vec2>{{0, 0}, {1, 1}}));
    EXPECT_FALSE(points_param(json{{"p", {{0, 0}, "x"}}}, "p"));
}

TEST(CommandArgs, RequiredReadersAndSizesName) {
    EXPECT_EQ(f64_req(json::object(), "radius", "circle").error().message(),
              "invalid parameters for `circle`: `radius` (number) is required");
    EXPECT_EQ(point_req(json{{"at", "x"}}, "at", "point").error().message(),
              "invalid parameters for `point`: `at` ([x, y]) is required");
    EXPECT_EQ(size_param(json{{"h", -1}}, "h", "text", false).error().message(),
              "invalid parameters for `text`: `h` must be positive");
    EXPECT_EQ(size_param(json{{"h", "2"}}, "h", "text", true).error().message(),
              "invalid parameters for `text`: `h` must be zero or positive");
    EXPECT_EQ(size_param(json{{"h", 0}}, "h", "text", false).error().message(),
              "invalid parameters for `text`: `h` must be positive");
    EXPECT_EQ(*size_param(json{{"h", 0}}, "h", "text", true), 0.0);
    EXPECT_EQ(*size_param(json{{"h", 2}}, "h", "text", false), 2.0);
    EXPECT_EQ(*size_param(json{{"h", nullptr}}, "h", "text", false), std::nullopt);
}

TEST(CommandArgs, DistinctPointsMeasureFromTheKeptPoint) {
    const Vec2 in[] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1 + 6e-13, 0}, {1 + 1.2e-12, 0}};
    EXPECT_EQ(distinct_points(in), (std::vector<Vec2>{{0, 0}, {1, 0}, {1 + 1.2e-12, 0}}));
}

TEST(CommandArgs, Targets) {
    const doc::Handle selected[] = {doc::Handle{7}};
    using H = std::vector<doc::Handle>;
    EXPECT_EQ(*targets(json{{"handles", json::array()}}, "erase", selected), H{});
    EXPECT_EQ(*targets(json{{"handle", 26}}, "erase", selected), H{doc::Handle{0x1A}});
    EXPECT_EQ(*targets(json::parse(R"({"handle": 26})"), "erase", selected), H{doc::Handle{0x1A}});
    EXPECT_FALSE(targets(json{{"handle", 1.0}}, "erase", selected));
    EXPECT_EQ(*targets(json{{"handles", nullptr}, {"handle", "1A"}}, "erase", selected), H{doc::Handle{0x1A}});
    EXPECT_EQ(*targets(json{{"handles", {"1A", 3, "1A"}}}, "erase", selected),
              (H{doc::Handle{0x1A}, doc::Handle{3}, doc::Handle{0x1A}}));
    EXPECT_EQ(*targets(json::object(), "erase", selected), H{doc::Handle{7}});
    EXPECT_EQ(targets(json{{"handles", "1A"}}, "erase", selected).error().message(),
              "`handles` must be an array of object handles, got \"1A\"");
    EXPECT_EQ(targets(json{{"handles", {"1A", -2}}}, "erase", selected).error().message(),
              "`handles`: -2 is not an object handle (a hex string such as \"1A2\")");
    EXPECT_EQ(targets(json{{"handle", "zz"}}, "erase", selected).error().message(),
              "`handle`: \"zz\" is not an object handle (a hex string such as \"1A2\")");
}

}  // namespace
}  // namespace quorvane::engine::cmd
