#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dravix/entities/entity_type.hpp"

namespace dravix {
namespace {

constexpr double PI = std::numbers::pi;

DimensionAngular2Ln two_lines(Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1, Vector3 arc) {
    DimensionAngular2Ln d;
    d.first_line_start = a0;
    d.first_line_end = a1;
    d.second_line_start = b0;
    d.second_line_end = b1;
    d.arc_point = arc;
    return d;
}

DimensionArc arc_dimension(double a0, double a1, Vector3 second) {
    DimensionArc d;
    d.first_point = {2, 0, 0};
    d.second_point = second;
    d.start_angle = a0;
    d.end_angle = a1;
    return d;
}

TEST(DimensionMeasurement, EveryKind) {
    const Vector3 o{0, 0, 0};
    auto linear = DimensionLinear::make(o, {3, 4, 0});
    auto turned = linear;
    turned.rotation = PI / 2;
    auto flipped = linear;
    flipped.base.normal = {0, 0, -1};
    DimensionLargeRadial jogged;
    jogged.chord_point = {0, 3, 0};
    jogged.jog_point = {9, 9, 9};
    jogged.override_center = {-5, 0, 0};
    const double c30 = std::cos(PI / 6), s30 = std::sin(PI / 6);
    DimensionAngular3Pt on_vertex;
    on_vertex.first_point = {1, 0, 0};
    on_vertex.second_point = {0, 1, 0};
    auto skew = two_lines(o, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 0});
    auto ordinate_x = DimensionOrdinate::make({-3, 5, 0}, {0, 9, 0}, true);
    auto ordinate_y = DimensionOrdinate::make({-3, 5, 0}, {0, 9, 0}, false);
    auto ordinate_turned = ordinate_x;
    ordinate_turned.base.horizontal_direction = PI / 2;

    const struct {
        const char* what;
        Dimension d;
        double value;
    } cases[] = {
        {"aligned", DimensionAligned::make(o, {3, 4, 0}), 5},
        {"linear", linear, 3},
        {"linear turned", turned, 4},
        {"linear on a flipped normal", flipped, 3},
        {"radius", DimensionRadius::make(o, {2, 0, 0}), 2},
        {"diameter", DimensionDiameter::make({-2, 0, 0}, {2, 0, 0}), 4},
        {"large radius", jogged, 3},
        {"right angle", two_lines(o, {1, 0, 0}, o, {0, 1, 0}, {1, 1, 0}), 90},
        {"neighbouring right angle", two_lines(o, {1, 0, 0}, o, {0, 1, 0}, {-1, 1, 0}), 90},
        {"wide sector", two_lines(o, {1, 0, 0}, o, {c30, s30, 0}, {-1, 0.2, 0}), 150},
        {"parallel same way", two_lines(o, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 5, 0}), 0},
        {"parallel opposite", two_lines(o, {1, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {0, 5, 0}), 180},
        {"zero-length line", two_lines(o, o, o, {0, 1, 0}, {1, 1, 0}), 0},
        {"skew lines", skew, 90},
        {"arc point on the vertex", on_vertex, 90},
        {"ordinate x", ordinate_x, 3},
        {"ordinate y", ordinate_y, 5},
        {"ordinate turned", ordinate_turned, 5},
        {"arc half turn", arc_dimension(0, PI, {0, 2, 0}), 2 * PI},
        {"arc from points", arc_dimension(0, 0, {0, 2, 0}), PI},
        {"arc whole turn", arc_dimension(0, 2 * PI, {0, 2, 0}), 4 * PI},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.d.measurement(), c.value, 1e-9) << c.what;

    EXPECT_EQ(linear.base.actual_measurement, 5);
    EXPECT_EQ(DimensionDiameter::make({-2, 0, 0}, {2, 0, 0}).base.definition_point, (Vector3{2, 0, 0}));
    EXPECT_EQ(ordinate_x.base.actual_measurement, 3);
    EXPECT_EQ(Dimension(ordinate_x).base().dimension_type, 6);
}

TEST(DimensionMeasurement, OrdinateLeader) {
    auto d = DimensionOrdinate::make({0, 0, 0}, {5, 10, 0}, true);
    using Points = std::array<Vector3, 4>;
    EXPECT_EQ(d.leader_polyline(1, 0.5, std::nullopt), (Points{{{0, 0.5, 0}, {0, 8, 0}, {4, 10, 0}, {5, 10, 0}}}));
    EXPECT_EQ(d.leader_polyline(1, 0.5, 2.0)[0], (Vector3{0, 6, 0}));
    d.leader_end_point = {5, -10, 0};
    EXPECT_EQ(d.leader_polyline(1, 0.5, std::nullopt), (Points{{{0, -0.5, 0}, {0, -8, 0}, {4, -10, 0}, {5, -10, 0}}}));
    d.leader_end_point = {5, 6, 0};
    EXPECT_EQ(d.leader_polyline(4, -1, std::nullopt)[1], (Vector3{0, 4, 0}));  // gap past a third of the extent
    EXPECT_EQ(d.leader_polyline(-3, -1, std::nullopt)[0], (Vector3{0, 0, 0}));
}

TEST(DimensionMeasurement, BoxesTypeNamesAndMoves) {
    auto ordinate = DimensionOrdinate::make({1, 1, 0}, {2, 3, 0}, true);
    ordinate.origin = {-10, -10, -10};
    EntityType e(Dimension{ordinate});
    const auto box = e.bounding_box();
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (BoundingBox3D{{1, 1, 0}, {2, 3, 0}}));
    EXPECT_EQ(e.entity_type(), "DIMENSION_ORDINATE");
    e.set_layer("Dims");
    EXPECT_EQ(e.get<Dimension>()->base().common.layer, "Dims");
    e.translate({1, 0, 0});
    EXPECT_EQ(std::get<DimensionOrdinate>(e.get<Dimension>()->kind()).origin, (Vector3{-9, -10, -10}));

    auto angular = two_lines({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-2, 5, 0});
    angular.first_line_end.z = std::nan("");
    const auto b = Dimension(angular).bounding_box();
    EXPECT_EQ(b, (BoundingBox3D{{-2, 0, 0}, {1, 5, 0}}));
    EXPECT_EQ(Dimension(DimensionArc{}).type_name(), "ARC_DIMENSION");
}

}  // namespace
}  // namespace dravix
