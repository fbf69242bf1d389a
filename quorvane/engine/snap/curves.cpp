#include "quorvane/engine/snap/curves.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "quorvane/engine/snap/snap_curve.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::snap::curves {

namespace {

constexpr int SAMPLES = STEPS + 1;
constexpr int BISECTIONS = 60;

double param_at(const Param& p, int i) { return p.t0 + i * (p.t1 - p.t0) / STEPS; }

// The sweep of an elliptical arc in [0, 2π).
double sweep_of(const geom::Ellipse& e) { return normalised(e.end - e.start); }

bool spline_usable(const geom::Spline& s) {
    if (!s.is_valid()) return false;
    const auto [t0, t1] = s.domain();
    return std::isfinite(t0) && std::isfinite(t1) && t0 < t1;
}

double bisect(const Param& p, Condition c, Vec2 q, double lo, double hi, double glo) {
    for (int k = 0; k < BISECTIONS; ++k) {
        const double mid = lo + (hi - lo) / 2;
        const double gm = c(p.point(mid) - q, p.derivative(mid));
        if (gm == 0.0) return mid;
        if ((gm > 0.0) != (glo > 0.0)) {
            hi = mid;
        } else {
            lo = mid;
            glo = gm;
        }
    }
    return lo + (hi - lo) / 2;
}

bool accepted(Condition c, Vec2 P, Vec2 D, Vec2 q) {
    const double dist = (P - q).len();
    return finite(P) && dist > 1e-12 && D.len() > 0.0 && std::abs(c(P - q, D)) <= 1e-6 * dist * D.len();
}

bool near_any(const std::vector<Vec2>& found, Vec2 P, Vec2 q) {
    const double tol = ((P - q).len() + 1.0) * 1e-9;
    for (const Vec2 f : found) {
        if (f.dist(P) <= tol) return true;
    }
    return false;
}

}  // namespace

double tangent(Vec2 d, Vec2 D) { return d.x * D.y - d.y * D.x; }
double perpendicular(Vec2 d, Vec2 D) { return d.x * D.x + d.y * D.y; }

Param Param::spline(const geom::Spline& s) {
    const auto [t0, t1] = s.domain();
    auto point = [&s](double t) { return s.eval(t); };
    auto derivative = [&s, t0, t1](double t) {
        const double h = (t1 - t0) * 1e-7;
        const double lo = std::max(t - h, t0);
        const double hi = std::min(t + h, t1);
        return hi > lo ? (s.eval(hi) - s.eval(lo)) / (hi - lo) : Vec2{};
    };
    return {point, derivative, t0, t1};
}

Param Param::ellipse(const geom::Ellipse& e, double t0, double t1) {
    const Vec2 c = e.center;
    const Vec2 M = e.major;
    const Vec2 m = e.minor();
    auto point = [c, M, m](double t) { return c + M * std::cos(t) + m * std::sin(t); };
    auto derivative = [M, m](double t) { return m * std::cos(t) - M * std::sin(t); };
    return {point, derivative, t0, t1};
}

std::optional<Vec2> Param::mid() const {
    std::array<Vec2, SAMPLES> pts;
    for (int i = 0; i < SAMPLES; ++i) pts[i] = point(param_at(*this, i));
    double total = 0.0;
    for (int i = 0; i < STEPS; ++i) total += pts[i].dist(pts[i + 1]);
    if (!(total > 0.0) || !std::isfinite(total)) return std::nullopt;
    double before = 0.0;
    for (int i = 0; i < STEPS; ++i) {
        const double len = pts[i].dist(pts[i + 1]);
        if (len > 0.0 && before + len >= total / 2) {
            const double f = (total / 2 - before) / len;
            const double ti = param_at(*this, i);
            const Vec2 p = point(ti + f * (param_at(*this, i + 1) - ti));
            return finite(p) ? std::optional(p) : std::nullopt;
        }
        before += len;
    }
    return std::nullopt;
}

std::vector<Vec2> Param::solve(Condition c, Vec2 q) const {
    std::array<double, SAMPLES> g;
    double scale = 0.0;
    for (int i = 0; i < SAMPLES; ++i) {
        const double t = param_at(*this, i);
        const Vec2 d = point(t) - q;
        const Vec2 D = derivative(t);
        const double product = d.len() * D.len();
        if (!std::isnan(product)) scale = std::max(scale, product);
        g[i] = c(d, D);
    }
    if (!(scale > 0.0) || !std::isfinite(scale)) return {};
    const bool flat = std::ranges::all_of(g, [&](double v) { return std::abs(v) <= 1e-12 * scale; });
    if (flat) return {};

    std::vector<Vec2> out;
    for (int i = 1; i < SAMPLES && out.size() < MAX_ROOTS; ++i) {
        const double g0 = g[i - 1];
        const double g1 = g[i];
        if (!std::isfinite(g0) || !std::isfinite(g1)) continue;
        if (g0 != 0.0 && (g0 > 0.0) == (g1 > 0.0)) continue;
        const double root = bisect(*this, c, q, param_at(*this, i - 1), param_at(*this, i), g0);
        const Vec2 P = point(root);
        if (!accepted(c, P, derivative(root), q) || near_any(out, P, q)) continue;
        out.push_back(P);
    }
    return out;
}

std::optional<Vec2> spline_mid(const geom::Spline& s) {
    if (s.closed || !spline_usable(s)) return std::nullopt;
    return Param::spline(s).mid();
}

std::vector<Vec2> spline_tangents(const geom::Spline& s, Vec2 q) {
    if (!spline_usable(s)) return {};
    return Param::spline(s).solve(tangent, q);
}

std::vector<Vec2> spline_perpendiculars(const geom::Spline& s, Vec2 q) {
    if (!spline_usable(s)) return {};
    return Param::spline(s).solve(perpendicular, q);
}

std::optional<Vec2> ellipse_mid(const geom::Ellipse& e) {
    if (!std::isfinite(e.end - e.start)) return std::nullopt;
    const double s = sweep_of(e);
    if (s <= 1e-9 || s >= geom::TAU || std::abs(s - geom::TAU) <= 1e-9) return std::nullopt;
    return Param::ellipse(e, e.start, e.start + s).mid();
}

std::vector<Vec2> ellipse_perpendiculars(const geom::Ellipse& e, Vec2 q) {
    double s = sweep_of(e);
    if (s <= 1e-9) s = geom::TAU;
    return Param::ellipse(e, e.start, e.start + s).solve(perpendicular, q);
}

std::vector<Vec2> ellipse_tangents(const geom::Ellipse& e, Vec2 q) {
    const Vec2 M = e.major;
    const Vec2 m = e.minor();
    const double lM = M.len();
    const double lm = m.len();
    if (!(lM > 0.0) || !std::isfinite(lM) || !(lm > 0.0) || !std::isfinite(lm)) return {};
    const Vec2 local{(q - e.center).dot(M) / (lM * lM), (q - e.center).dot(m) / (lm * lm)};
    const double s = sweep_of(e);
    const double limit = (s <= 1e-9 ? geom::TAU : s) + 1e-12;
    std::vector<Vec2> out;
    for (const Vec2 t : geom::Circle{{}, 1.0}.tangent_points(local)) {
        const double raw = std::atan2(t.y, t.x);
        if (!std::isfinite(raw)) continue;
        const double theta = normalised(raw);
        const double rel = normalised(theta - e.start);
        if (rel <= limit || geom::TAU - rel < 1e-12) {
            out.push_back(e.center + M * std::cos(theta) + m * std::sin(theta));
        }
    }
    return out;
}

}  // namespace quorvane::engine::snap::curves
