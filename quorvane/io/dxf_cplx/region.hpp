// Regions travel in DXF files as closed lightweight polylines: the program's
// files carry no modeler data for them. The first polyline carries every loop
// in the program's own extended data ("REGION"), further loops follow as
// polylines marked "REGIONPART" so that other readers draw them, and this
// program rebuilds the region on reading and drops the marked copies.
#pragma once

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/entities/hatch_loop.hpp"
#include "quorvane/doc/entities/lwpolyline.hpp"
#include "quorvane/doc/entities/region.hpp"

namespace quorvane::io::dxf_region {

// The body groups of one closed LWPOLYLINE through the vertices.
ostrel::dxf::TagList polyline_tags(std::span<const geom::PolyVertex> vertices);
// One group list per LWPOLYLINE record; empty for a region without loops.
std::vector<ostrel::dxf::TagList> polylines(std::span<const doc::HatchLoop> loops);

// What an LWPOLYLINE record stands for once its marks are read.
using FromPolyline = std::variant<doc::LwPolyline, doc::Region>;
// None when the record is a loop copy that its region carries already.
std::optional<FromPolyline> from_polyline(std::span<const ostrel::dxf::Tag> tags, doc::LwPolyline polyline);

}  // namespace quorvane::io::dxf_region
