// One record of the drawing's dimension-style table: a name and the seventy
// settings that control how a dimension is drawn and its value formatted.
// Apart from `name` and `annotative`, every field carries one DXF dimension
// variable (DIMSCALE, DIMASZ, ...) under a lowerCamel JSON key; `jog_angle`
// alone holds degrees. The JSON form is the common currency for dimension
// settings: overrides, header synchronisation, commands and dialogs all talk
// in its keys, and `DimStyle::field_name` maps DIMxxx names onto them.
// The record checks no ranges itself; whatever a reader puts in stays there.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/entities/dim_overrides.hpp"

namespace quorvane::doc {

struct Dimension;


// A DIMxxx header variable and the JSON key of the setting it carries.
struct DimVarKey {
    std::string_view var;
    std::string_view key;
};

// The 69 DIMxxx pairs in declared field order (DIMSCALE first, DIMJOGANG last).
extern const std::array<DimVarKey, 69> DIM_VARS;

struct DimStyle {
    std::string name = "Standard";
    double scale = 1.0;
    double arrow_size = 0.18;
    double ext_offset = 0.0625;
    double ext_extend = 0.18;
    double text_height = 0.18;
    double text_gap = 0.09;
    std::uint8_t decimals = 4;
    std::uint8_t angular_decimals = 0;
    double linear_factor = 1.0;
    std::uint8_t text_above = 0;
    bool text_inside_horizontal = true;
    bool text_outside_horizontal = true;
    std::string arrow_block;
    double tick_size = 0.0;
    color::Color dim_line_color = color::Color::by_block();
    color::Color ext_line_color = color::Color::by_block();
    color::Color text_color = color::Color::by_block();
    std::uint8_t text_fill = 0;
    color::Color text_fill_color = color::Color::by_block();
    std::string text_style = "Standard";
    std::string post;
    double center_mark = 0.09;
    std::uint8_t zero_suppression = 0;
    std::uint8_t linear_unit = 2;
    bool tolerance = false;
    double tol_plus = 0.0;
    double tol_minus = 0.0;
    double baseline_spacing = 0.38;
    bool annotative = false;
    std::string arrow_block1;
    std::string arrow_block2;
    double dim_line_extend = 0.0;
    std::uint8_t text_just = 0;
    double round = 0.0;
    std::string decimal_separator = ".";
    std::uint8_t fraction_format = 0;
    bool limits = false;
    std::uint8_t tol_decimals = 4;
    double tol_scale = 1.0;
    std::uint8_t tol_zero_suppression = 0;
    bool alt = false;
    double alt_factor = 25.4;
    std::uint8_t alt_decimals = 2;
    std::string alt_post;
    double alt_round = 0.0;
    std::uint8_t alt_unit = 2;
    std::uint8_t alt_zero_suppression = 0;
    std::uint8_t angular_unit = 0;
    bool suppress_ext1 = false;
    bool suppress_ext2 = false;
    bool suppress_dim1 = false;
    bool suppress_dim2 = false;
    std::uint8_t fit = 3;
    bool text_inside = false;
    bool suppress_outside_arrows = false;
    bool force_line_inside = false;
    std::uint8_t text_move = 0;
    double text_vertical_pos = 0.0;
    std::uint8_t tol_just = 1;
    std::uint8_t angular_zero_suppression = 0;
    std::uint8_t arc_symbol = 0;
    std::string leader_arrow_block;
    std::string dim_linetype;
    std::string ext_linetype1;
    std::string ext_linetype2;
    // DXF lineweight codes: hundredths of a millimetre, or -1 by layer,
    // -2 by block, -3 the default lineweight.
    std::int16_t dim_lineweight = -2;
    std::int16_t ext_lineweight = -2;
    bool fixed_ext = false;
    double fixed_ext_length = 1.0;
    double jog_angle = 45.0;  // degrees

    // The metric style "ISO-25".
    static DimStyle iso25();

    // The canonical JSON key for a DIMxxx name or a key, ASCII case folded;
    // no "$" is stripped. The view points at static storage.
    static std::optional<std::string_view> field_name(std::string_view text);

    // Applies an override map (JSON object from keys or DIMxxx names to
    // values) value by value; returns the refused keys as spelt in the map.
    std::vector<std::string> apply_fields(const OverrideMap& overrides);

    // A copy with the map applied; refused keys are dropped silently.
    DimStyle with_overrides(const OverrideMap& overrides) const;

    // Moves the dimension line sideways to run through text the user moved;
    // `fallback_scale` stands in when the style's own scale is unusable.
    void follow_text(Dimension& dim, double fallback_scale) const;

