// What a dimension measures, from its defining points alone: the length of a
// linear, aligned, radius, diameter, ordinate or arc-length dimension in
// drawing units, the angle of an angular one in radians. The drawn geometry
// and the written DXF record both carry this value; the value the dimension
// stores is what a file once said and is not read here.
#pragma once

#include "quorvane/doc/entities/dimension.hpp"

namespace quorvane::render::dim {

// Never negative for lengths; an angle lies in (0, 2π]. Only x and y of the
// points count.
double measured_value(const doc::Dimension& dimension);

}  // namespace quorvane::render::dim
