#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8_lossy.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/command_args.hpp"
#include "quorvane/engine/sysvars.hpp"
#include "quorvane/engine/units.hpp"

namespace quorvane::engine::sysvars {
namespace {

constexpr double DEG = 0.017453292519943295;

}  // namespace

std::string shortest(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string key(std::string_view name) {
    name = ostrel::base::trim_unicode(name);
    while (name.starts_with('$')) name.remove_prefix(1);
    return ostrel::base::to_ascii_upper(name);
}

std::optional<std::int64_t> as_i(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_string()) return ostrel::base::parse_i64(ostrel::base::trim_unicode(v.get_ref<const std::string&>()));
    return std::nullopt;
}

std::optional<std::int64_t> small(const nlohmann::json& v, std::int64_t max) {
    const auto i = as_i(v);
    if (!i || *i < 0 || *i > max) return std::nullopt;
    return i;
}

std::optional<bool> as_bool(const nlohmann::json& v) {
    if (v.is_number_float()) return std::nullopt;
    const auto i = as_i(v);
    if (!i) return std::nullopt;
    return *i != 0;
}

std::optional<double> as_f64(const nlohmann::json& v) {
    std::optional<double> out;
    if (v.is_number()) out = v.get<double>();
    else if (v.is_string()) out = units::parse_distance(ostrel::base::trim_unicode(v.get_ref<const std::string&>()));
    if (!out || !std::isfinite(*out)) return std::nullopt;
    return out;
}

std::optional<geom::Vec2> as_pt(const nlohmann::json& v) {
    std::optional<geom::Vec2> p = cmd::point_value(v);
    if (!p) {
        if (const auto d = as_f64(v)) p = geom::Vec2{*d, *d};
    }
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y)) return std::nullopt;
    return p;
}

std::string dwg_prefix(std::string_view path) {
    if (path.empty()) return {};
    std::filesystem::path p{std::string(path)};
    std::error_code ec;
    if (auto abs = std::filesystem::absolute(p, ec); !ec) p = abs;
    if (!p.has_parent_path() || p.parent_path() == p) return {};
    std::string text = ostrel::base::utf8_lossy(p.parent_path().string());
    if (!text.ends_with('/')) text += '/';
    return text;
}

std::string format_angle_list(const std::vector<double>& radians) {
    std::string out;
    for (const double r : radians) {
        const double scaled = r * 57.29577951308232 * 1e6;
        const double rounded = std::trunc(scaled + (scaled < 0 ? -0.49999999999999994 : 0.49999999999999994)) / 1e6;
        if (!out.empty()) out += ';';
        out += shortest(rounded);
    }
    return out;
}

std::optional<std::vector<double>> parse_angle_list(std::string_view text) {
    std::vector<double> out;
    while (true) {
        const auto semi = text.find(';');
        const std::string_view piece = ostrel::base::trim_unicode(text.substr(0, semi));
        if (!piece.empty()) {
            const auto d = ostrel::base::parse_real(piece);
            if (!d || !std::isfinite(*d)) return std::nullopt;
            if (out.size() == 10) return std::nullopt;
            out.push_back(*d * DEG);
        }
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return out;
}

}  // namespace quorvane::engine::sysvars
