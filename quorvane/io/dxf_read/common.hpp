// The toolbox every DXF entity reader works with: the record view (one
// record's tags with their number and point readers), the reader of the groups
// every entity carries, and the object-coordinate-system helpers that bring
// an entity lying in another plane into the world XY plane (the drawing is
// kept in plan view).
//
// Readers never fail: a missing group gives its default, a value that is not
// a finite number reads as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"
#include "quorvane/io/dxf_shared/record_view.hpp"

namespace quorvane::io::dxf_read {

using ostrel::dxf::Tag;
using dxf_shared::Tags;

using dxf_shared::RecordView;

// Layer, colour, linetype, lineweight, linetype scale, visibility, transparency,
// thickness and extrusion. The rest of `Common` keeps its defaults.
doc::Common common(const RecordView& t);

// A point of the object coordinate system of an extrusion, in world coordinates.
geom::Vec3 ocs_n(geom::Vec3 extrusion, geom::Vec3 p);
// Whether the extrusion lies on the world z axis: such a plane is at most
// mirrored, never tilted, whatever its points, so they need not be made.
inline bool along_z(geom::Vec3 extrusion) { return extrusion.x == 0.0 && extrusion.y == 0.0; }
// Whether the extrusion moves points off their plan position beyond a plain
// mirror (extrusion z below 0).
bool tilted(geom::Vec3 extrusion, std::span<const geom::Vec3> points);
// The points along a bulged run at the elevation, arcs tessellated coarsely.
std::vector<geom::Vec3> run_points(std::span<const geom::PolyVertex> vertices, bool closed, double elevation);
// A tilted run mapped into the world XY plane with straight pieces only, and
// the mean world z as the new elevation.
std::pair<std::vector<geom::PolyVertex>, double> plan_of_tilted(geom::Vec3 extrusion,
                                                                std::span<const geom::PolyVertex> vertices,
                                                                bool closed, double elevation);

// The angle reduced into [0, 2π); a non-finite input, or a result of 2π, gives 0.
double reduced(double a);
using dxf_shared::kDegToRad;

}  // namespace quorvane::io::dxf_read
