// Character fallback and the two font substitution settings. The alternative font stands
// in for a text style's font that cannot be found; the fallback list names fonts tried
// for characters a text's face lacks. When neither has the character, the database is
// searched: fonts known to cover Arabic, Hebrew or Thai first, then a growing list of
// faces loaded one file at a time from a ranked queue (CJK and pan-Unicode families
// first). Answers are cached per character for the life of the process.
#pragma once

#include "quorvane/fonts/ttf_database.hpp"
#include "quorvane/fonts/ttf_face.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fonts::ttf {

inline constexpr std::size_t kMaxFallbackNames = 16;
inline constexpr std::size_t kMaxFontNameChars = 255;
inline constexpr std::size_t kMaxFallbackFaces = 256;
inline constexpr std::size_t kFallbackFileLimit = 24;
inline constexpr std::size_t kFallbackByteLimit = 167'772'160;  // 160 MiB
inline constexpr std::size_t kFallbackCharCacheLimit = 50'000;

// The substitution settings, one process-wide value behind its own mutex. It starts from
// QUORVANE_FONTALT and QUORVANE_FONTFALLBACK when they are set.
struct Prefs {
    std::string font_alt;
    std::vector<std::string> fallback_fonts_list;
};

// Trimmed, "." treated as empty, at most 255 characters.
std::string clean_name(std::string_view name);
// Split at "," and ";", cleaned, empties dropped, at most 16 names.
std::vector<std::string> split_list(std::string_view text);

void set_font_alt(std::string_view text);
std::string font_alt();
void set_fallback_fonts(std::string_view text);
std::string fallback_fonts();  // joined with ", "

// Characters never substituted: controls, white space, non-characters, private use.
bool never_substituted(char32_t ch);

// A face that has a glyph for the character: the settings first, then the database.
std::optional<Face> fallback_for(char32_t ch);

// The database part of the search, on a database the caller has locked.
std::optional<Face> fallback_in(Db& db, char32_t ch);

}  // namespace quorvane::fonts::ttf
