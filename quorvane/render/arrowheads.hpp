// The shapes of the twenty standard dimension arrowheads, as open polylines
// and filled triangles. Each shape has its tip at the given point and its body
// lying back against the given direction; `size` is the arrowhead size in
// drawing units. Generated arrowhead blocks are these shapes at size 1.
#pragma once

#include <cstdint>
#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::dim::arrowheads {

// In the order of the standard block names "_ClosedFilled" ... "_None".
enum class Arrowhead : std::uint8_t {
    ClosedFilled, ClosedBlank, Closed, Dot, DotSmall, DotBlank, Oblique, ArchTick, Open, Open90, Open30,
    Origin, Origin2, Small, BoxFilled, BoxBlank, DatumFilled, DatumBlank, Integral, None
};

struct ArrowGeometry {
    std::vector<std::vector<geom::Vec2>> polylines;
    // Three points per filled triangle.
    std::vector<geom::Vec2> triangles;
};

// A zero or non-finite direction counts as +X, a non-finite size as 0.
ArrowGeometry arrowhead(Arrowhead kind, geom::Vec2 point, geom::Vec2 direction, double size);

}  // namespace quorvane::render::dim::arrowheads
