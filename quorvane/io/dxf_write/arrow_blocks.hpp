// The contents of two kinds of block that a written file needs and the
// drawing does not hold: standard arrowhead blocks ("_Oblique", "_Dot", ...),
// which dimension styles name by block record, and the anonymous block that
// draws each TABLE entity's cells.
//
// Both are plain LINE, SOLID and MTEXT entities made from the renderer's
// geometry, with handle 0 (the driver gives them handles). The arrowhead
// entities of a kind are always the same, because the reader recognises a
// generated arrowhead block by comparing it with them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/color/color.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/styles/lineweight.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"
#include "quorvane/render/arrowheads.hpp"
#include "quorvane/render/table.hpp"

namespace quorvane::io::dxf_write::blocks {

// One arrowhead as drawn: open polylines, and filled triangles three points each.
using ArrowShape = render::dim::arrowheads::ArrowGeom;

// A table as drawn, in the table's own coordinates.
using TableShape = render::table::TableGeom;

// The entities of the standard arrowhead block of `kind` (0 to 19, in the
// order of the standard block names): the shape at the origin pointing along
// +X with size 1, on layer "0" in colour ByBlock.
std::vector<doc::Entity> arrow_block_entities(std::uint8_t kind);

// The entities of the block that draws `table`, placed at the origin, on the
// table entity's layer.
std::vector<doc::Entity> table_block_entities(const doc::Drawing& drawing, const doc::Table& table,
                                              std::string_view layer);

// How a drawn arrowhead becomes block entities: a LINE per polyline segment,
// then a SOLID per complete triangle.
std::vector<doc::Entity> arrow_entities(const ArrowShape& shape);

// How a drawn table becomes block entities: SOLIDs for the fills, LINEs, then
// an MTEXT per cell text that is not empty.
std::vector<doc::Entity> table_entities(const doc::Drawing& drawing, const TableShape& shape, std::string_view layer);

}  // namespace quorvane::io::dxf_write::blocks
