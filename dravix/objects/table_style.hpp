// Table styles: the three legacy row cell styles (data, header, title) with their
// borders, margins and flags, and the map of named cell styles that releases 2010
// and later add.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dravix/objects/object_base.hpp"
#include "dravix/types/color.hpp"
#include "dravix/types/line_weight.hpp"

namespace dravix {

struct TableCellBorder {
    LineWeight line_weight = LineWeight::by_block();
    Color color = Color::by_block();
    bool hidden = false;
    double double_line_spacing = 0.0;
    std::int32_t override_flags = 0;
    std::int16_t border_type = 1;  // 1 single line, 2 double line
    bool operator==(const TableCellBorder&) const = default;
};

// Border order: left, right, top, bottom, horizontal inside, vertical inside.
enum class BorderSide : std::uint8_t { Left, Right, Top, Bottom, HorizontalInside, VerticalInside };

struct RowCellStyle {
    std::optional<Handle> text_style;
    std::string text_style_name = "Standard";
    std::string format;
    std::array<TableCellBorder, 6> borders{};
    double text_height = 0.18;
    Color text_color = Color::by_block();
    Color fill_color = Color::index(7);
    std::int32_t data_type = 512, unit_type = 0;
    std::int16_t alignment = 5;
    bool fill_enabled = false;
    bool operator==(const RowCellStyle&) const = default;
};

// One named cell style of the cell style map; its id keys the map.
struct NamedTableCellStyle {
    std::int32_t id = 0;
    std::int32_t style_class = 0;
    std::string name;
    RowCellStyle style;
    bool operator==(const NamedTableCellStyle&) const = default;
};

struct TableStyle : ObjectBase {
    std::string name, description;
    RowCellStyle data_row, header_row, title_row;
    std::int16_t flow_direction = 0;
    std::int16_t flags = 0;
    bool title_suppressed = false, header_suppressed = false;
    double horizontal_margin = 0.06, vertical_margin = 0.06;
    std::vector<std::pair<std::int32_t, NamedTableCellStyle>> cell_styles;
    std::optional<NamedTableCellStyle> table_cell_style;
    std::optional<std::vector<std::pair<std::int32_t, std::string>>> pairs;
    Handle further_handle{};
    std::int32_t version_value = 101;
    std::uint8_t trailing_byte = 0;
    std::int32_t flags_as_read = 8;
    bool annotative = false;

    static TableStyle make(std::string name);
    void set_all_text_styles(const std::string& name, std::optional<Handle> handle);
    bool operator==(const TableStyle&) const = default;
};

}  // namespace dravix
