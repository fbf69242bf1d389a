#include "dravix/entities/curve_kinds.hpp"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace dravix {
namespace {

// Far enough to stand for infinity in a box, still finite.
constexpr double FAR = 1e10;
constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double SWEEP_TOLERANCE = 1e-12;

// Component-wise; a NaN component gives way to the other value.
Vector3 lower(const Vector3& a, const Vector3& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
Vector3 upper(const Vector3& a, const Vector3& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

BoundingBox3D box_of(std::initializer_list<Vector3> points) {
    BoundingBox3D b{*points.begin(), *points.begin()};
    for (const Vector3& p : points) b.include(p);
    return b;
}

struct Axes {
    Vector3 x, y, n;
    explicit Axes(const Vector3& normal) {
        const Matrix3 m = Matrix3::arbitrary_axis(normal);
        x = {m.m[0], m.m[3], m.m[6]};
        y = {m.m[1], m.m[4], m.m[7]};
        n = {m.m[2], m.m[5], m.m[8]};
    }
    Vector3 world(const Vector3& o) const { return x * o.x + y * o.y + n * o.z; }
};

void move_object_center(Vector3& center, const Vector3& normal, const Vector3& d) {
    center = center + object_components(normal, d);
}

// The angles at which the arc's box is reached: both ends and every axis extreme inside the sweep.
std::vector<double> arc_extreme_angles(const Arc& a, const Axes& axes) {
    std::vector<double> angles = {a.start_angle, a.end_angle};
    double sweep = a.end_angle - a.start_angle;
    if (sweep < 0) sweep += TWO_PI;
    const double candidates[] = {std::atan2(axes.y.x, axes.x.x), std::atan2(axes.y.y, axes.x.y),
                                 std::atan2(axes.y.z, axes.x.z)};
    for (double base : candidates) {
        for (double theta : {base, base + std::numbers::pi}) {
            double rel = std::fmod(theta - a.start_angle, TWO_PI);
            if (rel < 0) rel += TWO_PI;
            if (sweep >= TWO_PI - SWEEP_TOLERANCE || sweep + SWEEP_TOLERANCE >= rel) angles.push_back(theta);
        }
    }
    return angles;
}

}  // namespace

BoundingBox3D Line::bounding_box() const { return box_of({start_point, end_point}); }

void Line::translate(const Vector3& d) {
    start_point = start_point + d;
    end_point = end_point + d;
}

BoundingBox3D Circle::bounding_box() const {
    const Axes axes(normal);
    const Vector3 c = axes.world(center);
    const Vector3 top = c + axes.n * thickness;
    const Vector3 e = Vector3{std::hypot(axes.x.x, axes.y.x), std::hypot(axes.x.y, axes.y.y),
                              std::hypot(axes.x.z, axes.y.z)} * radius;
    return {lower(c - e, top - e), upper(c + e, top + e)};
}

void Circle::translate(const Vector3& d) { move_object_center(center, normal, d); }

BoundingBox3D Arc::bounding_box() const {
    const Axes axes(normal);
    const bool extruded = thickness != 0 || std::isnan(thickness);
    std::vector<Vector3> points;
    for (double a : arc_extreme_angles(*this, axes)) {
        const Vector3 p = axes.world({center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z});
        points.push_back(p);
        if (extruded) points.push_back(p + axes.n * thickness);
    }
    BoundingBox3D b{points.front(), points.front()};
    for (const Vector3& p : points) b.include(p);
    return b;
}

void Arc::translate(const Vector3& d) { move_object_center(center, normal, d); }

BoundingBox3D Ellipse::bounding_box() const {
    const double l = std::sqrt(major_axis.length_squared());
    const double h = std::fmax(l, l * minor_axis_ratio);
    return {{center.x - h, center.y - h, center.z}, {center.x + h, center.y + h, center.z}};
}

Ray Ray::make(const Vector3& base, const Vector3& direction) {
    Ray r;
    r.base_point = base;
    r.direction = direction.normalized_or_self();
    return r;
}

BoundingBox3D Ray::bounding_box() const { return box_of({base_point, base_point + direction * FAR}); }

XLine XLine::make(const Vector3& base, const Vector3& direction) {
    XLine x;
    x.base_point = base;
    x.direction = direction.normalized_or_self();
    return x;
}

BoundingBox3D XLine::bounding_box() const { return box_of({base_point - direction * FAR, base_point + direction * FAR}); }

}  // namespace dravix
