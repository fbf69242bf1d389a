// Small measures shared by the spline fit strategies.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "quorvane/geom/banded_solver.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom::spline_fit {

// Two points this close are the same fit point (a repeat, i.e. a corner).
inline constexpr double SAME_POINT = 1e-12;

// Length of the polyline through the points, never below 1e-12 so that it can
// scale tangents and shares safely.
double polyline_length(std::span<const Vec2> points);

// Largest distance between a point and the curve at that point's parameter;
// NaN distances are ignored.
double deviation(const Spline& s, std::span<const Vec2> points, std::span<const double> t);

bool all_finite(std::span<const Vec2> points);

// Degree 1, knots 0, 0, 1, 1, the zero or one point as control and fit point:
// invalid, and evaluates to its first control point.
Spline degenerate_spline(std::span<const Vec2> points);

// Matrix rows of n zeros each.
std::vector<std::vector<double>> zero_matrix(std::size_t n);

// Solves the system for x and for y. `build` makes the matrix; it runs once per
// coordinate so that only one copy of a large system is alive at a time. No
// value when either solve fails or a solved point is not finite.
template <class BuildMatrix>
std::optional<std::vector<Vec2>> solve_xy(BuildMatrix&& build, std::span<const Vec2> rhs) {
    std::vector<double> bx(rhs.size());
    std::vector<double> by(rhs.size());
    for (std::size_t i = 0; i < rhs.size(); ++i) {
        bx[i] = rhs[i].x;
        by[i] = rhs[i].y;
    }
    auto x = spline::solve(build(), std::move(bx));
    if (!x) return std::nullopt;
    auto y = spline::solve(build(), std::move(by));
    if (!y) return std::nullopt;
    std::vector<Vec2> out(rhs.size());
    for (std::size_t i = 0; i < rhs.size(); ++i) out[i] = {(*x)[i], (*y)[i]};
    if (!all_finite(out)) return std::nullopt;
    return out;
}

}  // namespace quorvane::geom::spline_fit
