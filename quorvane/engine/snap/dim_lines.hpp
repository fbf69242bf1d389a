// The drawn lines of a dimension that has no block, for the snap collector. The
// renderer's dimension geometry is their one source; this is the single place the
// snap module reaches for it.
#pragma once

#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/dimension.hpp"

namespace quorvane::engine::snap {

std::vector<std::vector<geom::Vec2>> rendered_dimension_lines(const doc::Drawing& drawing, const doc::Dimension& dim);

}  // namespace quorvane::engine::snap
