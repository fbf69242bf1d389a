// Kept extras of entities, table records and block records.
//
// The drawing rebuilds these records, but a few things attached to them it does
// not model: links to kept extension dictionaries and reactors, extended data
// of foreign applications, the shadow-mode and material groups, and colour-book
// colours. They are kept here so the writer can put them back. An entity's
// extended data goes onto the entity itself; the rest into the store.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/io/dxf_raw/source.hpp"

namespace quorvane::io::dxf_raw {

// Extended-data tags kept for one record at most.
inline constexpr std::size_t MAX_XDATA_TAGS = 16'384;

enum class ExtraMode { Entity, Table };

// The extras of one record; `unknown` for an entity the drawing keeps raw.
doc::ForeignExtra extra(std::string_view dxf_type, std::span<const ostrel::dxf::Tag> body, ExtraMode mode,
                        bool unknown, const std::unordered_set<std::string>& kept);

bool is_empty(const doc::ForeignExtra& e);
// Whether a group is one that `extra` keeps: application groups, extended
// data, plot-style and material pointers, colour-book names. Most entities of
// a large drawing hold none, and skipping them saves reading their heads.
bool holds_extras_group(std::int32_t code);

// Entity handle -> extended data waiting to be put on the entity.
using WaitingXdata = std::map<doc::Handle, std::vector<doc::RawTag>>;

// The extras of the entity records of BLOCKS and ENTITIES: extended data into
// the waiting map, the rest into the store's entity extras. First record wins.
WaitingXdata entity_extras(const Source& src, const std::unordered_set<std::string>& kept, doc::Foreign& store);

// Replaces the extended data of the entities that have waiting data, the first
// store holding a handle taking it; blocks are copied before they change.
void put_xdata(WaitingXdata waiting, doc::Drawing& drawing);

// The extras of table records and block records, by identity. First record wins.
void record_extras(const Source& src, const std::unordered_set<std::string>& kept, doc::Foreign& store);

}  // namespace quorvane::io::dxf_raw
