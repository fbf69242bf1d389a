// The free-form curve kinds: a NURBS spline given by control points, fit
// points or both, and a helix that keeps its curve as a whole spline beside its
// own axis, radius and turns. All points are world coordinates.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "dravix/entities/entity_common.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

struct Spline {
    EntityCommon common;
    std::int32_t degree = 3;
    std::vector<double> knots;
    std::vector<Vector3> control_points;
    std::vector<double> weights;  // by control point index; a missing weight is 1
    std::vector<Vector3> fit_points;
    Vector3 start_tangent{}, end_tangent{};  // zero when none is given
    double knot_tolerance = 0, control_point_tolerance = 0, fit_tolerance = 0;
    Vector3 normal{0, 0, 1};
    bool closed = false, periodic = false, rational = false, planar = false, linear = false;
    bool flag_512 = false;
    std::int32_t knot_parameterization = 0;  // 0 chord, 1 square root of chord, 2 uniform, 15 custom
    std::int32_t method_flags = 0;           // the DWG spline flag word
    std::uint16_t dxf_flags = 0;             // group 70 as last read, for the bits no other field holds
    std::optional<std::int32_t> scenario;    // DWG form: 1 control points, 2 fit points

    // Clamped uniform knots for the points, with their degree.
    static Spline from_control_points(std::int32_t degree, std::vector<Vector3> points);
    // The effective degree (1 up to count - 1) and a clamped uniform knot vector;
    // fewer than two points keep the degree and get no knots.
    static std::pair<std::int32_t, std::vector<double>> clamped_knots_with_degree(std::int32_t degree,
                                                                                   std::size_t control_point_count);
    // Over the control points, else the fit points, else the zero box.
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Spline&) const = default;
};

struct Helix {
    EntityCommon common;
    Spline spline;  // the curve; its own common data stay at their defaults
    Vector3 axis_base_point{};
    Vector3 start_point{};
    Vector3 axis_vector{0, 0, 1};
    double radius = 1;
    double turns = 3;
    double turn_height = 1;
    std::int32_t major_release = 29;
    std::int32_t maintenance_release = 0;
    bool handedness = true;  // right-handed
    std::uint8_t constraint_type = 0;  // 0 turn height, 1 turns, 2 height

    // The box of the curve alone.
    BoundingBox3D bounding_box() const { return spline.bounding_box(); }
    void translate(const Vector3& d);
    bool operator==(const Helix&) const = default;
};

}  // namespace dravix
