// One entity to DXF groups and back, for the engine's entity-list hook (the
// LISP functions that read, change and make entities as group lists).
//
// Both directions reuse the whole-file machinery: the entity writer with a
// writer and context of its own, and the entity record reader under the
// reader's usual budgets. It stands beside the DXF reader and writer, not in
// either, because it needs both. Nothing is kept between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_read/entities.hpp"

namespace quorvane::io::dxf_groups {

struct EntityGroups {
    // The record's type name ("LINE", "INSERT", ...); empty when the writer
    // produced no record for the entity.
    std::string type;
    // The main record's groups after its group 0, without any 330 group; the
    // records written behind it (attributes, vertices) are not included.
    // Single-line text values carry real tabs and carets.
    ostrel::dxf::TagList groups;
};

// The DXF groups of one entity of the drawing. Handles the writer has to
// invent lie well above the drawing's handle seed.
EntityGroups entity_groups(const doc::Drawing& drawing, const doc::Entity& e);

// The entity kind and common properties of a record given as its type name
// (any letter case) and groups, or none; the caller gives it a handle.
std::optional<dxf_read::entities::EntityParts> entity_from_groups(std::string_view type, std::span<const ostrel::dxf::Tag> groups);

}  // namespace quorvane::io::dxf_groups
