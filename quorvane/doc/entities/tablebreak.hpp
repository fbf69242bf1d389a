// Table breaks: how a table entity is split into parts drawn side by side or
// one below the other, and the table's link to a data file.
//
// `table_parts` is the one place that turns a table's sizes and break
// settings into the rows and position of each part; drawing, extents, grips,
// cell picking and the table-break command all go through it, so they always
// agree on the table's shape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// Where each further part is placed relative to the one before.
enum class BreakDirection : std::uint8_t { Right, Left, Down };

constexpr auto record_enum(BreakDirection) {
    return std::array{std::pair{BreakDirection::Right, std::string_view{"right"}},
                      std::pair{BreakDirection::Left, std::string_view{"left"}},
                      std::pair{BreakDirection::Down, std::string_view{"down"}}};
}

struct TableBreak {
    bool enabled = false;
    BreakDirection direction = BreakDirection::Right;
    // Every part starts with the title and header rows.
    bool repeat_top = true;
    // Every part ends with the table's last row.
    bool repeat_bottom = false;
    // Largest height of a part; 0 means no limit.
    double height = 0.0;
    // Largest heights of the first parts, overriding `height` one by one.
    std::vector<double> heights;
    double spacing = 0.5;
    // Extra displacement of the second, third, ... part, each of its own part only.
    std::vector<geom::Vec2> offsets;

    bool operator==(const TableBreak&) const = default;

    static constexpr std::string_view record_name = "TableBreak";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("enabled", &TableBreak::enabled, dflt),
                              record::field("direction", &TableBreak::direction, dflt),
                              record::field("repeatTop", &TableBreak::repeat_top, dflt),
                              record::field("repeatBottom", &TableBreak::repeat_bottom, dflt),
                              record::field("height", &TableBreak::height, dflt),
                              record::field("heights", &TableBreak::heights, dflt),
                              record::field("spacing", &TableBreak::spacing, dflt),
                              record::field("offsets", &TableBreak::offsets, dflt));
    }
};

// A table's link to a comma- or tab-separated data file.
struct DataLink {
    std::string path;
    // The first table row filled from the file.
    std::uint64_t start_row = 0;

    bool operator==(const DataLink&) const = default;

    static constexpr std::string_view record_name = "DataLink";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("path", &DataLink::path, dflt),
                              record::field("startRow", &DataLink::start_row, dflt));
    }
};

// One part of a table: its rows in drawing order from the top (a repeated
// head or bottom row appears under its own table index) and its top-left
// corner. Rows run down from the origin, columns to the right.
struct TablePart {
    std::vector<std::size_t> rows;
    geom::Vec2 origin;

    bool operator==(const TablePart&) const = default;
};

// What the part computation reads of a table entity.
struct TableShape {
    geom::Vec2 insert;
    std::span<const double> col_widths{};
    std::span<const double> row_heights{};
    bool title = false;
    bool header = false;
    const TableBreak* breaks = nullptr;
};

// Rows past this many belong to no part.
inline constexpr std::size_t MAX_TABLE_ROWS = 10'000;
// A table that would need more parts gets its remaining rows in the last one.
inline constexpr std::size_t MAX_TABLE_PARTS = 1'000;

// The parts of a table; never empty.
std::vector<TablePart> table_parts(const TableShape& table);

// The box around every part; empty when no part has a finite position.
geom::Bounds2 table_bounds(const TableShape& table);

// The insertion point, then the origin of every further part when broken.
std::vector<geom::Vec2> table_grip_points(const TableShape& table);

// The (row, column) under a point, searching the parts in order.
std::optional<std::pair<std::size_t, std::size_t>> table_cell_at_point(const TableShape& table, geom::Vec2 point);

}  // namespace quorvane::doc
