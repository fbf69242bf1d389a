// Angle conventions shared by all curve code: radians, counter-clockwise from +X,
// stored angles in [0, 2*pi), and arcs that always run counter-clockwise from
// their start to their end, a sweep of 1e-9 or less meaning a full turn.
#pragma once

#include "quorvane/base/numeric.hpp"

namespace quorvane::geom {

using quorvane::PI;
using quorvane::TAU;
// Angular slack when testing whether an angle lies in a sweep.
inline constexpr double ANGLE_EPS = 1e-12;
// A sweep this small is read as a full turn.
inline constexpr double FULL_TURN_EPS = 1e-9;

// `a` brought into [0, 2*pi); 0 when `a` is not finite.
double norm_angle(double a);
// Counter-clockwise sweep from `start` to `end`, in (0, 2*pi].
double sweep_of(double start, double end);
// Whether `t` lies on the counter-clockwise sweep from `start` to `end`, with a
// little slack at both ends (an angle a hair before the start counts).
bool angle_in_sweep(double t, double start, double end);

}  // namespace quorvane::geom
