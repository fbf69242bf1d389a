// What a dimension measures, from its defining points alone: the length of a
// linear, aligned, radius, diameter, ordinate or arc-length dimension in
// drawing units, the angle of an angular one in radians. The drawn geometry
// and the written DXF record both carry this value; the value the dimension
// stores is what a file once said and is not read here.
#pragma once

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::dim {

// Never negative for lengths; an angle lies in (0, 2π]. Only x and y of the
// points count.
double measured_value(const doc::Dimension& dimension);

// The vertex, the points on the two rays and the arc location of an angular
// dimension (two lines or three points). Parallel lines meet at `p14`.
struct AngleLegs {
    geom::Vec2 c, a, b, l;
};
AngleLegs angle_legs(const doc::Dimension& dimension);

// The arc of an angular dimension on the side of the arc location: it runs
// counter-clockwise from `start` to `end`; `from_first` when it starts on the
// ray through `a`. `sweep` is a full turn when the rays coincide, `raw_sweep`
// the normalised difference before that.
struct AngleArc {
    double start = 0.0, end = 0.0, sweep = 0.0, raw_sweep = 0.0;
    bool from_first = true;
};
AngleArc angle_arc(const AngleLegs& legs);

}  // namespace quorvane::render::dim
