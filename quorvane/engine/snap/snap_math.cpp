#include "quorvane/engine/snap/snap_math.hpp"

#include <cmath>

#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::snap {

double normalised(double angle) { return geom::norm_angle(angle); }

bool on_arc(double angle, double start, double end) { return geom::angle_in_sweep(angle, start, end); }

bool same_point(Vec2 p, Vec2 q) { return p.dist(q) <= (p.len() + 1.0) * 1e-9; }

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Vec2 turned(Vec2 v, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool boxes_touch(const geom::Bounds2& a, const geom::Bounds2& b) {
    return !a.is_empty() && !b.is_empty() && a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
           b.min.y <= a.max.y;
}

}  // namespace quorvane::engine::snap
