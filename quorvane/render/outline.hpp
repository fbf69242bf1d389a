// The outline of the area a triangle list covers, for drawing the highlight of
// filled areas as lines: interior edges shared by two triangles cancel, and
// horizontal seams between stacked trapezoids cancel where they overlap.
// Exact for triangle lists whose neighbours share bit-identical vertices.
#pragma once

#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::outline {

// Inputs with more points than this are outlined by their bounding rectangle.
inline constexpr std::size_t MAX_TRACED_POINTS = 600'000;

// Polylines of at least two points; a closed outline repeats its first point.
std::vector<std::vector<geom::Vec2>> fill_outlines(const std::vector<geom::Vec2>& triangles);

}  // namespace quorvane::render::outline
