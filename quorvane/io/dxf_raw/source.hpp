// What the read of kept records knows about the file and the drawing built from it.
//
// The tables here live only while one file is read. Handles are keyed by their
// canonical text throughout, so that "1a" and " 001A" are one record.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/handle_index.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/records.hpp"

namespace quorvane::io::dxf_raw {

// The kept-record store's limits; beyond them the rest is dropped silently.
inline constexpr std::size_t MAX_KEPT_OBJECTS = 1'000'000;
inline constexpr std::size_t MAX_KEPT_CLASSES = 1'000'000;
inline constexpr std::size_t MAX_CLASS_NAMES = 1'000'000;
inline constexpr std::size_t MAX_IDENTITIES = 1'000'000;
inline constexpr std::size_t MAX_DATA_STORE_TAGS = 67'108'864;

struct Source {
    std::span<const ostrel::dxf::SectionRef> sections;
    std::vector<Split> classes, tables, blocks, objects;
    // Of the ENTITIES section only the records that hold a group the kept
    // records come from (see `holds_extras_group`).
    std::vector<Split> entities;

    // The drawing built from the file; it must outlive the source.
    const doc::Drawing* drawing = nullptr;
    // Handle of every built entity outside model space (paper spaces, then
    // blocks) -> 1 when it is of kind Unknown, else 0. A flat table keyed by
    // value.
    doc::HandleIndex other_kinds;
    Identities ids;
    // Handle text of a table, block or entity record -> its extension dictionary.
    std::unordered_map<std::string, std::string> owner_xdicts;
    // Handle text of an OBJECTS record -> its position; entities' handles excluded.
    std::unordered_map<std::string, std::size_t> object_index;
    std::optional<std::string> root;
    // Handle text -> the first root entry name that names it.
    std::unordered_map<std::string, std::string> root_names;

    // Fills every table from the sections and the built drawing.
    Source(std::span<const ostrel::dxf::SectionRef> sections, const doc::Drawing& drawing);

    bool is_entity(const std::string& handle) const { return entity_unknown(handle).has_value(); }
    // Whether the entity of the handle text is of kind Unknown; none when no entity has it.
    std::optional<bool> entity_unknown(const std::string& handle) const;
    const std::size_t* object_at(const std::string& handle) const;

private:
    // Model space, where most entities are, is asked through its store at
    // first; a read that asks about many of them gets a table like
    // `other_kinds` for it, built on the way.
    std::optional<bool> model_unknown(doc::Handle h) const;
    mutable std::size_t model_asks_ = 0;
    mutable std::optional<doc::HandleIndex> model_kinds_;
};

// Model space, each layout's paper space in stored order, each block in name order.
template <class F>
void for_each_entity(const doc::Drawing& d, F&& f) {
    for (const doc::Entity& e : d.model) f(e);
    for (const doc::Layout& l : d.layouts)
        for (const doc::Entity& e : l.paper) f(e);
    for (const auto& [name, block] : d.blocks)
        if (block)
            for (const doc::Entity& e : block->entities) f(e);
}

// The handle of a canonical handle text when it is not the null handle.
std::optional<doc::Handle> live_handle(const std::string& text);


}  // namespace quorvane::io::dxf_raw
