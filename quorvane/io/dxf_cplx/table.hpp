// Table styles and the table entity's own data in DXF.
//
// A TABLESTYLE object carries one group of cell properties for each of the
// "Data", "Header" and "Title" rows; everything else a style keeps (its named
// cell styles) travels as JSON in the "QUORVANE" extended data record
// "CELLSTYLES". A table entity's row styles, cell styles and formulas, break
// settings and data link travel likewise in the record "TABLEX". Both JSON
// texts are cut into group-1000 pieces by `chunks` and joined by `payload`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/styles/cellstyle.hpp"
#include "quorvane/doc/styles/lineweight.hpp"
#include "quorvane/doc/entities/table.hpp"

namespace quorvane::io::dxf_table {

// A joined record longer than this is not parsed.
inline constexpr std::size_t MAX_PAYLOAD = 8'388'608;
// The written length one piece may reach; a group 1000 holds 255 bytes.
inline constexpr std::size_t PIECE_LIMIT = 250;
inline constexpr std::size_t MAX_NAME_CHARS = 255;
inline constexpr std::size_t MAX_FORMULA_CHARS = 1024;
inline constexpr std::size_t MAX_LINK_PATH_BYTES = 4096;
inline constexpr std::size_t MAX_BREAK_ITEMS = 1000;
inline constexpr std::size_t MAX_STYLES_READ = 64;

// One cell group of a TABLESTYLE object.
ostrel::dxf::TagList cell_type_tags(const doc::CellStyle& style, std::string_view text_style);

// "CELLSTYLES" and the pieces of its JSON; empty when the style keeps no cell style.
std::vector<std::string> cell_styles_xdata(const doc::TableStyle& style);

// "TABLEX" and the pieces of its JSON; empty when there is nothing to keep.
std::vector<std::string> table_xdata(const doc::Table& table);

// Never fails: what is missing or unusable takes its default.
doc::TableStyle read_table_style(std::string_view name, std::span<const ostrel::dxf::Tag> tags);

// Applies a usable TABLEX record of the entity's tags; otherwise changes nothing.
void read_table_xdata(std::span<const ostrel::dxf::Tag> tags, doc::Table& table);

// Pieces of at most PIECE_LIMIT bytes as any DXF text mode writes them
// (escapes included), never splitting a character.
std::vector<std::string> chunks(std::string_view text);

// The joined pieces of the named record of the "QUORVANE" extended data.
std::optional<std::string> payload(std::span<const ostrel::dxf::Tag> tags, std::string_view record);

}  // namespace quorvane::io::dxf_table
