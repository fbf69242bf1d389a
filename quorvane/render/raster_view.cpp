#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/render/raster.hpp"

namespace quorvane::render::raster {

namespace {

constexpr double BIG = std::numeric_limits<double>::max();

double extent(double lo, double hi) {
    const double e = hi - lo;
    return std::isinf(e) ? BIG : e;
}

// The midpoint without overflow: halves are added when the ends differ in sign.
double middle(double lo, double hi) {
    if ((lo < 0.0) != (hi < 0.0)) return lo * 0.5 + hi * 0.5;
    return lo + (hi - lo) * 0.5;
}

bool valid(geom::Vec2 min, geom::Vec2 max) { return min.x <= max.x && min.y <= max.y; }

std::uint32_t clamp_side(double v) {
    return std::isnan(v) ? 16u : static_cast<std::uint32_t>(std::clamp(v, 16.0, 8192.0));
}

}  // namespace

View View::fit(geom::Vec2 min, geom::Vec2 max, std::uint32_t width, std::uint32_t height, double margin) {
    View v;
    v.width = width;
    v.height = height;
    if (!valid(min, max)) return v;
    const double sx = width / std::max(extent(min.x, max.x), 1e-9);
    const double sy = height / std::max(extent(min.y, max.y), 1e-9);
    const double s = (1.0 - margin) * std::min(sx, sy);
    v.scale = std::isfinite(s) && s > 0.0 ? s : 1.0;
    v.centre = {middle(min.x, max.x), middle(min.y, max.y)};
    return v;
}

View View::of_window(geom::Vec2 min, geom::Vec2 max, std::optional<std::uint32_t> width,
                     std::optional<std::uint32_t> height) {
    double a = 1.0;
    if (valid(min, max)) {
        const double ex = extent(min.x, max.x);
        const double ey = extent(min.y, max.y);
        if (ex > 1e-12 && ey > 1e-12) a = ex / ey;
    }
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (width && height) {
        w = clamp_side(*width);
        h = clamp_side(*height);
    } else if (width) {
        w = clamp_side(*width);
        h = clamp_side(std::round(*width / a));
    } else if (height) {
        w = clamp_side(std::round(a * *height));
        h = clamp_side(*height);
    } else {
        w = 1600;
        h = clamp_side(std::round(1600.0 / a));
    }
    return fit(min, max, w, h, 0.0);
}

}  // namespace quorvane::render::raster