    static constexpr std::string_view record_name = "DimStyle";
    static constexpr auto fields() {
        using record::field;
        constexpr auto d = record::dflt;
        return record::fields(
            field("name", &DimStyle::name, d), field("scale", &DimStyle::scale, d),
            field("arrowSize", &DimStyle::arrow_size, d), field("extOffset", &DimStyle::ext_offset, d),
            field("extExtend", &DimStyle::ext_extend, d), field("textHeight", &DimStyle::text_height, d),
            field("textGap", &DimStyle::text_gap, d), field("decimals", &DimStyle::decimals, d),
            field("angularDecimals", &DimStyle::angular_decimals, d),
            field("linearFactor", &DimStyle::linear_factor, d), field("textAbove", &DimStyle::text_above, d),
            field("textInsideHorizontal", &DimStyle::text_inside_horizontal, d),
            field("textOutsideHorizontal", &DimStyle::text_outside_horizontal, d),
            field("arrowBlock", &DimStyle::arrow_block, d), field("tickSize", &DimStyle::tick_size, d),
            field("dimLineColor", &DimStyle::dim_line_color, d),
            field("extLineColor", &DimStyle::ext_line_color, d), field("textColor", &DimStyle::text_color, d),
            field("textFill", &DimStyle::text_fill, d), field("textFillColor", &DimStyle::text_fill_color, d),
            field("textStyle", &DimStyle::text_style, d), field("post", &DimStyle::post, d),
            field("centerMark", &DimStyle::center_mark, d),
            field("zeroSuppression", &DimStyle::zero_suppression, d),
            field("linearUnit", &DimStyle::linear_unit, d), field("tolerance", &DimStyle::tolerance, d),
            field("tolPlus", &DimStyle::tol_plus, d), field("tolMinus", &DimStyle::tol_minus, d),
            field("baselineSpacing", &DimStyle::baseline_spacing, d),
            field("annotative", &DimStyle::annotative, d), field("arrowBlock1", &DimStyle::arrow_block1, d),
            field("arrowBlock2", &DimStyle::arrow_block2, d),
            field("dimLineExtend", &DimStyle::dim_line_extend, d), field("textJust", &DimStyle::text_just, d),
            field("round", &DimStyle::round, d), field("decimalSeparator", &DimStyle::decimal_separator, d),
            field("fractionFormat", &DimStyle::fraction_format, d), field("limits", &DimStyle::limits, d),
            field("tolDecimals", &DimStyle::tol_decimals, d), field("tolScale", &DimStyle::tol_scale, d),
            field("tolZeroSuppression", &DimStyle::tol_zero_suppression, d), field("alt", &DimStyle::alt, d),
            field("altFactor", &DimStyle::alt_factor, d), field("altDecimals", &DimStyle::alt_decimals, d),
            field("altPost", &DimStyle::alt_post, d), field("altRound", &DimStyle::alt_round, d),
            field("altUnit", &DimStyle::alt_unit, d),
            field("altZeroSuppression", &DimStyle::alt_zero_suppression, d),
            field("angularUnit", &DimStyle::angular_unit, d),
            field("suppressExt1", &DimStyle::suppress_ext1, d), field("suppressExt2", &DimStyle::suppress_ext2, d),
            field("suppressDim1", &DimStyle::suppress_dim1, d), field("suppressDim2", &DimStyle::suppress_dim2, d),
            field("fit", &DimStyle::fit, d), field("textInside", &DimStyle::text_inside, d),
            field("suppressOutsideArrows", &DimStyle::suppress_outside_arrows, d),
            field("forceLineInside", &DimStyle::force_line_inside, d), field("textMove", &DimStyle::text_move, d),
            field("textVerticalPos", &DimStyle::text_vertical_pos, d), field("tolJust", &DimStyle::tol_just, d),
            field("angularZeroSuppression", &DimStyle::angular_zero_suppression, d),
            field("arcSymbol", &DimStyle::arc_symbol, d),
            field("leaderArrowBlock", &DimStyle::leader_arrow_block, d),
            field("dimLinetype", &DimStyle::dim_linetype, d), field("extLinetype1", &DimStyle::ext_linetype1, d),
            field("extLinetype2", &DimStyle::ext_linetype2, d),
            field("dimLineweight", &DimStyle::dim_lineweight, d),
            field("extLineweight", &DimStyle::ext_lineweight, d), field("fixedExt", &DimStyle::fixed_ext, d),
            field("fixedExtLength", &DimStyle::fixed_ext_length, d), field("jogAngle", &DimStyle::jog_angle, d));
    }

    // Field by field; NaN never equals itself, 0.0 equals -0.0.
    bool operator==(const DimStyle&) const = default;
};

}  // namespace quorvane::doc
