// Bounding boxes of entities as drawn, for drawing extents and zooming.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {

class Drawing;
struct Entity;

namespace extents {

// What a caller may ask to be measured apart from the drawing's own settings.
struct Context;

// Bounds of block contents, by block name and nesting depth, kept by the
// caller for one whole pass so that each block is measured once.
using BlockCache = std::map<std::pair<std::string, std::uint64_t>, geom::Bounds2>;

// The entity's box as drawn; the empty box when it has no measurable extent.
geom::Bounds2 bounds_of(const Drawing& drawing, const Entity& entity, const Context* context, bool flag,
                        BlockCache& cache);

}  // namespace extents
}  // namespace quorvane::doc
