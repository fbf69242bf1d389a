// The record kinds of the ten symbol tables and the defaults the codec gives a
// record it creates itself: for a name a file mentions but does not define, and
// for the standard records of a new drawing. Every record starts without a handle
// and without an owner; handles are given out later by the document.
#pragma once

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "dravix/types/color.hpp"
#include "dravix/types/geometry.hpp"
#include "dravix/types/handle.hpp"
#include "dravix/types/line_weight.hpp"
#include "dravix/xdata/extended_data.hpp"

namespace dravix {

struct Point2 {
    double x = 0, y = 0;
    constexpr bool operator==(const Point2&) const = default;
};

// Table record data every kind shares besides its name and handle.
struct RecordCommon {
    std::string name;
    Handle handle{};
    Handle owner{};
    Handle extension_dictionary{};
    std::vector<Handle> reactors;
    ExtendedData xdata;
    bool operator==(const RecordCommon&) const = default;
};

struct Layer : RecordCommon {
    std::string line_type = "Continuous";
    Color color = Color::index(7);
    bool off = false;  // written as a negative colour number
    std::string book_name, color_name;  // true-colour book parts; empty when none
    LineWeight line_weight = LineWeight::standard();
    std::uint32_t transparency = 0;  // 0 = opaque, no transparency extended data
    std::string description;
    bool frozen = false, frozen_in_new_viewports = false, locked = false, xref_dependent = false;
    bool plot = true;
    Handle plot_style{}, material{};
    Handle line_type_handle{};

    static Layer make(std::string name);
    bool operator==(const Layer&) const = default;
};

struct LineTypeElement {
    double length = 0;
    std::int16_t complex_type = 0;
    std::int16_t shape_number = 0;
    Handle style{};
    double scale = 1, rotation = 0;
    Point2 offset{};
    std::string text;
    bool operator==(const LineTypeElement&) const = default;
};

struct LineType : RecordCommon {
    std::string description;
    std::int16_t alignment = 'A';
    std::vector<LineTypeElement> elements;
    double pattern_length = 0;
    std::int16_t flags = 0;

    static LineType make(std::string name, std::string description = {});
    bool operator==(const LineType&) const = default;
};

struct TextStyle : RecordCommon {
    std::string font_file = "txt";
    std::string big_font_file;
    double fixed_height = 0, width_factor = 1, oblique_angle = 0;
    std::int16_t generation_flags = 0;
    double last_height = 2.5;
    std::int16_t flags = 0;
    std::int32_t font_flags = 34;  // the "ACAD" extended data's 1071 value
    std::string font_family;

    static TextStyle make(std::string name);
    bool operator==(const TextStyle&) const = default;
};

struct BlockRecord : RecordCommon {
    std::vector<Handle> entities;  // owned entities in file order
    Handle block_begin{}, block_end{};
    Handle layout{};
    std::int16_t insertion_units = 0;
    bool explodable = true;
    bool scalable = true;
    std::vector<std::uint8_t> preview;

