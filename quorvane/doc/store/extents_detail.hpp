// The parts of the entity extents shared by their source files; not for
// callers outside them.
#pragma once

#include <cstdint>

#include "quorvane/doc/store/extents.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {

class Drawing;
struct Dimension;
struct Insert;
struct Entity;
struct MLeader;
struct Tolerance;

namespace extents::detail {

// One measuring pass: what every rule reads besides the entity.
struct Pass {
    const Drawing& drawing;
    BlockExtentsCache& cache;
    bool include_off_layers;
};

// The union of two boxes: an empty operand is ignored, otherwise minima and
// maxima per coordinate. Unlike widening by corner points, this keeps an
// infinite bound.
geom::Bounds2 unite(geom::Bounds2 a, const geom::Bounds2& b);
// Moves both corners outward by d on both axes.
geom::Bounds2 grow(geom::Bounds2 b, double d);

geom::Bounds2 insert_bounds(const Pass& pass, const Insert& ins, std::uint32_t depth);
geom::Bounds2 dimension_bounds(const Pass& pass, const Dimension& dim, std::uint32_t depth);
geom::Bounds2 mleader_bounds(const Pass& pass, const MLeader& ml, std::uint32_t depth);
geom::Bounds2 tolerance_bounds(const Drawing& drawing, const Tolerance& tol);

// The entity as drawn at the current annotation scale, measured at depth 0;
// the empty box when that scale hides it.
geom::Bounds2 annotated_bounds(const Drawing& drawing, const Entity& entity, BlockExtentsCache& cache,
                               bool include_off_layers);

}  // namespace extents::detail
}  // namespace quorvane::doc
