#include "quorvane/io/dxf_ext/dimvars.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"

namespace quorvane::io::dxf_ext {

namespace {

using K = DimVarKind;

constexpr std::array<DimVarRow, 69> TABLE{{
    {3, "DIMPOST", "post", K::Text},
    {4, "DIMAPOST", "altPost", K::Text},
    {40, "DIMSCALE", "scale", K::Real},
    {41, "DIMASZ", "arrowSize", K::Real},
    {42, "DIMEXO", "extOffset", K::Real},
    {43, "DIMDLI", "baselineSpacing", K::Real},
    {44, "DIMEXE", "extExtend", K::Real},
    {45, "DIMRND", "round", K::Real},
    {46, "DIMDLE", "dimLineExtend", K::Real},
    {47, "DIMTP", "tolPlus", K::Real},
    {48, "DIMTM", "tolMinus", K::Real},
    {49, "DIMFXL", "fixedExtLength", K::Real},
    {50, "DIMJOGANG", "jogAngle", K::Angle},
    {69, "DIMTFILL", "textFill", K::Integer},
    {70, "DIMTFILLCLR", "textFillColor", K::Colour},
    {71, "DIMTOL", "tolerance", K::Flag},
    {72, "DIMLIM", "limits", K::Flag},
    {73, "DIMTIH", "textInsideHorizontal", K::Flag},
    {74, "DIMTOH", "textOutsideHorizontal", K::Flag},
    {75, "DIMSE1", "suppressExt1", K::Flag},
    {76, "DIMSE2", "suppressExt2", K::Flag},
    {77, "DIMTAD", "textAbove", K::Integer},
    {78, "DIMZIN", "zeroSuppression", K::Integer},
    {79, "DIMAZIN", "angularZeroSuppression", K::Integer},
    {90, "DIMARCSYM", "arcSymbol", K::Integer},
    {140, "DIMTXT", "textHeight", K::Real},
    {141, "DIMCEN", "centerMark", K::Real},
    {142, "DIMTSZ", "tickSize", K::Real},
    {143, "DIMALTF", "altFactor", K::Real},
    {144, "DIMLFAC", "linearFactor", K::Real},
    {145, "DIMTVP", "textVerticalPos", K::Real},
    {146, "DIMTFAC", "tolScale", K::Real},
    {147, "DIMGAP", "textGap", K::Real},
    {148, "DIMALTRND", "altRound", K::Real},
    {170, "DIMALT", "alt", K::Flag},
    {171, "DIMALTD", "altDecimals", K::Integer},
    {172, "DIMTOFL", "forceLineInside", K::Flag},
    {174, "DIMTIX", "textInside", K::Flag},
    {175, "DIMSOXD", "suppressOutsideArrows", K::Flag},
    {176, "DIMCLRD", "dimLineColor", K::Colour},
    {177, "DIMCLRE", "extLineColor", K::Colour},
    {178, "DIMCLRT", "textColor", K::Colour},
    {179, "DIMADEC", "angularDecimals", K::Integer},
    {271, "DIMDEC", "decimals", K::Integer},
    {272, "DIMTDEC", "tolDecimals", K::Integer},
    {273, "DIMALTU", "altUnit", K::Integer},
    {275, "DIMAUNIT", "angularUnit", K::Integer},
    {276, "DIMFRAC", "fractionFormat", K::Integer},
    {277, "DIMLUNIT", "linearUnit", K::Integer},
    {278, "DIMDSEP", "decimalSeparator", K::Character},
    {279, "DIMTMOVE", "textMove", K::Integer},
    {280, "DIMJUST", "textJust", K::Integer},
    {281, "DIMSD1", "suppressDim1", K::Flag},
    {282, "DIMSD2", "suppressDim2", K::Flag},
    {283, "DIMTOLJ", "tolJust", K::Integer},
    {284, "DIMTZIN", "tolZeroSuppression", K::Integer},
    {285, "DIMALTZ", "altZeroSuppression", K::Integer},
    {289, "DIMATFIT", "fit", K::Integer},
    {290, "DIMFXLON", "fixedExt", K::Flag},
    {340, "DIMTXSTY", "textStyle", K::TextStyle},
    {341, "DIMLDRBLK", "leaderArrowBlock", K::Block},
    {342, "DIMBLK", "arrowBlock", K::Block},
    {343, "DIMBLK1", "arrowBlock1", K::Block},
    {344, "DIMBLK2", "arrowBlock2", K::Block},
    {345, "DIMLTYPE", "dimLinetype", K::Linetype},
    {346, "DIMLTEX1", "extLinetype1", K::Linetype},
    {347, "DIMLTEX2", "extLinetype2", K::Linetype},
    {371, "DIMLWD", "dimLineweight", K::Integer},
    {372, "DIMLWE", "extLineweight", K::Integer},
}};

constexpr std::size_t LIST_BUDGET = 8192;

double as_real(const Tag& t) {
    if (t.value.kind() == ostrel::dxf::ValueKind::Binary) return 0.0;
    return t.f64();
}

std::optional<nlohmann::json> lookup(const HandleNames& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return nlohmann::json(it->second);
}

std::optional<nlohmann::json> decode_handle(const Tag& t, const HandleNames& map, bool empty_is_default) {
    std::string buf;
    const std::string key = ostrel::base::to_ascii_upper(ostrel::base::trim_ascii(detail::text_of(t, buf)));
    if (empty_is_default && (key.empty() || key == "0")) return nlohmann::json("");
    return lookup(map, key);
}

std::optional<nlohmann::json> decode_colour(std::int64_t n) {
    if (n < -32768 || n > 32767) return std::nullopt;
    color::Color c = color::Color::by_layer();
    if (n == 0) c = color::Color::by_block();
    if (n >= 1 && n <= 255) c = color::Color::index(static_cast<std::uint8_t>(n));
    return record::to_value(c);
}

std::optional<nlohmann::json> decode_char(std::int64_t n) {
    const bool scalar = n >= 32 && n <= 0x10FFFF && !(n >= 0xD800 && n <= 0xDFFF);
    if (!scalar || (n >= 127 && n <= 159)) return std::nullopt;
    std::string s;
    ostrel::base::append_utf8(s, static_cast<char32_t>(n));
    return nlohmann::json(s);
}

std::optional<std::int64_t> encode_colour(const nlohmann::json& v) {
    auto c = record::read<color::Color>(v);
    if (!c) return std::nullopt;
    if (c->is_by_layer()) return 256;
    if (c->is_by_block()) return 0;
    if (auto i = c->as_index()) return *i;
    if (auto rgb = c->as_true()) return color::nearest_aci(*rgb);
    return std::nullopt;
}

std::optional<DimValue> handle_value(std::optional<std::string> h) {
    if (!h) return std::nullopt;
    return DimValue{DimValue::Kind::Handle, 0.0, 0, std::move(*h)};
}

DimValue real_value(double v) { return DimValue{DimValue::Kind::Real, v, 0, {}}; }
DimValue int_value(std::int64_t v) { return DimValue{DimValue::Kind::Integer, 0.0, v, {}}; }

void push_value(TagList& out, const DimValue& v) {
    switch (v.kind) {
        case DimValue::Kind::Real: detail::push_real(out, 1040, v.real); break;
        case DimValue::Kind::Integer: detail::push_int(out, 1070, v.integer); break;
        case DimValue::Kind::Text: out.push_str(1000, fit_written(v.text)); break;
        case DimValue::Kind::Handle: out.push_str(1005, v.text); break;
    }
}

const DimVarRow* row_of_field(std::string_view field) {
    for (const DimVarRow& r : TABLE) {
        if (r.field == field) return &r;
    }
    return nullptr;
}

}  // namespace

std::span<const DimVarRow> dim_var_table() { return TABLE; }

const DimVarRow* dim_field(std::int32_t code) {
    for (const DimVarRow& r : TABLE) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

std::optional<nlohmann::json> decode(DimVarKind kind, const Tag& tag, const DimHandleMaps& maps) {
    switch (kind) {
        case K::Real: return nlohmann::json(as_real(tag));
        case K::Integer: return nlohmann::json(tag.value.as_i64());
        case K::Flag: return nlohmann::json(tag.value.as_i64() != 0);
        case K::Text: return nlohmann::json(tag.str());
        case K::Colour: return decode_colour(tag.value.as_i64());
        case K::Character: return decode_char(tag.value.as_i64());
        case K::TextStyle: return decode_handle(tag, maps.text_styles, false);
        case K::Block: return decode_handle(tag, maps.blocks, true);
        case K::Linetype: return decode_handle(tag, maps.linetypes, true);
        case K::Angle: {
            const double deg = std::round(as_real(tag) * dxf_shared::kRadToDeg * 1e9) / 1e9;
            if (!std::isfinite(deg)) return std::nullopt;
            return nlohmann::json(deg);
        }
    }
    return std::nullopt;
}

std::optional<DimValue> encode(DimVarKind kind, const nlohmann::json& v, const DimLookups& lookups) {
    const auto call = [](const NameToHandle& f, std::string_view name) -> std::optional<std::string> {
        return f ? f(name) : std::nullopt;
    };
    switch (kind) {
        case K::Real:
        case K::Angle: {
            if (!v.is_number()) return std::nullopt;
            const double d = v.get<double>();
            if (!std::isfinite(d)) return std::nullopt;
            return real_value(kind == K::Angle ? d * dxf_shared::kDegToRad : d);
        }
        case K::Integer:
            if (v.is_number_unsigned()) {
                const auto u = v.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
                return int_value(static_cast<std::int64_t>(u));
            }
            if (!v.is_number_integer()) return std::nullopt;
            return int_value(v.get<std::int64_t>());
        case K::Flag:
            if (!v.is_boolean()) return std::nullopt;
            return int_value(v.get<bool>() ? 1 : 0);
        case K::Text:
            if (!v.is_string()) return std::nullopt;
            return DimValue{DimValue::Kind::Text, 0.0, 0, v.get<std::string>()};
        case K::Colour: {
            auto n = encode_colour(v);
            if (!n) return std::nullopt;
            return int_value(*n);
        }
        case K::Character: {
            if (!v.is_string()) return std::nullopt;
            const auto& s = v.get_ref<const std::string&>();
            return int_value(s.empty() ? 46 : static_cast<std::int64_t>(ostrel::base::utf8_at(s, 0).cp));
        }
        case K::TextStyle:
            if (!v.is_string()) return std::nullopt;
            return handle_value(call(lookups.text_style, v.get_ref<const std::string&>()));
        case K::Block: {
            if (!v.is_string()) return std::nullopt;
            const auto& s = v.get_ref<const std::string&>();
            if (ostrel::base::trim_ascii(s).empty()) return DimValue{DimValue::Kind::Handle, 0.0, 0, "0"};
            return handle_value(call(lookups.block, s));
        }
        case K::Linetype: {
            if (!v.is_string()) return std::nullopt;
            const auto& s = v.get_ref<const std::string&>();
            if (ostrel::base::trim_ascii(s).empty()) return std::nullopt;
            return handle_value(call(lookups.linetype, s));
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> canonical(std::string_view field, const nlohmann::json& value) {
    const auto name = doc::DimStyle::field_name(field);
    if (!name) return std::nullopt;
    doc::DimStyle style{};
    if (!style.apply_fields(doc::OverrideMap{{std::string(*name), value}}).empty()) return std::nullopt;
    const nlohmann::json written = record::to_value(style);
    const auto it = written.find(*name);
    if (it == written.end()) return std::nullopt;
    return *it;
}

nlohmann::json read_dimvar_list(Tags body, const DimHandleMaps& maps) {
    nlohmann::json out = nlohmann::json::object();
    std::size_t budget = LIST_BUDGET;
    for (std::size_t i = 0; i < body.size() && budget > 0;) {
        if (body[i].code != 1070) {
            --budget;
            ++i;
            continue;
        }
        if (i + 1 >= body.size() || budget == 1) break;
        budget -= 2;
        const std::int64_t code = body[i].value.as_i64();
        const Tag& value = body[i + 1];
        i += 2;
        if (code < std::numeric_limits<std::int32_t>::min() || code > std::numeric_limits<std::int32_t>::max()) continue;
        const DimVarRow* row = dim_field(static_cast<std::int32_t>(code));
        if (!row) continue;
        auto decoded = decode(row->kind, value, maps);
        if (!decoded) continue;
        auto canon = canonical(row->field, *decoded);
        if (canon) out[std::string(row->field)] = std::move(*canon);
    }
    return out;
}

nlohmann::json read_newer_dimvars(Tags record, const DimHandleMaps& maps) {
    return read_dimvar_list(xdata_list(xdata(record, APP), "DIMVARS"), maps);
}

TagList dimvar_list(std::string_view name, const doc::OverrideMap& overrides, const DimLookups& lookups) {
    TagList pairs;
    bool own_arrows = false;
    for (const auto& [key, value] : overrides) {
        const auto field = doc::DimStyle::field_name(key);
        const DimVarRow* row = field ? row_of_field(*field) : nullptr;
        if (!row) continue;
        auto canon = canonical(row->field, value);
        auto encoded = canon ? encode(row->kind, *canon, lookups) : std::nullopt;
        if (!encoded) continue;
        if (encoded->kind == DimValue::Kind::Integer && (encoded->integer < -32768 || encoded->integer > 32767)) continue;
        detail::push_int(pairs, 1070, row->code);
        push_value(pairs, *encoded);
        own_arrows = own_arrows || row->code == 343 || row->code == 344;
    }
    TagList out;
    if (pairs.empty()) return out;
    detail::open_list(out, name);
    for (const Tag& t : pairs) {
        if (t.value.is_text()) {
            out.push_str(t.code, t.text());
        } else {
            out.push(t);
        }
    }
    if (own_arrows) {
        detail::push_int(out, 1070, 173);
        detail::push_int(out, 1070, 1);
    }
    detail::close_list(out);
    return out;
}

}  // namespace quorvane::io::dxf_ext
