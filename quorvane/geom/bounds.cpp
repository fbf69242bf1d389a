#include "quorvane/geom/bounds.hpp"

#include <cmath>

namespace quorvane::geom {

namespace {

// Midpoint of lo..hi without overflow: the difference is safe when both ends
// share a sign, the halves are safe otherwise.
double center_of(double lo, double hi) {
    if (std::signbit(lo) == std::signbit(hi)) return lo + (hi - lo) * 0.5;
    return lo * 0.5 + hi * 0.5;
}

double extent_of(double lo, double hi) {
    double d = hi - lo;
    if (std::isinf(d) && std::isfinite(lo) && std::isfinite(hi)) return std::numeric_limits<double>::max();
    return d;
}

}  // namespace

Vec2 Bounds2::center() const {
    if (is_empty()) return {};
    return {center_of(min.x, max.x), center_of(min.y, max.y)};
}

double Bounds2::width() const { return is_empty() ? 0.0 : extent_of(min.x, max.x); }

double Bounds2::height() const { return is_empty() ? 0.0 : extent_of(min.y, max.y); }

}  // namespace quorvane::geom
