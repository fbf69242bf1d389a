// The codec's names for the text checks of the bottom floor it uses in several
// places: ASCII case-insensitive comparison (dictionary keys, space names) and
// UTF-8 validity (names read from files and envelopes).
#pragma once

#include <string>
#include <string_view>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"

namespace dravix {

using ostrel::base::is_valid_utf8;

// Same length and equal bytes after folding ASCII A-Z to a-z only.
inline bool ascii_iequal(std::string_view a, std::string_view b) { return ostrel::base::equals_ascii_nocase(a, b); }
inline std::string ascii_upper(std::string_view s) { return ostrel::base::to_ascii_upper(s); }

}  // namespace dravix
