// The simplest curve kinds: point, line, circle, arc, ellipse, ray and
// construction line. Points, lines, ellipses, rays and construction lines hold
// world coordinates; circles and arcs hold their centre in the object system of
// their normal (its z the elevation along the normal). Angles are radians.
#pragma once

#include <numbers>

#include "dravix/entities/entity_common.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

struct Point {
    EntityCommon common;
    Vector3 location{};
    double thickness = 0;
    Vector3 normal{0, 0, 1};
    double x_axis_angle = 0;

    BoundingBox3D bounding_box() const { return {location, location}; }
    void translate(const Vector3& d) { location = location + d; }
    bool operator==(const Point&) const = default;
};

struct Line {
    EntityCommon common;
    Vector3 start_point{}, end_point{};
    double thickness = 0;
    Vector3 normal{0, 0, 1};

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Line&) const = default;
};

struct Circle {
    EntityCommon common;
    Vector3 center{};
    double radius = 1;
    double thickness = 0;
    Vector3 normal{0, 0, 1};

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Circle&) const = default;
};

// Counter-clockwise from the start to the end angle; an end below the start
// passes through angle 0. The angles are kept as given.
struct Arc {
    EntityCommon common;
    Vector3 center{};
    double radius = 1;
    double start_angle = 0, end_angle = std::numbers::pi / 2;
    double thickness = 0;
    Vector3 normal{0, 0, 1};

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Arc&) const = default;
};

struct Ellipse {
    EntityCommon common;
    Vector3 center{};
    Vector3 major_axis{1, 0, 0};  // relative to the centre
    double minor_axis_ratio = 0.5;
    double start_parameter = 0, end_parameter = 2 * std::numbers::pi;
    Vector3 normal{0, 0, 1};

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d) { center = center + d; }
    bool operator==(const Ellipse&) const = default;
};

// A half-infinite line from its base point along its direction, which is of
// unit length or zero.
struct Ray {
    EntityCommon common;
    Vector3 base_point{};
    Vector3 direction{1, 0, 0};

    static Ray make(const Vector3& base, const Vector3& direction);
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d) { base_point = base_point + d; }
    bool operator==(const Ray&) const = default;
};

// An infinite construction line through its base point.
struct XLine {
    EntityCommon common;
    Vector3 base_point{};
    Vector3 direction{1, 0, 0};

    static XLine make(const Vector3& base, const Vector3& direction);
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d) { base_point = base_point + d; }
    bool operator==(const XLine&) const = default;
};

}  // namespace dravix
