#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

Vec2 Vec2::mid(Vec2 a, Vec2 b) { return {mid_of(a.x, b.x), mid_of(a.y, b.y)}; }

Vec2 Vec2::mirror(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = (b - a).normalized();
    if (d.x == 0.0 && d.y == 0.0) return p;
    Vec2 r = p - a;
    return a + d * (2.0 * r.dot(d)) - r;
}

}  // namespace quorvane::geom
