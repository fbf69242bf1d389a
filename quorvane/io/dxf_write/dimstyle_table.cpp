#include "quorvane/io/dxf_write/dimstyle_table.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/io/dxf_write/tables.hpp"

namespace quorvane::io::dxf_write::dimstyle {

namespace {

// Group codes in the order a record carries them.
constexpr std::array<std::int32_t, 69> RECORD_ORDER{
    3,   4,   40,  41,  42,  43,  44,  45,  46,  47,  48,  140, 141, 142, 143, 144, 146, 147,
    148, 71,  72,  73,  74,  75,  76,  77,  78,  170, 171, 176, 177, 178, 179, 271, 272, 273,
    275, 276, 277, 278, 280, 284, 285, 340, 342, 343, 344, 49,  50,  69,  70,  79,  90,  145,
    172, 174, 175, 279, 281, 282, 283, 289, 290, 341, 345, 346, 347, 371, 372,
};

// The first release whose DIMSTYLE records know a code.
Version first_release(std::int32_t code) {
    switch (code) {
        case 49:
        case 50:
        case 90:
        case 290:
        case 345:
        case 346:
        case 347: return Version::R2004;
        case 69:
        case 70: return Version::R2007;
        default: return Version::R2000;
    }
}

bool fits_16_bits(const dxf_ext::DimValue& v) {
    return v.kind != dxf_ext::DimValue::Kind::Integer || (v.integer >= -32768 && v.integer <= 32767);
}

bool has_own_arrow(const nlohmann::json& style, std::string_view field) {
    const auto it = style.find(field);
    return it != style.end() && it->is_string() && !ostrel::base::trim_unicode(it->get_ref<const std::string&>()).empty();
}

}  // namespace

void write_dimstyle_record(TagWriter& w, const ctx::WriteContext& c, const doc::DimStyle& style, std::string_view table,
                           Version header_release) {
    layout::record_head(w, "DIMSTYLE", table, "AcDbDimStyleTableRecord");
    w.s(2, style.name);
    w.i(70, 0);
    const nlohmann::json values = record::to_value(style);
    const nlohmann::json defaults = record::to_value(doc::DimStyle{});
    // The newer values, as (1070 code, value) pairs in extended-data form.
    TagWriter newer;
    for (const std::int32_t code : RECORD_ORDER) {
        const dxf_ext::DimVarRow* row = dxf_ext::dim_field(code);
        if (row == nullptr) continue;
        const auto value = values.find(row->field);
        if (value == values.end()) continue;
        std::optional<dxf_ext::DimValue> encoded = c.encode(row->kind, *value);
        if (!encoded || !fits_16_bits(*encoded)) continue;
        if (code == 3 && encoded->text.empty()) {
            w.s(3, "");
            continue;
        }
        const auto dflt = defaults.find(row->field);
        const bool as_default = dflt != defaults.end() && *dflt == *value;
        if (header_release < first_release(code)) {
            if (as_default) continue;
            newer.i(1070, code);
            newer.dimval(code, std::move(*encoded), true);
            continue;
        }
        // A text fill left at the default is left to the reader's default.
        if ((code == 69 || code == 70) && as_default) continue;
        w.dimval(code, std::move(*encoded), false);
    }
    if (has_own_arrow(values, "arrowBlock1") || has_own_arrow(values, "arrowBlock2")) w.i(173, 1);
    if (style.annotative) common::annotative_xdata(w);
    if (newer.tags.empty()) return;
    w.s(1001, "QUORVANE");
    w.s(1000, "DIMVARS");
    w.s(1002, "{");
    for (const Tag& t : newer.tags) {
        if (t.value.is_text()) {
            w.s(t.code, t.text());
        } else {
            w.tags.push(t);
        }
    }
    w.s(1002, "}");
}

void write_dimstyle_table(TagWriter& w, const ctx::WriteContext& c, const doc::Drawing& drawing, Version header_release) {
    const std::string table = layout::table_head_x(w, "DIMSTYLE", drawing.dim_styles.size(), std::nullopt);
    w.s(100, "AcDbDimStyleTable");
    w.i(71, 0);
    for (const doc::DimStyle& style : drawing.dim_styles) write_dimstyle_record(w, c, style, table, header_release);
    w.s(0, "ENDTAB");
}

}  // namespace quorvane::io::dxf_write::dimstyle
