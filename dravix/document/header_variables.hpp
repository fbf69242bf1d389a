// The header of a codec drawing: one field for every drawing-wide setting the DWG
// and DXF header sections carry, with the values a new drawing starts with. The
// variables themselves are listed once, in header_variables_data.inc (generated),
// in the order the DXF writer emits them; that list declares the fields and gives
// the readers and writers a table to walk.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dravix/tables/records.hpp"
#include "dravix/types/color.hpp"
#include "dravix/types/geometry.hpp"
#include "dravix/types/handle.hpp"

namespace dravix {

// A local date kept as a day number and the milliseconds into the day, the two
// parts the DWG header stores; the writers combine them into one fractional day.
struct DateParts {
    std::int32_t day = 0;
    std::int32_t milliseconds = 0;
    double as_days() const { return day + milliseconds / 86'400'000.0; }
    bool operator==(const DateParts&) const = default;
};

// Header state of release-12 files that later releases no longer hold; the
// release-12 reader and writer give it meaning.
struct LegacyHeaderState {
    std::vector<std::uint8_t> bytes;
    bool operator==(const LegacyHeaderState&) const = default;
};

struct HeaderVariables {
#define DRAVIX_HEADER_VAR(member, name, type, value, dxf) type member = value;
#include "dravix/document/header_variables_data.inc"
#undef DRAVIX_HEADER_VAR

    std::optional<LegacyHeaderState> legacy;
    std::string dwg_codepage = "ANSI_1252";
    std::string menu_name = "1:1";  // the text variable whose default is "1:1"
    std::string stylesheet, project_name, ucs_name, paper_ucs_name;

    std::array<double, 5> user_reals{};
    std::array<std::int16_t, 5> user_integers{};
    bool proxy_graphics = true;
    double lens_length = 50.0, camera_height = 0, north_direction = 0, shadow_plane_location = 0;
    std::int16_t model_ucs_ortho_view = 0, paper_ucs_ortho_view = 0;

    // Handles; the handle seed is `handseed` above.
    Handle current_layer{}, current_text_style{}, current_line_type{}, current_dim_style{};
    Handle current_mline_style{}, current_material{};
    Handle dim_text_style{}, dim_line_type{}, dim_ext1_line_type{}, dim_ext2_line_type{};
    Handle model_ucs{}, paper_ucs{}, current_viewport_entity{};
    Handle block_record_control{}, layer_control{}, text_style_control{}, line_type_control{}, view_control{};
    Handle ucs_control{}, vport_control{}, app_id_control{}, dim_style_control{}, vx_control{};
    Handle named_objects_dictionary{};
    Handle group_dictionary{}, mline_style_dictionary{}, layout_dictionary{}, plot_settings_dictionary{};
    Handle plot_style_name_dictionary{}, material_dictionary{}, color_dictionary{}, visual_style_dictionary{};
    Handle model_space_block{}, paper_space_block{};
    Handle by_layer_line_type{}, by_block_line_type{}, continuous_line_type{};

    bool operator==(const HeaderVariables&) const = default;
};

// One listed variable: its name (with "$" when the DXF header carries it) and a
// pointer to its field.
struct HeaderField {
    using Member = std::variant<Handle HeaderVariables::*, Vector3 HeaderVariables::*, Point2 HeaderVariables::*,
                                bool HeaderVariables::*, std::int16_t HeaderVariables::*,
                                std::uint8_t HeaderVariables::*, std::int32_t HeaderVariables::*,
                                double HeaderVariables::*, std::string HeaderVariables::*,
                                Color HeaderVariables::*, DateParts HeaderVariables::*>;
    std::string_view name;
    bool in_dxf;
    Member member;
};

// Every listed variable, the DXF ones first in their writing order.
std::span<const HeaderField> header_fields();
const HeaderField* find_header_field(std::string_view name);

}  // namespace dravix
