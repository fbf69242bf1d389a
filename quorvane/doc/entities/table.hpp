// Table entities.
//
// A table is a grid of text cells under a table style; its column widths and
// row heights give the grid, and an optional break splits it into parts
// placed apart in the drawing. The cell grid is taken as given: rows of
// different lengths and counts that disagree with the sizes are kept, and the
// table commands keep them matched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/entities/tablebreak.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct TableCell {
    // For a computed cell, the formula's last result.
    std::string text;
    // On the upper-left cell of a merged range only: the rows and columns it spans.
    std::optional<std::array<std::uint32_t, 2>> merged;
    // The cell's own cell-style name; empty for none.
    std::string style;
    std::optional<std::string> formula;
    // Overrides the table's text height.
    std::optional<double> text_height;

    bool operator==(const TableCell&) const = default;

    static constexpr std::string_view record_name = "TableCell";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("text", &TableCell::text),
                              record::field("merged", &TableCell::merged, dflt),
                              record::field("style", &TableCell::style, dflt | skip_none),
                              record::field("formula", &TableCell::formula, dflt | skip_none),
                              record::field("textHeight", &TableCell::text_height, dflt | skip_none));
    }
};

// A row of `count` copies of one template cell, as a new table or an inserted
// row is filled.
inline std::vector<TableCell> table_row(std::size_t count, const TableCell& cell) {
    return std::vector<TableCell>(count, cell);
}

struct Table {
    // Top-left corner of the table's first part.
    geom::Vec3 insert;
    std::vector<double> col_widths;   // left to right
    std::vector<double> row_heights;  // top to bottom; its length is the row count
    // Row by row from the top, each cell by cell from the left.
    std::vector<std::vector<TableCell>> cells;
    std::string style{standard()};
    // For cells that do not set their own.
    double text_height = 0.18;
    bool title = false;   // the first row is a title row
    bool header = false;  // the next row is a header row
    // Cell-style name of each row by index; empty names none, and rows past
    // the end of the list have none.
    std::vector<std::string> row_styles;
    std::optional<TableBreak> breaks;
    std::optional<DataLink> data_link;

    bool operator==(const Table&) const = default;

    static constexpr std::string_view record_name = "Table";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("insert", &Table::insert),
                              record::field("colWidths", &Table::col_widths),
                              record::field("rowHeights", &Table::row_heights),
                              record::field("cells", &Table::cells),
                              record::field("style", &Table::style, dflt),
                              record::field("textHeight", &Table::text_height, dflt),
                              record::field("title", &Table::title, dflt),
                              record::field("header", &Table::header, dflt),
                              record::field("rowStyles", &Table::row_styles, dflt | skip_none),
                              record::field("breaks", &Table::breaks, dflt | skip_none),
                              record::field("dataLink", &Table::data_link, dflt | skip_none));
    }
};

}  // namespace quorvane::doc
