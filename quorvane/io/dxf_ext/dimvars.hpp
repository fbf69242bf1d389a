// Dimension variables between their two forms: the fields of a dimension style
// (and of a dimension's own overrides) by JSON name, and DXF group codes with
// values, as DIMSTYLE records, the "ACAD" DSTYLE override list of a dimension
// and the program's own DIMVARS list carry them.
//
// Handles in the DXF form are resolved through maps the file reader builds,
// keyed by the handle's text in upper case; on writing, names are turned into
// handles by lookups the file writer supplies.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"

namespace quorvane::io::dxf_ext {

enum class DimVarKind : std::uint8_t { Real, Integer, Flag, Text, Colour, Character, TextStyle, Block, Linetype, Angle };

struct DimVarRow {
    std::int32_t code;
    std::string_view variable;  // "DIMSCALE"
    std::string_view field;     // "scale"
    DimVarKind kind;
};

// The 69 variables, by group code.
std::span<const DimVarRow> dim_var_table();
// The row of a group code; none for codes the table does not hold.
const DimVarRow* dim_field(std::int32_t code);

using HandleNames = std::map<std::string, std::string, std::less<>>;
// Upper-case handle texts to the names of text styles, blocks and linetypes.
struct DimHandleMaps {
    const HandleNames& text_styles;
    const HandleNames& blocks;
    const HandleNames& linetypes;
};

using NameToHandle = std::function<std::optional<std::string>(std::string_view)>;
struct DimLookups {
    NameToHandle text_style;
    NameToHandle block;
    NameToHandle linetype;
};

// One value in its DXF form; `text` holds a text or a handle text.
struct DimValue {
    enum class Kind : std::uint8_t { Real, Integer, Text, Handle };
    Kind kind = Kind::Real;
    double real = 0.0;
    std::int64_t integer = 0;
    std::string text;

    bool operator==(const DimValue&) const = default;
};

std::optional<nlohmann::json> decode(DimVarKind kind, const Tag& tag, const DimHandleMaps& maps);
std::optional<DimValue> encode(DimVarKind kind, const nlohmann::json& value, const DimLookups& lookups);
// The value as a default style holds it after taking it; none when refused.
std::optional<nlohmann::json> canonical(std::string_view field, const nlohmann::json& value);

// The pairs of a list body (1070 code, value tag) as field -> value; reads at
// most 8192 tags.
nlohmann::json read_dimvar_list(Tags body, const DimHandleMaps& maps);
// The DIMVARS list of a DIMSTYLE record's own extended data.
nlohmann::json read_newer_dimvars(Tags record, const DimHandleMaps& maps);

// A named list of variable pairs ("DSTYLE", "DIMVARS") from field -> value
// overrides: each usable override once, in key order, integers only within
// 16 bits, closed by DIMSAH 1 when a separate arrowhead is among them. Empty
// when no pair is usable.
TagList dimvar_list(std::string_view name, const doc::OverrideMap& overrides, const DimLookups& lookups);

// The standard block name of an arrowhead (or a name like "_OPEN30" as given)
// with the arrowhead kind 0 to 19; none for a name that is no arrowhead.
std::optional<std::pair<std::string, std::uint8_t>> arrow_block_name(std::string_view name);

}  // namespace quorvane::io::dxf_ext
