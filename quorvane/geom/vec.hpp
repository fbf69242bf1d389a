// Points and vectors of the drawing plane (Vec2) and of space (Vec3).
//
// These are the values every curve, entity and transform is built from. They are
// plain aggregates, copied freely and never allocated. Lengths always go through
// hypot so that huge coordinates never overflow to infinity on the way.
#pragma once

#include <cmath>
#include <limits>
#include <string_view>

#include "quorvane/base/record.hpp"

namespace quorvane::geom {

// Below this length a vector has no usable direction.
inline constexpr double LEN_EPS = 1e-9;

// Midpoint of two numbers that cannot overflow: the plain (a + b) / 2 while both are
// at most half the largest double, the sum of the halves beyond that.
constexpr double mid_of(double a, double b) {
    constexpr double HALF_MAX = std::numeric_limits<double>::max() * 0.5;
    bool small = (a <= HALF_MAX && a >= -HALF_MAX) && (b <= HALF_MAX && b >= -HALF_MAX);
    return small ? (a + b) * 0.5 : a * 0.5 + b * 0.5;
}

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
    constexpr Vec2 operator/(double k) const { return {x / k, y / k}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(double k) { x *= k; y *= k; return *this; }
    friend constexpr Vec2 operator*(double k, Vec2 v) { return v * k; }

    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // z of the 3D cross product; positive when `o` turns counter-clockwise from *this.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    double len() const { return std::hypot(x, y); }
    double dist(Vec2 o) const { return std::hypot(o.x - x, o.y - y); }
    // The vector turned a quarter turn counter-clockwise.
    constexpr Vec2 perp() const { return {-y, x}; }
    // Unit vector, or (0, 0) when the vector is too short to have a direction.
    Vec2 normalized() const {
        double l = len();
        return l > LEN_EPS ? Vec2{x / l, y / l} : Vec2{};
    }
    // Unit vector at `angle` radians from +X.
    static Vec2 polar(double angle) { return {std::cos(angle), std::sin(angle)}; }

    // Midpoint that cannot overflow even for coordinates near the double limit.
    static Vec2 mid(Vec2 a, Vec2 b);
    // `p` reflected in the line through `a` and `b`; unchanged when a and b coincide.
    static Vec2 mirror(Vec2 p, Vec2 a, Vec2 b);

    bool operator==(const Vec2&) const = default;

    static constexpr std::string_view record_name = "Vec2";
    static constexpr auto fields() {
        return record::fields(record::field("x", &Vec2::x), record::field("y", &Vec2::y));
    }
};

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
    constexpr Vec3 operator/(double k) const { return {x / k, y / k, z / k}; }
    friend constexpr Vec3 operator*(double k, Vec3 v) { return v * k; }

    constexpr double dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double len() const { return std::hypot(std::hypot(x, y), z); }
    // Unit vector, or (0, 0, 0) when the vector is too short to have a direction.
    Vec3 normalized() const {
        double l = len();
        return l > LEN_EPS ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    constexpr Vec2 xy() const { return {x, y}; }

    bool operator==(const Vec3&) const = default;

    static constexpr std::string_view record_name = "Vec3";
    static constexpr auto fields() {
        return record::fields(record::field("x", &Vec3::x), record::field("y", &Vec3::y),
                              record::field("z", &Vec3::z));
    }
};

}  // namespace quorvane::geom
