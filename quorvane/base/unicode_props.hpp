// Unicode character properties that names and file names depend on: whether a
// character is a letter or a digit of any script, and lower-casing that works
// beyond ASCII. The tables are generated from the Unicode Character Database
// (scripts/gen_unicode_props.py), so results do not depend on the C library's
// locale.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The Unicode Alphabetic property: letters, letter numbers and the vowel signs
// and other marks that spell words (Thai and Devanagari vowel signs among them).
bool is_alphabetic(char32_t c);

// General category Nd, Nl or No: digits, letter numbers and other numerals.
bool is_numeric(char32_t c);

// The text lower-cased character by character with the full mapping, so "İ"
// becomes "i̇". Bytes that are not UTF-8 are kept as they are. Language- and
// context-dependent rules (the final sigma, Turkish dotless i) are not applied.
std::string to_lower_full(std::string_view text);

}  // namespace quorvane
