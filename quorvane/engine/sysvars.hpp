// System variables, in the least form the command line needs: reading a variable
// by name from its home (the active drawing's header, the drafting settings or
// the document's undo control) and setting the writable ones. The full table,
// with its ranges, conversions and refusals, grows here.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "quorvane/engine/engine_error.hpp"

namespace quorvane::engine {
class Session;
}

namespace quorvane::engine::sysvars {

// The value of the variable, or none when the name is no variable. Names are
// matched trimmed, ASCII upper-cased and without leading "$".
std::optional<nlohmann::json> get(const Session& s, std::string_view name);
// Whether the variable can be read but not set.
bool read_only(std::string_view name);
// Sets the variable from typed text.
std::expected<void, EngineError> set_text(Session& s, std::string_view name, std::string_view text);

}  // namespace quorvane::engine::sysvars
