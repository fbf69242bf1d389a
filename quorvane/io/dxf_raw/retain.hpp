// Which objects of a file's OBJECTS section are kept, and keeping them.
//
// The drawing rebuilds groups, layouts, styles and its own dictionaries itself,
// so only objects hanging below something it does not rebuild are kept: a
// foreign root-dictionary entry, an entity kept raw, or an extension
// dictionary of a modelled record that holds foreign entries. An object takes
// the decision of its owner; chains are walked to one of these anchors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/io/dxf_raw/source.hpp"

namespace quorvane::io::dxf_raw {

// The longest ownership chain walked in one go, and the most passes run after the first.
inline constexpr std::size_t MAX_CHAIN = 64;
inline constexpr std::size_t MAX_EXTRA_PASSES = 64;

// Entries of extension dictionaries that the drawing rebuilds (layer states,
// dimension associations, sort tables, context data).
bool is_excluded_entry(std::string_view name);
// Root-dictionary entries the drawing writes itself, and the program's own.
bool is_excluded_root(std::string_view name);

// Child handle text -> the objects that name it with group 360, first appearance first.
std::unordered_map<std::string, std::vector<std::string>> hard_owners(const Source& src);

// Per object position: whether the object is the extension dictionary of a
// modelled entity, table record or block record.
std::vector<std::uint8_t> owned_xdicts(const Source& src);

// Per object position: kept (1) or not (0).
std::vector<std::uint8_t> retained_objects(const Source& src, const std::vector<std::uint8_t>& owned);

// Copies the retained objects into the store (objects, root entries) and
// returns the canonical handle texts of the kept ones.
std::unordered_set<std::string> keep_objects(const Source& src, const std::vector<std::uint8_t>& retained,
                                             const std::vector<std::uint8_t>& owned, doc::Foreign& store);

}  // namespace quorvane::io::dxf_raw
