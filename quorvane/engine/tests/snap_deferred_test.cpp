#include "quorvane/engine/snap/deferred.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "quorvane/engine/snap/osmode.hpp"

namespace quorvane::engine::snap {
namespace {

constexpr double PI = std::numbers::pi;

DeferredSnap perp(SnapCurve::Line l, Vec2 pick) { return {SnapCurve{l}, pick, osmode::PERPENDICULAR}; }
DeferredSnap perp(SnapCurve::Circle c, Vec2 pick) { return {SnapCurve{c}, pick, osmode::PERPENDICULAR}; }
DeferredSnap tan(SnapCurve::Circle c, Vec2 pick) { return {SnapCurve{c}, pick, osmode::TANGENT}; }
DeferredSnap tan(SnapCurve::Arc a, Vec2 pick) { return {SnapCurve{a}, pick, osmode::TANGENT}; }
DeferredSnap tan(SnapCurve::Line l, Vec2 pick) { return {SnapCurve{l}, pick, osmode::TANGENT}; }

void expect_pair(const std::optional<PointPair>& got, Vec2 a, Vec2 b) {
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->first.x, a.x, 1e-9);
    EXPECT_NEAR(got->first.y, a.y, 1e-9);
    EXPECT_NEAR(got->second.x, b.x, 1e-9);
    EXPECT_NEAR(got->second.y, b.y, 1e-9);
}

TEST(DeferredSnap, PlainPointsAndOneDeferredEndKeepTheArgumentOrder) {
    expect_pair(resolve_deferred(Vec2{1, 2}, Vec2{3, 4}), {1, 2}, {3, 4});
    EXPECT_FALSE(resolve_deferred(Vec2{1, 2}, Vec2{NAN, 4}));

    const auto foot = perp(SnapCurve::Line{{0, 0}, {20, 0}}, {2, 0});
    expect_pair(resolve_deferred(foot, Vec2{10, 5}), {10, 0}, {10, 5});
    expect_pair(resolve_deferred(Vec2{10, 5}, foot), {10, 5}, {10, 0});
    expect_pair(resolve_deferred(foot, Vec2{30, 5}), {30, 0}, {30, 5});  // beyond the end
    EXPECT_FALSE(resolve_deferred(foot, Vec2{10, INFINITY}));
    EXPECT_FALSE(resolve_deferred(foot, Vec2{10, 0}));  // a segment of no length
}

TEST(DeferredSnap, TangentFromAPointTakesTheTouchNearerThePick) {
    const SnapCurve::Circle c{{0, 0}, 5};
    const double x = 5 * std::sin(PI / 3);  // the touches from (0, 10) lie at 30° and 150°
    expect_pair(resolve_deferred(tan(c, {4, 2}), Vec2{0, 10}), {x, 2.5}, {0, 10});
    expect_pair(resolve_deferred(tan(c, {-4, 2}), Vec2{0, 10}), {-x, 2.5}, {0, 10});
    EXPECT_FALSE(resolve_deferred(tan(c, {4, 2}), Vec2{1, 1}));  // inside

    // Only the touch on the arc counts, even when the pick is nearer the other.
    const SnapCurve::Arc left{{0, 0}, 5, PI / 2, PI};
    expect_pair(resolve_deferred(tan(left, {4, 2}), Vec2{0, 10}), {-x, 2.5}, {0, 10});

    for (const SegmentEnd& other : {SegmentEnd{Vec2{0, 10}}, SegmentEnd{tan(c, {0, 5})}}) {
        EXPECT_FALSE(resolve_deferred(tan(SnapCurve::Line{{0, 0}, {1, 0}}, {0, 0}), other));
    }
}

TEST(DeferredSnap, TwoDeferredEndsTable) {
    const auto a = perp(SnapCurve::Line{{0, 0}, {10, 0}}, {3, 0});
    EXPECT_FALSE(resolve_deferred(a, perp(SnapCurve::Line{{0, 5}, {10, 8}}, {5, 6})));
    expect_pair(resolve_deferred(a, perp(SnapCurve::Line{{-4, 5}, {20, 5}}, {9, 5})), {3, 0}, {3, 5});

    // Tangent to two circles: of the four common tangents the one whose ends lie
    // nearest the picks.
    const SnapCurve::Circle c1{{0, 0}, 2};
    const SnapCurve::Circle c2{{10, 0}, 2};
    expect_pair(resolve_deferred(tan(c1, {0, 2.1}), tan(c2, {10, 2.1})), {0, 2}, {10, 2});
    expect_pair(resolve_deferred(tan(c1, {0, -2.1}), tan(c2, {10, -2.1})), {0, -2}, {10, -2});

    // Square to two circles: along the line of centres, on the picked sides.
    expect_pair(resolve_deferred(perp(c1, {-2, 0}), perp(c2, {12, 0})), {-2, 0}, {12, 0});

    // Tangent to one circle and square to a second: aimed at the second's centre,
    // ending on its near or far side; given in either order.
    const auto touches = geom::Circle{{0, 0}, 2}.tangent_points({10, 0});
    const Vec2 t = touches[0];
    const Vec2 u = (t - Vec2{10, 0}).normalized();
    expect_pair(resolve_deferred(tan(c1, t), perp(c2, Vec2{10, 0} + u * 2)), t, Vec2{10, 0} + u * 2);
    expect_pair(resolve_deferred(perp(c2, Vec2{10, 0} - u * 2), tan(c1, t)), Vec2{10, 0} - u * 2, t);

    // Tangent to a circle and square to a line, in either order.
    const auto wall = perp(SnapCurve::Line{{-10, 8}, {10, 8}}, {0, 8});
    expect_pair(resolve_deferred(tan(c1, {2, 0}), wall), {2, 0}, {2, 8});
    expect_pair(resolve_deferred(wall, tan(c1, {-2, 0})), {-2, 8}, {-2, 0});
    expect_pair(resolve_deferred(perp(c1, {0, 2}), wall), {0, 2}, {0, 8});
}

TEST(DeferredSnap, PickBestSkipsDegenerateAndKeepsTheFirstOfATie) {
    const std::vector<PointPair> pairs{{{0, 0}, {0, 0}}, {{1, 0}, {5, 5}}, {{-1, 0}, {5, 5}}, {{NAN, 0}, {1, 1}}};
    expect_pair(pick_best(pairs, {0, 0}, std::nullopt), {1, 0}, {5, 5});
    EXPECT_FALSE(pick_best({{{1, 1}, {1, 1}}}, {0, 0}, std::nullopt));
}

TEST(DeferredSnap, TangentPointInDirection) {
    const SnapCurve circle{SnapCurve::Circle{{0, 0}, 5}};
    const auto top = tangent_point_in_direction(circle, 0, {1, 4});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 5, 1e-12);
    const auto bottom = tangent_point_in_direction(circle, 0, {1, -4});
    ASSERT_TRUE(bottom);
    EXPECT_NEAR(bottom->y, -5, 1e-12);

    const SnapCurve quarter{SnapCurve::Arc{{0, 0}, 5, 0, PI / 2}};
    const auto on = tangent_point_in_direction(quarter, 0, {0, -100});
    ASSERT_TRUE(on);
    EXPECT_NEAR(on->y, 5, 1e-12);
    EXPECT_FALSE(tangent_point_in_direction(SnapCurve{SnapCurve::Arc{{0, 0}, 5, PI / 4, PI / 3}}, 0, {}));
    EXPECT_FALSE(tangent_point_in_direction(SnapCurve{SnapCurve::Line{{0, 0}, {1, 0}}}, 0, {}));
}

}  // namespace
}  // namespace quorvane::engine::snap
