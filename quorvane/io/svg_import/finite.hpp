// Whether an imported entity's geometry can be represented: coordinates that
// overflow after the document's transforms are not, and such entities are
// dropped and counted rather than put into the drawing.
#pragma once

#include <vector>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::io::svg_read {

// True when every bulged piece (the closing one too when closed) has an arc
// with a finite centre and radius and finite extreme points.
bool bulges_finite(const std::vector<geom::PolyVertex>& vertices, bool closed);

bool geometry_finite(const doc::EntityKind& kind);

}  // namespace quorvane::io::svg_read
