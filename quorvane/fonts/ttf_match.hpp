// Turning a loosely written font name (a file name with or without extension, a family
// with a style word, a family written with blanks) into one face of the TrueType
// database. Exact file-name forms win; otherwise files whose names resemble the query are
// ranked, preferring those that add no weight or style words, and their family names are
// checked. Names of SHX fonts and of the built-in stroke font give nothing at once.
#pragma once

#include "quorvane/fonts/ttf_database.hpp"
#include "quorvane/fonts/ttf_face.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fonts::ttf {

inline constexpr std::size_t kFindCacheLimit = 4096;

// The face a font name names, or none when it names no TrueType font.
std::optional<Face> find(std::string_view name);

// The cache key of a name (trimmed, ASCII lower-cased, font extensions stripped), or none
// for names that are not TrueType names at all (empty, SHX, stroke font).
std::optional<std::string> find_query(std::string_view name);

// The search proper on a database the caller has locked; `n` comes from find_query.
std::optional<Face> find_in(Db& db, const std::string& n);

// The file keys the resembling-name search tries, in order, for the query text `n` and its
// normal form `q`: up to 6 sharing a prefix with q, then up to 24 starting with q's first
// word, each list ranked by the style words a key adds.
std::vector<std::string> candidate_keys(const Db& db, const std::string& n, const std::string& q);

// Leading code points two texts share.
std::size_t common_prefix(std::string_view a, std::string_view b);

// Style words in the file key that the normalised query lacks.
std::size_t weight_penalty(std::string_view key, std::string_view query);

}  // namespace quorvane::fonts::ttf
