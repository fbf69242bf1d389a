#include "quorvane/geom/curve.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/chord_count.hpp"

namespace quorvane::geom {

namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double direction_angle(Vec2 from, Vec2 to) { return norm_angle(std::atan2(to.y - from.y, to.x - from.x)); }

// Appends n + 1 points at start + i * sweep / n.
void append_arc_points(Vec2 center, double radius, double start, double sweep, std::size_t n,
                       std::vector<Vec2>& out) {
    double step = sweep / static_cast<double>(n);
    for (std::size_t i = 0; i <= n; ++i)
        out.push_back(center + Vec2::polar(start + static_cast<double>(i) * step) * radius);
}

}  // namespace

// --- Line -------------------------------------------------------------------

Vec2 Line::project(Vec2 p) const {
    Vec2 d = b - a;
    double dd = d.dot(d);
    double t = dd <= 1e-18 ? 0.0 : (p - a).dot(d) / dd;
    return a + d * t;
}

double Line::dist(Vec2 p) const {
    Vec2 d = b - a;
    double dd = d.dot(d);
    double t = dd <= 1e-18 ? 0.0 : std::clamp((p - a).dot(d) / dd, 0.0, 1.0);
    return (a + d * t - p).len();
}

// --- Circle -----------------------------------------------------------------

Circle Circle::from_2_points(Vec2 p, Vec2 q) { return {Vec2::mid(p, q), (p - q).len() / 2.0}; }

std::optional<Circle> Circle::from_3_points(Vec2 p1, Vec2 p2, Vec2 p3) {
    if (!finite(p1) || !finite(p2) || !finite(p3)) return std::nullopt;
    Vec2 u = p2 - p1;
    Vec2 w = p3 - p1;
    double d = 2.0 * u.cross(w);
    if (!std::isfinite(d)) return std::nullopt;
    if (std::fabs(d) <= 1e-12 * std::max(u.len() * w.len(), 1e-300)) return std::nullopt;
    double uu = u.dot(u);
    double ww = w.dot(w);
    Vec2 c{p1.x + (w.y * uu - u.y * ww) / d, p1.y + (u.x * ww - w.x * uu) / d};
    if (!finite(c)) return std::nullopt;
    double r = (c - p1).len();
    if (!std::isfinite(r)) return std::nullopt;
    return Circle{c, r};
}

std::vector<Vec2> Circle::tangent_points(Vec2 p) const {
    double d = (p - center).len();
    if (!(d > radius + 1e-9)) return {};
    double beta = direction_angle(center, p);
    double alpha = std::acos(std::clamp(radius / d, -1.0, 1.0));
    return {center + Vec2::polar(beta + alpha) * radius, center + Vec2::polar(beta - alpha) * radius};
}

std::vector<std::pair<Vec2, Vec2>> Circle::common_tangents(const Circle& c1, const Circle& c2) {
    std::vector<std::pair<Vec2, Vec2>> out;
    double d = (c2.center - c1.center).len();
    if (!(d > 1e-9) || !std::isfinite(d) || !std::isfinite(c1.radius) || !std::isfinite(c2.radius))
        return out;
    Vec2 u = (c2.center - c1.center) / d;
    // `sign2` is +1 for the external tangents (both touch points on the same side)
    // and -1 for the internal ones, which cross between the circles.
    auto add_family = [&](double k, double sign2) {
        if (std::fabs(k) > 0.999999999) return;
        double s = std::sqrt(std::max(1.0 - k * k, 0.0));
        Vec2 rot_plus{k * u.x - s * u.y, k * u.y + s * u.x};
        Vec2 rot_minus{k * u.x + s * u.y, k * u.y - s * u.x};
        for (Vec2 n : {rot_plus, rot_minus}) {
            Vec2 t1 = c1.center + n * c1.radius;
            Vec2 t2 = c2.center + n * (sign2 * c2.radius);
            if (finite(t1) && finite(t2) && (t1 - t2).len() > 1e-9) out.emplace_back(t1, t2);
        }
    };
    add_family((c1.radius - c2.radius) / d, 1.0);
    add_family((c1.radius + c2.radius) / d, -1.0);
    return out;
}

Vec2 Circle::closest(Vec2 p) const {
    Vec2 g = p - center;
    double d = g.len();
    if (d < 1e-9) return center + Vec2{radius, 0.0};
    return center + g * (radius / d);
}

Bounds2 Circle::bounds() const {
    double r = std::fabs(radius);
    return Bounds2::from_points({center - Vec2{r, r}, center + Vec2{r, r}});
}

void Circle::tessellate(double tolerance, std::vector<Vec2>& out) const {
    std::size_t n = arc_chord_count(radius, tolerance, TAU);
    std::size_t first = out.size();
    append_arc_points(center, radius, 0.0, TAU, n, out);
    // The chain closes exactly, not merely to rounding of sin(2*pi).
    out.back() = out[first];
}

// --- Arc --------------------------------------------------------------------

Arc Arc::make(Vec2 center, double radius, double start, double end) {
    return {center, std::fabs(radius), norm_angle(start), norm_angle(end)};
}

std::optional<Arc> Arc::from_3_points(Vec2 p1, Vec2 p2, Vec2 p3) {
    auto c = Circle::from_3_points(p1, p2, p3);
    if (!c) return std::nullopt;
    double a1 = direction_angle(c->center, p1);
    double a2 = direction_angle(c->center, p2);
    double a3 = direction_angle(c->center, p3);
    // Keep the counter-clockwise way that passes p2.
    if (angle_in_sweep(a2, a1, a3)) return Arc{c->center, c->radius, a1, a3};
    return Arc{c->center, c->radius, a3, a1};
}

Arc Arc::from_start_center_end(Vec2 s, Vec2 c, Vec2 e) {
    return {c, (s - c).len(), direction_angle(c, s), direction_angle(c, e)};
}

double Arc::sweep() const { return sweep_of(start, end); }

Bounds2 Arc::bounds() const {
    Bounds2 b;
    b.extend(start_point());
    b.extend(end_point());
    for (double q : {0.0, PI / 2.0, PI, 3.0 * PI / 2.0})
        if (angle_in_sweep(q, start, end)) b.extend(point_at(q));
    return b;
}

Vec2 Arc::closest(Vec2 p) const {
    double alpha = direction_angle(center, p);
    if (angle_in_sweep(alpha, start, end) && (p - center).len() > 1e-9) return point_at(alpha);
    Vec2 s = start_point();
    Vec2 e = end_point();
    return (e - p).len() < (s - p).len() ? e : s;
}

void Arc::tessellate(double tolerance, std::vector<Vec2>& out) const {
    double s = sweep();
    append_arc_points(center, radius, start, s, arc_chord_count(radius, tolerance, s), out);
}

}  // namespace quorvane::geom
