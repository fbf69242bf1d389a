// The codec's geometric value types: points and vectors, 3x3 and 4x4 matrices,
// affine transforms and axis-aligned boxes, with the object-coordinate rule that
// ties an entity's extrusion direction to its own axes. Plain values, compared
// exactly component by component.
#pragma once

#include <array>

namespace dravix {

struct Vector2 {
    double x = 0, y = 0;
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    double x = 0, y = 0, z = 0;

    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr double dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr double length_squared() const { return dot(*this); }
    // Unit length when the squared length is positive, unchanged otherwise.
    Vector3 normalized_or_self() const;
    bool is_finite() const;
};

// Row-major.
struct Matrix3 {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr bool operator==(const Matrix3&) const = default;
    Vector3 apply(const Vector3& v) const;
    // Columns: the object system's x axis, y axis and normal in world coordinates,
    // so that world = matrix x object.
    static Matrix3 arbitrary_axis(const Vector3& normal);
};

// Row-major; points are columns and the translation is the last column.
struct Matrix4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr bool operator==(const Matrix4&) const = default;
    Matrix4 operator*(const Matrix4& b) const;
    static Matrix4 translation(const Vector3& t);
};

struct Transform {
    Matrix4 matrix{};

    constexpr bool operator==(const Transform&) const = default;
    bool is_identity() const { return matrix == Matrix4{}; }
    Vector3 apply_point(const Vector3& p) const;
    Vector3 apply_vector(const Vector3& v) const;

    // Reflection in the plane through p with normal n; the identity for
    // non-finite input or a zero normal.
    static Transform from_mirror_plane(const Vector3& p, const Vector3& n);
    // Reflection in the vertical plane through the line AB (z ignored).
    static Transform from_mirror_line(const Vector3& a, const Vector3& b);
    // Counter-clockwise rotation about the axis through origin, looking down the
    // axis towards the origin.
    static Transform from_rotation_with_origin(const Vector3& axis, const Vector3& origin, double angle);
};

// The components of a world vector on the object axes of a normal (x, y and
// the normal itself, by the arbitrary-axis rule).
Vector3 object_components(const Vector3& normal, const Vector3& world);

struct BoundingBox3D {
    Vector3 min, max;

    constexpr bool operator==(const BoundingBox3D&) const = default;
    // Grows the box to hold p; a NaN coordinate gives way to the box's number.
    void include(const Vector3& p);
    // The world box of a box given in the object system of the normal.
    static BoundingBox3D ocs_to_wcs(const BoundingBox3D& box, const Vector3& normal);
};

}  // namespace dravix
