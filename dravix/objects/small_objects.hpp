// The small object kinds with their constructor defaults and flag words: layouts
// and plot settings, groups, multiline styles, scales, dictionary variables,
// draw-order tables, image and underlay definitions, multileader styles and the
// other few-field kinds. The readers create them with these constructors and set
// what the file holds; the writers pack the flag words back.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dravix/objects/dictionary.hpp"
#include "dravix/objects/object_base.hpp"
#include "dravix/types/color.hpp"
#include "dravix/types/geometry.hpp"
#include "dravix/types/handle.hpp"
#include "dravix/types/line_weight.hpp"

namespace dravix {

struct Vec2 {
    double x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

// Group 70 of plot settings and layouts: fourteen modelled bits and a raw word
// that keeps bits 8 and 15.
struct PlotFlags {
    bool plot_viewport_borders = false, show_plot_styles = false, plot_centered = false, plot_hidden = false;
    bool use_standard_scale = false, plot_plot_styles = false, scale_line_weights = false, print_line_weights = false;
    bool draw_viewports_first = false, model_type = false, update_paper = false, zoom_to_paper_on_update = false;
    bool initializing = false, prev_plot_init = false;
    std::int32_t raw = 0;

    static PlotFlags from_bits(std::int32_t word);
    std::int32_t to_bits() const;
    bool operator==(const PlotFlags&) const = default;
};

// The standard plot scale kind (group 75): 0, 16..31, and 1 for anything else.
std::int16_t scaled_type_from_code(std::int16_t code);

// Fields plot settings and layouts share; layouts hold some of them wider.
struct PlotSettingsData {
    std::string page_setup_name, printer_name, paper_size, plot_view_name, style_sheet;
    double margin_left = 0, margin_bottom = 0, margin_right = 0, margin_top = 0;
    double paper_width = 0, paper_height = 0;
    Vec2 plot_origin{}, window_lower_left{}, window_upper_right{};
    double real_world_units = 1.0, drawing_units = 1.0, scale_factor = 1.0;
    Vec2 paper_image_origin{};
    Handle plot_view{}, shade_plot_visual_style{};
    PlotFlags flags;
    std::int16_t shade_plot_custom_dpi = 300;
    bool operator==(const PlotSettingsData&) const = default;
};

struct PlotSettings : ObjectBaseX {
    PlotSettingsData plot;
    std::uint8_t paper_units = 0, rotation = 0, plot_type = 4, standard_scale_type = 0, shade_plot_mode = 0;
    std::uint8_t shade_plot_resolution = 2;

    static PlotSettings make(std::string page_setup_name);
    bool operator==(const PlotSettings&) const = default;
};

struct Layout : ObjectBaseX {
    PlotSettingsData plot;
    std::int16_t paper_units = 0, rotation = 0, plot_type = 5, standard_scale_type = 0, shade_plot_mode = 0;
    std::int16_t shade_plot_resolution = 0;
    std::string name;
    std::int16_t layout_flags = 0, tab_order = 0;
    Vec2 limits_min{}, limits_max{};
    Vector3 insertion_base{}, extents_min{}, extents_max{12, 9, 0};
    Vector3 ucs_origin{}, ucs_x_axis{1, 0, 0}, ucs_y_axis{0, 1, 0};
    double elevation = 0;
    std::int16_t ortho_view_type = 0;
    Handle block_record{}, last_viewport{}, base_ucs{}, named_ucs{};
    std::vector<Handle> viewports;
    std::optional<std::vector<std::pair<std::int32_t, std::string>>> plot_pairs;

    static Layout make(std::string name);
    bool operator==(const Layout&) const = default;
};

struct Group : ObjectBase {
    std::string name, description;
    bool unnamed = false, selectable = false;
    std::vector<Handle> entities;
    bool operator==(const Group&) const = default;
};

struct MLineStyleFlags {
    bool fill_on = false, display_miters = false, start_square_cap = false, start_inner_arcs = false;
    bool start_round_cap = false, end_square_cap = false, end_inner_arcs = false, end_round_cap = false;
    // The DXF group 70 word.
    std::int32_t to_bits() const;
    // The DWG word, whose bit values differ from the DXF ones.
    std::int32_t to_dwg_bits() const;
    static MLineStyleFlags from_dwg_bits(std::int32_t word);
    bool operator==(const MLineStyleFlags&) const = default;
};

struct MLineStyleElement {
    std::string line_type;
    double offset = 0;
    Color color = Color::by_layer();
    bool operator==(const MLineStyleElement&) const = default;
};

struct MLineStyle : ObjectBase {
    std::string name, description;
    MLineStyleFlags flags;
    Color fill_color = Color::by_layer();
    double start_angle = std::numbers::pi / 2, end_angle = std::numbers::pi / 2;
    std::vector<MLineStyleElement> elements;

    static MLineStyle make(std::string name);
    static MLineStyle standard();
    bool operator==(const MLineStyle&) const = default;
};

struct ImageDefinition : ObjectBase {
    std::string file_name;
    std::int32_t width_pixels = 0, height_pixels = 0;
    double pixel_width = 0, pixel_height = 0;
    std::int32_t class_version = 0;
    bool loaded = false;
    std::uint8_t resolution_units = 0;

