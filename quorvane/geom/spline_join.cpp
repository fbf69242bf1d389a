// Joining two splines end to start, and extending a spline along its end tangent.

#include <algorithm>
#include <cmath>

#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {

namespace {

constexpr std::size_t MAX_JOINED_CONTROL = 20000;
constexpr double DIV_EPS = 1e-300;

double polygon_length(std::span<const Vec2> pts) {
    double l = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) l += pts[i - 1].dist(pts[i]);
    return l;
}

Vec2 cartesian(HomPoint h) {
    return std::fabs(h.w) > DIV_EPS ? Vec2{h.x / h.w, h.y / h.w} : Vec2{h.x, h.y};
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

std::optional<Spline> Spline::joined(const Spline& next) const {
    const std::size_t p = std::max(degree, next.degree);
    const std::optional<Spline> a = elevated(p);
    const std::optional<Spline> b = next.elevated(p);
    if (!a || !b || a->control.empty() || b->control.empty()) return std::nullopt;

    const std::vector<HomPoint> ha = a->homogeneous();
    const std::vector<HomPoint> hb = b->homogeneous();
    const double wa = ha.back().w;
    const double wb = hb.front().w;
    const double ratio = std::fabs(wb) <= DIV_EPS ? 1.0 : wa / wb;
    if (ha.size() + hb.size() > MAX_JOINED_CONTROL) return std::nullopt;
    if (!(ratio > 0.0 && std::isfinite(ratio))) return std::nullopt;

    // B's parameter advances at A's rate of parameter per unit of polygon length.
    const auto [a0, a1] = a->domain();
    const auto [b0, b1] = b->domain();
    const double la = std::max(polygon_length(a->control), 1e-9);
    const double lb = polygon_length(b->control);
    const double g = (a1 - a0) / la * lb;
    double scale = 1.0;
    if (g > 1e-12 && std::isfinite(g)) scale = b1 - b0 > DIV_EPS ? g / (b1 - b0) : 1.0;

    if (a->knots.empty() || b->knots.size() < p + 1) return std::nullopt;
    std::vector<double> knots(a->knots.begin(), a->knots.end() - 1);
    for (std::size_t i = p + 1; i < b->knots.size(); ++i) knots.push_back(a1 + (b->knots[i] - b0) * scale);

    std::vector<HomPoint> points = ha;
    const Vec2 seam = Vec2::mid(cartesian(ha.back()), cartesian(hb.front()));
    points.back() = HomPoint{seam.x, seam.y, 1.0} * wa;
    for (std::size_t i = 1; i < hb.size(); ++i) points.push_back(hb[i] * ratio);

    Spline out = from_homogeneous(p, std::move(knots), points, !weights.empty() || !next.weights.empty());
    if (!out.is_valid() || !std::all_of(out.control.begin(), out.control.end(), finite)) return std::nullopt;
    return out;
}

std::optional<Spline> Spline::extended(bool at_end, double distance) const {
    if (!(distance > 0.0 && std::isfinite(distance)) || closed) return std::nullopt;
    const std::optional<Spline> c = clamped();
    if (!c) return std::nullopt;
    const auto [lo, hi] = c->domain();
    const double u = at_end ? hi : lo;
    const Vec2 p = c->eval(u);
    Vec2 t = c->unit_tangent(u);
    if (!at_end) t = -t;
    if (t == Vec2{}) return std::nullopt;
    const Vec2 e = p + t * distance;
    if (at_end) return c->joined(from_line(c->degree, p, e));
    return from_line(c->degree, e, p).joined(*c);
}

}  // namespace quorvane::geom
