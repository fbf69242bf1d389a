// Walking UTF-8 text one code point at a time. Names and descriptions come from
// files and pasted text, so a stray byte that is not UTF-8 must neither stop the
// walk nor be split: it is read as one character of its own (U+FFFD).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

struct Utf8Char {
    char32_t cp = 0;      // U+FFFD for a byte that starts no valid sequence
    std::size_t len = 0;  // bytes taken, at least 1 inside the text
};

// The code point that starts at byte `pos` (which must be inside the text).
Utf8Char utf8_at(std::string_view s, std::size_t pos);

void append_utf8(std::string& out, char32_t cp);

// The number of characters, a byte outside any valid sequence counting as one.
std::size_t utf8_length(std::string_view s);

// The first n characters of s, never cut inside a character.
std::string_view utf8_prefix(std::string_view s, std::size_t n);

// The longest prefix of s of at most max_bytes bytes that ends on a character boundary.
std::string_view utf8_prefix_bytes(std::string_view s, std::size_t max_bytes);

// Whether every byte of s belongs to a valid UTF-8 sequence.
bool utf8_valid(std::string_view s);

// s with every byte outside a valid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view s);

}  // namespace quorvane
