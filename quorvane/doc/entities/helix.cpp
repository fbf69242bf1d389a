#include "quorvane/doc/entities/helix.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

namespace {

constexpr double MAX_RADIUS = 1e12;
constexpr double MAX_HEIGHT = 1e12;
constexpr double MIN_TURNS = 0.001;
constexpr double MAX_TURNS = 500.0;
constexpr double SEGMENTS_PER_TURN = 8.0;

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Eight per turn, 4 to 4000 in all; 8 when the turn count says nothing.
std::size_t segment_count(double turns) {
    if (!std::isfinite(turns)) return 8;
    const double n = std::ceil(SEGMENTS_PER_TURN * std::clamp(turns, MIN_TURNS, MAX_TURNS));
    return std::max<std::size_t>(4, static_cast<std::size_t>(n));
}

double knot_or(const std::vector<double>& knots, std::size_t i, double fallback) {
    return i < knots.size() ? knots[i] : fallback;
}

// One height per control point, from the control point's Greville abscissa:
// the rise follows the parameter, which the uniform fit spreads evenly.
std::vector<double> control_heights(const geom::Spline& s, double base_z, double height) {
    const std::size_t d = s.degree;
    const std::size_t m = s.control.size();
    const std::size_t p = d == 0 ? 1 : d;
    const double t0 = knot_or(s.knots, d, 0.0);
    const double t1 = knot_or(s.knots, m, 1.0);
    const double span = t1 - t0 > 1e-12 ? t1 - t0 : 1.0;
    std::vector<double> out;
    out.reserve(m);
    for (std::size_t i = 0; i < m; ++i) {
        double sum = 0.0;
        for (std::size_t k = i + 1; k <= i + p; ++k) sum += knot_or(s.knots, k, t1);
        const double u = std::clamp((sum / static_cast<double>(p) - t0) / span, 0.0, 1.0);
        out.push_back(base_z + height * u);
    }
    return out;
}

}  // namespace

Helix Helix::sanitized() const {
    Helix h = *this;
    h.center = {finite_or(center.x, 0.0), finite_or(center.y, 0.0), finite_or(center.z, 0.0)};
    h.base_radius = std::isfinite(base_radius) ? std::min(std::abs(base_radius), MAX_RADIUS) : 1.0;
    h.top_radius = std::isfinite(top_radius) ? std::min(std::abs(top_radius), MAX_RADIUS) : h.base_radius;
    h.height = std::clamp(finite_or(height, 0.0), -MAX_HEIGHT, MAX_HEIGHT);
    h.turns = std::clamp(finite_or(turns, 3.0), MIN_TURNS, MAX_TURNS);
    h.start_angle = finite_or(start_angle, 0.0);
    return h;
}

std::vector<geom::Vec3> Helix::fit_points(std::size_t n) const {
    const double sense = ccw ? 1.0 : -1.0;
    std::vector<geom::Vec3> out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        // n = 0 gives the base point alone rather than a division by zero.
        const double f = n == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(n);
        const double angle = start_angle + sense * TAU * turns * f;
        const double radius = base_radius + (top_radius - base_radius) * f;
        out.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle),
                       center.z + height * f});
    }
    return out;
}

HelixSpline Helix::spline3() const {
    const std::vector<geom::Vec3> points = fit_points(segment_count(turns));
    std::vector<geom::Vec2> plan;
    plan.reserve(points.size());
    for (const geom::Vec3& p : points) plan.push_back(p.xy());
    geom::FitOptions opts;
    opts.knots = geom::KnotParam::Uniform;
    HelixSpline out;
    out.spline = geom::Spline::fit_with(std::move(plan), false, opts);
    out.heights = control_heights(out.spline, center.z, height);
    return out;
}

}  // namespace quorvane::doc

namespace quorvane::doc {

namespace {

geom::Vec2 on_circle(geom::Vec3 center, double radius, double angle) {
    return center.xy() + geom::Vec2::polar(angle) * radius;
}

}  // namespace

void transform(Helix& k, const Xform& x) {
    // The start point carries the start angle through rotations and mirrors alike.
    const geom::Vec2 start = x.point(on_circle(k.center, k.base_radius, k.start_angle));
    k.center = x.point(k.center);
    k.base_radius *= x.s;
    k.top_radius *= x.s;
    k.height *= x.s;
    const geom::Vec2 d = start - k.center.xy();
    k.start_angle = geom::norm_angle(std::atan2(d.y, d.x));
    if (x.mirror) k.ccw = !k.ccw;
}

// The height is a length along the axis, not a stored z: it stays.
void scale_heights(Helix& k, const ZScale& z) { z.apply(k.center); }

void grips(const Helix& k, std::vector<geom::Vec2>& out) {
    const double sweep = (k.ccw ? 1.0 : -1.0) * k.turns * TAU;
    out.push_back(k.center.xy());
    out.push_back(on_circle(k.center, k.base_radius, k.start_angle));
    out.push_back(on_circle(k.center, k.top_radius, k.start_angle + sweep));
}

void prims(const Helix& k, std::vector<Prim>& out) { out.push_back({Prim::Spline{k.spline()}}); }

}  // namespace quorvane::doc
