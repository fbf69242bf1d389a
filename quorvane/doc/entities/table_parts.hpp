// The shape of a table entity: its parts, extents, grips and the cell under
// a point, for callers that hold the `Table` itself. The work is done on a
// `TableShape` view (see tablebreak.hpp), so nothing here copies the table.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "quorvane/doc/entities/table.hpp"
#include "quorvane/doc/entities/tablebreak.hpp"

namespace quorvane::doc {

// A view of the table; valid while the table lives and is not changed.
TableShape shape_of(const Table& table);

std::vector<TablePart> table_parts(const Table& table);
geom::Bounds2 table_bounds(const Table& table);
std::vector<geom::Vec2> table_grip_points(const Table& table);
std::optional<std::pair<std::size_t, std::size_t>> table_cell_at_point(const Table& table, geom::Vec2 point);

}  // namespace quorvane::doc
