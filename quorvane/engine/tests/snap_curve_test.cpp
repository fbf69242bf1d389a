#include "quorvane/engine/snap/snap_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "quorvane/engine/snap/osmode.hpp"
#include "quorvane/engine/snap/snap_hit.hpp"

namespace quorvane::engine::snap {
namespace {

constexpr double PI = std::numbers::pi;

void expect_points(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

TEST(SnapModes, EachSingleBitHasItsLabel) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {osmode::ENDPOINT, "Endpoint"},       {osmode::MIDPOINT, "Midpoint"},
        {osmode::CENTER, "Center"},           {osmode::NODE, "Node"},
        {osmode::QUADRANT, "Quadrant"},       {osmode::INTERSECTION, "Intersection"},
        {osmode::INSERTION, "Insertion"},     {osmode::PERPENDICULAR, "Perpendicular"},
        {osmode::TANGENT, "Tangent"},         {osmode::NEAREST, "Nearest"},
        {osmode::GEOMETRIC_CENTER, "Geometric Center"},
        {osmode::APPARENT_INTERSECTION, "Apparent Intersection"},
        {osmode::EXTENSION, "Extension"},     {osmode::PARALLEL, "Parallel"},
        {0, "Snap"},                          {3, "Snap"},
        {osmode::SUSPENDED, "Snap"},          {osmode::HATCHES, "Snap"},
    };
    for (const auto& [mode, label] : cases) EXPECT_EQ(label_of(mode), label) << mode;
    EXPECT_EQ(deferred_label(osmode::PERPENDICULAR), "Deferred Perpendicular");
    EXPECT_EQ(deferred_label(osmode::TANGENT), "Deferred Tangent");
}

TEST(SnapCurve, AnglesNormaliseIntoOneTurn) {
    const std::pair<double, double> cases[] = {
        {-PI / 2, 3 * PI / 2}, {5 * PI, PI}, {2 * PI, 0}, {NAN, 0}, {INFINITY, 0}, {-1e-300, 0}};
    for (const auto& [in, out] : cases) EXPECT_NEAR(normalised(in), out, 1e-12) << in;
    EXPECT_LT(normalised(-1e-17), 2 * PI);
}

TEST(SnapCurve, PerpendicularsOnLinesCirclesAndArcs) {
    const SnapCurve line{SnapCurve::Line{{0, 0}, {20, 0}}};
    expect_points(line.perpendiculars({30, 5}, {}), {{30, 0}});  // beyond the end
    EXPECT_TRUE((SnapCurve{SnapCurve::Line{{1, 1}, {1, 1}}}.perpendiculars({3, 3}, {}).empty()));

    const SnapCurve circle{SnapCurve::Circle{{0, 0}, 5}};
    expect_points(circle.perpendiculars({10, 0}, {}), {{5, 0}, {-5, 0}});
    expect_points(circle.perpendiculars({0, 0}, {0, 7}), {{0, 5}});
    expect_points(circle.perpendiculars({0, 0}, {0, 0}), {{5, 0}});

    const SnapCurve upper{SnapCurve::Arc{{0, 0}, 5, 0, PI}};
    expect_points(upper.perpendiculars({0, 10}, {}), {{0, 5}});
    expect_points(upper.perpendiculars({0, -10}, {}), {{0, 5}});  // the near side is off the arc
    EXPECT_TRUE(upper.contains({5, 0}));
    EXPECT_FALSE(upper.contains({0, -5}));
    EXPECT_TRUE((SnapCurve{SnapCurve::Arc{{0, 0}, 5, 1, 1}}.contains({0, -5})));
}

TEST(SnapCurve, SamePointScalesWithMagnitude) {
    EXPECT_TRUE(same_point({0, 0}, {0, 1e-9}));
    EXPECT_FALSE(same_point({0, 0}, {0, 2e-9}));
    EXPECT_TRUE(same_point({1e6, 0}, {1e6 + 1e-4, 0}));
}

}  // namespace
}  // namespace quorvane::engine::snap
