// The small rules every snap computation shares: angles reduced into one turn
// and tested against arcs, when two points count as the same, and boxes that
// touch.
#pragma once

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine::snap {

using geom::Vec2;

// `angle` reduced into [0, 2π); a non-finite angle gives 0.
double normalised(double angle);
// Whether `angle` lies on the counter-clockwise arc from `start` to `end`; an arc
// whose sweep is 1e-9 or less is a full turn.
bool on_arc(double angle, double start, double end);
// Points are the same when they are at most (|p| + 1)·1e-9 apart.
bool same_point(Vec2 p, Vec2 q);
bool finite(Vec2 p);
// `v` turned counter-clockwise by `angle`.
Vec2 turned(Vec2 v, double angle);

// Whether two boxes overlap, touching edges included; an empty box meets nothing.
bool boxes_touch(const geom::Bounds2& a, const geom::Bounds2& b);

}  // namespace quorvane::engine::snap
