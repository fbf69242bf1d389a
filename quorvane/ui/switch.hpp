// Three-valued environment switches: on, off, or left to the default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::ui {

enum class Switch : std::uint8_t { On = 0, Off = 1, Unset = 2 };

// "1", "on", "true", "yes" (any letter case, trimmed) are On; "0", "off", "false",
// "no" are Off; blank is Unset; anything else is Unset with a warning naming `name`.
Switch parse_switch(std::string_view name, std::optional<std::string_view> value);

}  // namespace quorvane::ui
