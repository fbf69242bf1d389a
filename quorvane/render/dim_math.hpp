// Small plane helpers every dimension drawer shares: unit vectors that vanish
// instead of blowing up, angles normalised into [0, 2π), and the readable
// angle that keeps text from reading upside down.
#pragma once

#include <cmath>
#include <numbers>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::dim::math {

using geom::Vec2;

inline constexpr double TAU = 2.0 * std::numbers::pi;

inline Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec2 v) { return std::hypot(v.x, v.y); }
inline double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
inline Vec2 left(Vec2 d) { return {-d.y, d.x}; }
inline Vec2 right(Vec2 d) { return {d.y, -d.x}; }
inline Vec2 polar(double a) { return {std::cos(a), std::sin(a)}; }

// v / |v| when |v| > 1e-9, else (0, 0).
inline Vec2 unit(Vec2 v) {
    const double len = length(v);
    return len > 1e-9 ? Vec2{v.x / len, v.y / len} : Vec2{0.0, 0.0};
}

// Into [0, 2π); 0 for what is not finite.
inline double normalised(double a) {
    if (!std::isfinite(a)) return 0.0;
    double r = std::fmod(a, TAU);
    if (r < 0.0) r += TAU;
    return r >= TAU ? 0.0 : r;
}

inline double angle_of(Vec2 v) { return normalised(std::atan2(v.y, v.x)); }

// An angle turned by π when text at it would read upside down.
inline double readable(double a) {
    const double n = normalised(a);
    return n > std::numbers::pi / 2 + 1e-9 && n <= 3 * std::numbers::pi / 2 + 1e-9 ? n - std::numbers::pi : n;
}

// The midpoint, halving first so that huge coordinates do not overflow.
inline Vec2 midpoint(Vec2 a, Vec2 b) { return {a.x * 0.5 + b.x * 0.5, a.y * 0.5 + b.y * 0.5}; }

}  // namespace quorvane::render::dim::math
