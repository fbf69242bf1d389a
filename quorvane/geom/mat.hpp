// Plane affine transforms (Mat3) and the 3D transform of the object coordinate
// system (Mat4).
//
// Mat3 carries every move, rotation, mirror, scale, block placement and array
// copy; Mat4 only maps planar entities read with an extrusion direction other
// than +Z into world coordinates.
#pragma once

#include <array>
#include <optional>

#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

// A point (x, y) maps to (m0*x + m2*y + m4, m1*x + m3*y + m5): (m0, m1) is the
// image of the X unit vector, (m2, m3) that of Y and (m4, m5) the translation.
struct Mat3 {
    std::array<double, 6> m{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

    static constexpr Mat3 identity() { return {}; }
    static constexpr Mat3 translate(Vec2 d) { return {{1.0, 0.0, 0.0, 1.0, d.x, d.y}}; }
    static constexpr Mat3 scale(double sx, double sy) { return {{sx, 0.0, 0.0, sy, 0.0, 0.0}}; }
    static constexpr Mat3 scale(double s) { return scale(s, s); }
    // Uniform scale by `s` that keeps `center` fixed.
    static constexpr Mat3 scale_about(Vec2 center, double s) {
        return {{s, 0.0, 0.0, s, center.x - s * center.x, center.y - s * center.y}};
    }
    // Counter-clockwise rotation by `angle` radians about the origin.
    static Mat3 rotate(double angle) { return rotate_about({}, angle); }
    // Counter-clockwise rotation by `angle` radians about `center`.
    static Mat3 rotate_about(Vec2 center, double angle);
    // Reflection in the line through a and b; identity when the points coincide.
    static Mat3 mirror(Vec2 a, Vec2 b);
    // The transform that applies b first and then a: p -> a(b(p)).
    static constexpr Mat3 then_before(const Mat3& a, const Mat3& b) {
        const auto& A = a.m;
        const auto& B = b.m;
        return {{B[0] * A[0] + B[1] * A[2], B[0] * A[1] + B[1] * A[3], B[2] * A[0] + B[3] * A[2],
                 B[2] * A[1] + B[3] * A[3], B[4] * A[0] + B[5] * A[2] + A[4],
                 B[4] * A[1] + B[5] * A[3] + A[5]}};
    }

    constexpr Vec2 apply(Vec2 p) const {
        return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
    }
    // Directions ignore the translation.
    constexpr Vec2 apply_dir(Vec2 v) const { return {m[0] * v.x + m[2] * v.y, m[1] * v.x + m[3] * v.y}; }
    constexpr double det() const { return m[0] * m[3] - m[2] * m[1]; }
    // None when the matrix is singular (|det| < 1e-300) or its determinant is not finite.
    std::optional<Mat3> inverse() const;
    // The one scale factor of a rotation or reflection with uniform scale; none for
    // shears, unequal scales and degenerate matrices.
    std::optional<double> similarity_scale() const;

    bool operator==(const Mat3&) const = default;
};

// Row-major 4x4 with a projective last row; used for the object coordinate system.
struct Mat4 {
    std::array<double, 16> m{1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                             0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};

    static constexpr Mat4 identity() { return {}; }
    // Object-to-world matrix of an extrusion direction (the arbitrary-axis rule).
    static Mat4 ocs(Vec3 normal);
    Vec3 apply(Vec3 p) const;

    bool operator==(const Mat4&) const = default;
};

}  // namespace quorvane::geom
