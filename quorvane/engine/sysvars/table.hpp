// The system variables with uniform behaviour, kept as three static tables: three
// switches of the drafting settings, thirty-five drawing variables of the header
// (each with a value kind, its allowed values and a default, some differing
// between imperial and metric drawings), and the sixty-nine dimension variables
// paired with the dimension style's keys. The general reader and writer ask here
// first and go on with their own rules when the name is not a row.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "quorvane/engine/engine_error.hpp"

namespace quorvane::engine {
class Session;
}

namespace quorvane::engine::sysvars::table {

struct DimRow {
    std::string_view name;
    std::string_view key;
};
std::span<const DimRow> dim_rows();
// The dimension style key of a DIMxxx variable; none for other names.
std::optional<std::string_view> dim_key(std::string_view name);

// The value of a settings or drawing-variable row; none for any other name and
// for a drawing variable without an active document.
std::optional<nlohmann::json> get(const Session& s, std::string_view name);
// None when the name is no settings or drawing-variable row; else the outcome.
std::optional<std::expected<void, EngineError>> set(Session& s, std::string_view name, const nlohmann::json& value);
// Adds every row's variable that the map lacks and the general reader answers.
void list(const Session& s, std::map<std::string, nlohmann::json>& out);
// A text, number or boolean read as a whole number.
std::optional<std::int64_t> int_value(const nlohmann::json& v);
// Whether a header-backed row is read-only (CPLOTSTYLE).
bool read_only_row(std::string_view name);

}  // namespace quorvane::engine::sysvars::table