    static ImageDefinition make(std::string file_name);
    bool operator==(const ImageDefinition&) const = default;
};

struct UnderlayDefinition : ObjectBase {
    enum Kind : std::uint8_t { Pdf = 0, Dwf = 1, Dgn = 2 };
    std::uint8_t kind = Pdf;
    std::string file_name, underlay_name;
    std::uint8_t not_loaded = 0;
    bool operator==(const UnderlayDefinition&) const = default;
};

struct MultiLeaderStyle : ObjectBase {
    std::string name, description, default_text;
    Handle leader_line_type{}, arrowhead_block{}, text_style{}, content_block{};
    std::int16_t content_type = 2, draw_mleader_order = 0, draw_leader_order = 0;
    std::int32_t max_leader_points = 2;
    double first_segment_angle = 0, second_segment_angle = 0;
    std::int16_t leader_line_type_kind = 1;
    Color leader_line_color = Color::by_block();
    LineWeight leader_line_weight = LineWeight::by_block();
    bool landing_enabled = true;
    double landing_gap = 0.09;
    bool dogleg_enabled = true;
    double landing_distance = 0.36, arrowhead_size = 0.18;
    std::int16_t text_left_attachment = 1, text_right_attachment = 1, text_angle_type = 1, text_alignment = 0;
    Color text_color = Color::by_block();
    double text_height = 0.18;
    bool text_frame = false, always_align_text_left = false;
    double align_space = 0;
    Color block_color = Color::by_block();
    Vector3 block_scale{1, 1, 1};
    bool block_scale_enabled = false;
    double block_rotation = 0;
    bool block_rotation_enabled = false;
    std::int16_t block_connection = 0;
    double scale = 1.0;
    bool property_changed = false, annotative = false;
    double break_size = 0.125;
    std::int16_t attachment_direction = 0, bottom_attachment = 0, top_attachment = 4;
    bool last_flag = false;

    static MultiLeaderStyle make(std::string name);
    bool operator==(const MultiLeaderStyle&) const = default;
};

struct Scale : ObjectBase {
    std::string name;
    double paper_units = 1, drawing_units = 1;
    bool is_unit_scale = false;

    static Scale make(std::string name, double paper_units, double drawing_units);
    bool operator==(const Scale&) const = default;
};

struct DictionaryVariable : ObjectBase {
    std::string name, value;
    std::int16_t schema = 0;

    static DictionaryVariable make(std::string name, std::string value);
    bool operator==(const DictionaryVariable&) const = default;
};

struct SortEntsEntry {
    Handle entity{}, sort{};
    bool operator==(const SortEntsEntry&) const = default;
};

struct SortEntitiesTable : ObjectBase {
    std::vector<SortEntsEntry> entries;
    std::map<Handle, std::size_t> index;
    Handle block_record{};
    std::optional<std::vector<std::pair<std::int32_t, std::string>>> pairs;
    std::uint8_t pairs_release = 255;

    // The previous sort handle of the entity, replaced in place, or none when the
    // entity is new (it is appended).
    std::optional<Handle> add_entry(Handle entity, Handle sort);
    bool operator==(const SortEntitiesTable&) const = default;
};

struct SpatialFilter : ObjectBase {
    std::vector<Vec2> boundary;
    Vector3 normal{0, 0, 1}, origin{};
    bool display_boundary = false;
    std::optional<double> front_clip, back_clip;
    std::array<double, 12> inverse_block_transform{}, clip_transform{};
    bool operator==(const SpatialFilter&) const = default;
};

struct RasterVariables : ObjectBase {
    std::int32_t class_version = 0;
    std::int16_t frame_display = 0, display_quality = 0, units = 0;
    bool operator==(const RasterVariables&) const = default;
};

struct BookColor : ObjectBase {
    std::string color_name, book_name;
    Color color = Color::by_layer();
    bool operator==(const BookColor&) const = default;
};

struct PlaceHolder : ObjectBase {
    bool operator==(const PlaceHolder&) const = default;
};

struct ImageDefinitionReactor : ObjectBase {
    Handle image{};
    bool operator==(const ImageDefinitionReactor&) const = default;
};

struct WipeoutVariables : ObjectBase {
    std::int16_t display_frame = 0;
    bool operator==(const WipeoutVariables&) const = default;
};

// An object of a class the codec does not model.
struct UnknownObject : ObjectBase {
    std::string dxf_name;
    std::optional<std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>>> chunks;
    std::optional<std::pair<std::vector<std::uint8_t>, std::uint64_t>> raw;
    std::uint8_t raw_release = 255;
    bool operator==(const UnknownObject&) const = default;
};

// A proxy object: its class id and proxy data, and the references that follow.
struct ProxyObject : ObjectBaseX {
    std::int32_t class_id = 499;
    std::int32_t original_class_id = 0;
    ProxyPayload payload;
    std::vector<ProxyObjectReference> references;
    bool operator==(const ProxyObject&) const = default;
};

// A registered-class object read from DXF, kept as typed group codes.
struct RegisteredClassObject : ObjectBaseX {
    std::string dxf_name, class_name;
    std::vector<SemanticProperty> properties;
    ProxyPayload payload;
    std::vector<ProxyObjectReference> references;
    bool operator==(const RegisteredClassObject&) const = default;
};

}  // namespace dravix
