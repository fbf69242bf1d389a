#include "quorvane/doc/styles/dimstyle_overrides.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/check.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::doc {

namespace {

using json = nlohmann::json;

// A setting of a style's value form. Every key DIM_VARS names is a field of
// DimStyle, so a missing one is a bug.
const json& setting(const json& style, const std::string& key) {
    const auto it = style.find(key);
    QV_CHECK(it != style.end(), "a dimension variable without its dimension-style field");
    return *it;
}

bool is_lineweight_key(std::string_view key) { return key == "dimLineweight" || key == "extLineweight"; }

bool truthy_text(std::string_view text) {
    const std::string t = ostrel::base::to_ascii_lower(text);
    return t == "1" || t == "on" || t == "yes" || t == "true";
}

json number_from_text(std::string_view key, std::string_view text) {
    if (is_lineweight_key(key)) {
        const std::string word = ostrel::base::to_ascii_lower(ostrel::base::trim_unicode(text));
        if (word == "bylayer") return -1;
        if (word == "byblock") return -2;
        if (word == "default") return -3;
    }
    const auto v = ostrel::base::parse_real_trimmed(text);
    if (!v) return std::string{text};
    if (!std::isfinite(*v)) return nullptr;
    return *v;
}

json colour_from_integer(std::int64_t n) {
    if (n == 0) return record::to_value(color::Color::by_block());
    if (n >= 1 && n <= 255) return record::to_value(color::Color::index(static_cast<std::uint8_t>(n)));
    return record::to_value(color::Color::by_layer());
}

std::optional<std::int64_t> json_integer(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

// The given value in the kind of the field's current JSON value; values that
// cannot be converted pass unchanged, for the reader to refuse.
json convert(std::string_view key, const json& current, const json& given) {
    if (current.is_boolean()) {
        if (given.is_number()) return given.get<double>() != 0.0;
        if (given.is_string()) return truthy_text(given.get_ref<const std::string&>());
    } else if (current.is_number()) {
        if (given.is_boolean()) return given.get<bool>() ? 1 : 0;
        if (given.is_string()) return number_from_text(key, given.get_ref<const std::string&>());
    } else if (current.is_string()) {
        if (given.is_number()) return ::quorvane::json::write(given);
    } else if (current.is_object()) {
        if (auto n = json_integer(given); n && *n >= -32768 && *n <= 32767) return colour_from_integer(*n);
        if (given.is_string()) {
            if (auto c = color::Color::parse(given.get_ref<const std::string&>())) return record::to_value(*c);
        }
    }
    return given;
}

bool is_non_negative_integer(const json& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

// Rounds reals for the integer fields, so that typed "13.5" or "2.0" land as
// integers; false when the value is out of the field's reach.
bool apply_number_rules(std::string_view key, const json& current, json& value) {
    if (is_lineweight_key(key)) {
        if (value.is_number_float()) {
            const double x = value.get<double>();
            if (std::isfinite(x)) value = ostrel::base::sat_cast<std::int64_t>(std::round(x));
        }
        return true;
    }
    if (!is_non_negative_integer(current)) return true;
    if (!value.is_number_float() && !(value.is_number_integer() && value.get<std::int64_t>() < 0)) return true;
    const double x = value.get<double>();
    const double lower = key == "angularDecimals" ? -1.0 : 0.0;
    if (!std::isfinite(x) || x < lower) return false;
    const double r = std::round(x);
    if (r > 255.0) return false;
    value = static_cast<std::uint64_t>(r < 0.0 ? 0.0 : r);
    return true;
}

bool within_range(std::string_view key, const json& value) {
    if (!value.is_number()) return true;
    const double x = value.get<double>();
    if (key == "scale" || key == "arrowSize" || key == "tickSize" || key == "fixedExtLength") return !(x < 0);
    if (key == "textHeight" || key == "tolScale") return !(x <= 0);
    if (key == "decimals" || key == "altDecimals" || key == "tolDecimals") return !(x < 0 || x > 8);
    if (key == "textMove" || key == "textFill" || key == "tolJust" || key == "arcSymbol") return !(x > 2);
    if (key == "fit" || key == "angularZeroSuppression") return !(x > 3);
    if (key == "jogAngle") return !(x < 5 || x > 90);
    if (is_lineweight_key(key)) return !(x < -3 || x > 211);
    return true;
}

// The name fields hold names of tables that are looked up ignoring case.
bool is_name_field(std::string_view key) {
    return key == "textStyle" || key == "arrowBlock" || key == "arrowBlock1" || key == "arrowBlock2" ||
           key == "leaderArrowBlock" || key == "dimLinetype" || key == "extLinetype1" || key == "extLinetype2";
}

bool same_setting(std::string_view key, const json& a, const json& b) {
    if (is_name_field(key) && a.is_string() && b.is_string()) {
        return ostrel::base::equals_ascii_nocase(a.get_ref<const std::string&>(), b.get_ref<const std::string&>());
    }
    if (a.type() != b.type()) return false;
    return a == b;
}

void rewrite_var(Header& h, std::string_view var, const json& v) {
    const HVal* held = h.get(var);
    if (held == nullptr) return;
    const std::string name = normalise_header_name(var);
    if (held->is_int()) {
        if (v.is_boolean()) return h.set(name, HVal::integer(v.get<bool>() ? 1 : 0));
        if (auto n = json_integer(v)) return h.set(name, HVal::integer(*n));
        if (v.is_number_float()) {
            const double x = v.get<double>();
            if (std::fabs(x) < 1e15 && std::trunc(x) == x) {
                return h.set(name, HVal::integer(static_cast<std::int64_t>(x)));
            }
        }
    } else if (held->is_real()) {
        if (v.is_number()) return h.set(name, HVal::real(v.get<double>()));
    } else if (held->is_str()) {
        if (v.is_string()) return h.set(name, HVal::str(v.get<std::string>()));
    }
    h.vars.erase(name);
}

}  // namespace

std::vector<std::string> DimStyle::apply_fields(const OverrideMap& overrides) {
    json obj = record::to_value(*this);
    std::map<std::string_view, std::string_view> winner;  // JSON key -> map key
    for (const auto& [k, v] : overrides) {
        auto f = field_name(k);
        if (f && *f != "name") winner[*f] = k;
    }
    std::vector<std::string> refused;
    for (const auto& [k, given] : overrides) {
        const auto f = field_name(k);
        if (!f || *f == "name") {
            refused.push_back(k);
            continue;
        }
        if (winner[*f] != k) continue;
        const std::string key{*f};
        auto slot = obj.find(key);
        if (slot == obj.end()) {
            refused.push_back(k);
            continue;
        }
        json value = convert(key, *slot, given);
        if (!apply_number_rules(key, *slot, value) || !within_range(key, value)) {
            refused.push_back(k);
            continue;
        }
        json old = std::exchange(*slot, std::move(value));
        auto r = record::read<DimStyle>(obj);
        if (!r) {
            obj[key] = std::move(old);
            refused.push_back(k);
            continue;
        }
        *this = std::move(*r);
    }
    return refused;
}

DimStyle DimStyle::with_overrides(const OverrideMap& overrides) const {
    DimStyle copy = *this;
    if (!overrides.empty()) copy.apply_fields(overrides);
    return copy;
}

void DimStyle::follow_text(Dimension& dim, double fallback_scale) const {
    if (text_move != 0 || !dim.user_text_pos) return;
    geom::Vec2 u;
    switch (dim.kind.kind()) {
        case DimKind::Kind::Linear:
            u = {std::cos(dim.kind.rotation()), std::sin(dim.kind.rotation())};
            break;
        case DimKind::Kind::Aligned: {
            const geom::Vec2 along = dim.second_measured.xy() - dim.first_measured.xy();
            const double len = along.len();
            if (len > 1e-9) u = along / len;
            break;
        }
        default:
            return;
    }
    if ((u.x == 0.0 && u.y == 0.0) || !std::isfinite(u.x) || !std::isfinite(u.y)) return;

    double k = 1.0;
    if (scale > 0.0 && std::isfinite(scale)) {
        k = scale;
    } else if (fallback_scale > 0.0 && std::isfinite(fallback_scale)) {
        k = fallback_scale;
    }
    const bool positive = std::fabs(u.x) > 1e-9 ? u.x > 0.0 : u.y > 0.0;
    const geom::Vec2 n = positive ? geom::Vec2{-u.y, u.x} : geom::Vec2{u.y, -u.x};
    const double h = text_height;
    const double g = std::fabs(text_gap);

    geom::Vec2 o;
    switch (text_above) {
        case 0:
            o = n * (k * h * text_vertical_pos);
            break;
        case 2: {
            const geom::Vec3& p = dim.first_measured;
            const bool left = u.x * (dim.defpt.y - p.y) - u.y * (dim.defpt.x - p.x) >= 0.0;
            const geom::Vec2 m = left ? geom::Vec2{-u.y, u.x} : geom::Vec2{u.y, -u.x};
            o = m * (k * (g + h / 2.0));
            break;
        }
        case 4:
            o = -n * (k * (g + h / 2.0));
            break;
        default:
            o = n * (k * (g + h / 2.0));
            break;
    }
    const geom::Vec3& t = dim.text_mid;
    const double d = u.x * (t.y - o.y - dim.defpt.y) - u.y * (t.x - o.x - dim.defpt.x);
    const double dx = d * -u.y;
    const double dy = d * u.x;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    dim.defpt.x += dx;
    dim.defpt.y += dy;
}

const DimStyle* current_dim_style(const Drawing& d) {
    const HVal* v = d.header.get("DIMSTYLE");
    const std::string* name = v ? v->get_str() : nullptr;
    const std::string_view wanted = name ? std::string_view{*name} : std::string_view{"Standard"};
    for (const DimStyle& s : d.dim_styles) {
        if (ostrel::base::equals_ascii_nocase(s.name, wanted)) return &s;
    }
    return nullptr;
}

OverrideMap dim_overrides(const Drawing& d) {
    OverrideMap out;
    const DimStyle* style = current_dim_style(d);
    if (style == nullptr) return out;
    const json own = record::to_value(*style);
    for (const auto& [var, key] : DIM_VARS) {
        const HVal* held = d.header.get(var);
        if (held == nullptr) continue;
        DimStyle copy = *style;
        const OverrideMap one = {{std::string{key}, record::to_value(*held)}};
        if (!copy.apply_fields(one).empty()) continue;
        const std::string k{key};
        json changed = setting(record::to_value(copy), k);
        if (same_setting(key, changed, setting(own, k))) continue;
        out.emplace(k, std::move(changed));
    }
    return out;
}

void sync_dim_vars(Drawing& d) {
    const DimStyle* style = current_dim_style(d);
    if (style == nullptr) return;
    const json own = record::to_value(*style);
    for (const auto& [var, key] : DIM_VARS) rewrite_var(d.header, var, setting(own, std::string{key}));
}

}  // namespace quorvane::doc
