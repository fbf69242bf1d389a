// Curve helpers the drawing commands share: the bulge of a polyline piece drawn
// as an arc through a picked point.
#pragma once

#include "quorvane/geom/vec.hpp"

namespace quorvane::engine::cmd::curves {

// The bulge of the arc from `a` through `through` to `b`: tan(sweep / 4),
// negative when the arc runs clockwise; 0 or not finite when the points are
// collinear or coincide.
double bulge_through(geom::Vec2 a, geom::Vec2 b, geom::Vec2 through);

}  // namespace quorvane::engine::cmd::curves
