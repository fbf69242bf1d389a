#include "quorvane/geom/fit_support.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::geom::spline_fit {

double polyline_length(std::span<const Vec2> points) {
    double len = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) len += points[i - 1].dist(points[i]);
    return std::isnan(len) ? 1e-12 : std::max(len, 1e-12);
}

double deviation(const Spline& s, std::span<const Vec2> points, std::span<const double> t) {
    double worst = 0.0;
    const std::size_t n = std::min(points.size(), t.size());
    for (std::size_t k = 0; k < n; ++k) {
        const double d = points[k].dist(s.eval(t[k]));
        if (!std::isnan(d)) worst = std::max(worst, d);
    }
    return worst;
}

bool all_finite(std::span<const Vec2> points) {
    return std::all_of(points.begin(), points.end(),
                       [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

Spline degenerate_spline(std::span<const Vec2> points) {
    Spline s;
    s.degree = 1;
    s.knots = {0.0, 0.0, 1.0, 1.0};
    if (!points.empty()) {
        s.control = {points.front()};
        s.fit = {points.front()};
    }
    return s;
}

std::vector<std::vector<double>> zero_matrix(std::size_t n) {
    return std::vector<std::vector<double>>(n, std::vector<double>(n, 0.0));
}

}  // namespace quorvane::geom::spline_fit
