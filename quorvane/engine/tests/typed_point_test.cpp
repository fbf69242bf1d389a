#include <gtest/gtest.h>

#include <optional>

#include "quorvane/base/numeric.hpp"
#include "quorvane/engine/typed_point.hpp"

namespace quorvane::engine::prompt {
namespace {

using geom::Vec2;

constexpr double DEG = PI / 180.0;

void expect_point(std::optional<Vec2> got, std::optional<Vec2> want, std::string_view text) {
    ASSERT_EQ(got.has_value(), want.has_value()) << text;
    if (!got) return;
    EXPECT_NEAR(got->x, want->x, 1e-9) << text;
    EXPECT_NEAR(got->y, want->y, 1e-9) << text;
}

TEST(TypedPoint, FormsInTheWorld) {
    const Vec2 last{5, 5};
    const struct {
        const char* text;
        std::optional<Vec2> want;
    } cases[] = {
        {"3,4", Vec2{3, 4}},        {" 3 , 4 ", Vec2{3, 4}},  {"3,4,5", Vec2{3, 4}},   {"3,4,x", {}},
        {"3", {}},                  {"3,4,5,6", {}},          {"", {}},                {"*", {}},
        {"@", last},                {"@  ", last},            {"@*", last},            {"@1,2", Vec2{6, 7}},
        {"#1,2", Vec2{1, 2}},       {"*@3,4", Vec2{8, 9}},    {"#@1,2", {}},           {"@#1,2", {}},
        {"10<90", Vec2{0, 10}},     {"@10<0", Vec2{15, 5}},   {"1'6,0", Vec2{18, 0}},  {"1e308,1e308", Vec2{1e308, 1e308}},
        {"@1e308,0", Vec2{1e308 + 5, 5}}, {"1e308<0", Vec2{1e308, 0}},
    };
    for (const auto& c : cases) expect_point(parse_point_in(c.text, last, AngleSettings{}, UcsFrame::world()), c.want, c.text);
    // A point that overflows on the way is no point.
    EXPECT_FALSE(parse_point_in("@1.7e308,0", {1.7e308, 0}, AngleSettings{}, UcsFrame::world()));
}

TEST(TypedPoint, ReadInTheUserFrameUnlessWorldIsAsked) {
    const UcsFrame turned = *UcsFrame::make({10, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    const AngleSettings angles{units::DEGREES, 0.0, turned.rotation(), false};
    const Vec2 last{5, 5};
    expect_point(parse_point_in("1,0", last, angles, turned), Vec2{10, 1}, "1,0");
    expect_point(parse_point_in("*1,0", last, angles, turned), Vec2{1, 0}, "*1,0");
    expect_point(parse_point_in("@1,0", last, angles, turned), Vec2{5, 6}, "@1,0");
    expect_point(parse_point_in("@*1,0", last, angles, turned), Vec2{6, 5}, "@*1,0");
    expect_point(parse_point_in("10<0", last, angles, turned), Vec2{10, 10}, "10<0");
    expect_point(parse_point_in("*10<0", last, angles, turned), Vec2{10, 0}, "*10<0");
}

TEST(TypedPoint, PolarAnglesFollowBaseAndBypass) {
    const AngleSettings plain{units::DEGREES, 0.0, 0.0, false};
    const AngleSettings based{units::DEGREES, 90.0 * DEG, 0.0, false};
    expect_point(parse_point_in("10<90", {}, plain, UcsFrame::world()), Vec2{0, 10}, "plain");
    expect_point(parse_point_in("10<90", {}, based, UcsFrame::world()), Vec2{-10, 0}, "based");
    expect_point(parse_point_in("10<<90", {}, based, UcsFrame::world()), Vec2{0, 10}, "<<");
    expect_point(parse_point_in("10<<<90", {}, based, UcsFrame::world()), Vec2{0, 10}, "<<<");
}

TEST(TypedPoint, PolarText) {
    const AngleSettings rotated{units::DEGREES, 0.0, 30.0 * DEG, false};
    const auto p = parse_polar_text(" @ 10<45", rotated);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->distance, 10.0);
    EXPECT_NEAR(p->direction, 75.0 * DEG, 1e-12);
    EXPECT_NEAR(parse_polar_text("*@10<45", rotated)->direction, 45.0 * DEG, 1e-12);
    EXPECT_NEAR(parse_polar_text("@*10<45", rotated)->direction, 45.0 * DEG, 1e-12);
    EXPECT_NEAR(parse_polar_text("@10<<45", rotated)->direction, 75.0 * DEG, 1e-12);
    for (const char* no : {"", "*", "10<45", "@10,45", "@x<45", "@10<", "@1e400<0"})
        EXPECT_FALSE(parse_polar_text(no, rotated)) << no;
}

}  // namespace
}  // namespace quorvane::engine::prompt
