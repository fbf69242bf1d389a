// Fitting splines through points. `Spline::fit_with` is the entry every caller
// uses; the strategies it chooses between are declared here so that they can be
// exercised on their own: an open fit (interpolation, or least-squares
// approximation when a tolerance is set), a closed fit (a periodic cubic) and a
// kinked fit that fits the pieces between corner points separately and joins
// them with corners. A corner is marked in the fit points themselves by giving a
// point twice in a row, so it survives every refit.
//
// Fitting never fails: every strategy falls back, in a fixed order, down to
// using the fit points as control points (a spline with no fit points).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "quorvane/geom/fit_options.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom::spline_fit {

// Past this many fit points the kink pass is skipped (repeats are then simply dropped).
inline constexpr std::size_t MAX_KINK_POINTS = 20000;
// Approximation is tried only for this many points, since each step of its
// search is a least-squares solve.
inline constexpr std::size_t MIN_APPROX_POINTS = 5;
inline constexpr std::size_t MAX_APPROX_POINTS = 300;
// Interpolation (and the closed fit) stop here; beyond it the fit points
// become control points directly, and the spline keeps no fit points, since
// its curve no longer passes through them.
inline constexpr std::size_t MAX_INTERP_POINTS = 4096;

struct Kinks {
    std::vector<Vec2> points;  // the points without consecutive repeats
    std::vector<bool> flags;   // one per kept point: it was given more than once
};

// Drops consecutive repeats (within 1e-12), flagging the point that was
// repeated. When closed, a last point repeating the first is folded into it.
Kinks kinks(std::span<const Vec2> points, bool closed);

// Pieces between corner points fitted separately and joined with a corner at
// each joint. No value when there is no usable corner or a piece cannot be
// joined.
std::optional<Spline> kinked_fit(std::span<const Vec2> points, bool closed, const FitOptions& opts);

// Open curve through (or near) the points. The tangents in `opts` are unit or
// zero vectors; the tolerance is 0 or positive.
Spline open_fit(std::span<const Vec2> points, const FitOptions& opts);

// Closed periodic cubic through (or near) the points; a last point repeating
// the first is ignored.
Spline closed_fit(std::span<const Vec2> points, KnotParam kind, double tolerance);

// The two steps of the open fit. `t` holds the points' parameters; `d0` and
// `d1` are the end derivatives with respect to the normalised parameter.
// No value when no candidate keeps every point within `tolerance`.
std::optional<Spline> least_squares(std::span<const Vec2> points, std::span<const double> t,
                                    std::optional<Vec2> d0, std::optional<Vec2> d1, double tolerance);
// No value when the system cannot be solved or yields non-finite control points.
std::optional<Spline> interpolate(std::span<const Vec2> points, std::span<const double> t,
                                  std::optional<Vec2> d0, std::optional<Vec2> d1);

}  // namespace quorvane::geom::spline_fit
