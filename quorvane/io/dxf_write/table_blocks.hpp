// The anonymous block that draws each TABLE entity's cells, which a written
// file needs and the drawing does not hold: plain SOLID, LINE and MTEXT
// entities made from the renderer's table geometry, with handle 0 (the driver
// gives them handles). The standard arrowhead blocks live with the reader's
// half in dxf_shared/arrow_blocks.hpp.
#pragma once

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
#include "quorvane/render/table.hpp"

namespace quorvane::io::dxf_write::blocks {

// A table as drawn, in the table's own coordinates.
using TableShape = render::table::TableGeom;

// The entities of the block that draws `table`, placed at the origin, on the
// table entity's layer.
std::vector<doc::Entity> table_block_entities(const doc::Drawing& drawing, const doc::Table& table,
                                              std::string_view layer);

// How a drawn table becomes block entities: SOLIDs for the fills, LINEs, then
// an MTEXT per cell text that is not empty.
std::vector<doc::Entity> table_entities(const doc::Drawing& drawing, const TableShape& shape, std::string_view layer);

}  // namespace quorvane::io::dxf_write::blocks
