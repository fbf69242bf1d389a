// Bounding boxes of entities as drawn, for drawing extents, zooming, picking
// and selection.
//
// Every box is an axis-aligned estimate in the plane of the space that holds
// the entity (x and y only): cheap, and meant to contain what is drawn. Text
// is measured by a fixed width per character (text_extents.hpp), and a block
// reference through its block definition, recursively, with a cache that
// measures each definition once per nesting depth. Nothing here fails: every
// problem ends in a smaller or an empty box, and the empty box means "nothing
// to show". Rays and construction lines are always empty, so they never widen
// a zoom or a selection window.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "quorvane/doc/entities/ole_frame.hpp"
#include "quorvane/doc/store/text_extents.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {

class Drawing;
struct Entity;

namespace extents {

// The box of a block definition's members in its own coordinates, by the
// name stored in the definition and the nesting depth it was met at (the
// depth limit can cut one block short at one depth and not at another).
// Entries are never checked again: a cache must not outlive a change of the
// drawing it was filled from, nor be shared between threads.
using BlockExtentsCache = std::map<std::pair<std::string, std::uint32_t>, geom::Bounds2>;

// References nested deeper than this many block definitions are not
// measured, which also ends a block that contains itself.
inline constexpr std::uint32_t MAX_BLOCK_DEPTH = 15;

// The entry nearly every caller uses: a fresh cache, members of block
// definitions on layers that are off left out. `depth` is 0 for an entity of
// a space (the count of block definitions entered on the way to it).
geom::Bounds2 entity_bounds(const Drawing& drawing, const Entity& entity, std::uint32_t depth = 0);

// For callers that measure many entities with one cache, or that count
// members on layers that are off. At depth 0 an annotative entity is measured
// as it is drawn at the current annotation scale, and hidden ones are empty.
geom::Bounds2 bounds_of(const Drawing& drawing, const Entity& entity, std::uint32_t depth, bool include_off_layers,
                        BlockExtentsCache& cache);

// The rules per kind, without the annotation decision; measures the contents
// of block definitions through the cache.
geom::Bounds2 bounds_in(const Drawing& drawing, const Entity& entity, std::uint32_t depth, BlockExtentsCache& cache,
                        bool include_off_layers);

}  // namespace extents
}  // namespace quorvane::doc
