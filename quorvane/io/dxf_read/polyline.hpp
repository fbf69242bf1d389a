// Readers of the two DXF polyline forms: the one-record LWPOLYLINE, and the
// POLYLINE record followed by its VERTEX records and a SEQEND, whose flags
// make it a 2D polyline, a 3D polyline, a polyface mesh or a polygon mesh
// (read as a set of 3D faces).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::entities {

// An LWPOLYLINE record as a polyline, a region (when the program's own data
// marks it so) or nothing (a loop copy its region carries already). A tilted
// polyline is flattened and `common` gets the extrusion (0, 0, 1).
std::optional<doc::EntityKind> lwpolyline(Tags tags, doc::Common& common);

struct PolylineEntity {
    doc::Common common;
    doc::EntityKind kind;
    // Further faces of a polygon mesh, each an entity of its own.
    std::vector<doc::EntityKind> extra;
};

// Reads the VERTEX records from `index` (the record after the POLYLINE) and
// their SEQEND, moving `index` past what it consumed; none when the polyline
// has nothing usable (the records are consumed all the same).
std::optional<PolylineEntity> polyline_entity(std::span<const ostrel::dxf::RecordRef> records, std::size_t& index,
                                              const RecordView& polyline);

}  // namespace quorvane::io::dxf_read::entities
