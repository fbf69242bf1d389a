// ASCII letter case and the ASCII character classes. Names of records, keys
// and file extensions match ignoring the case of ASCII letters only: every
// other byte, those of non-ASCII characters included, must be equal as it is,
// and the C library's locale never takes part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::base {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

std::string to_ascii_lower(std::string_view s);
std::string to_ascii_upper(std::string_view s);

// True when a and b differ at most in the case of ASCII letters.
constexpr bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Space, TAB, LF, VT, FF and CR: the blanks of the C locale, which line-based
// formats and typed keywords are trimmed of.
constexpr bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
constexpr bool is_hex_digit(char c) { return hex_value(c) >= 0; }

}  // namespace ostrel::base
