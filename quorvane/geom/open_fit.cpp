// The open fit: least-squares approximation when a tolerance is set, else (or
// when no approximation is close enough) interpolation, else the fit points
// used as control points.
#include <algorithm>
#include <cmath>

#include "quorvane/geom/banded_solver.hpp"
#include "quorvane/geom/fit_params.hpp"
#include "quorvane/geom/fit_support.hpp"
#include "quorvane/geom/spline_fit.hpp"

namespace quorvane::geom::spline_fit {
namespace {

using Matrix = std::vector<std::vector<double>>;

Spline open_result(std::size_t degree, std::vector<double> knots, std::vector<Vec2> control,
                   std::span<const Vec2> points) {
    Spline s;
    s.degree = degree;
    s.knots = std::move(knots);
    s.control = std::move(control);
    s.fit.assign(points.begin(), points.end());
    return s;
}

// One least-squares candidate with `c` control points: the ends (and the
// tangent-bearing neighbours) are fixed, the rest solved from the normal equations.
std::optional<Spline> lsq_candidate(std::span<const Vec2> points, std::span<const double> t,
                                    std::optional<Vec2> d0, std::optional<Vec2> d1, std::size_t c) {
    constexpr std::size_t P = 3;
    const std::size_t n = points.size();
    std::vector<double> knots = lsq_knots(t, c, P);

    std::vector<Vec2> ctrl(c);
    std::vector<bool> fixed(c, false);
    auto fix = [&](std::size_t i, Vec2 v) {
        ctrl[i] = v;
        fixed[i] = true;
    };
    fix(0, points.front());
    fix(c - 1, points.back());
    if (d0) fix(1, points.front() + *d0 * (knots[4] / 3.0));
    if (d1) fix(c - 2, points.back() - *d1 * ((1.0 - knots[c - 1]) / 3.0));

    // Unknown number of each free control point, in index order.
    std::vector<std::size_t> unknown(c, c);
    std::size_t count = 0;
    for (std::size_t i = 0; i < c; ++i) {
        if (!fixed[i]) unknown[i] = count++;
    }

    if (count > 0) {
        Matrix normal = zero_matrix(count);
        std::vector<Vec2> rhs(count);
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const double u = t[k];
            const std::size_t s = spline::find_span(knots, P, c, u);
            const std::vector<double> nb = spline::basis(s, P, knots, u);
            Vec2 r = points[k];
            for (std::size_t j = 0; j <= P; ++j) {
                const std::size_t ci = s - P + j;
                if (ci < c && fixed[ci]) r -= ctrl[ci] * nb[j];
            }
            for (std::size_t ja = 0; ja <= P; ++ja) {
                const std::size_t ca = s - P + ja;
                if (ca >= c || fixed[ca] || nb[ja] == 0.0) continue;
                const std::size_t a = unknown[ca];
                rhs[a] += r * nb[ja];
                for (std::size_t jb = 0; jb <= P; ++jb) {
                    const std::size_t cb = s - P + jb;
                    if (cb < c && !fixed[cb]) normal[a][unknown[cb]] += nb[ja] * nb[jb];
                }
            }
        }
        auto solved = solve_xy([&] { return normal; }, rhs);
        if (!solved) return std::nullopt;
        for (std::size_t i = 0; i < c; ++i) {
            if (!fixed[i]) ctrl[i] = (*solved)[unknown[i]];
        }
    }
    return open_result(P, std::move(knots), std::move(ctrl), points);
}

// The curve no longer passes through the points, so it keeps none as fit
// points: grips and refits then show the curve as it is.
Spline control_polygon_fallback(std::span<const Vec2> points) {
    const std::size_t n = points.size();
    const std::size_t degree = n <= 3 ? std::max<std::size_t>(n, 2) - 1 : 3;
    return Spline::from_control(std::vector<Vec2>(points.begin(), points.end()), degree);
}

}  // namespace

std::optional<Spline> least_squares(std::span<const Vec2> points, std::span<const double> t,
                                    std::optional<Vec2> d0, std::optional<Vec2> d1, double tolerance) {
    const std::size_t n = points.size();
    if (n < MIN_APPROX_POINTS || t.size() < n) return std::nullopt;
    // Fewest control points that keep every fit point within the tolerance.
    std::optional<Spline> best;
    std::size_t lo = 4;
    std::size_t hi = n - 1;
    while (lo <= hi) {
        const std::size_t c = lo + (hi - lo) / 2;
        auto cand = lsq_candidate(points, t, d0, d1, c);
        if (cand && deviation(*cand, points, t) <= tolerance) {
            best = std::move(cand);
            hi = c - 1;
        } else {
            lo = c + 1;
        }
    }
    return best;
}

std::optional<Spline> interpolate(std::span<const Vec2> points, std::span<const double> t,
                                  std::optional<Vec2> d0, std::optional<Vec2> d1) {
    const std::size_t n = std::min(points.size(), t.size());
    auto [q, knots] = interp_knots(t.first(n), d0.has_value(), d1.has_value());
    if (knots.size() < q + 2) return std::nullopt;
    const std::size_t count = knots.size() - q - 1;
    if (count != n + (d0 ? 1 : 0) + (d1 ? 1 : 0)) return std::nullopt;

    std::vector<Vec2> rhs(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
    if (d0) rhs.push_back(*d0);
    if (d1) rhs.push_back(*d1);
    const double qd = static_cast<double>(q);
    auto build = [&] {
        Matrix a = zero_matrix(count);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t s = spline::find_span(knots, q, count, t[i]);
            const std::vector<double> nb = spline::basis(s, q, knots, t[i]);
            for (std::size_t j = 0; j <= q; ++j) {
                const std::size_t col = s - q + j;
                if (col < count) a[i][col] = nb[j];
            }
        }
        std::size_t row = n;
        if (d0) {
            const double h = std::max(knots[q + 1], 1e-12);
            a[row][0] = -qd / h;
            a[row][1] = qd / h;
            ++row;
        }
        if (d1) {
            const double h = std::max(1.0 - knots[count - 1], 1e-12);
            a[row][count - 2] = -qd / h;
            a[row][count - 1] = qd / h;
        }
        return a;
    };
    auto ctrl = solve_xy(build, rhs);
    if (!ctrl) return std::nullopt;
    return open_result(q, std::move(knots), std::move(*ctrl), points.first(n));
}

Spline open_fit(std::span<const Vec2> points, const FitOptions& opts) {
    const std::size_t n = points.size();
    if (n <= 1) return degenerate_spline(points);
    if (n == 2 && !opts.start_tangent && !opts.end_tangent) {
        Spline s = Spline::from_control({points[0], points[1]}, 1);
        s.fit.assign(points.begin(), points.end());
        return s;
    }

    const std::vector<double> t = params(points, opts.knots, false);
    const double len = polyline_length(points);
    std::optional<Vec2> d0;
    std::optional<Vec2> d1;
    if (opts.start_tangent) d0 = *opts.start_tangent * len;
    if (opts.end_tangent) d1 = *opts.end_tangent * len;

    if (opts.tolerance > 0.0 && n >= MIN_APPROX_POINTS && n <= MAX_APPROX_POINTS) {
        if (auto s = least_squares(points, t, d0, d1, opts.tolerance)) return std::move(*s);
    }
    if (n <= MAX_INTERP_POINTS) {
        if (auto s = interpolate(points, t, d0, d1)) return std::move(*s);
    }
    return control_polygon_fallback(points);
}

}  // namespace quorvane::geom::spline_fit
