#include "quorvane/engine/command_args.hpp"

#include <fmt/format.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "quorvane/engine/typed_point.hpp"

namespace quorvane::engine::cmd {
namespace {

using nlohmann::json;

const json* find(const json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

std::optional<double> finite_number(const json* v) {
    if (v == nullptr || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

std::optional<doc::Handle> handle_value(const json& v) {
    if (v.is_string()) return doc::Handle::parse_hex(v.get_ref<const std::string&>());
    // Parsed text gives unsigned numbers; values built in code may hold
    // non-negative ones as signed.
    if (v.is_number_unsigned()) return doc::Handle{v.get<std::uint64_t>()};
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return doc::Handle{v.get<std::uint64_t>()};
    return std::nullopt;
}

EngineError not_a_handle(std::string_view command, std::string_view key, const json& v) {
    return EngineError{std::string(command),
                       fmt::format("`{}`: {} is not an object handle (a hex string such as \"1A2\")", key, v.dump())};
}

}  // namespace

EngineError bad(std::string_view command, std::string_view message) {
    return EngineError{std::string(command), fmt::format("invalid parameters for `{}`: {}", command, message)};
}

std::optional<geom::Vec2> point_value(const json& value) {
    if (value.is_string())
        return prompt::parse_point_in(value.get_ref<const std::string&>(), {0.0, 0.0}, AngleSettings{},
                                      UcsFrame::world());
    if (value.is_array() && value.size() >= 2) {
        const auto x = finite_number(&value[0]), y = finite_number(&value[1]);
        if (x && y) return geom::Vec2{*x, *y};
        return std::nullopt;
    }
    if (value.is_object()) {
        const auto x = finite_number(find(value, "x")), y = finite_number(find(value, "y"));
        if (x && y) return geom::Vec2{*x, *y};
    }
    return std::nullopt;
}

double f64_or(const json& args, std::string_view key, double dflt) {
    return finite_number(find(args, key)).value_or(dflt);
}

bool bool_or(const json& args, std::string_view key, bool dflt) {
    const json* v = find(args, key);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : dflt;
}

std::optional<std::string_view> str_param(const json& args, std::string_view key) {
    const json* v = find(args, key);
    if (v == nullptr || !v->is_string()) return std::nullopt;
    return std::string_view(v->get_ref<const std::string&>());
}

std::optional<geom::Vec2> point_param(const json& args, std::string_view key) {
    const json* v = find(args, key);
    return v == nullptr ? std::nullopt : point_value(*v);
}

std::optional<std::vector<geom::Vec2>> points_param(const json& args, std::string_view key) {
    const json* v = find(args, key);
    if (v == nullptr || !v->is_array()) return std::nullopt;
    std::vector<geom::Vec2> out;
    out.reserve(v->size());
    for (const json& e : *v) {
        const auto p = point_value(e);
        if (!p) return std::nullopt;
        out.push_back(*p);
    }
    return out;
}

std::expected<double, EngineError> f64_req(const json& args, std::string_view key, std::string_view command) {
    if (const auto v = finite_number(find(args, key))) return *v;
    return std::unexpected(bad(command, fmt::format("`{}` (number) is required", key)));
}

std::expected<geom::Vec2, EngineError> point_req(const json& args, std::string_view key, std::string_view command) {
    if (const auto p = point_param(args, key)) return *p;
    return std::unexpected(bad(command, fmt::format("`{}` ([x, y]) is required", key)));
}

std::expected<std::optional<double>, EngineError> size_param(const json& args, std::string_view key,
                                                             std::string_view command, bool zero_allowed) {
    const json* v = find(args, key);
    if (v == nullptr || v->is_null()) return std::nullopt;
    if (const auto d = finite_number(v); d && (*d > 0.0 || (*d == 0.0 && zero_allowed))) return d;
    return std::unexpected(
        bad(command, fmt::format("`{}` must be {}", key, zero_allowed ? "zero or positive" : "positive")));
}

std::vector<geom::Vec2> distinct_points(std::span<const geom::Vec2> points) {
    std::vector<geom::Vec2> out;
    for (const geom::Vec2& p : points)
        if (out.empty() || out.back().dist(p) > 1e-12) out.push_back(p);
    return out;
}

std::expected<std::vector<doc::Handle>, EngineError> targets(const json& args, std::string_view command,
                                                             std::span<const doc::Handle> selection) {
    if (const json* many = find(args, "handles"); many != nullptr && !many->is_null()) {
        if (!many->is_array())
            return std::unexpected(EngineError{
                std::string(command),
                fmt::format("`handles` must be an array of object handles, got {}", many->dump())});
        std::vector<doc::Handle> out;
        out.reserve(many->size());
        for (const json& e : *many) {
            const auto h = handle_value(e);
            if (!h) return std::unexpected(not_a_handle(command, "handles", e));
            out.push_back(*h);
        }
        return out;
    }
    if (const json* one = find(args, "handle"); one != nullptr && !one->is_null()) {
        const auto h = handle_value(*one);
        if (!h) return std::unexpected(not_a_handle(command, "handle", *one));
        return std::vector<doc::Handle>{*h};
    }
    return std::vector<doc::Handle>(selection.begin(), selection.end());
}

}  // namespace quorvane::engine::cmd
