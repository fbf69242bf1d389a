// Small text checks the codec needs in several places: ASCII case-insensitive
// comparison (dictionary keys, space names) and UTF-8 validity (names read from
// files and envelopes).
#pragma once

#include <string>
#include <string_view>

namespace dravix {

// Same length and equal bytes after folding ASCII A-Z to a-z only.
bool ascii_iequal(std::string_view a, std::string_view b);
std::string ascii_upper(std::string_view s);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view s);

}  // namespace dravix
