// The closed fit: a periodic cubic, approximated by least squares over fewer
// distinct control points when a tolerance is set, else interpolated; when
// neither works, an open fit that returns to its first point.
#include <algorithm>
#include <cmath>

#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/banded_solver.hpp"
#include "quorvane/geom/fit_params.hpp"
#include "quorvane/geom/fit_support.hpp"
#include "quorvane/geom/spline_fit.hpp"

namespace quorvane::geom::spline_fit {
namespace {

using Matrix = std::vector<std::vector<double>>;
constexpr std::size_t P = 3;

// Basis values at u over a periodic knot vector, folded onto `g` distinct
// control points (the last three control points repeat the first three).
std::vector<double> periodic_row(std::span<const double> knots, std::size_t g, double u) {
    const std::size_t s = spline::find_span(knots, P, g + P, u);
    const std::vector<double> nb = spline::basis(s, P, knots, u);
    std::vector<double> row(g, 0.0);
    for (std::size_t j = 0; j <= P; ++j) row[(s - P + j) % g] += nb[j];
    return row;
}


Spline closed_result(std::vector<double> knots, std::vector<Vec2> distinct_ctrl,
                     std::span<const Vec2> points) {
    Spline s;
    s.degree = P;
    s.knots = std::move(knots);
    s.control = std::move(distinct_ctrl);
    for (std::size_t i = 0; i < P; ++i) s.control.push_back(s.control[i % s.control.size()]);
    s.fit.assign(points.begin(), points.end());
    s.closed = true;
    return s;
}

// Breakpoints spreading `g` segments over the closed parameters `t` (m + 1 values).
std::optional<std::vector<double>> breakpoints(std::span<const double> t, std::size_t m, std::size_t g) {
    std::vector<double> b;
    b.reserve(g + 1);
    for (std::size_t i = 0; i <= g; ++i) {
        const double j = static_cast<double>(i) * static_cast<double>(m) / static_cast<double>(g);
        const std::size_t idx = std::min(ostrel::base::sat_cast<std::size_t>(std::floor(j)), m - 1);
        const double alpha = j - static_cast<double>(idx);
        b.push_back((1.0 - alpha) * t[idx] + alpha * t[idx + 1]);
        if (i > 0 && b[i] - b[i - 1] <= 1e-12) return std::nullopt;
    }
    return b;
}

std::optional<Spline> lsq_candidate(std::span<const Vec2> points, std::span<const double> t, std::size_t g) {
    const std::size_t m = points.size();
    auto breaks = breakpoints(t, m, g);
    if (!breaks) return std::nullopt;
    std::vector<double> knots = periodic_knots(*breaks, g, P);
    Matrix normal = zero_matrix(g);
    std::vector<Vec2> rhs(g);
    for (std::size_t k = 0; k < m; ++k) {
        const std::vector<double> row = periodic_row(knots, g, t[k]);
        for (std::size_t a = 0; a < g; ++a) {
            if (row[a] == 0.0) continue;
            rhs[a] += points[k] * row[a];
            for (std::size_t b = 0; b < g; ++b) normal[a][b] += row[b] * row[a];
        }
    }
    auto ctrl = solve_xy([&] { return normal; }, rhs);
    if (!ctrl) return std::nullopt;
    return closed_result(std::move(knots), std::move(*ctrl), points);
}

std::optional<Spline> closed_least_squares(std::span<const Vec2> points, std::span<const double> t,
                                           double tolerance) {
    const std::size_t m = points.size();
    std::optional<Spline> best;
    std::size_t lo = 4;
    std::size_t hi = m - 1;
    while (lo <= hi) {
        const std::size_t g = lo + (hi - lo) / 2;
        auto cand = lsq_candidate(points, t, g);
        if (cand && deviation(*cand, points, t.first(m)) <= tolerance) {
            best = std::move(cand);
            hi = g - 1;
        } else {
            lo = g + 1;
        }
    }
    return best;
}

std::optional<Spline> periodic_interpolation(std::span<const Vec2> points, std::span<const double> t) {
    const std::size_t m = points.size();
    std::vector<double> knots = periodic_knots(t, m, P);
    auto build = [&] {
        Matrix a(m);
        for (std::size_t i = 0; i < m; ++i) a[i] = periodic_row(knots, m, t[i]);
        return a;
    };
    auto ctrl = solve_xy(build, points);
    if (!ctrl) return std::nullopt;
    return closed_result(std::move(knots), std::move(*ctrl), points);
}

// An open fit that runs back to the first point, marked closed.
Spline closing_fallback(std::span<const Vec2> distinct, KnotParam kind) {
    std::vector<Vec2> loop(distinct.begin(), distinct.end());
    if (!loop.empty()) loop.push_back(loop.front());
    FitOptions opts;
    opts.knots = kind;
    Spline s = open_fit(loop, opts);
    // An open fit that fell back to its control points passes through none of them.
    if (!s.fit.empty()) s.fit.assign(distinct.begin(), distinct.end());
    s.closed = true;
    return s;
}

}  // namespace

Spline closed_fit(std::span<const Vec2> points, KnotParam kind, double tolerance) {
    std::span<const Vec2> distinct = points;
    if (distinct.size() >= 4 && distinct.back().dist(distinct.front()) <= SAME_POINT) {
        distinct = distinct.first(distinct.size() - 1);
    }
    const std::size_t m = distinct.size();
    if (m < 3 || m > MAX_INTERP_POINTS) return closing_fallback(distinct, kind);

    const std::vector<double> t = params(distinct, kind, true);
    if (tolerance > 0.0 && m >= MIN_APPROX_POINTS && m <= MAX_APPROX_POINTS) {
        if (auto s = closed_least_squares(distinct, t, tolerance)) return std::move(*s);
    }
    if (auto s = periodic_interpolation(distinct, t)) return std::move(*s);
    return closing_fallback(distinct, kind);
}

}  // namespace quorvane::geom::spline_fit
