// Text typed while the keyboard is set to the Greek layout: the Latin keys at the
// same places, so that commands, keywords and names still work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::engine::keyboard {

// The Latin keys of a text typed on the Greek layout; none when the text holds no
// Greek letter or a character that layout cannot produce.
std::optional<std::string> latin_keys(std::string_view text);

// Every final sigma replaced by the ordinary sigma, as the layout types it.
std::string plain_sigma(std::string_view text);

}  // namespace quorvane::engine::keyboard
