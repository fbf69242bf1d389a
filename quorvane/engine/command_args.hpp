// The shared readers of JSON command arguments: numbers, flags, texts, points,
// sizes and the objects a command acts on, with the same accepted forms,
// defaults and error texts in every command. Arguments are, as a rule, an
// object; any other value reads like an object without the key asked for.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/engine/engine_error.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine::cmd {

// The error of bad arguments: "invalid parameters for `{command}`: {message}".
EngineError bad(std::string_view command, std::string_view message);

// A point from one JSON value: typed text read in the world ("3,4", "10<45"),
// [x, y, ...] or {"x": .., "y": ..}; finite coordinates only.
std::optional<geom::Vec2> point_value(const nlohmann::json& value);

double f64_or(const nlohmann::json& args, std::string_view key, double dflt);
bool bool_or(const nlohmann::json& args, std::string_view key, bool dflt);
// Borrowed from `args`; none when the key is missing or not a string.
std::optional<std::string_view> str_param(const nlohmann::json& args, std::string_view key);
std::optional<geom::Vec2> point_param(const nlohmann::json& args, std::string_view key);
// None unless the value is an array whose every element is a point.
std::optional<std::vector<geom::Vec2>> points_param(const nlohmann::json& args, std::string_view key);

std::expected<double, EngineError> f64_req(const nlohmann::json& args, std::string_view key,
                                           std::string_view command);
std::expected<geom::Vec2, EngineError> point_req(const nlohmann::json& args, std::string_view key,
                                                 std::string_view command);
// None when missing or null; a size above 0 (or 0 when allowed); else an error.
std::expected<std::optional<double>, EngineError> size_param(const nlohmann::json& args, std::string_view key,
                                                             std::string_view command, bool zero_allowed);

// Drops each point that lies within 1e-12 of the point kept before it.
std::vector<geom::Vec2> distinct_points(std::span<const geom::Vec2> points);

// The handles a command acts on: "handles" (an array, in order, repeats kept),
// else "handle", else the current selection, which the session passes in.
// Neither existence nor space is checked here.
std::expected<std::vector<doc::Handle>, EngineError> targets(const nlohmann::json& args, std::string_view command,
                                                             std::span<const doc::Handle> selection);

}  // namespace quorvane::engine::cmd
