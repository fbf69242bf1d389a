// The escapes that DXF texts carry for characters outside their code page:
// "\U+" with four hexadecimal digits (a UTF-16 code unit), and "\M+" with a
// code-page digit and four hexadecimal digits (one double-byte character).
// Readers decode them in every text value; an escape that is not valid stays
// in the text as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::dxf {

// True when the text holds "\U+" or "\M+" anywhere.
bool has_escape(std::string_view text);
// The 16-bit value of a "\U+XXXX" escape starting at pos.
std::optional<std::uint16_t> escape_at(std::string_view text, std::size_t pos);
// The character of a "\M+nXXXX" escape starting at pos.
std::optional<char32_t> mif_escape_at(std::string_view text, std::size_t pos);
// Appends the text with its escapes decoded; surrogate pairs of "\U+" escapes
// join into one character, and a lone surrogate escape stays as written.
void unescape_found(std::string_view text, std::string& out);
std::string unescape_found(std::string_view text);

}  // namespace ostrel::dxf