    static BlockRecord make(std::string name);
    // Exactly "*Model_Space" in any ASCII letter case.
    bool is_model_space() const;
    // "*Paper_Space" in any ASCII letter case, then anything that starts a character.
    bool is_paper_space() const;
    bool operator==(const BlockRecord&) const = default;
};

struct DimStyle : RecordCommon {
    std::string style_name = "Standard";
    std::string dimpost = "<>", dimapost, dimblk, dimblk1, dimblk2;
    double dimscale = 1.0, dimasz = 0.18, dimexo = 0.625, dimdli = 3.75, dimexe = 1.25, dimrnd = 0, dimdle = 0;
    double dimtp = 0, dimtm = 0, dimfxl = 1.0, dimjogang = std::numbers::pi / 4;
    double dimtxt = 0.18, dimcen = 0.09, dimtsz = 0, dimaltf = 25.4, dimlfac = 1.0, dimtvp = 0, dimtfac = 1.0;
    double dimgap = 0.625, dimaltrnd = 0;
    std::int16_t dimtfill = 0;
    bool dimtol = false, dimlim = false, dimtih = false, dimtoh = false, dimse1 = false, dimse2 = false;
    std::int16_t dimtad = 1, dimzin = 8, dimazin = 0;
    bool dimalt = false;
    std::int16_t dimaltd = 3;
    bool dimtofl = false, dimsah = true, dimtix = false, dimsoxd = false;
    std::int16_t dimclrd = 0, dimclre = 0, dimclrt = 0;  // colour numbers
    std::int16_t dimadec = 0, dimunit = 2, dimdec = 2, dimtdec = 2, dimaltu = 2, dimalttd = 3, dimaunit = 0;
    std::int16_t dimfrac = 0, dimlunit = 2, dimdsep = '.', dimtmove = 0, dimjust = 0;
    bool dimsd1 = false, dimsd2 = false;
    std::int16_t dimtolj = 0, dimtzin = 8, dimaltz = 0, dimalttz = 0, dimfit = 0, dimupt = 0, dimatfit = 3;
    std::int16_t dimlwd = -2, dimlwe = -2;
    Handle dimtxsty{};
    Handle dimldrblk{}, dimblk_handle{}, dimblk1_handle{}, dimblk2_handle{};
    Handle dimltype{}, dimltex1{}, dimltex2{};

    static DimStyle make(std::string name);
    bool operator==(const DimStyle&) const = default;
};

struct AppId : RecordCommon {
    std::int16_t flags = 0;
    static AppId make(std::string name);
    bool operator==(const AppId&) const = default;
};

// Fields that named views and viewport configurations share.
struct ViewCommon {
    Vector3 direction{0, 0, 1}, target{0, 0, 0};
    double lens_length = 50.0, front_clip = 0, back_clip = 0, twist = 0;
    std::int16_t view_mode = 0;
    std::int16_t ortho_type = 0;
    Vector3 ucs_origin{0, 0, 0}, ucs_x_axis{1, 0, 0}, ucs_y_axis{0, 1, 0};
    double elevation = 0;
    std::uint8_t render_mode = 0, default_lighting_type = 1;
    bool default_lighting_on = true;
    Color ambient_color = Color::index(250);
    Handle background{}, named_ucs{}, base_ucs{}, visual_style{}, sun{};
    bool operator==(const ViewCommon&) const = default;
};

struct View : RecordCommon, ViewCommon {
    double height = 1.0, width = 1.0;
    Point2 center{};
    std::int16_t flags = 0;
    bool ucs_associated = false, camera_plottable = false;
    Handle live_section{};

    static View make(std::string name);
    bool operator==(const View&) const = default;
};

struct VPort : RecordCommon, ViewCommon {
    Point2 lower_left{0, 0}, upper_right{1, 1}, center{0, 0}, snap_base{0, 0};
    Point2 snap_spacing{0.5, 0.5}, grid_spacing{10, 10};
    double height = 10.0, aspect_ratio = 1.0, snap_rotation = 0;
    std::int16_t flags = 0, circle_sides = 100, fast_zoom = 1, ucs_icon = 3;
    std::int16_t snap_on = 0, grid_on = 0, snap_style = 0, snap_isopair = 0;
    std::int16_t grid_flags = 2, major_grid_lines = 5;
    bool ucs_per_viewport = true;
    double brightness = 0, contrast = 0;

    static VPort make(std::string name);
    bool operator==(const VPort&) const = default;
};

struct Ucs : RecordCommon {
    Vector3 origin{0, 0, 0}, x_axis{1, 0, 0}, y_axis{0, 1, 0};
    double elevation = 0;
    std::int16_t flags = 0, ortho_type = 0;
    Handle base_ucs{};

    static Ucs make(std::string name);
    bool operator==(const Ucs&) const = default;
};

struct VxTableRecord : RecordCommon {
    Handle viewport_entity{}, prev_entry{};
    std::int16_t flags = 0;

    static VxTableRecord make(std::string name);
    bool operator==(const VxTableRecord&) const = default;
};

}  // namespace dravix
