// Axis-aligned boxes of the drawing plane.
//
// The empty box is (+inf, +inf)..(-inf, -inf) so that widening it by any point
// gives that point. A box counts only when min <= max on both axes, which also
// makes a box with a NaN bound count as empty.
#pragma once

#include <limits>

#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

struct Bounds2 {
    Vec2 min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec2 max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

    static constexpr Bounds2 empty() { return {}; }
    // Widens the empty box by every point whose two coordinates are finite;
    // points with an infinite or NaN coordinate are skipped.
    template <typename Range>
    static Bounds2 from_points(Range&& points) {
        Bounds2 b;
        for (const Vec2& p : points) b.extend(p);
        return b;
    }
    static Bounds2 from_points(std::initializer_list<Vec2> points) {
        Bounds2 b;
        for (const Vec2& p : points) b.extend(p);
        return b;
    }

    constexpr bool is_empty() const { return !(min.x <= max.x && min.y <= max.y); }
    // Adds a point; non-finite points are ignored.
    void extend(Vec2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (p.x < min.x) min.x = p.x;
        if (p.y < min.y) min.y = p.y;
        if (p.x > max.x) max.x = p.x;
        if (p.y > max.y) max.y = p.y;
    }
    // Adds another box; an empty one changes nothing.
    void extend(const Bounds2& o) {
        if (o.is_empty()) return;
        extend(o.min);
        extend(o.max);
    }
    static Bounds2 unite(Bounds2 a, const Bounds2& b) {
        a.extend(b);
        return a;
    }
    constexpr bool contains(Vec2 p) const {
        return !is_empty() && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // (0, 0) for the empty box; never overflows.
    Vec2 center() const;
    // 0 for the empty box; the largest finite double when max - min overflows.
    double width() const;
    double height() const;

    bool operator==(const Bounds2&) const = default;
};

}  // namespace quorvane::geom
