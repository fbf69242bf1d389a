// Walking UTF-8 text one code point at a time. Text comes from files, other
// programs and pasted text, so a stray byte that is not UTF-8 must neither stop
// the walk nor be split: it reads as one character of its own (U+FFFD taking
// one byte). Overlong forms, surrogates and values past U+10FFFF are not
// characters.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::base {

struct Utf8Char {
    char32_t cp = 0;      // U+FFFD for a byte that starts no valid sequence
    std::size_t len = 0;  // bytes taken, at least 1 inside the text
};

// The code point that starts at byte `pos` (which must be inside the text).
Utf8Char utf8_at(std::string_view s, std::size_t pos);

// Appends cp as UTF-8; a surrogate or a value past U+10FFFF appends U+FFFD.
void append_utf8(std::string& out, char32_t cp);

bool is_valid_utf8(std::string_view s);
bool is_ascii(std::string_view s);
std::string_view as_chars(std::span<const std::byte> bytes);

// The number of characters, a byte outside any valid sequence counting as one.
std::size_t utf8_length(std::string_view s);
// The first n characters of s, never cut inside a character.
std::string_view utf8_prefix(std::string_view s, std::size_t n);
// The longest prefix of s of at most max_bytes bytes that ends on a character boundary.
std::string_view utf8_prefix_bytes(std::string_view s, std::size_t max_bytes);
// Every code point of s, invalid bytes decoded as utf8_at decodes them.
std::vector<char32_t> code_points(std::string_view s);
std::u32string to_utf32(std::string_view s);
// Each code point appended as append_utf8 appends it.
std::string to_utf8(std::u32string_view s);

}  // namespace ostrel::base
