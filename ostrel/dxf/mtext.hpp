// Decoding the "\U+" and "\M+" escapes of MText contents while keeping the
// MText structure: a decoded backslash or brace becomes an escaped literal, so
// the formatting codes around it keep their meaning. Unlike the tag-level
// unescape, an escape that cannot be decoded becomes U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel/dxf/cow_text.hpp"

namespace ostrel::dxf::mtext {

// The contents with escapes decoded; borrowed when there is nothing to decode.
CowText unescape_codes(std::string_view contents);
// Appends a decoded character as an MText literal ("\\", "\{", "\}").
void push_literal(std::string& out, char32_t c);
// The value of four hexadecimal digits at pos.
std::optional<std::uint16_t> hex4(std::string_view text, std::size_t pos);

}  // namespace ostrel::dxf::mtext
