#include <algorithm>
#include <array>
#include <cmath>

#include "quorvane/engine/state/view.hpp"

namespace quorvane::engine {
namespace {

geom::Vec2 turned(geom::Vec2 p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

View::TwistedBox View::twisted_box(const geom::Bounds2& box, double twist) {
    const std::array<geom::Vec2, 4> corners = {box.min, geom::Vec2{box.max.x, box.min.y}, box.max,
                                               geom::Vec2{box.min.x, box.max.y}};
    geom::Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const auto& c : corners) {
        const geom::Vec2 t = turned(c, twist);
        lo = {std::min(lo.x, t.x), std::min(lo.y, t.y)};
        hi = {std::max(hi.x, t.x), std::max(hi.y, t.y)};
    }
    const geom::Vec2 mid{(lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0};
    return {turned(mid, -twist), hi.x - lo.x, hi.y - lo.y};
}

}  // namespace quorvane::engine
