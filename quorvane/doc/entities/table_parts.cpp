#include "quorvane/doc/entities/table_parts.hpp"

namespace quorvane::doc {

TableShape shape_of(const Table& table) {
    return TableShape{
        .insert = {table.insert.x, table.insert.y},
        .col_widths = table.col_widths,
        .row_heights = table.row_heights,
        .title = table.title,
        .header = table.header,
        .breaks = table.breaks ? &*table.breaks : nullptr,
    };
}

std::vector<TablePart> table_parts(const Table& table) { return table_parts(shape_of(table)); }

geom::Bounds2 table_bounds(const Table& table) { return table_bounds(shape_of(table)); }

std::vector<geom::Vec2> table_grip_points(const Table& table) { return table_grip_points(shape_of(table)); }

std::optional<std::pair<std::size_t, std::size_t>> table_cell_at_point(const Table& table, geom::Vec2 point) {
    return table_cell_at_point(shape_of(table), point);
}

}  // namespace quorvane::doc
