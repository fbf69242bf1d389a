#include <gtest/gtest.h>

#include "dravix/entities/entity_type.hpp"

namespace dravix {
namespace {

TEST(SplineKinds, ClampedKnots) {
    const struct {
        std::int32_t degree;
        std::size_t points;
        std::int32_t effective;
        std::vector<double> knots;
    } cases[] = {
        {3, 4, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
        {3, 5, 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {3, 7, 3, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}},
        {2, 4, 2, {0, 0, 0, 0.5, 1, 1, 1}},
        {3, 2, 1, {0, 0, 1, 1}},
        {7, 3, 2, {0, 0, 0, 1, 1, 1}},
        {0, 3, 1, {0, 0, 0.5, 1, 1}},
        {-4, 3, 1, {0, 0, 0.5, 1, 1}},
        {5, 1, 5, {}},
        {5, 0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "degree " << c.degree << ", " << c.points << " points");
        auto [p, knots] = Spline::clamped_knots_with_degree(c.degree, c.points);
        EXPECT_EQ(p, c.effective);
        EXPECT_EQ(knots, c.knots);
    }
}

TEST(SplineKinds, FromControlPoints) {
    const Spline s = Spline::from_control_points(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    EXPECT_EQ(s.degree, 3);
    EXPECT_EQ(s.knots.size(), 8u);
    EXPECT_TRUE(s.weights.empty());
    EXPECT_TRUE(s.fit_points.empty());
    EXPECT_EQ(s.normal, (Vector3{0, 0, 1}));
    EXPECT_FALSE(s.closed || s.periodic || s.rational || s.planar || s.linear || s.flag_512);
    EXPECT_FALSE(s.scenario.has_value());

    const Spline single = Spline::from_control_points(5, {{1, 2, 3}});
    EXPECT_EQ(single.degree, 5);
    EXPECT_TRUE(single.knots.empty());
    EXPECT_EQ(single.control_points.size(), 1u);
}

TEST(SplineKinds, BoxesAndMoves) {
    Spline both = Spline::from_control_points(2, {{0, 0, 0}, {1, 2, 0}, {3, -1, 4}});
    both.fit_points = {{100, 100, 100}};
    both.start_tangent = {1, 0, 0};
    Spline fit_only;
    fit_only.fit_points = {{-1, 5, 0}, {2, 0, 1}};
    EXPECT_EQ(EntityType(both).bounding_box(), (BoundingBox3D{{0, -1, 0}, {3, 2, 4}}));
    EXPECT_EQ(EntityType(fit_only).bounding_box(), (BoundingBox3D{{-1, 0, 0}, {2, 5, 1}}));
    EXPECT_EQ(EntityType(Spline{}).bounding_box(), BoundingBox3D{});

    both.translate({1, 1, 1});
    EXPECT_EQ(both.control_points[0], (Vector3{1, 1, 1}));
    EXPECT_EQ(both.fit_points[0], (Vector3{101, 101, 101}));
    EXPECT_EQ(both.start_tangent, (Vector3{1, 0, 0}));
}

TEST(SplineKinds, HelixDefaultsAndMove) {
    Helix h;
    EXPECT_EQ(h.radius, 1);
    EXPECT_EQ(h.turns, 3);
    EXPECT_EQ(h.turn_height, 1);
    EXPECT_EQ(h.axis_vector, (Vector3{0, 0, 1}));
    EXPECT_EQ(h.major_release, 29);
    EXPECT_EQ(h.maintenance_release, 0);
    EXPECT_TRUE(h.handedness);
    EXPECT_EQ(h.constraint_type, 0);
    EntityType e(h);
    EXPECT_EQ(e.bounding_box(), BoundingBox3D{});
    e.translate({1, 2, 3});
    EXPECT_EQ(e.get<Helix>()->axis_base_point, (Vector3{1, 2, 3}));
    EXPECT_EQ(e.get<Helix>()->start_point, (Vector3{1, 2, 3}));
    EXPECT_EQ(e.get<Helix>()->axis_vector, (Vector3{0, 0, 1}));
}

}  // namespace
}  // namespace dravix
