// The standard arrowhead blocks ("_Oblique", "_Dot", ...) as block entities.
// A written file needs them because dimension styles name arrowheads by block
// record; the reader compares a file's block with them to tell a generated
// arrowhead block from a user's own, so both directions must build the very
// same entities.
//
// The entities are plain LINEs and SOLIDs drawn from the renderer's geometry,
// with handle 0 (the writer gives them handles), on layer "0" in colour ByBlock.
#pragma once

#include <cstdint>
#include <vector>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/arrowheads.hpp"

namespace quorvane::io::dxf_shared::arrow_blocks {

// One arrowhead as drawn: open polylines, and filled triangles three points each.
using ArrowShape = render::dim::arrowheads::ArrowGeom;

// The entities of the standard arrowhead block of `kind` (0 to 19, in the
// order of the standard block names): the shape at the origin pointing along
// +X with size 1; none for a kind past the last.
std::vector<doc::Entity> arrow_block_entities(std::uint8_t kind);

// How a drawn arrowhead becomes block entities: a LINE per polyline segment,
// then a SOLID per complete triangle.
std::vector<doc::Entity> arrow_entities(const ArrowShape& shape);

// The plan-view LINE and SOLID (corners in file order) that generated blocks
// are drawn with.
doc::EntityKind line_kind(geom::Vec2 a, geom::Vec2 b);
doc::EntityKind solid_kind(geom::Vec2 a, geom::Vec2 b, geom::Vec2 c, geom::Vec2 d);

}  // namespace quorvane::io::dxf_shared::arrow_blocks
