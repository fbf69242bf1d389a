// System variables: the classic named settings (OSMODE, LUNITS, DIMSCALE, CTAB,
// ...) read and written by name. They have no store of their own: each name is
// a view onto the drafting settings, the active drawing's header, the active
// document's state, the session or a process-wide value. This is the one door
// through which SETVAR, a typed variable name, the options and select-similar
// read and write them. Names are matched trimmed, ASCII upper-cased and without
// leading "$"; values travel as JSON values.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/engine/engine_error.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {
class Session;
}

namespace quorvane::engine::sysvars {

// The value of the variable, or none when nothing answers the name (or it needs
// an active document and there is none).
std::optional<nlohmann::json> get(const Session& s, std::string_view name);
// Every listed variable with its value, keys in byte order.
nlohmann::json list(const Session& s);
// Whether the variable may be read but not set.
bool is_read_only(std::string_view name);
bool read_only(std::string_view name);

// Sets the variable from a JSON value; on failure nothing has changed.
std::expected<void, EngineError> set(Session& s, std::string_view name, const nlohmann::json& value);
// Sets the variable from typed text (the text is the value).
std::expected<void, EngineError> set_text(Session& s, std::string_view name, std::string_view text);

// The folder of a document path as DWGPREFIX shows it, ending in "/".
std::string dwg_prefix(std::string_view path);
// Additional polar angles (radians) as "45;22.5", and back; none for a bad text or more than ten.
std::string format_angle_list(const std::vector<double>& radians);
std::optional<std::vector<double>> parse_angle_list(std::string_view text);

// Value conversions; none refuses the value.
std::optional<std::int64_t> as_i(const nlohmann::json& v);
std::optional<std::int64_t> small(const nlohmann::json& v, std::int64_t max);
std::optional<bool> as_bool(const nlohmann::json& v);
std::optional<double> as_f64(const nlohmann::json& v);
std::optional<geom::Vec2> as_pt(const nlohmann::json& v);

// The shortest decimal text that reads back as v, without a trailing ".0" (45, 22.5).
std::string shortest(double v);
// The trimmed, upper-cased name without leading "$".
std::string key(std::string_view name);

}  // namespace quorvane::engine::sysvars
