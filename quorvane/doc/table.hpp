// Table entities.
//
// A table is a grid of cells under a table style; its column widths and row
// heights give the grid, and an optional break splits it into parts placed
// apart in the drawing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/common.hpp"
#include "quorvane/doc/tablebreak.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Table {
    std::string style{standard()};
    // Top-left corner of the table's first part.
    geom::Vec3 insert;
    std::vector<double> col_widths;   // left to right
    std::vector<double> row_heights;  // top to bottom; its length is the row count
    bool title = false;               // the first row is a title row
    bool header = false;              // the next row is a header row
    std::optional<TableBreak> breaks;
    std::optional<DataLink> data_link;

    bool operator==(const Table&) const = default;

    static constexpr std::string_view record_name = "Table";
    static constexpr auto fields() {
        return record::fields(record::field("style", &Table::style, record::dflt),
                              record::field("insert", &Table::insert),
                              record::field("colWidths", &Table::col_widths, record::dflt),
                              record::field("rowHeights", &Table::row_heights, record::dflt),
                              record::field("title", &Table::title, record::dflt),
                              record::field("header", &Table::header, record::dflt),
                              record::field("breaks", &Table::breaks, record::dflt | record::skip_none),
                              record::field("dataLink", &Table::data_link, record::dflt | record::skip_none));
    }
};

}  // namespace quorvane::doc
