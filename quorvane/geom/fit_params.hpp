// The exact building blocks shared by the spline fits and by the guess of a
// spline's parameterisation: where each fit point sits along the curve, and
// the three knot vectors built from those positions (interpolating,
// least-squares, periodic). Knot vectors come out normalised to [0, 1].
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "quorvane/geom/fit_options.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom::spline_fit {

// One parameter per point rising strictly from 0 to 1, plus one for the closing
// segment back to the first point when `closed`. Coincident points still
// advance by a hair so the parameters never repeat.
std::vector<double> params(std::span<const Vec2> points, KnotParam kind, bool closed);

struct InterpKnots {
    std::size_t degree = 1;
    std::vector<double> knots;
};

// Degree and knots of the curve through every parameter, one extra control
// point per given end tangent: cubic from four control points on, lower below.
InterpKnots interp_knots(std::span<const double> t, bool start_tangent, bool end_tangent);

// Clamped knots for `control` control points of degree `degree` whose inner
// knots are spread over the parameters.
std::vector<double> lsq_knots(std::span<const double> t, std::size_t control, std::size_t degree);

// Periodic knots for a closed curve of `segments` segments: segments + 2·degree + 1
// knots, repeating the pattern of the first `segments` parameters shifted by a
// whole period on each side.
std::vector<double> periodic_knots(std::span<const double> t, std::size_t segments, std::size_t degree);

}  // namespace quorvane::geom::spline_fit
