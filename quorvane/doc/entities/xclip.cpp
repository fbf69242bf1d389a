#include "quorvane/doc/entities/xclip.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::doc {

namespace {

bool all_finite(const std::vector<geom::Vec2>& points) {
    return std::ranges::all_of(points, [](geom::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

std::vector<geom::Vec2> ClipBoundary::polygon() const {
    if (points.size() > MAX_POINTS || points.size() < 2 || !all_finite(points)) return {};
    if (points.size() > 2) return points;
    const geom::Vec2 a = points[0];
    const geom::Vec2 b = points[1];
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Two corners already make a four-corner rectangle, so any boundary that gives
// a polygon at all gives one of at least three corners; checked without
// building it because extents ask this of every reference.
bool ClipBoundary::active() const {
    return enabled && points.size() >= 2 && points.size() <= MAX_POINTS && all_finite(points);
}

}  // namespace quorvane::doc
