// Making splines from control points, line segments, arcs and homogeneous points.

#include <algorithm>
#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {

namespace {
constexpr std::size_t MAX_LINE_DEGREE = 25;
constexpr double DIV_EPS = 1e-300;
// 2π plus the slack that lets a computed full turn through.
constexpr double MAX_SWEEP = 6.283185308179586;
}  // namespace

Spline Spline::from_control(std::vector<Vec2> points, std::size_t degree) {
    const std::size_t n = points.size();
    const std::size_t p = degree == 0 ? 1 : std::min(degree, std::max<std::size_t>(n, 2) - 1);
    Spline s;
    s.degree = p;
    s.knots.assign(p + 1, 0.0);
    for (std::size_t j = 1; j + p < n; ++j)
        s.knots.push_back(static_cast<double>(j) / static_cast<double>(n - p));
    s.knots.insert(s.knots.end(), p + 1, 1.0);
    s.control = std::move(points);
    return s;
}

Spline Spline::from_line(std::size_t degree, Vec2 a, Vec2 b) {
    const std::size_t d = degree == 0 ? 1 : std::min(degree, MAX_LINE_DEGREE);
    Spline s;
    s.degree = d;
    for (std::size_t i = 0; i <= d; ++i)
        s.control.push_back(a + (b - a) * (static_cast<double>(i) / static_cast<double>(d)));
    // The parameter runs over the length of the segment.
    const double len = a.dist(b);
    const double end = len > 1e-12 && std::isfinite(len) ? len : 1.0;
    s.knots.assign(d + 1, 0.0);
    s.knots.insert(s.knots.end(), d + 1, end);
    return s;
}

std::optional<Spline> Spline::from_conic_arc(Vec2 centre, Vec2 u, Vec2 v, double start,
                                             double sweep) {
    for (double x : {start, sweep, centre.x, centre.y, u.x, u.y, v.x, v.y})
        if (!std::isfinite(x)) return std::nullopt;
    const double span = std::fabs(sweep);
    if (span > MAX_SWEEP || span < 1e-12) return std::nullopt;
    if (std::fabs(u.x * v.y - u.y * v.x) < DIV_EPS) return std::nullopt;

    // At most a quarter turn per piece keeps the middle weight well away from 0.
    const int pieces = std::clamp(static_cast<int>(std::ceil(span / (PI / 2.0) - 1e-9)), 1, 4);
    const double delta = sweep / pieces;
    const double w = std::cos(delta / 2.0);
    auto at = [&](double t) { return centre + u * std::cos(t) + v * std::sin(t); };

    Spline s;
    s.degree = 2;
    s.control.push_back(at(start));
    s.weights.push_back(1.0);
    for (int i = 0; i < pieces; ++i) {
        const double theta = start + i * delta;
        const double half = theta + delta / 2.0;
        s.control.push_back(centre + (u * std::cos(half) + v * std::sin(half)) / w);
        s.weights.push_back(w);
        s.control.push_back(at(theta + delta));
        s.weights.push_back(1.0);
    }
    // For a circle each piece spans a parameter interval equal to its arc length.
    const double h = std::max((u.len() + v.len()) * std::fabs(delta) * 0.5, 1e-9);
    std::vector<double> breaks;
    for (int i = 0; i <= pieces; ++i) breaks.push_back(i * h);
    s.knots = nurbs::bezier_knots(breaks, 2);

    if (s.control.size() <= 2 || s.knots.size() != s.control.size() + 3) return std::nullopt;
    if (!std::is_sorted(s.knots.begin(), s.knots.end()) ||
        std::any_of(s.knots.begin(), s.knots.end(), [](double k) { return std::isnan(k); }))
        return std::nullopt;
    return s;
}

std::vector<double> nurbs::bezier_knots(std::span<const double> breaks, std::size_t d) {
    std::vector<double> out;
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        const bool end = i == 0 || i + 1 == breaks.size();
        out.insert(out.end(), end ? d + 1 : d, breaks[i]);
    }
    return out;
}

std::vector<HomPoint> Spline::homogeneous() const {
    std::vector<HomPoint> out;
    out.reserve(control.size());
    for (std::size_t j = 0; j < control.size(); ++j) {
        const double w = weight(j);
        out.push_back({w * control[j].x, w * control[j].y, w});
    }
    return out;
}

Spline Spline::from_homogeneous(std::size_t degree, std::vector<double> knots,
                                std::span<const HomPoint> points, bool rational) {
    Spline s;
    s.degree = degree;
    s.knots = std::move(knots);
    s.control.reserve(points.size());
    for (const HomPoint& h : points)
        s.control.push_back(std::fabs(h.w) > DIV_EPS ? Vec2{h.x / h.w, h.y / h.w} : Vec2{h.x, h.y});
    if (rational)
        for (const HomPoint& h : points) s.weights.push_back(h.w);
    return s;
}

}  // namespace quorvane::geom
