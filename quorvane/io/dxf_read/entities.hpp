// The entity record reader: one DXF entity record (its name and its tags up
// to the next group 0) becomes the common properties and the kind of one
// entity, or nothing. Simple kinds are read here; the others go to the reader
// that owns their format, and every record name it does not know becomes the
// `Unknown` kind keeping all its tags, so that it is written back as read.
//
// Records whose object coordinate system is not the world Z axis are brought
// into world coordinates here, kind by kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/hatch.hpp"

namespace quorvane::io::dxf_read::entities {

using EntityParts = std::pair<doc::Common, doc::EntityKind>;

// Nothing for a layout's own paper view, a HATCH whose boundary cannot be
// followed and an LWPOLYLINE copy of a region loop. ACAD_TABLE records spend
// the table cell budget, HATCH records the hatch budget.
std::optional<EntityParts> entity_with_table_budget(std::string_view name, Tags tags, std::uint64_t& table_budget,
                                                     hatch::HatchBudget& hatch_budget);

}  // namespace quorvane::io::dxf_read::entities
