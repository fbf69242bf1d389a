// Carrying a primitive of a block's content into drawing coordinates. Under a
// similarity a circle stays a circle and an arc an arc (a mirror swaps its ends
// and turns its travel); under a shear or unequal scales they become ellipses.
#pragma once

#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::engine::snap {

doc::Prim map_prim(const doc::Prim& prim, const geom::Mat3& m);

}  // namespace quorvane::engine::snap
