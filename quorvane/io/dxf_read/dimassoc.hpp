// Dimension associativity from the DIMASSOC objects of a DXF file: one object
// per associative dimension, one point reference per attached definition
// point. Applied once every entity of the file exists; a dimension that
// already carries associations (from the program's own data) is left alone.
#pragma once

#include <optional>
#include <vector>

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::dimassoc {

// Sets the associations of the dimension the object names; changes nothing
// when the object cannot be applied.
void dimassoc(doc::Drawing& drawing, Tags tags);

// The two associations of a radius or diameter dimension to its circle or
// arc; empty when no point reference names one. `tags` run from the marker on.
std::vector<doc::DimAssoc> radial_links(const doc::Drawing& drawing, const doc::Dimension& dim, Tags tags);

// What one point reference snaps to on its geometry; none when the snap type
// has no meaning for that geometry.
struct SnapRef {
    std::int64_t type = 0;
    geom::Vec2 point;
    std::optional<std::int64_t> edge;  // the edge number of an edge reference
    std::optional<doc::Handle> other;  // the other object of an intersection
};
std::optional<doc::AssocSnap> infer_snap(const doc::Drawing& drawing, const doc::Entity& geometry, const SnapRef& ref);

}  // namespace quorvane::io::dxf_read::dimassoc
